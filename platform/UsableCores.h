#pragma once
// The cores this process may run on (its affinity, not all the machine's), read once.
#include <algorithm>
#include <cstddef>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

inline size_t UsableCores()
{
    static const size_t cores = [] {
#if defined(__linux__)
        cpu_set_t set;
        CPU_ZERO(&set);
        if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
            return static_cast<size_t>(CPU_COUNT(&set));
#endif
        return std::max<size_t>(1, std::thread::hardware_concurrency());
    }();
    return cores;
}

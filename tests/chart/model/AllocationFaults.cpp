/*
 * Replaces the global operator new and delete, so that a per-thread countdown can make one chosen
 * allocation fail.
 */
#include "tests/chart/model/AllocationFaults.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long countdown = 0;   // 0: off; else the allocations left before the failing one
thread_local bool happened = false;

void* Allocate(std::size_t size)
{
    // With nth = 2 the first call leaves 1 and succeeds, the second reaches 0 and throws. At 0 the
    // test stops short, so later allocations succeed.
    if (countdown > 0 && --countdown == 0) {
        happened = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

}   // namespace

FailingAllocation::FailingAllocation(long nth)
{
    happened = false;
    countdown = nth;
}

FailingAllocation::~FailingAllocation() { countdown = 0; }

bool FailingAllocation::Happened() const { return happened; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#pragma once
// Runs a loop over [0, n) in contiguous chunks on several threads when n is large
// enough to pay for them. Each chunk gets its own index, so that callers can keep
// per-chunk results and join them in order: the outcome is the same as one pass.
// The first exception of any chunk is rethrown after all threads have ended.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "platform/UsableCores.h"

namespace kvx {

// How many chunks ForChunks uses for n items of at least minChunk each.
inline size_t ChunkCount(size_t n, size_t minChunk)
{
    return std::clamp<size_t>(n / std::max<size_t>(minChunk, 1), 1, std::min<size_t>(UsableCores(), 8));
}

// f(begin, end, chunk) for chunk = 0 ... chunks-1.
template <class F>
void ForChunks(size_t n, size_t chunks, F&& f)
{
    if (chunks <= 1) {
        f(size_t{0}, n, size_t{0});
        return;
    }
    std::vector<std::exception_ptr> errors(chunks);
    std::vector<std::thread> threads;
    threads.reserve(chunks - 1);
    auto run = [&](size_t c) {
        try {
            f(n * c / chunks, n * (c + 1) / chunks, c);
        } catch (...) {
            errors[c] = std::current_exception();
        }
    };
    size_t started = 1;
    try {
        for (; started < chunks; ++started)
            threads.emplace_back(run, started);
    } catch (...) {
        // No thread to be had: the chunks not started run here.
    }
    run(0);
    for (size_t c = started; c < chunks; ++c)
        run(c);
    for (auto& t : threads)
        t.join();
    for (auto& e : errors)
        if (e)
            std::rethrow_exception(e);
}

}   // namespace kvx

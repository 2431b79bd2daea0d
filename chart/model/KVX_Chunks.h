#pragma once
// Runs a loop over [0, n) in contiguous chunks on the threads of the pool when n is large
// enough to pay for them. Each chunk gets its own index, so that callers can keep
// per-chunk results and join them in order: the outcome is the same as one pass.
// The exception of the lowest chunk that threw is rethrown after all chunks have ended.
#include <algorithm>
#include <cstddef>

#include "platform/Parallel.h"

namespace kvx {

// How many chunks ForChunks uses for n items of at least minChunk each: no more than
// the pool's threads.
inline size_t ChunkCount(size_t n, size_t minChunk)
{
    return std::clamp<size_t>(n / std::max<size_t>(minChunk, 1), 1, static_cast<size_t>(parallel::ThreadCount()));
}

// f(begin, end, chunk) for chunk = 0 ... chunks-1.
template <class F>
void ForChunks(size_t n, size_t chunks, F&& f)
{
    if (chunks <= 1) {
        f(size_t{0}, n, size_t{0});
        return;
    }
    parallel::For(static_cast<int>(chunks), [&](int part) {
        const size_t c = static_cast<size_t>(part);
        f(n * c / chunks, n * (c + 1) / chunks, c);
    });
}

}   // namespace kvx

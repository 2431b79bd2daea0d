#pragma once
// Jobs split into horizontal bands of a picture and run on the machine's cores. Each band
// writes only its own rows, so the bands need no locking among themselves.
#include <cstddef>
#include <functional>

namespace band_threads {

// How many threads a large job is split over: 1 ... 8, and 1 where the process may use
// only one core.
int ThreadCount();
// Jobs with less work than this (counted in pixels) stay on the calling thread: starting
// the other threads would cost more than it saves.
size_t MinPixels();

// Runs job(0) ... job(count - 1), the calling thread taking its share, and returns when
// all have ended. An exception of a job is thrown again here once all have ended.
void Run(int count, const std::function<void(int)>& job);
// Into how many parts the last job of Run was split.
int PartsOfLastJob();

// Other settings while it lives, e.g. one thread against several in a comparison.
class ScopedSettings {
public:
    ScopedSettings(int threads, size_t minPixels);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    int threads_;
    size_t minPixels_;
};

}   // namespace band_threads

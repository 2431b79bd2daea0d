#pragma once
// One pool of threads for all work split into parts: the bands of a picture, the chunks
// of a long row or a long series. One thread count for all of it.
#include <functional>

namespace parallel {

// The most threads a job is split over: beyond it the parts get too small to pay.
constexpr int kMaxThreads = 8;

// How many threads a job may be split over: the setting (SetThreadCount), or as many as
// the cores this process may use, 1 ... kMaxThreads.
int ThreadCount();
// 0: as the machine allows; 1: every part on the calling thread.
void SetThreadCount(int threads);

// Another thread count while it lives (one thread against several in a comparison).
class ScopedThreadCount {
public:
    explicit ScopedThreadCount(int threads);
    ~ScopedThreadCount();
    ScopedThreadCount(const ScopedThreadCount&) = delete;
    ScopedThreadCount& operator=(const ScopedThreadCount&) = delete;

private:
    int before_;
};

// Runs job(0) ... job(count - 1) and returns when all have ended, the calling thread
// taking its share. The exception of the lowest part that threw is thrown again here
// once all have ended. With one thread, from within a part of another job, or while
// another thread's job has the pool, the parts run one after the other on the calling
// thread: a call never waits for the pool.
void For(int count, const std::function<void(int)>& job);

// Where For sends the parts of a job: the pool, unless a ScopedRunner (see
// ParallelSeam.h) put another runner in its place.
class Runner {
public:
    virtual ~Runner() = default;
    virtual void Run(int count, const std::function<void(int)>& job) = 0;
};

// The pool itself.
Runner& Pool();

}   // namespace parallel

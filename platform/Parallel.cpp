#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ParallelSeam.h"
#include "platform/UsableCores.h"

namespace parallel {

namespace {

std::atomic<int> g_threads{0};   // 0: as the machine allows
std::atomic<Runner*> g_runner{nullptr};

// Whether this thread runs a part of a job now (the pool's threads always do).
thread_local bool t_inJob = false;

// The parts one after the other on the calling thread.
void RunHere(int count, const std::function<void(int)>& job)
{
    std::exception_ptr first;
    const bool wasInJob = std::exchange(t_inJob, true);
    for (int k = 0; k < count; ++k) {
        try {
            job(k);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    t_inJob = wasInJob;
    if (first)
        std::rethrow_exception(first);
}

// Threads that wait for jobs; started when the first job needs them, never more than
// kMaxThreads - 1 besides the caller.
class ThreadPool final : public Runner {
public:
    ~ThreadPool() override
    {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void Run(int count, const std::function<void(int)>& job) override
    {
        if (count <= 0)
            return;
        const int threads = std::min(count, ThreadCount());
        if (threads <= 1 || t_inJob) {
            RunHere(count, job);
            return;
        }
        std::unique_lock one(runMutex_, std::try_to_lock);
        if (!one.owns_lock()) {
            // Another thread's job has the pool: waiting for it could wait for ever when
            // that job waits for this thread.
            RunHere(count, job);
            return;
        }
        std::unique_lock lock(m_);
        try {
            while (int(threads_.size()) < threads - 1)
                threads_.emplace_back([this] { Work(); });
        } catch (...) {
            // No more threads to be had: those there are share the job.
        }
        job_ = &job;
        count_ = count;
        helpers_ = threads - 1;
        next_ = 0;
        finished_ = 0;
        errorPart_ = count;
        error_ = nullptr;
        wake_.notify_all();
        t_inJob = true;
        while (next_ < count_)
            RunOne(lock);
        t_inJob = false;
        done_.wait(lock, [this] { return finished_ == count_; });
        job_ = nullptr;
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    void Work()
    {
        t_inJob = true;
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || (job_ && next_ < count_ && helpers_ > 0); });
            if (stop_)
                return;
            --helpers_;
            while (job_ && next_ < count_)
                RunOne(lock);
        }
    }

    // Takes the next part of the job and runs it without the lock.
    void RunOne(std::unique_lock<std::mutex>& lock)
    {
        const int index = next_++;
        const std::function<void(int)>* job = job_;
        lock.unlock();
        std::exception_ptr error;
        try {
            (*job)(index);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && index < errorPart_) {
            errorPart_ = index;
            error_ = error;
        }
        if (++finished_ == count_)
            done_.notify_all();
    }

    std::mutex runMutex_;   // one job at a time
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0, next_ = 0, finished_ = 0;
    int helpers_ = 0;   // how many more of the threads may join the job
    int errorPart_ = 0;
    std::exception_ptr error_;
    bool stop_ = false;
};

}   // namespace

int ThreadCount()
{
    const int set = g_threads.load(std::memory_order_relaxed);
    if (set > 0)
        return std::min(set, kMaxThreads);
    static const int allowed = static_cast<int>(std::min<size_t>(UsableCores(), kMaxThreads));
    return allowed;
}

void SetThreadCount(int threads) { g_threads.store(std::max(threads, 0), std::memory_order_relaxed); }

ScopedThreadCount::ScopedThreadCount(int threads) : before_(g_threads.load())
{
    SetThreadCount(threads);
}

ScopedThreadCount::~ScopedThreadCount() { g_threads.store(before_); }

Runner& Pool()
{
    static ThreadPool pool;
    return pool;
}

void For(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    if (Runner* runner = g_runner.load(std::memory_order_acquire))
        runner->Run(count, job);
    else
        Pool().Run(count, job);
}

ScopedRunner::ScopedRunner(Runner& runner) : before_(g_runner.exchange(&runner, std::memory_order_acq_rel)) {}

ScopedRunner::~ScopedRunner() { g_runner.store(before_, std::memory_order_release); }

}   // namespace parallel

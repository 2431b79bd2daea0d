/*
 * Runs the numbered parts of a job on a pool of threads, with the calling thread joining in. A job
 * of two or more parts goes to the one shared pool, where threads take the next index under a
 * mutex, work unlocked and then count the part as finished. ThreadCount and MinPixels only advise
 * callers on how to split; Run itself consults neither. The settings are process-wide.
 */
#include "platform/BandThreads.h"

#include "platform/UsableCores.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace band_threads {

namespace {

constexpr int kMaxThreads = 8;
// Measured with tall bars on a 1000 x 700 picture: at about a million pixels 8 threads
// take as long as one, at four million half as long.
constexpr size_t kMinPixels = size_t(1) << 20;

std::atomic<int> g_threads{0};   // 0: as the machine allows
std::atomic<size_t> g_minPixels{kMinPixels};
std::atomic<int> g_lastParts{0};

// Threads that wait for jobs; started when the first job needs them.
class Pool {
public:
    ~Pool()
    {
        {
            // Set under the lock, or a worker that has just tested its condition could miss the
            // wake-up and never be joined.
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void Run(int count, const std::function<void(int)>& job)
    {
        // Held until all parts have ended, so a job must not itself call Run with several parts:
        // it would wait for its own end.
        std::lock_guard one(runMutex_);   // one job at a time
        std::unique_lock lock(m_);
        // The caller counts as one thread: 3 parts need 2 workers, 20 parts need 7. Workers stay
        // for later jobs.
        while (int(threads_.size()) < std::min(count, kMaxThreads) - 1)
            threads_.emplace_back([this] { Work(); });
        job_ = &job;
        count_ = count;
        next_ = 0;
        finished_ = 0;
        error_ = nullptr;
        wake_.notify_all();
        while (next_ < count_)
            RunOne(lock);
        // Parts taken by workers may still be running, and they use the caller's job through job_.
        done_.wait(lock, [this] { return finished_ == count_; });
        job_ = nullptr;
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    void Work()
    {
        std::unique_lock lock(m_);
        for (;;) {
            // The condition is tested before waiting, so a worker still busy or just started when
            // the job was announced joins in too.
            wake_.wait(lock, [this] { return stop_ || (job_ && next_ < count_); });
            if (stop_)
                return;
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
        if (error && !error_)
            error_ = error;
        // Failed parts count as well, or Run would wait forever.
        if (++finished_ == count_)
            done_.notify_all();
    }

    std::mutex runMutex_;
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0, next_ = 0, finished_ = 0;
    std::exception_ptr error_;
    bool stop_ = false;
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

}   // namespace

int ThreadCount()
{
    const int forced = g_threads.load(std::memory_order_relaxed);
    if (forced > 0)
        return std::min(forced, kMaxThreads);
    static const int allowed = static_cast<int>(std::min<size_t>(UsableCores(), kMaxThreads));
    return allowed;
}

int PartsOfLastJob() { return g_lastParts.load(std::memory_order_relaxed); }

size_t MinPixels() { return g_minPixels.load(std::memory_order_relaxed); }

void Run(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    g_lastParts.store(count, std::memory_order_relaxed);
    if (count == 1) {
        job(0);
        return;
    }
    ThePool().Run(count, job);
}

// Scopes must end in the reverse order of their start, as each puts back the values it found.
ScopedSettings::ScopedSettings(int threads, size_t minPixels)
    : threads_(g_threads.exchange(threads)), minPixels_(g_minPixels.exchange(minPixels))
{
}

ScopedSettings::~ScopedSettings()
{
    g_threads.store(threads_);
    g_minPixels.store(minPixels_);
}

}   // namespace band_threads

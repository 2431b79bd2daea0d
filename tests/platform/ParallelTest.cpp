// One pool for all work split into parts: every part once, the first error passed on,
// the thread count honoured, and calls from within a part or from another thread while
// the pool is busy running on the calling thread instead of waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Parallel.h"
#include "tests/support/PoolWatch.h"

namespace {

// The threads that ran the parts of one job of count parts, each part long enough for
// the other threads to join.
std::set<std::thread::id> ThreadsOfJob(int count)
{
    std::mutex m;
    std::set<std::thread::id> ids;
    parallel::For(count, [&](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard lock(m);
        ids.insert(std::this_thread::get_id());
    });
    return ids;
}

TEST(Pool, RunsEveryPartOnceAndPassesOnTheErrorOfTheLowestPart)
{
    const parallel::ScopedThreadCount eight(8);
    for (int parts : {0, 1, 2, 8, 20}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
        parallel::For(parts, [&](int k) { runs[size_t(k)].fetch_add(1); });
        for (int k = 0; k < parts; ++k)
            EXPECT_EQ(runs[size_t(k)].load(), 1) << parts << " parts, part " << k;
    }
    for (int threads : {1, 8}) {
        const parallel::ScopedThreadCount count(threads);
        std::atomic<int> ran{0};
        try {
            parallel::For(6, [&](int k) {
                ran.fetch_add(1);
                if (k == 5 || k == 3)
                    throw std::runtime_error("Teil " + std::to_string(k));
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Teil 3") << threads << " threads";
        }
        EXPECT_EQ(ran.load(), 6) << threads << " threads";
    }
    // The threads are still there for the next job.
    std::atomic<int> after{0};
    parallel::For(4, [&](int) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 4);
}

TEST(Pool, HonoursTheThreadCount)
{
    {
        const parallel::ScopedThreadCount one(1);
        EXPECT_EQ(parallel::ThreadCount(), 1);
        EXPECT_EQ(ThreadsOfJob(8), std::set<std::thread::id>{std::this_thread::get_id()});
    }
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core";
    // Once with all eight (starting the threads), then with fewer: no more join in.
    const parallel::ScopedThreadCount eight(8);
    EXPECT_GE(ThreadsOfJob(16).size(), 2u);
    for (int threads : {2, 3}) {
        const parallel::ScopedThreadCount count(threads);
        EXPECT_EQ(parallel::ThreadCount(), threads);
        const std::set<std::thread::id> ids = ThreadsOfJob(16);
        EXPECT_LE(ids.size(), size_t(threads));
        EXPECT_EQ(ids.count(std::this_thread::get_id()), 1u) << "the caller takes its share";
    }
    const parallel::ScopedThreadCount many(100);
    EXPECT_EQ(parallel::ThreadCount(), parallel::kMaxThreads);
}

TEST(Pool, ACallFromWithinAPartRunsThereInsteadOfWaiting)
{
    const parallel::ScopedThreadCount threads(8);
    std::atomic<int> inner{0}, sameThread{0};
    parallel::For(8, [&](int) {
        const std::thread::id outer = std::this_thread::get_id();
        parallel::For(8, [&](int) {
            inner.fetch_add(1);
            if (std::this_thread::get_id() == outer)
                sameThread.fetch_add(1);
            // And one level deeper.
            parallel::For(2, [&](int) {});
        });
    });
    EXPECT_EQ(inner.load(), 64);
    EXPECT_EQ(sameThread.load(), 64);
}

TEST(Pool, AnotherThreadsCallWhileThePoolIsBusyRunsOnThatThread)
{
    const parallel::ScopedThreadCount threads(4);
    std::atomic<bool> started{false}, release{false}, inTime{false};
    std::atomic<int> otherParts{0};
    std::thread other;
    parallel::For(4, [&](int k) {
        if (k != 0)
            return;
        started = true;
        // While this job has the pool, a job of another thread comes, and this part
        // waits for it: the other must not wait for the pool.
        other = std::thread([&] {
            parallel::For(5, [&](int) { otherParts.fetch_add(1); });
            release = true;
        });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!release && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        inTime = release.load();
    });
    other.join();
    EXPECT_TRUE(started.load());
    EXPECT_TRUE(inTime.load()) << "the other thread's job waited for the pool";
    EXPECT_EQ(otherParts.load(), 5);
}

TEST(Pool, AWatchSeesEveryJobAndHandsItOn)
{
    const parallel::ScopedThreadCount threads(4);
    const PoolWatch watch;
    std::atomic<int> ran{0};
    parallel::For(3, [&](int) { ran.fetch_add(1); });
    parallel::For(0, [&](int) { ran.fetch_add(1); });   // no job
    parallel::For(7, [&](int) { ran.fetch_add(1); });
    EXPECT_EQ(watch.Jobs(), (std::vector<int>{3, 7}));
    EXPECT_EQ(watch.PartsOfLastJob(), 7);
    EXPECT_EQ(ran.load(), 10);
}

}   // namespace

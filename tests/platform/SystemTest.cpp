/*
 * Checks the scoped busy cursor, the memory figures and the random generator. The cursor's nesting
 * depth and Qt's override cursor are state of the whole process, so that test demands both clear
 * at the start and finds them clear at the end. Memory parsing is tested on fixed text, and the
 * live reading only for plausible ranges. The generators are compared by seeding them alike and
 * drawing in step.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <set>
#include <stdexcept>

#include "platform/System.h"

namespace {

// Qt returns null when no override is set; that case is reported as the normal arrow.
Qt::CursorShape ShownCursor()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

}   // namespace

TEST(BusyCursor, NestsAndEndsWithItsScopeAlsoOnException)
{
    ASSERT_EQ(BusyCursor::Depth(), 0);
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        BusyCursor outer;
        EXPECT_EQ(BusyCursor::Depth(), 1);
        EXPECT_EQ(ShownCursor(), Qt::WaitCursor);
        {
            BusyCursor inner;
            EXPECT_EQ(BusyCursor::Depth(), 2);
        }
        EXPECT_EQ(BusyCursor::Depth(), 1);
        EXPECT_EQ(ShownCursor(), Qt::WaitCursor);
    }
    EXPECT_EQ(BusyCursor::Depth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Unwinding destroys the cursor object before the macro catches the exception, so the depth
    // must already be back at 0 afterwards.
    EXPECT_THROW(
        {
            BusyCursor c;
            throw std::runtime_error("x");
        },
        std::runtime_error);
    EXPECT_EQ(BusyCursor::Depth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(MemoryStatus, ParsesMeminfoInKilobytes)
{
    // MemAvailable wins over the sum of free, buffers and cached, which would be 4200000 here. The
    // shares are 6832000 / 16000000 = 42.7 % and 1620000 / 2000000 = 81 %.
    const MemoryStatus s = MemoryStatus::Parse("MemTotal:       16000000 kB\n"
                                               "MemFree:         1000000 kB\n"
                                               "MemAvailable:    6832000 kB\n"
                                               "Buffers:          200000 kB\n"
                                               "Cached:          3000000 kB\n"
                                               "SwapTotal:       2000000 kB\n"
                                               "SwapFree:        1620000 kB\n"
                                               "HugePages_Total:       0\n");
    EXPECT_EQ(s.totalPhys, 16000000ull * 1024);
    EXPECT_EQ(s.availPhys, 6832000ull * 1024);
    EXPECT_EQ(s.totalPageFile, 2000000ull * 1024);
    EXPECT_EQ(s.availPageFile, 1620000ull * 1024);
    EXPECT_DOUBLE_EQ(s.PhysFreePercent(), 42.7);
    EXPECT_DOUBLE_EQ(s.PageFreePercent(), 81.0);
}

TEST(MemoryStatus, WithoutMemAvailableAndWithoutSwap)
{
    // Without MemAvailable the figure is free + buffers + cached: 100 + 50 + 250 = 400 of 1000 kB,
    // or 40 %. A total of zero, from absent swap or empty text, yields 0 percent instead of a
    // division by zero.
    const MemoryStatus s = MemoryStatus::Parse("MemTotal:  1000 kB\nMemFree:  100 kB\nBuffers:  50 kB\n"
                                               "Cached:  250 kB\nSwapTotal:  0 kB\nSwapFree:  0 kB\n");
    EXPECT_EQ(s.availPhys, 400ull * 1024);
    EXPECT_DOUBLE_EQ(s.PhysFreePercent(), 40.0);
    EXPECT_EQ(s.totalPageFile, 0u);
    EXPECT_EQ(s.PageFreePercent(), 0.0);
    EXPECT_EQ(MemoryStatus::Parse("").PhysFreePercent(), 0.0);
}

TEST(MemoryStatus, ReadsThisMachine)
{
    const MemoryStatus s = MemoryStatus::Read();
    EXPECT_GT(s.totalPhys, 0u);
    EXPECT_LE(s.availPhys, s.totalPhys);
    EXPECT_GE(s.PhysFreePercent(), 0.0);
    EXPECT_LE(s.PhysFreePercent(), 100.0);
}

TEST(Random, SameSeedSameSequence)
{
    Random a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const double x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs = differs || x != c.Next();
        EXPECT_EQ(a.Next(2100), b.Next(2100));
        // Drawn only to keep c in step with a and b, so that a difference comes from the seed.
        c.Next(2100);
    }
    EXPECT_TRUE(differs);

    a.Seed(99);
    const double first = a.Next();
    // Moves the generator on, so the match below shows that Seed restarts the sequence.
    a.Next();
    a.Seed(99);
    EXPECT_EQ(a.Next(), first);
}

TEST(Random, DrawsFromTheStandardTwister)
{
    // The first output of the standard 32-bit twister for its default seed is 3499211612.
    Random r(5489);
    // 3499211612 modulo 1000 is 612, so this pins both the engine and the way a draw is reduced to
    // the range.
    EXPECT_EQ(r.Next(1000), 612);
}

TEST(Random, ValuesStayInTheirRanges)
{
    Random r(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const double x = r.Next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        const int32_t k = r.Next(21);
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 20);
        seen.insert(k);
        // With a bound of 1 the only possible value is 0.
        ASSERT_EQ(r.Next(1), 0);
    }
    // 2000 draws over 21 values give about 95 each, and the fixed seed makes the outcome
    // repeatable.
    EXPECT_EQ(seen.size(), 21u);   // every value of 0 .. 20 occurs
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(-5), 0);
    const int32_t big = r.Next(2147483647);
    EXPECT_GE(big, 0);
}

// Every caller draws from the same sequence.
TEST(Random, GlobalGeneratorIsOneObject)
{
    // The global generator may have been used by earlier tests, so it is seeded before the
    // comparison.
    GlobalRandom().Seed(3);
    Random local(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GlobalRandom().Next(), local.Next());
}

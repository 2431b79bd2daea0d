/*
 * Checks that a line cut into chunks gives the same cells as one read from left to right. OnePass
 * supplies the expected cells, MixedLine a long reproducible line, and SplitCells drives
 * kvx::ForEachCell with a chosen chunk count. Further tests hold the chunk helpers to contiguous
 * ranges, to the thread count and to their handling of a throwing chunk. The last ones go through
 * TKVX_StringArray with very long rows, once loading them from a temporary file and once checking
 * their values.
 */
#include "chart/model/KVX_CellSplit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chart/model/KVX_Chunks.h"
#include "chart/model/KVX_StringArray.h"
#include "platform/Parallel.h"
#include "tests/support/PoolWatch.h"

namespace {

// The cells as one pass from the left finds them.
std::vector<std::string> OnePass(const std::string& line, char div)
{
    // Starting with one cell makes an empty line count as one empty cell, and each separator opens
    // one more: ";;;" gives four.
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == div)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// A long line of cells of every kind: empty runs, short texts and a few longer than a
// chunk of the line, so that chunk cuts fall inside cells, on separators and in runs.
std::string MixedLine(unsigned seed)
{
    std::string line;
    for (int i = 0; i < 3000; ++i) {
        // Unsigned overflow wraps, so a seed gives the same line on each run. The kind comes from
        // the upper bits because the low bits of such a generator repeat after a few steps.
        seed = seed * 1103515245u + 12345u;
        const unsigned kind = (seed >> 16) % 10;
        if (i > 0)
            line += ';';
        if (kind < 3)
            continue;   // empty cell
        if (kind == 9 && i % 500 == 0)
            line += std::string(4000, 'L');
        else
            line += std::to_string(seed % 100000) + "," + std::to_string(kind);
    }
    return line;
}

// The cells of line into row[0], row[1], ... in order; cells beyond row.size() are
// counted but not written. Returns the number of cells of the line.
size_t SplitCells(std::string_view line, char divChar, std::vector<std::string>& row, size_t chunks)
{
    return kvx::ForEachCell(line, divChar, chunks, [&](size_t col, std::string_view cell) {
        if (col < row.size())
            row[col].assign(cell);
    });
}

}   // namespace

TEST(CellSplit, EveryChunkCountGivesTheCellsOfOnePass)
{
    const std::string lines[] = {
        "", "a", ";", ";;;", "1;22;333", "a;;b;", ";x", std::string(100, ';'), MixedLine(1), MixedLine(7) + ";",
    };
    for (const std::string& line : lines) {
        const std::vector<std::string> expected = OnePass(line, ';');
        // The larger counts far exceed the bytes of the short lines, so the split must also hold
        // when there are fewer bytes than chunks.
        for (size_t chunks : {1, 2, 3, 5, 8, 9, 64, 1000}) {
            SCOPED_TRACE("line of " + std::to_string(line.size()) + " bytes, " + std::to_string(chunks) + " chunks");
            // The text "old" in each cell shows a column that was never written; with empty
            // strings a skipped empty cell would pass.
            std::vector<std::string> row(expected.size(), "old");
            EXPECT_EQ(SplitCells(line, ';', row, chunks), expected.size());
            EXPECT_EQ(row, expected);
        }
    }
}

TEST(CellSplit, CellsBeyondTheRowAreCountedButNotWritten)
{
    const std::string line = MixedLine(3);
    const std::vector<std::string> all = OnePass(line, ';');
    for (size_t chunks : {1, 4}) {
        std::vector<std::string> row(10);
        EXPECT_EQ(SplitCells(line, ';', row, chunks), all.size());
        EXPECT_EQ(row, std::vector<std::string>(all.begin(), all.begin() + 10));
    }
}

TEST(Chunks, EveryItemOnceInOrderAndTheFirstFailureRethrownAfterAll)
{
    for (size_t n : {0, 1, 7, 1000}) {
        for (size_t chunks : {1, 2, 3, 8}) {
            std::vector<int> seen(n, 0);
            // With fewer items than chunks, as 1 item in 8, some ranges are empty, yet they must
            // still join up with their neighbours.
            std::vector<std::pair<size_t, size_t>> ranges(chunks);
            kvx::ForChunks(n, chunks, [&](size_t from, size_t to, size_t c) {
                ranges[c] = {from, to};
                for (size_t i = from; i < to; ++i)
                    ++seen[i];
            });
            EXPECT_EQ(seen, std::vector<int>(n, 1)) << n << " items, " << chunks << " chunks";
            // Contiguous and in chunk order, so that per-chunk results join in order.
            EXPECT_EQ(ranges.front().first, 0u);
            EXPECT_EQ(ranges.back().second, n);
            for (size_t c = 1; c < chunks; ++c)
                EXPECT_EQ(ranges[c].first, ranges[c - 1].second);
        }
    }

    std::atomic<int> ran{0};
    EXPECT_THROW(kvx::ForChunks(
                     8, 4,
                     [&](size_t, size_t, size_t c) {
        ++ran;
        if (c == 2)
            throw std::runtime_error("chunk 2");
                     }),
                 std::runtime_error);
    // All four chunks ran, so the exception of chunk 2 did not keep the others from running.
    EXPECT_EQ(ran.load(), 4);
}

TEST(Chunks, ShareThePoolAndItsThreadCount)
{
    constexpr size_t kMany = size_t(1) << 24;
    {
        const parallel::ScopedThreadCount one(1);
        EXPECT_EQ(kvx::ChunkCount(kMany, 1), 1u);
    }
    const parallel::ScopedThreadCount four(4);
    EXPECT_EQ(kvx::ChunkCount(kMany, 1), 4u);
    // The second argument sets the least number of items per chunk: with half of all items only
    // two chunks fit, although four threads are allowed.
    EXPECT_EQ(kvx::ChunkCount(kMany, kMany / 2), 2u);
    const PoolWatch watch;
    std::atomic<size_t> items{0};
    kvx::ForChunks(1000, 4, [&](size_t from, size_t to, size_t) { items += to - from; });
    kvx::ForChunks(1000, 1, [&](size_t from, size_t to, size_t) { items += to - from; });   // no job
    EXPECT_EQ(watch.Jobs(), std::vector<int>{4});
    EXPECT_EQ(items.load(), 2000u);
}

// Rows long enough to be read and checked in chunks over threads answer as short ones do.
class LongRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X in place, so it needs the writable buffer
        // of a std::string.
        std::string pattern = (std::filesystem::temp_directory_path() / "kvx-long-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(LongRows, ALoadedFileHoldsEveryTextOfItsLongLines)
{
    constexpr int kCols = 150000;   // lines of about a megabyte
    std::vector<std::vector<std::string>> rows(2);
    std::string bytes;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < kCols; ++c) {
            std::string text = r == 0 ? std::to_string(c) : (c % 97 == 0 ? "" : std::to_string(c * 7 % 1000) + ",25");
            if (c % 50000 == 1)
                text = std::string(300000, 'x');   // a cell longer than a chunk
            if (c > 0)
                bytes += ';';
            // Appended before the move in the next statement, which leaves text without a
            // dependable value.
            bytes += text;
            rows[static_cast<size_t>(r)].push_back(std::move(text));
        }
        bytes += "\r\n";
    }
    const std::string file = (dir_ / "long.kxd").string();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded; binary mode keeps the line ends as written.
    std::ofstream(file, std::ios::binary) << bytes;

    TKVX_StringArray t;
    ASSERT_FALSE(t.LoadFromFile(file, ';'));
    ASSERT_EQ(t.RowCount(), 2);
    ASSERT_EQ(t.ColCount(), kCols);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kCols; ++c)
            ASSERT_EQ(t.GetCell(c, r), rows[static_cast<size_t>(r)][static_cast<size_t>(c)]) << c << "," << r;
}

TEST(LongRowsCheck, TheFirstBadCellOfALongRowWinsWhereverTheChunksEnd)
{
    constexpr int kCols = 400000;
    TKVX_StringArray t;
    t.SetRowCount(1);
    t.SetColCount(kCols);
    for (int c = 0; c < kCols; c += 3)
        t.SetCell(c, 0, std::to_string(c) + ",5");
    // Must be in ascending order: the check reports the first bad cell, and each pass below
    // repairs that one so that the next entry becomes the first.
    const int bad[] = {65535, 65536, 131072, 200001, kCols - 1};
    for (int c : bad)
        t.SetCell(c, 0, "x");
    for (int c : bad) {
        EXPECT_FALSE(t.CheckValues());
        EXPECT_EQ(t.ErrorCol(), c);
        double v = 0;
        EXPECT_FALSE(t.TryCellValue(c, 0, ',', v));
        // For 65536 the left neighbour is 65535, itself in the list; it reads only because the
        // pass before set it to "1".
        EXPECT_TRUE(t.TryCellValue(c - 1, 0, ',', v));
        t.SetCell(c, 0, "1");
    }
    EXPECT_TRUE(t.CheckValues());
    double v = 0;
    // 300000 is a multiple of 3, so the first loop filled it with "300000,5".
    ASSERT_TRUE(t.TryCellValue(300000, 0, ',', v));
    EXPECT_EQ(v, 300000.5);
}

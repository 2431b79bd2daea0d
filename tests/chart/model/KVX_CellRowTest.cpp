#include "chart/model/KVX_CellRow.h"
#include "tests/chart/model/AllocationFaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "chart/model/KVX_StringArray.h"
#include "platform/SafeFile.h"

namespace {

template <class Row>
std::vector<std::string> Texts(const Row& row)
{
    std::vector<std::string> texts;
    for (size_t c = 0; c < row.Size(); ++c)
        texts.emplace_back(row.Cell(c));
    return texts;
}

template <class Row>
Row Make(const std::vector<std::string>& texts)
{
    Row row;
    row.Resize(texts.size(), "");
    for (size_t c = 0; c < texts.size(); ++c)
        row.Set(c, texts[c]);
    return row;
}

// The bytes left behind never outnumber the live ones for long.
template <class Row>
void ExpectLean(const Row& row)
{
    const size_t live = row.UsedBytes() - row.GarbageBytes();
    EXPECT_LE(row.GarbageBytes(), live);
    EXPECT_LE(row.UsedBytes(), row.CapacityBytes());
}

}   // namespace

TEST(CellRow, OverwritesInPlaceWhenTheTextFitsElseAtTheEnd)
{
    struct Case {
        const char* what;
        size_t col;
        std::string text;
        bool grows;   // whether the block needs more bytes
    };
    const Case cases[] = {
        {"shorter in the middle", 1, "ab", false}, {"same length in the middle", 1, "xyzw", false},
        {"empty in the middle", 1, "", false},     {"longer in the middle", 1, "a much longer text", true},
        {"shorter at the end", 2, "q", false},     {"longer at the end", 2, "a much longer text", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto row = Make<TKVX_CellRow>({"first", "midl", "last"});
        const size_t used = row.UsedBytes();
        row.Set(c.col, c.text);
        std::vector<std::string> expected{"first", "midl", "last"};
        expected[c.col] = c.text;
        EXPECT_EQ(Texts(row), expected);
        if (c.grows)
            EXPECT_GT(row.UsedBytes(), used);
        else
            EXPECT_LE(row.UsedBytes(), used);
        ExpectLean(row);
    }
}

// Every change against a plain list of strings, with the compaction running many times on
// the way: every other cell keeps its text whenever the block is rebuilt.
TEST(CellRow, ChangesOfEveryKindKeepEveryOtherCell)
{
    std::mt19937 random(19);
    auto text = [&] {
        const size_t n = std::uniform_int_distribution<size_t>(0, 3)(random) == 0
            ? 0
            : std::uniform_int_distribution<size_t>(1, 40)(random);
        std::string s(n, ' ');
        for (char& ch : s)
            ch = static_cast<char>('a' + random() % 26);
        return s;
    };
    TKVX_CellRow row;
    std::vector<std::string> model;
    for (int step = 0; step < 20000; ++step) {
        const unsigned kind = random() % 10;
        const size_t n = model.size();
        if (kind < 6 && n > 0) {
            const size_t col = random() % n;
            const std::string t = text();
            row.Set(col, t);
            model[col] = t;
        } else if (kind == 6 && n > 1) {
            // a text of the same row, itself or another cell
            const size_t from = random() % n, to = random() % n;
            row.Set(to, row.Cell(from));
            model[to] = model[from];
        } else if (kind == 7) {
            const size_t col = n == 0 ? 0 : random() % (n + 1);
            const std::string t = text();
            row.Insert(col, t);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(col), t);
        } else if (kind == 8 && n > 0) {
            const size_t col = random() % n;
            row.Erase(col);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(col));
        } else {
            const size_t size = random() % 60;
            const std::string fill = text();
            row.Resize(size, fill);
            model.resize(size, fill);
        }
        ASSERT_EQ(Texts(row), model) << "step " << step;
        ASSERT_LE(row.GarbageBytes(), row.UsedBytes() - row.GarbageBytes()) << "step " << step;
    }
    const TKVX_CellRow copy(row);
    EXPECT_EQ(Texts(copy), model);
    EXPECT_EQ(copy.GarbageBytes(), 0u);
    EXPECT_TRUE(copy == row);
}

// Texts that keep growing go to the end of the block; the block stays within a small
// multiple of the live bytes however often a cell is written.
TEST(CellRow, RepeatedOverwritesKeepTheBlockSmall)
{
    TKVX_CellRow row(1000, "0");
    for (int round = 0; round < 20; ++round)
        for (size_t c = 0; c < row.Size(); ++c)
            row.Set(c, std::string(1 + (round * 7 + c) % 30, static_cast<char>('a' + round)));
    size_t live = 0;
    for (size_t c = 0; c < row.Size(); ++c) {
        live += row.Cell(c).size();
        EXPECT_EQ(row.Cell(c), std::string(1 + (19 * 7 + c) % 30, 'a' + 19));
    }
    EXPECT_EQ(row.UsedBytes() - row.GarbageBytes(), live);
    EXPECT_LE(row.CapacityBytes(), 3 * live);
}

// The width of the slices bounds the bytes of a row. Shown with 16-bit slices, the same code
// as the table's 32-bit ones: a change that would pass the bound fails as memory that ran out
// and leaves the row as it was; one that fits once the garbage is gone goes through.
TEST(CellRow, ARowPastItsBoundFailsAndStaysAsItWas)
{
    using Small = TKVX_CellRowT<uint16_t>;
    constexpr size_t kMax = Small::kMaxBytes;
    const std::string big(kMax - 10, 'b');
    struct Case {
        const char* what;
        std::function<void(Small&)> change;
    };
    const Case failing[] = {
        {"longer text", [](Small& r) { r.Set(1, std::string(20, 'x')); }},
        {"new cell", [](Small& r) { r.Insert(1, std::string(11, 'x')); }},
        {"more cells", [](Small& r) { r.Resize(20, "x"); }},
        {"a line too long", [](Small& r) { r.Prepare(3, kMax + 1); }},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.what);
        Small row = Make<Small>({big, "tail"});
        EXPECT_THROW(c.change(row), std::bad_alloc);
        EXPECT_EQ(Texts(row), (std::vector<std::string>{big, "tail"}));
    }

    // The last byte fits.
    Small full = Make<Small>({big, "tail"});
    full.Set(1, std::string(10, 'y'));
    EXPECT_EQ(full.UsedBytes(), kMax);
    EXPECT_EQ(full.Cell(1), std::string(10, 'y'));

    // Bytes left behind make room again: without them the block would pass the bound.
    Small reused = Make<Small>({"head", std::string(20000, 'c'), std::string(30000, 'd'), "z"});
    reused.Set(1, "short");
    EXPECT_GT(reused.GarbageBytes(), 0u);
    reused.Set(3, std::string(20000, 'e'));
    EXPECT_EQ(Texts(reused),
              (std::vector<std::string>{"head", "short", std::string(30000, 'd'), std::string(20000, 'e')}));
}

// The block itself comes from malloc; the slices and the copies from operator new.
TEST(CellRow, RunningOutOfMemoryLeavesTheRowAsItWas)
{
    const struct {
        const char* name;
        std::function<void(TKVX_CellRow&)> change;
    } changes[] =
        {
            {"Insert", [](TKVX_CellRow& r) { r.Insert(1, std::string(100, 'y')); }},
            {"Resize", [](TKVX_CellRow& r) { r.Resize(100, "1,25"); }},
            {"copy",
             [](TKVX_CellRow& r) {
        const TKVX_CellRow copy(r);
        r = copy;
             }},
    };
    const std::vector<std::string> texts{"a", std::string(40, 'x'), "", "c"};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        bool failedOnce = false;
        for (long nth = 1; nth < 100; ++nth) {
            auto row = Make<TKVX_CellRow>(texts);
            bool threw = false;
            {
                FailingAllocation failing(nth);
                try {
                    c.change(row);
                } catch (const std::bad_alloc&) {
                    threw = true;
                }
                if (!failing.Happened())
                    break;
            }
            if (threw) {
                failedOnce = true;
                EXPECT_EQ(Texts(row), texts) << nth;
            }
        }
        EXPECT_TRUE(failedOnce);
    }
}

// The table over its rows: columns in the middle, empty texts, and a cell copied from the
// same table while its row grows.
TEST(StringArrayCells, MiddleColumnsEmptyTextsAndCellsOfTheSameTable)
{
    TKVX_StringArray t;
    t.SetColCount(4);
    t.SetRowCount(2);
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 2; ++r)
            t.SetCell(c, r, std::to_string(r) + "." + std::to_string(c));
    t.InsertCol(2);
    t.SetCell(2, 0, "");
    t.SetCell(2, 1, "neu in der Mitte");
    t.DeleteCol(1);
    t.SetCell(0, 1, t.GetCell(1, 1));   // the same row
    t.SetCell(3, 1, t.GetCell(3, 1));   // the cell itself
    t.SetCell(2, 0, t.GetCell(1, 1));   // another row
    t.SetCell(1, 1, std::string(t.GetCell(1, 1)) + " und mehr");
    const std::vector<std::vector<std::string>> expected{
        {"0.0", "", "neu in der Mitte", "0.3"},
        {"neu in der Mitte", "neu in der Mitte und mehr", "1.2", "1.3"},
    };
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 4; ++c)
            EXPECT_EQ(t.GetCell(c, r), expected[size_t(r)][size_t(c)]) << c << "," << r;
    EXPECT_EQ(t.FileText(';'), "0.0;;neu in der Mitte;0.3\r\nneu in der Mitte;neu in der Mitte und mehr;1.2;1.3\r\n");
}

// A loaded file's rows hold their texts in the bytes of the line; changed afterwards they
// behave as rows filled cell by cell.
TEST(StringArrayCells, ALoadedTableTakesChangesLikeAFilledOne)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("d.kxd").toStdString();
    WriteFileAtomically(file, "1;22;333\r\n;x;\r\nlang;er;text\r\n");
    TKVX_StringArray t;
    ASSERT_FALSE(t.LoadFromFile(file, ';'));
    t.SetCell(1, 0, "2");                     // shorter, in the middle
    t.SetCell(2, 0, "3333333333333333333");   // longer, at the end
    t.SetCell(0, 1, "leer war ich");          // an empty cell grows
    t.SetCell(1, 2, t.GetCell(0, 2));         // from the same row
    t.InsertCol(1);
    EXPECT_EQ(t.FileText(';'), "1;0;2;3333333333333333333\r\nleer war ich;0;x;\r\nlang;0;lang;text\r\n");
    t.DeleteCol(2);
    EXPECT_EQ(t.FileText(';'), "1;0;3333333333333333333\r\nleer war ich;0;\r\nlang;0;text\r\n");
}

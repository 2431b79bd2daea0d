/*
 * Drives the value table through its public calls and compares what it then holds or reports with
 * literal results. A test usually fills a table, changes it and checks it through Contents, which
 * lists the texts row by row, while the table's own calls take the column first: in {{"a", "b"},
 * {"c", "d"}} the cell (0, 1) is "c". The later parts turn texts into numbers, so they depend on
 * the decimal separator in force, a process-wide setting that is a comma except while
 * WithEnglishSeparator lives. The last part reads a table before changing it, so that numbers kept
 * from the first read would show up as wrong answers in the second.
 */
#include "chart/model/KVX_StringArray.h"
#include "tests/chart/model/AllocationFaults.h"

#include <gtest/gtest.h>

#include <limits>

#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "platform/RegionalSettings.h"
#include "platform/System.h"
#include "tests/support/FileFaults.h"
#include "tests/chart/model/StringArrayFixture.h"
#include "tests/support/Fill.h"

// ---------------------------------------------------------------------------------------------
// Creation, sizes, cells

TEST(StringArrayTable, NewTableIsOneCellHoldingZero)
{
    TKVX_StringArray t;
    EXPECT_EQ(Contents(t), (Rows{{"0"}}));
    EXPECT_EQ(t.ValueOrientation(), voRows);
    EXPECT_FALSE(t.FirstRowHeader());
    EXPECT_FALSE(t.FirstColHeader());
    EXPECT_TRUE(t.CheckValues());
    // Both start away from -1, so the checks below prove that GetErrorPos wrote them.
    int32_t c = 7, r = 7;
    t.GetErrorPos(c, r);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, -1);
}

TEST(StringArrayTable, ATableFitsInMemoryOnlyWithinItsCountsAndTheFreeMemory)
{
    EXPECT_TRUE(TKVX_StringArray::FitsInMemory(10, 2));
    EXPECT_TRUE(TKVX_StringArray::FitsInMemory(0, -5));   // counts below 1 count as 1
    // 2^31 is the first count an int32_t cannot hold. The argument is 64 bits wide, so such a
    // count arrives unclipped and has to be refused.
    const int64_t beyond = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    EXPECT_FALSE(TKVX_StringArray::FitsInMemory(beyond, 1));
    EXPECT_FALSE(TKVX_StringArray::FitsInMemory(1, beyond));
    // 2^31 - 1 columns of 2^31 - 1 rows: no machine's memory.
    EXPECT_FALSE(TKVX_StringArray::FitsInMemory(beyond - 1, beyond - 1));
    // Two copies need twice the room of one.
    const uint64_t free = MemoryStatus::Read().availPhys / TKVX_StringArray::kBytesPerCell;
    // The row count at which 1000 columns use up the free memory, capped at the largest row count.
    // Free memory can move between this reading and the checks, so they keep their distance from
    // the limit: half the rows in one copy must fit, the full number in three copies must not.
    const auto rows = static_cast<int64_t>(std::min<uint64_t>(free / 1000, std::numeric_limits<int32_t>::max()));
    EXPECT_TRUE(TKVX_StringArray::FitsInMemory(1000, rows / 2, 1));
    EXPECT_FALSE(TKVX_StringArray::FitsInMemory(1000, rows, 3));
}

TEST(StringArrayTable, CountChangesKeepTexts)
{
    TKVX_StringArray t;
    Fill(t, {{"a", "b"}, {"c", "d"}});

    // Added cells hold "0" like the cell of a new table, not an empty text.
    t.SetColCount(4);
    EXPECT_EQ(Contents(t), (Rows{{"a", "b", "0", "0"}, {"c", "d", "0", "0"}}));
    t.SetRowCount(3);
    EXPECT_EQ(Contents(t), (Rows{{"a", "b", "0", "0"}, {"c", "d", "0", "0"}, {"0", "0", "0", "0"}}));
    // Shrinking cuts at the far end: columns 1 to 3 and row 2 go, and what stays keeps its place.
    t.SetColCount(1);
    t.SetRowCount(2);
    EXPECT_EQ(Contents(t), (Rows{{"a"}, {"c"}}));

    // A negative count is taken as 0 without an error, and the other dimension is left alone.
    t.SetColCount(-3);
    EXPECT_EQ(t.ColCount(), 0);
    EXPECT_EQ(t.RowCount(), 2);
    // The two rows outlived the time without columns, but their texts did not: "a" and "c" do not
    // come back.
    t.SetColCount(2);
    EXPECT_EQ(Contents(t), (Rows{{"0", "0"}, {"0", "0"}}));
    t.SetRowCount(-1);
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(t.ColCount(), 2);
}

// Size changes are all or nothing: memory that runs out at any allocation inside them
// leaves the table exactly as it was, every row as long as every other.
TEST(StringArrayTable, AFailedSizeChangeLeavesTheTableAsItWas)
{
    const std::string longText(40, 'x');   // texts that need memory of their own
    TKVX_StringArray source;
    // Five columns by four rows against the three by two of the table under test, so Assign has to
    // change both counts as well as the texts.
    source.SetColCount(5);
    source.SetRowCount(4);
    source.SetCell(4, 3, longText);
    QTemporaryDir dir;
    const std::string dataFile = dir.filePath("d.kxd").toStdString();
    WriteFileAtomically(dataFile, "1;2;3;4\r\n5;6;7;8\r\n" + longText + ";6;7;8\r\n");
    // The operations that must be all or nothing. Each is run again and again below, with the
    // failure placed one allocation later each time.
    const struct {
        const char* name;
        std::function<void(TKVX_StringArray&)> change;
    } changes[] = {
        {"SetColCount", [](TKVX_StringArray& t) { t.SetColCount(7); }},
        {"SetRowCount", [](TKVX_StringArray& t) { t.SetRowCount(6); }},
        {"InsertCol", [](TKVX_StringArray& t) { t.InsertCol(1); }},
        {"Assign", [&](TKVX_StringArray& t) { t.Assign(source); }},
        {"LoadFromFile", [&](TKVX_StringArray& t) { t.LoadFromFile(dataFile, ';'); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        bool failedOnce = false;
        // nth is the allocation that fails, counted from the start of the change. The loop
        // normally ends at the break, once nth is greater than the number of allocations the
        // change makes; 1000 is just an upper bound.
        for (long nth = 1; nth < 1000; ++nth) {
            // Built anew in every round, because a round whose change went through has altered its
            // table.
            TKVX_StringArray table;
            table.SetColCount(3);
            table.SetRowCount(2);
            table.SetCell(2, 1, longText);
            TKVX_StringArray before;
            before.Assign(table);
            bool threw = false;
            {
                // Lives just for the change itself. The copies above and the comparisons below
                // allocate too and must not meet the failure.
                FailingAllocation failing(nth);
                try {
                    c.change(table);
                } catch (const std::exception&) {   // Exception, or bad_alloc outside the guard
                    threw = true;
                }
                if (!failing.Happened())
                    break;   // the change ran through without meeting the failure
            }
            if (!threw)
                continue;   // a failure given up quietly inside (shrink_to_fit may do so)
            // Remembered per operation, so that one whose allocations never fail with an exception
            // cannot pass without having tested anything.
            failedOnce = true;
            SCOPED_TRACE(nth);
            EXPECT_TRUE(table.IsEqual(before));
            // Reading the last column works and reading one past it throws, which together pin the
            // length of every row to ColCount(). A row that had already grown before the failure
            // would be caught here.
            for (int32_t r = 0; r < table.RowCount(); ++r) {
                EXPECT_EQ(table.GetCell(table.ColCount() - 1, r), before.GetCell(before.ColCount() - 1, r));
                EXPECT_THROW(table.GetCell(table.ColCount(), r), EListError);
            }
        }
        // At least one round must have thrown, or the checks above never ran for this operation.
        EXPECT_TRUE(failedOnce);
    }
}

TEST(StringArrayTable, InsertAndDeleteKeepOtherTexts)
{
    TKVX_StringArray t;
    Fill(t, {{"a", "b"}, {"c", "d"}});

    t.InsertCol(1);
    EXPECT_EQ(Contents(t), (Rows{{"a", "0", "b"}, {"c", "0", "d"}}));
    t.InsertRow(0);
    EXPECT_EQ(Contents(t), (Rows{{"0", "0", "0"}, {"a", "0", "b"}, {"c", "0", "d"}}));
    // An index equal to the count is allowed when inserting and appends: row 3 of a table with
    // rows 0 to 2, then column 3 after columns 0 to 2.
    t.InsertRow(3);
    t.InsertCol(3);
    EXPECT_EQ(Contents(t),
              (Rows{{"0", "0", "0", "0"}, {"a", "0", "b", "0"}, {"c", "0", "d", "0"}, {"0", "0", "0", "0"}}));
    // Deleting column 0 turns the second row into {"0", "b", "0"}; deleting row 1 then removes
    // just that row, so "d" is the one letter left.
    t.DeleteCol(0);
    t.DeleteRow(1);
    EXPECT_EQ(Contents(t), (Rows{{"0", "0", "0"}, {"0", "d", "0"}, {"0", "0", "0"}}));

    // Set to values other than the defaults, so that Clear resetting them would be noticed.
    t.SetFirstColHeader(true);
    t.SetValueOrientation(voCols);
    t.Clear();
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(t.ColCount(), 0);
    EXPECT_TRUE(t.FirstColHeader());
    EXPECT_EQ(t.ValueOrientation(), voCols);

    // Without rows only the count grows; rows added later get all columns.
    t.InsertCol(0);
    t.InsertCol(1);
    t.SetRowCount(1);
    EXPECT_EQ(Contents(t), (Rows{{"0", "0"}}));
}

TEST(StringArrayTable, InsertAndDeleteOutsideTheTableFailWithTheirMessage)
{
    TKVX_StringArray t;
    Fill(t, {{"a", "b"}, {"c", "d"}});
    // Inserting and deleting have different limits. With two columns, inserting at 2 would append,
    // so 3 is the first bad index; for deleting, 2 is already outside.
    EXPECT_EQ(MessageOf([&] { t.InsertCol(3); }), "Fehler in TStringArray.InsertCol");
    EXPECT_EQ(MessageOf([&] { t.InsertCol(-1); }), "Fehler in TStringArray.InsertCol");
    EXPECT_EQ(MessageOf([&] { t.InsertRow(3); }), "Fehler in TStringArray.InsertRow");
    EXPECT_EQ(MessageOf([&] { t.DeleteCol(2); }), "Fehler in TStringArray.DeleteCol");
    EXPECT_EQ(MessageOf([&] { t.DeleteRow(2); }), "Fehler in TStringArray.DeleteRow");
    // The failed calls must not have moved or dropped a cell.
    EXPECT_EQ(Contents(t), (Rows{{"a", "b"}, {"c", "d"}}));

    // An empty table has no column to delete; its count never goes negative.
    t.Clear();
    EXPECT_EQ(MessageOf([&] { t.DeleteCol(0); }), "Fehler in TStringArray.DeleteCol");
    EXPECT_EQ(t.ColCount(), 0);
}

TEST(StringArrayTable, IndexErrorsReachTheCallerAsListErrors)
{
    TKVX_StringArray t;
    Fill(t, {{"a", "b", "c"}, {"d", "e", "f"}});
    struct Case {
        // reported is the index that the message has to name.
        int32_t col, row, reported;
    };
    // The row is the index reported when both are wrong: (7, 9) names 9, not 7. With a good row
    // the column is named, as in (3, 0), where 3 is one past the last column.
    const Case cases[] = {{3, 0, 3}, {-1, 1, -1}, {0, 2, 2}, {0, -5, -5}, {7, 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE("(" + std::to_string(c.col) + ", " + std::to_string(c.row) + ")");
        const std::string expected = "Listenindex überschreitet das Maximum (" + std::to_string(c.reported) + ")";
        try {
            (void)t.GetCell(c.col, c.row);
            ADD_FAILURE() << "GetCell did not throw";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), expected);
        }
        // Writing must fail with the same type and text as reading, and must not enlarge the table
        // to make room.
        try {
            t.SetCell(c.col, c.row, "x");
            ADD_FAILURE() << "SetCell did not throw";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), expected);
        }
    }
    EXPECT_EQ(Contents(t), (Rows{{"a", "b", "c"}, {"d", "e", "f"}}));
}

// ---------------------------------------------------------------------------------------------
// Copy, compare, notification

TEST(StringArrayTable, AssignCopiesCellsAndFlagsButNotTheCallback)
{
    TKVX_StringArray source;
    Fill(source, {{"Monat", "Nord"}, {"Jan", "1,5"}, {"Feb", "-0,5"}});
    source.SetFirstRowHeader(true);
    source.SetFirstColHeader(true);
    source.SetValueOrientation(voCols);
    // Counts callbacks on the source, which must stay silent although it is the table being
    // copied.
    int sourceCalls = 0;
    source.OnChange = [&](TKVX_StringArray*) { ++sourceCalls; };

    TKVX_StringArray copy;
    // One row of four columns against three rows of two, so nothing of the old shape may survive
    // the copy.
    Fill(copy, {{"x", "y", "z", "w"}});
    int copyCalls = 0;
    TKVX_StringArray* sender = nullptr;
    copy.OnChange = [&](TKVX_StringArray* s) {
        ++copyCalls;
        sender = s;
    };

    // Neither table reports the copy: Assign leaves it to the caller to call Changed.
    copy.Assign(source);
    EXPECT_TRUE(copy.IsEqual(source));
    EXPECT_EQ(Contents(copy), Contents(source));
    EXPECT_EQ(copyCalls, 0);
    EXPECT_EQ(sourceCalls, 0);

    // The cells are separate after the copy, so a write to one table does not reach the other.
    // SetCell does not run the callback either.
    copy.SetCell(1, 1, "9");
    EXPECT_EQ(source.GetCell(1, 1), "1,5");
    EXPECT_EQ(copyCalls, 0);

    // Changed runs the copy's own callback and passes the copy itself as the sender. Had Assign
    // taken over the callback too, sourceCalls would have gone up instead.
    copy.Changed();
    EXPECT_EQ(copyCalls, 1);
    EXPECT_EQ(sender, &copy);
    EXPECT_EQ(sourceCalls, 0);

    TKVX_StringArray quiet;
    quiet.Changed();   // unset callback: nothing happens
}

TEST(StringArrayTable, IsEqualComparesEverythingByteForByte)
{
    // "1,0" is there for the case that writes "1,00": the same number in another text has to count
    // as a difference.
    TKVX_StringArray base;
    Fill(base, {{"a", "1,0"}, {"b", "2"}});
    struct Case {
        const char* what;
        void (*change)(TKVX_StringArray&);
        bool equal;
    };
    const Case cases[] = {
        {"identical", [](TKVX_StringArray&) {}, true},
        {"orientation", [](TKVX_StringArray& t) { t.SetValueOrientation(voCols); }, false},
        {"row header", [](TKVX_StringArray& t) { t.SetFirstRowHeader(true); }, false},
        {"col header", [](TKVX_StringArray& t) { t.SetFirstColHeader(true); }, false},
        {"same value, other text", [](TKVX_StringArray& t) { t.SetCell(1, 0, "1,00"); }, false},
        {"case", [](TKVX_StringArray& t) { t.SetCell(0, 1, "B"); }, false},
        {"trailing blank", [](TKVX_StringArray& t) { t.SetCell(0, 1, "b "); }, false},
        {"more columns", [](TKVX_StringArray& t) { t.SetColCount(3); }, false},
        {"fewer rows", [](TKVX_StringArray& t) { t.SetRowCount(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKVX_StringArray other;
        other.Assign(base);
        c.change(other);
        // Asked in both directions, because a comparison that walks just one table's cells could
        // miss extra rows or columns in the other.
        EXPECT_EQ(other.IsEqual(base), c.equal);
        EXPECT_EQ(base.IsEqual(other), c.equal);
    }
    // Empty tables with the same column count but no rows are equal; other column counts are not.
    TKVX_StringArray e1, e2;
    // A new table has one column, so both are now one column wide without rows. Raising e2 to
    // three columns leaves no cell to compare, and the column count alone must make the
    // difference.
    e1.SetRowCount(0);
    e2.SetRowCount(0);
    EXPECT_TRUE(e1.IsEqual(e2));
    e2.SetColCount(3);
    EXPECT_FALSE(e1.IsEqual(e2));
}

// ---------------------------------------------------------------------------------------------
// Validity

TEST(StringArrayValidity, NumberTextRule)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Blanks may stand before a number but not after its digits, so "  7" passes and "3 " fails.
    // The same holds behind a comma: "1, 5" passes and "1 ,5" fails. A comma needs a digit on its
    // left, and a point is refused wherever it stands, even as a thousands separator.
    const Case cases[] = {
        {"12", true},
        {"-3", true},
        {"  7", true},
        {" 3", true},
        {"+4", true},
        {"1,5", true},
        {"-0,25", true},
        {"2,5E3", true},
        {"1e-4", true},
        {"4e2", true},
        {"1E+10", true},
        {"007", true},
        {"0", true},
        // Valid by the rule although the number conversion rejects them.
        {"E5", true},
        {"-e+3", true},
        {"1,-5", true},
        {"1, 5", true},
        {"1E3,5", true},
        {",E1", false},
        {"1.5", false},
        {"1,5.", false},
        {".", false},
        {"1.000,5", false},
        {"1,5,0", false},
        {",5", false},
        {"5,", false},
        {",", false},
        {"3 ", false},
        {"1,5 ", false},
        {"1 ,5", false},
        {"", false},
        {" ", false},
        {"-", false},
        {"+", false},
        {"abc", false},
        {"1a", false},
        {"--1", false},
        {"+-1", false},
        {"- 1", false},
        {"\t1", false},
        {"1e", false},
        {"1e+", false},
        {"E", false},
        {"1e5e", false},
        {"1E2E3", false},
        {"0x1F", false},
        {"1\xB2", false},
        {"\xA0"
         "1",
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKVX_StringArray::IsValidNumberText(c.text), c.valid) << "'" << c.text << "'";
}

TEST(StringArrayValidity, CheckValuesSkipsHeadersAndScansColumnByColumn)
{
    TKVX_StringArray t;
    Fill(t, {{"Name", "A", "B"}, {"x", "1", "2"}, {"y", "3", "4"}});
    // Without header flags the heading texts count as values, so the scan stops at "Name" in (0,
    // 0).
    EXPECT_FALSE(t.CheckValues());
    EXPECT_EQ(t.ErrorCol(), 0);
    EXPECT_EQ(t.ErrorRow(), 0);

    t.SetFirstRowHeader(true);
    // The heading row is now skipped and the scan starts at row 1, where it meets "x".
    EXPECT_FALSE(t.CheckValues());   // column 0 still holds values
    EXPECT_EQ(t.ErrorCol(), 0);
    EXPECT_EQ(t.ErrorRow(), 1);

    t.SetFirstColHeader(true);
    EXPECT_TRUE(t.CheckValues());
    // A successful check also resets the position, so -1 means that no bad cell is known.
    EXPECT_EQ(t.ErrorCol(), -1);
    EXPECT_EQ(t.ErrorRow(), -1);

    // The first bad cell in column order wins over an earlier row.
    TKVX_StringArray u;
    Fill(u, {{"1", "1", "bad"}, {"1", "1", "1"}, {"1", "1", "1"}, {"1", "bad", "1"}});
    int32_t c = 0, r = 0;
    // Going row by row would meet (2, 0) first. Going column by column finishes column 1 before
    // column 2 and so meets (1, 3).
    u.GetErrorPos(c, r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 3);

    // GetErrorPos checks anew after a change.
    u.SetCell(1, 3, "2");
    // With (1, 3) mended, the scan gets as far as column 2 and finds the bad cell that was hidden
    // behind it.
    u.GetErrorPos(c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 0);

    // A table with nothing but headers is valid.
    TKVX_StringArray h;
    // One cell with both flags set leaves no value cell, and a check with nothing to look at
    // succeeds.
    Fill(h, {{"Titel"}});
    h.SetFirstRowHeader(true);
    h.SetFirstColHeader(true);
    EXPECT_TRUE(h.CheckValues());
}

// ---------------------------------------------------------------------------------------------
// Extremes

TEST(StringArrayExtremes, FindExtremesRangesAndBadCells)
{
    // Columns 0-2, rows 0-9; the only bad cell is (0, 9).
    TKVX_StringArray t;
    t.SetColCount(3);
    t.SetRowCount(10);
    // Fills the table with rising numbers from -5 in (0, 0) to 24 in (2, 9).
    for (int32_t r = 0; r < 10; ++r)
        for (int32_t c = 0; c < 3; ++c)
            t.SetCell(c, r, std::to_string(r * 3 + c - 5));
    // -12,5 lies below and 2,5E1 = 25 above every number filled in. Both sit inside the table, so
    // a search that looked just at the corners would miss them.
    t.SetCell(1, 4, "-12,5");
    t.SetCell(2, 2, "2,5E1");
    t.SetCell(0, 9, "x");

    struct Case {
        const char* what;
        // The range as from column, from row, to column, to row; both ends are included.
        int32_t fc, fr, tc, tr;
        bool ok;
        double min, max;
    };
    // A bad cell spoils every range that touches its column or its row, even when it lies outside
    // the range itself: (0, 0) to (0, 1) fails because of (0, 9). The clean block avoids column 0
    // and row 9 and succeeds. In the row 4 case the numbers are -12.5 and 4 * 3 + 2 - 5 = 9.
    const Case cases[] = {
        {"clean block", 1, 0, 2, 8, true, -12.5, 25},
        {"single cell", 2, 2, 2, 2, true, 25, 25},
        {"one row", 1, 4, 2, 4, true, -12.5, 9},
        {"bad cell shares the column only", 0, 0, 0, 1, false, 0, 0},
        {"bad cell shares the row only", 1, 9, 2, 9, false, 0, 0},
        {"bad cell inside", 0, 0, 2, 9, false, 0, 0},
        {"to column beyond the table", 1, 0, 3, 1, false, 0, 0},
        {"to row beyond the table", 1, 0, 2, 10, false, 0, 0},
        {"from column after to column", 2, 0, 1, 1, false, 0, 0},
        {"from row after to row", 1, 2, 2, 1, false, 0, 0},
        {"negative from column", -1, 0, 1, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not 0, so that a refused search is seen to set both results to 0.
        double min = 99, max = 99;
        EXPECT_EQ(t.FindExtremes(c.fc, c.fr, c.tc, c.tr, min, max), c.ok);
        EXPECT_DOUBLE_EQ(min, c.min);
        EXPECT_DOUBLE_EQ(max, c.max);
    }
}

TEST(StringArrayExtremes, FindExtremesSmallTableAndHeaders)
{
    TKVX_StringArray t;
    Fill(t, {{"1", "5"}, {"-2", "3"}});
    double min = 0, max = 0;
    EXPECT_TRUE(t.FindExtremes(0, 0, 1, 1, min, max));
    EXPECT_EQ(min, -2);
    EXPECT_EQ(max, 5);
    // The to column is inclusive, so ColCount() is already one too far.
    EXPECT_FALSE(t.FindExtremes(0, 0, t.ColCount(), 1, min, max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);

    // With headers the range must start at the first value row and column.
    TKVX_StringArray h;
    Fill(h, {{"", "A", "B"}, {"x", "4", "-1"}, {"y", "2", "7"}});
    h.SetFirstRowHeader(true);
    h.SetFirstColHeader(true);
    EXPECT_TRUE(h.FindExtremes(1, 1, 2, 2, min, max));
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, 7);
    // A range that reaches into the heading column or the heading row is refused as a whole, not
    // trimmed to the values.
    EXPECT_FALSE(h.FindExtremes(0, 1, 2, 2, min, max));
    EXPECT_FALSE(h.FindExtremes(1, 0, 2, 2, min, max));
}

TEST(StringArrayExtremes, ValidTextsThatDoNotConvertRaiseTheSearchMessage)
{
    // These pass the text rule but cannot be converted. The searches therefore get past the
    // validity check and must raise an error, where a text that breaks the rule makes them return
    // false.
    for (const char* text : {"E5", "1,-5", "1, 5", "1E3,5"}) {
        SCOPED_TRACE(text);
        TKVX_StringArray t;
        Fill(t, {{"1", "2"}, {"3", "4"}});
        t.SetCell(1, 1, text);
        // If the text were invalid, the searches would return false and never reach the conversion
        // tested here.
        ASSERT_TRUE(t.CheckValues());
        double min = 0, max = 0;
        EXPECT_EQ(MessageOf([&] { t.FindExtremes(0, 0, 1, 1, min, max); }), "Fehler in TStringArray.FindExtremes");
        // The X row in voRows holds the cell of column 1: both readers fail on it.
        EXPECT_EQ(MessageOf([&] { t.FindExtremesByMinMay(0, 10, min, max); }),
                  "Fehler in TStringArray.FindExtremesByMinMay");
    }
}

TEST(StringArrayExtremes, FindExtremesByMinMayOverXRange)
{
    // voRows: row 0 holds X, rows 1-2 the series.
    TKVX_StringArray rows;
    // Both tables hold the same numbers, one turned against the other, so one list of cases serves
    // both.
    Fill(rows, {{"1", "2", "3", "4"}, {"10", "20", "30", "40"}, {"7", "8", "5", "50"}});
    // voCols with headers: column 1 holds X, columns 2-3 the series.
    TKVX_StringArray cols;
    Fill(cols,
         {{"", "X", "S1", "S2"},
          {"a", "1", "10", "7"},
          {"b", "2", "20", "8"},
          {"c", "3", "30", "5"},
          {"d", "4", "40", "50"}});
    cols.SetFirstRowHeader(true);
    cols.SetFirstColHeader(true);
    cols.SetValueOrientation(voCols);

    struct Case {
        const char* what;
        double from, to;
        bool ok;
        double min, max;
    };
    // For X from 1 to 3 the first series gives 10, 20, 30 and the second 7, 8, 5, hence 5 and 30.
    // The value 50 belongs to X = 4 and appears just in the "all" case. A range that lies between
    // two X values finds nothing; there is no interpolation.
    const Case cases[] = {
        {"inner range", 1, 3, true, 5, 30},          {"swapped bounds", 3, 1, true, 5, 30},
        {"both bounds included", 2, 2, true, 8, 20}, {"all", -100, 100, true, 5, 50},
        {"no X in range", 10, 20, false, 0, 0},      {"between two X", 2.5, 2.75, false, 0, 0},
    };
    for (TKVX_StringArray* t : {&rows, &cols}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (t == &rows ? " (rows)" : " (cols)"));
            double min = 99, max = 99;
            EXPECT_EQ(t->FindExtremesByMinMay(c.from, c.to, min, max), c.ok);
            EXPECT_DOUBLE_EQ(min, c.min);
            EXPECT_DOUBLE_EQ(max, c.max);
        }
    }
}

TEST(StringArrayExtremes, FindExtremesByMinMayWithoutSeriesOrWithBadCells)
{
    double min = 99, max = 99;
    TKVX_StringArray onlyX;
    // In voRows the single row is the X row, which leaves no series to search.
    Fill(onlyX, {{"1", "2", "3"}});
    EXPECT_FALSE(onlyX.FindExtremesByMinMay(0, 10, min, max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);

    onlyX.SetValueOrientation(voCols);   // column 0 is X, columns 1-2 one row of values
    EXPECT_TRUE(onlyX.FindExtremesByMinMay(0, 10, min, max));
    EXPECT_EQ(min, 2);
    EXPECT_EQ(max, 3);

    TKVX_StringArray bad;
    Fill(bad, {{"1", "2"}, {"3", "x"}});
    min = max = 99;
    // The bad cell ends the search with false and zeros, and its position can be read from
    // ErrorCol and ErrorRow afterwards.
    EXPECT_FALSE(bad.FindExtremesByMinMay(0, 10, min, max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(bad.ErrorCol(), 1);
    EXPECT_EQ(bad.ErrorRow(), 1);
}

// ---------------------------------------------------------------------------------------------
// Numbers kept between reads

namespace {

// Everything the readers of a table report: the check with its first bad cell, both
// extremes searches over everything, and each cell's value or conversion message.
std::string Answers(TKVX_StringArray& t)
{
    std::string out = t.CheckValues() ? "valid" : "invalid";
    int32_t col = 0, row = 0;
    t.GetErrorPos(col, row);
    out += " (" + std::to_string(col) + "," + std::to_string(row) + ")";
    // 17 significant digits tell any two different doubles apart, so equal texts mean equal
    // numbers.
    auto number = [](double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return std::string(buf);
    };
    // An error becomes part of the text, so two tables also have to fail alike, with the same
    // message.
    auto search = [&](auto&& f) {
        double min = 0, max = 0;
        try {
            out += f(min, max) ? " [" + number(min) + " " + number(max) + "]" : " [none]";
        } catch (const Exception& e) {
            out += " [" + e.Message() + "]";
        }
    };
    search([&](double& min, double& max) {
        return t.FindExtremes(t.FirstValueCol(), t.FirstValueRow(), t.ColCount() - 1, t.RowCount() - 1, min, max);
    });
    // Wide enough to take in every X value used in these tests.
    search([&](double& min, double& max) { return t.FindExtremesByMinMay(-1e9, 1e9, min, max); });
    for (int32_t r = 0; r < t.RowCount(); ++r) {
        out += "\n";
        for (int32_t c = 0; c < t.ColCount(); ++c) {
            try {
                // Goes over heading cells too; a text that is no number adds its message in place
                // of a value.
                out += number(t.CellValue(c, r)) + " ";
            } catch (const Exception& e) {
                out += "<" + e.Message() + "> ";
            }
        }
    }
    return out;
}

// A table made anew with the same texts, flags and orientation.
std::string FreshAnswers(const TKVX_StringArray& t)
{
    TKVX_StringArray fresh;
    // Contents carries just the texts, so the flags and the orientation have to be set one by one.
    Fill(fresh, Contents(t));
    fresh.SetFirstRowHeader(t.FirstRowHeader());
    fresh.SetFirstColHeader(t.FirstColHeader());
    fresh.SetValueOrientation(t.ValueOrientation());
    return Answers(fresh);
}

// Makes the point the decimal separator for as long as it lives. The destructor puts back the
// German settings rather than those it found, so it belongs in places where the German ones were
// in force.
class WithEnglishSeparator {
public:
    WithEnglishSeparator()
    {
        RegionalSettings rs = RegionalSettings::German();
        rs.decimalSeparator = '.';
        RegionalSettings::SetCurrent(rs);
    }
    ~WithEnglishSeparator() { RegionalSettings::SetCurrent(RegionalSettings::German()); }
};

}   // namespace

using StringArrayNumbers = TempDirTest;

// The numbers a table keeps from one read to the next must never outlive a change.
TEST_F(StringArrayNumbers, AReadTableAnswersLikeANewTableWithTheSameTexts)
{
    const std::string file = Path("t.kxd");
    // As many rows and columns as the table: only the texts change.
    Write(file, "1;2;x;4\r\n4;E5;6;7\r\n8;9;10;11\r\n");
    TKVX_StringArray other;
    Fill(other, {{"5", "6"}, {"7", "1,25"}});
    // Read once before it is assigned, so the source comes with numbers already worked out.
    Answers(other);

    struct Change {
        const char* what;
        std::function<void(TKVX_StringArray&)> apply;
    };
    // Every change is applied to a fresh table of four columns and three rows that has been read
    // once.
    const Change changes[] =
        {
            {"nothing", [](TKVX_StringArray&) {}},
            {"a value", [](TKVX_StringArray& t) { t.SetCell(1, 1, "-70"); }},
            {"a bad cell", [](TKVX_StringArray& t) { t.SetCell(2, 2, "x"); }},
            {"a valid text that is no number", [](TKVX_StringArray& t) { t.SetCell(0, 1, "E5"); }},
            {"a text valid only after the change",
             [](TKVX_StringArray& t) {
        // The read in between records (3, 0) as the bad cell. Once the text is valid, that finding
        // must be gone.
        t.SetCell(3, 0, "1.5");
        Answers(t);
        t.SetCell(3, 0, "1,5");
             }},
            {"cells at both ends of a row",
             [](TKVX_StringArray& t) {
        // First and last column of one row, with no read in between, so both writes have to be
        // noticed.
        t.SetCell(0, 2, "100");
        t.SetCell(3, 2, "-100");
             }},
                 {"more columns", [](TKVX_StringArray& t) { t.SetColCount(6); }},
                 {"fewer columns",
                  [](TKVX_StringArray& t) {
        // The bad cell sits in the last column and is known from the read. Cutting down to three
        // columns removes it, and the table must count as valid again.
        t.SetCell(3, 1, "x");
        Answers(t);
        t.SetColCount(3);
                  }},
        {"more rows", [](TKVX_StringArray& t) { t.SetRowCount(5); }},
        {"fewer rows", [](TKVX_StringArray& t) { t.SetRowCount(2); }},
        {"an inserted column", [](TKVX_StringArray& t) { t.InsertCol(1); }},
        {"a deleted column", [](TKVX_StringArray& t) { t.DeleteCol(0); }},
        {"an inserted row", [](TKVX_StringArray& t) { t.InsertRow(0); }},
        {"a deleted row", [](TKVX_StringArray& t) { t.DeleteRow(1); }},
        {"another table assigned", [&](TKVX_StringArray& t) { t.Assign(other); }},
        {"cleared and filled",
         [](TKVX_StringArray& t) {
        t.Clear();
        Fill(t, {{"9", "8"}, {"7", "6"}});
         }},
        {"a file loaded", [&](TKVX_StringArray& t) { EXPECT_FALSE(t.LoadFromFile(file, ';')); }},
        {"header flags",
         [](TKVX_StringArray& t) {
        t.SetFirstColHeader(true);
        t.SetFirstRowHeader(true);
         }},
        {"columns as series", [](TKVX_StringArray& t) { t.SetValueOrientation(voCols); }},
        };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TKVX_StringArray t;
        Fill(t, {{"1", "2", "3", "4"}, {"10", "2,5", "-7", "40"}, {"3", "1e2", "8", " 6"}});
        // The read that matters: without it the table would have no earlier numbers that could
        // wrongly survive the change.
        Answers(t);
        change.apply(t);
        EXPECT_EQ(Answers(t), FreshAnswers(t));
        // An assigned copy answers alike without being read itself.
        TKVX_StringArray copy;
        copy.Assign(t);
        EXPECT_EQ(Answers(copy), FreshAnswers(t));
    }
}

// The numbers depend on the decimal separator in force when they are read.
TEST(StringArrayNumbersSeparator, ReadAnewWhenTheSeparatorChanges)
{
    TKVX_StringArray t;
    // "2,5" is a number just with the comma and "3.5" just with the point, so the answers differ
    // between the two settings.
    Fill(t, {{"1", "2,5", "3.5"}, {"4", "5", "6"}});
    const std::string german = Answers(t);
    double v = 0;
    EXPECT_TRUE(t.TryCellValue(1, 0, ',', v));
    EXPECT_EQ(v, 2.5);
    {
        // The block ends the English settings before the German answers are asked for again.
        WithEnglishSeparator english;
        EXPECT_EQ(Answers(t), FreshAnswers(t));
        EXPECT_TRUE(t.TryCellValue(2, 0, '.', v));
        EXPECT_EQ(v, 3.5);
        // A text that does not convert with the given separator is reported by false, not by an
        // exception.
        EXPECT_FALSE(t.TryCellValue(1, 0, '.', v));
    }
    // Switching back must give the first answers again, not those kept from the English read.
    EXPECT_EQ(Answers(t), german);
    // An index outside the table is an error even for the Try call. Column 3 and row 2 are each
    // one past the end.
    EXPECT_THROW(t.TryCellValue(3, 0, ',', v), EListError);
    EXPECT_THROW(t.RowValues(2, ','), EListError);
}

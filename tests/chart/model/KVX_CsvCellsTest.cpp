/*
 * Runs comma-separated files through LoadCsvIntoTable and SaveTableAsCsv and compares the table,
 * the written bytes and the messages shown. Decimal points in a file become decimal commas in the
 * cells and turn back on saving, so a saved table reads back the same. The loaders return true on
 * failure; what the user would have seen is read from the scripted dialogs, which the fixture
 * clears around each test. The last test takes the data file loader, whose message also has a
 * detail text.
 */
#include "chart/model/KVX_CsvCells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/model/KVX_StringArray.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The column count comes from the first row, so rows must not be empty and no row may be longer
// than the first.
void Fill(TKVX_StringArray& t, const Rows& rows)
{
    t.SetRowCount(static_cast<int32_t>(rows.size()));
    t.SetColCount(static_cast<int32_t>(rows.front().size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            t.SetCell(static_cast<int32_t>(c), static_cast<int32_t>(r), rows[r][c]);
}

Rows Contents(const TKVX_StringArray& t)
{
    Rows rows(static_cast<size_t>(t.RowCount()));
    for (int32_t r = 0; r < t.RowCount(); ++r)
        for (int32_t c = 0; c < t.ColCount(); ++c)
            rows[static_cast<size_t>(r)].emplace_back(t.GetCell(c, r));
    return rows;
}

ScriptedDialogs& Scripted() { return *CurrentScriptedDialogs(); }

class CsvTable : public TempFolderTest {
protected:
    void SetUp() override { Scripted().Clear(); }
    void TearDown() override { Scripted().Clear(); }
};

TEST_F(CsvTable, AFileFillsTheTableWhoseFlagsStayAndWhoseNumbersRead)
{
    TKVX_StringArray t;
    t.SetFirstRowHeader(true);
    t.SetFirstColHeader(true);
    t.SetValueOrientation(voCols);
    const std::string file = Path("blumen.csv");
    WriteFileAtomically(file, "\"Art\",\"Länge\",\"Breite\"\r\n\"alba\",5.1,NA\r\n\"rubra\",-1.5e-3,2\r\n");
    std::string note;
    EXPECT_FALSE(LoadCsvIntoTable(t, file, CsvOptions{}, &note));
    EXPECT_TRUE(Scripted().Log().empty());
    EXPECT_TRUE(note.empty());
    EXPECT_EQ(Contents(t), (Rows{{"Art", "Länge", "Breite"}, {"alba", "5,1", ""}, {"rubra", "-1,5e-3", "2"}}));
    EXPECT_TRUE(t.FirstRowHeader() && t.FirstColHeader());
    EXPECT_EQ(t.ValueOrientation(), voCols);
    EXPECT_DOUBLE_EQ(t.CellValue(1, 2), -1.5e-3);
    // The empty cell is what the check marks (and the init values dialog fills).
    EXPECT_FALSE(t.CheckValues());
    // Column and row count from zero: this is the NA field of "alba", which was loaded as an empty
    // cell.
    EXPECT_EQ(t.ErrorCol(), 2);
    EXPECT_EQ(t.ErrorRow(), 1);
}

TEST_F(CsvTable, ACountLineIsANoteNotAMessage)
{
    TKVX_StringArray t;
    const std::string file = Path("zahlen.csv");
    // The first line has two fields where the others have three; it is skipped, and the two lines
    // after it become rows 0 and 1.
    WriteFileAtomically(file, "2,2\n1.5,2.5,3.5\n4,5,6\n");
    std::string note;
    EXPECT_FALSE(LoadCsvIntoTable(t, file, CsvOptions{}, &note));
    EXPECT_TRUE(Scripted().Log().empty());
    EXPECT_EQ(note, "CSV-Datei " + file + ": Zeile 1 hat 2 Felder, die Tabelle 3; sie wurde übersprungen.");
    EXPECT_EQ(Contents(t), (Rows{{"1,5", "2,5", "3,5"}, {"4", "5", "6"}}));
}

TEST_F(CsvTable, BadInputIsShownAndLeavesTheTableAsItWas)
{
    TKVX_StringArray t;
    Fill(t, {{"a", "b"}, {"1", "2"}});
    TKVX_StringArray before;
    before.Assign(t);
    const std::string file = Path("krumm.csv");
    // Six good lines come before the short one, so the fault shows only at the end of the file,
    // and still none of those lines may reach the table. The message counts lines and fields from
    // 1.
    WriteFileAtomically(file, "a,b,c\n1,2,3\n4,5,6\n7,8,9\n1,2,3\n4,5,6\n7,8\n");
    EXPECT_TRUE(LoadCsvIntoTable(t, file, CsvOptions{}));
    EXPECT_TRUE(t.IsEqual(before));
    EXPECT_EQ(Scripted().Texts(), (std::vector<std::string>{"Fehler in der CSV-Datei " + file
                                                            + ": Zeile 7, Feld 3: Das Feld fehlt. Die Zeile hat 2 "
                                                              "Felder, Zeile 1 hat 3."}));

    Scripted().Clear();
    EXPECT_TRUE(LoadCsvIntoTable(t, Path("fehlt.csv"), CsvOptions{}));
    EXPECT_TRUE(t.IsEqual(before));
    EXPECT_EQ(Scripted().Texts(), (std::vector<std::string>{"Die Datei " + Path("fehlt.csv") + " existiert nicht !"}));
}

TEST_F(CsvTable, SavedForOtherProgramsWithCommaAndPointAndReadBackTheSame)
{
    TKVX_StringArray t;
    // A semicolon needs no quotes here, since the comma separates; the cell with a comma and
    // quotes is wrapped in quotes and its inner ones are doubled. "5,1" is a number and goes out
    // as 5.1.
    Fill(t, {{"Art", "Länge; cm", "Notiz"}, {"alba", "5,1", "sagt \"ja\", leise"}, {"rubra", "-1,5e-3", ""}});
    const std::string file = Path("aus.csv");
    SaveTableAsCsv(t, file);
    EXPECT_EQ(Read(file), "Art,Länge; cm,Notiz\r\nalba,5.1,\"sagt \"\"ja\"\", leise\"\r\nrubra,-1.5e-3,\r\n");
    TKVX_StringArray back;
    EXPECT_FALSE(LoadCsvIntoTable(back, file, CsvOptions{}));
    EXPECT_EQ(Contents(back), Contents(t));
}

// An empty line would be no row when read back: a one-column table's empty cell is "".
TEST_F(CsvTable, AnEmptyCellAloneOnItsLineIsWrittenQuoted)
{
    TKVX_StringArray t;
    Fill(t, {{"a"}, {""}, {"2,5"}});
    const std::string file = Path("spalte.csv");
    SaveTableAsCsv(t, file);
    EXPECT_EQ(Read(file), "a\r\n\"\"\r\n2.5\r\n");
    TKVX_StringArray back;
    EXPECT_FALSE(LoadCsvIntoTable(back, file, CsvOptions{}));
    EXPECT_EQ(Contents(back), Contents(t));
}

// The data file's message when its lines differ says, below it, which line breaks the shape.
TEST_F(CsvTable, TheDataFileLoaderShowsTheFirstLineThatDiffers)
{
    TKVX_StringArray t;
    const std::string file = Path("krumm.kxd");
    WriteFileAtomically(file, "1;2;3;4;5\r\n1;2;3;4;5;6;7;8;9;10;11;12;13;14\r\n1;2\r\n");
    EXPECT_TRUE(t.LoadFromFile(file, ';'));
    // ASSERT stops the test here, because the next lines index the first entry.
    ASSERT_EQ(Scripted().Log().size(), 1u);
    EXPECT_EQ(Scripted().Log()[0].text, "Fehler beim Laden der Datei " + file + " !");
    EXPECT_EQ(Scripted().Log()[0].detail, "Zeile 2 hat 14 Zellen, Zeile 1 hat 5");
    EXPECT_EQ(Scripted().Log()[0].kind, MsgKind::Information);

    // A missing file has nothing to say beyond its two messages.
    Scripted().Clear();
    EXPECT_TRUE(t.LoadFromFile(Path("nichts.kxd"), ';'));
    for (const auto& shown : Scripted().Log())
        EXPECT_EQ(shown.detail, "");
}

}   // namespace

// The value table's data file: writing, reading every kind of line end, and what a
// failure leaves behind.
#include "chart/model/KVX_StringArray.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/System.h"
#include "tests/chart/model/StringArrayFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Fill.h"

// ---------------------------------------------------------------------------------------------
// Data file

using StringArrayFile = TempDirTest;

TEST_F(StringArrayFile, SaveWritesTrimmedCellsAndCrLfLines)
{
    TKVX_StringArray t;
    // The literals are split after \xFC because a hex escape would take the following d as another
    // digit.
    Fill(t,
         {{"Monat", "Nord",
           "S\xFC"
           "d"},
          {" Jan\t", "1,5", "2"},
          {"Feb", "", " \r\n-0,5 "}});
    const std::string file = Path("a.kxd");
    // The result is an error flag: false means the file was written.
    EXPECT_FALSE(t.SaveToFile(file, ';'));
    // Blanks, tabs and line breaks at the edges are cut, so " \r\n-0,5 " is written as -0,5. The
    // empty cell stays as nothing between two separators, which keeps the column count.
    EXPECT_EQ(Read(file),
              "Monat;Nord;S\xFC"
              "d\r\nJan;1,5;2\r\nFeb;;-0,5\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.kxd"}));
    EXPECT_EQ(BusyCursor::Depth(), 0);

    // Another separator, and a table without columns writes an empty file.
    EXPECT_FALSE(t.SaveToFile(file, '\t'));
    EXPECT_EQ(Read(file),
              "Monat\tNord\tS\xFC"
              "d\r\nJan\t1,5\t2\r\nFeb\t\t-0,5\r\n");
    t.SetColCount(0);
    EXPECT_FALSE(t.SaveToFile(file, ';'));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(Read(file), "");
    EXPECT_TRUE(Scripted().Texts().empty());
}

TEST_F(StringArrayFile, HighBytesRoundTripUnchanged)
{
    // Every byte 0x80-0xFF, also at the start and end of cells where trimming happens.
    TKVX_StringArray t;
    // Rows 0 to 7 take the 128 bytes, 16 to a row, and row 8 takes the long cell. Byte 0x91 is i =
    // 17 and lands in column 1, row 1.
    t.SetColCount(16);
    t.SetRowCount(9);
    std::string all;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char c = static_cast<char>(b);
        all.push_back(c);
        const int i = b - 0x80;
        // Where char is signed these bytes are negative, and a trim that compares them with a
        // blank as they are would cut them off.
        t.SetCell(i % 16, i / 16, std::string(1, c) + "x" + std::string(1, c));
    }
    t.SetCell(0, 8, all);
    const std::string file = Path("high.kxd");
    ASSERT_FALSE(t.SaveToFile(file, ';'));

    const std::string bytes = Read(file);
    // Cells that were not set hold "0", hence the zeros after the long cell.
    EXPECT_NE(bytes.find(all + ";0;0"), std::string::npos);
    EXPECT_EQ(bytes.substr(0, 8), "\x80x\x80;\x81x\x81;");

    TKVX_StringArray back;
    EXPECT_FALSE(back.LoadFromFile(file, ';'));
    EXPECT_TRUE(back.IsEqual(t));
    EXPECT_TRUE(Scripted().Texts().empty());
}

TEST_F(StringArrayFile, LineEndsOfAllKindsAndAMissingLastLineEnd)
{
    struct Case {
        const char* what;
        std::string bytes;
        Rows rows;
    };
    // A CR directly followed by LF is one line end; any other CR or LF is one on its own. So
    // "1\r\r\n3\r" has three lines: 1, an empty one and 3.
    const Case cases[] = {
        {"CR LF", "1;2\r\n3;4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"CR only", "1;2\r3;4\r", {{"1", "2"}, {"3", "4"}}},
        {"LF only", "1;2\n3;4\n", {{"1", "2"}, {"3", "4"}}},
        {"no end on last line", "1;2\r\n3;4", {{"1", "2"}, {"3", "4"}}},
        {"LF only, no end on last line", "1;2\n3;4", {{"1", "2"}, {"3", "4"}}},
        {"mixed", "1;2\r3;4\n5;6\r\n7;8", {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}}},
        // An empty line keeps the texts a row had; a fresh table has "0" there.
        {"LF, then CR LF: an empty line between", "1\n\r\n3", {{"1"}, {"0"}, {"3"}}},
        {"CR, then CR LF: an empty line between", "1\r\r\n3\r", {{"1"}, {"0"}, {"3"}}},
        {"LF CR: two line ends", "1\n\r3\n", {{"1"}, {"0"}, {"3"}}},
        {"empty middle cell and empty last cell", "x;;y\r\nx;;\r\n", {{"x", "", "y"}, {"x", "", ""}}},
        {"blanks kept on loading", " a ;b\t\r\n", {{" a ", "b\t"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = Path("lines.kxd");
        Write(file, c.bytes);
        TKVX_StringArray t;
        EXPECT_FALSE(t.LoadFromFile(file, ';'));
        EXPECT_EQ(Contents(t), c.rows);
    }
    {
        // A separator at the end of the line opens a second cell, which really becomes empty,
        // unlike the cell of an empty line.
        Write(Path("two.kxd"), "x;\r\n");
        TKVX_StringArray t;
        EXPECT_FALSE(t.LoadFromFile(Path("two.kxd"), ';'));
        EXPECT_EQ(Contents(t), (Rows{{"x", ""}}));
    }
    EXPECT_TRUE(Scripted().Texts().empty());
}

TEST_F(StringArrayFile, LoadingKeepsFlagsAndTheOldTextsOfEmptyLines)
{
    TKVX_StringArray t;
    Fill(t, {{"p"}, {"q"}, {"r"}});
    t.SetFirstRowHeader(true);
    t.SetValueOrientation(voCols);
    const std::string file = Path("one.kxd");
    Write(file, "a\r\n\r\nc\r\n\r\n");
    EXPECT_FALSE(t.LoadFromFile(file, ';'));
    // Four lines load over three rows. Row 1 is empty in the file and keeps q; row 3 did not
    // exist, so it gets the "0" of a new cell.
    EXPECT_EQ(Contents(t), (Rows{{"a"}, {"q"}, {"c"}, {"0"}}));
    EXPECT_TRUE(t.FirstRowHeader());
    EXPECT_EQ(t.ValueOrientation(), voCols);

    // An empty file gives an empty table.
    Write(file, "");
    EXPECT_FALSE(t.LoadFromFile(file, ';'));
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(t.ColCount(), 0);
    EXPECT_TRUE(Scripted().Texts().empty());
    EXPECT_EQ(BusyCursor::Depth(), 0);
}

TEST_F(StringArrayFile, InconsistentFileLeavesTheTableAndTellsTheUser)
{
    TKVX_StringArray t;
    Fill(t, {{"a", "b"}, {"c", "d"}});
    TKVX_StringArray before;
    before.Assign(t);
    int changes = 0;
    // Attached after Fill, so the counter sees the loads alone and must stay at 0.
    t.OnChange = [&](TKVX_StringArray*) { ++changes; };

    const std::string file = Path("bad.kxd");
    // A row too long, a row too short, and an empty line where two columns are expected. An empty
    // line is accepted in a table of one column, but not here.
    for (const std::string bytes : {"1;2\r\n3;4;5\r\n", "1;2\r\n3\r\n5;6\r\n", "1;2\r\n\r\n"}) {
        Scripted().Clear();
        Write(file, bytes);
        EXPECT_TRUE(t.LoadFromFile(file, ';'));
        EXPECT_TRUE(t.IsEqual(before));
        ASSERT_EQ(Scripted().Log().size(), 1u);
        EXPECT_EQ(Scripted().Log()[0].text, "Fehler beim Laden der Datei " + file + " !");
        EXPECT_EQ(Scripted().Log()[0].kind, MsgKind::Information);
        EXPECT_EQ(Scripted().Log()[0].buttons, MsgButtons::Ok);
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(StringArrayFile, MissingFileShowsBothMessages)
{
    TKVX_StringArray t;
    Fill(t, {{"a", "b"}});
    TKVX_StringArray before;
    before.Assign(t);
    const std::string file = Path("none.kxd");
    // Reported by messages and the return value, without an exception: first the reason, then the
    // general load message.
    EXPECT_TRUE(t.LoadFromFile(file, ';'));
    EXPECT_TRUE(t.IsEqual(before));
    EXPECT_EQ(Scripted().Texts(),
              (std::vector<std::string>{"Die Datei " + file + " existiert nicht !",
                                        "Fehler beim Laden der Datei " + file + " !"}));
    for (const auto& shown : Scripted().Log())
        EXPECT_EQ(shown.kind, MsgKind::Information);
}

TEST_F(StringArrayFile, CellsThatWouldNotReadBackRefuseTheSave)
{
    const std::string file = Path("keep.kxd");
    const std::string old = "old;file\r\n";
    struct Case {
        const char* what;
        std::string text;
        char div;
        bool refused;
    };
    // A refused text would come back as more cells or lines than were saved. The check looks at
    // the trimmed cell, so "\ta\t" passes with a tab as separator while "a\tb" does not.
    const Case cases[] = {
        {"separator inside", "a;b", ';', true},
        {"CR inside", "a\rb", ';', true},
        {"LF inside", "a\nb", ';', true},
        {"CR LF inside", "1\r\n2", ';', true},
        {"other separator inside", "a\tb", '\t', true},
        {"line break at the edges is trimmed", "\r\n a \r\n", ';', false},
        {"tab separator at the edges is trimmed", "\ta\t", '\t', false},
        {"semicolon with another separator", "a;b", '\t', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scripted().Clear();
        Write(file, old);
        TKVX_StringArray t;
        t.SetColCount(3);
        t.SetRowCount(4);
        // The last cell of the table: the refusal must come before the old file is touched, even
        // when the cells before it are fine.
        t.SetCell(2, 3, c.text);
        bool error = false;
        // A refusal is a return value, unlike the failed writes further down, which raise.
        EXPECT_NO_THROW(error = t.SaveToFile(file, c.div));
        EXPECT_EQ(error, c.refused);
        if (c.refused) {
            EXPECT_EQ(Read(file), old);
            EXPECT_EQ(Scripted().Texts(),
                      (std::vector<std::string>{"Die Zelle (2, 3) (Spalte, Zeile, gezählt ab 0) enthält das "
                                                "Trennzeichen oder einen Zeilenumbruch. Die Datei "
                                                + file + " wurde nicht gespeichert."}));
        } else {
            EXPECT_NE(Read(file), old);
            EXPECT_TRUE(Scripted().Texts().empty());
        }
        EXPECT_EQ(Entries(), (std::vector<std::string>{"keep.kxd"}));
    }

    // A refused save into a new file creates nothing.
    TKVX_StringArray t;
    // No size is set first, because a new table already has the cell (0, 0).
    t.SetCell(0, 0, "x;y");
    EXPECT_TRUE(t.SaveToFile(Path("new.kxd"), ';'));
    EXPECT_FALSE(fs::exists(Path("new.kxd")));
}

TEST_F(StringArrayFile, FailedWriteRaisesAndKeepsTheOldFile)
{
    TKVX_StringArray t;
    Fill(t, {{"1", "2"}});

    // The target is a folder.
    const std::string folder = Path("folder.kxd");
    fs::create_directory(folder);
    Write(Path("folder.kxd/inner"), "inner");
    EXPECT_EQ(MessageOf([&] { t.SaveToFile(folder, ';'); }), "Fehler in TStringArray.SaveToFile");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Read(Path("folder.kxd/inner")), "inner");
    EXPECT_EQ(BusyCursor::Depth(), 0);

    // The folder of the target does not exist.
    EXPECT_EQ(MessageOf([&] { t.SaveToFile(Path("missing/a.kxd"), ';'); }), "Fehler in TStringArray.SaveToFile");

    // The disk is full while writing (a file-size limit holds for every user).
    const std::string file = Path("old.kxd");
    const std::string old = "old;file\r\n";
    Write(file, old);
    TKVX_StringArray big;
    // New cells hold "0", so a row takes 100 digits, 99 separators and 2 bytes of line end. The
    // 100 rows make 20100 bytes, well over the limit of 4096.
    big.SetColCount(100);
    big.SetRowCount(100);
    std::string message;
    {
        // The block ends the limit before the checks, so that it covers just the save.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Applied());
        message = MessageOf([&] { big.SaveToFile(file, ';'); });
    }
    EXPECT_EQ(message, "Fehler in TStringArray.SaveToFile");
    EXPECT_EQ(Read(file), old);
    // Both earlier names and nothing else: the part written before the failure is gone.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.kxd", "old.kxd"}));
    EXPECT_TRUE(Scripted().Texts().empty());
}

TEST_F(StringArrayFile, ReadOnlyFolderKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop root";
    const std::string file = Path("old.kxd");
    Write(file, "old\r\n");
    // This forbids new names in the folder but leaves old.kxd itself writable. The error therefore
    // also shows that the save does not fall back to writing over the old file.
    fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    TKVX_StringArray t;
    EXPECT_EQ(MessageOf([&] { t.SaveToFile(file, ';'); }), "Fehler in TStringArray.SaveToFile");
    // Given back before the checks, since nothing in the folder can be deleted without it.
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Read(file), "old\r\n");
}

TEST_F(StringArrayFile, AFolderCountsAsAMissingFile)
{
    const std::string folder = Path("folder.kxd");
    fs::create_directory(folder);
    TKVX_StringArray t;
    Fill(t, {{"a"}});
    // Loading from a folder is told to the user, whereas saving to one raises.
    EXPECT_TRUE(t.LoadFromFile(folder, ';'));
    EXPECT_EQ(Scripted().Texts(),
              (std::vector<std::string>{"Die Datei " + folder + " existiert nicht !",
                                        "Fehler beim Laden der Datei " + folder + " !"}));
    EXPECT_EQ(Contents(t), (Rows{{"a"}}));
}

TEST_F(StringArrayFile, UnreadableFileRaisesTheLoadMessage)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "missing read permission does not stop root";
    const std::string file = Path("secret.kxd");
    Write(file, "1;2\r\n");
    // The file still exists, so the load gets past the check for a missing file and fails on
    // opening. The mode need not be restored: deleting a file depends on the rights of its folder.
    fs::permissions(file, fs::perms::all, fs::perm_options::remove);
    TKVX_StringArray t;
    Fill(t, {{"a"}});
    EXPECT_EQ(MessageOf([&] { t.LoadFromFile(file, ';'); }), "Fehler in TStringArray.LoadFromFile");
    EXPECT_EQ(Contents(t), (Rows{{"a"}}));
    EXPECT_TRUE(Scripted().Texts().empty());
    EXPECT_EQ(BusyCursor::Depth(), 0);
}

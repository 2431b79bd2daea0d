/*
 * Exercises IniFile against real files in a temporary folder. Reading tests hand a text to Parse,
 * which stores it and opens an IniFile on it; writing tests start from IniFile::Empty, call the
 * Write methods and compare Text() or the saved bytes. Together they fix the format: names match
 * without regard to case, the first duplicate wins, values are trimmed and limited in length, and
 * output uses CR LF in call order. The last test makes Save fail and checks that the earlier file
 * survives.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

// Parse goes through the disk on purpose, so each reading test also covers loading the file. dir_
// comes from TempFolderTest, which keeps the files of these tests in a folder of their own.
class IniFileTest : public TempFolderTest {
protected:
    // An IniFile read from the given file text.
    IniFile Parse(const std::string& text, const std::string& name = "in.kxs") const
    {
        // A test that calls Parse several times reuses the same default name, so each call
        // replaces the text of the one before.
        WriteFileAtomically(Path(name), text);
        return IniFile(Path(name));
    }
};

}   // namespace

TEST_F(IniFileTest, SectionsAndKeysAreFoundWithoutRegardToCase)
{
    const IniFile ini = Parse("[File]\r\nDataFileName=Chart.kxd\r\n[XAxis]\r\nAutoMin=1\r\n");
    EXPECT_EQ(ini.ReadString("FILE", "datafilename", "-"), "Chart.kxd");
    EXPECT_EQ(ini.ReadString("file", "DATAFILENAME", "-"), "Chart.kxd");
    EXPECT_TRUE(ini.ReadBool("xaxis", "automin", false));
    EXPECT_TRUE(ini.SectionExists("XAXIS"));
    EXPECT_TRUE(ini.ValueExists("xAxis", "AUTOMIN"));
    // AutoMin exists, but under XAxis: a key is looked up in the named section only.
    EXPECT_FALSE(ini.ValueExists("File", "AutoMin"));
    EXPECT_EQ(ini.ReadString("File", "Missing", "default.kxd"), "default.kxd");
    EXPECT_EQ(ini.ReadString("Missing", "DataFileName", "default.kxd"), "default.kxd");
    // Lookup ignores case, yet the lists give back the names as the file spells them and in file
    // order.
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"File", "XAxis"}));
    EXPECT_EQ(ini.Keys("file"), std::vector<std::string>{"DataFileName"});
}

TEST_F(IniFileTest, ValuesAreTrimmedAndCutAt2047Characters)
{
    // Longer than the limit by 953 characters, so the cut at 2047 shows in the result.
    const std::string longValue(3000, 'v');
    // The word with \xF6\xDF is split into two literals because a hexadecimal escape takes in
    // every hex digit that follows: written in one piece, the e would become part of \xDF. The
    // bytes are single-byte characters, not UTF-8, and have to come back unchanged.
    const IniFile ini = Parse("  [ Values ]  \r\n"
                              "  Name  =  two  inner  blanks \t \r\n"
                              "Empty=\r\n"
                              "Comma=a,b, c\r\n"
                              "Quoted=\"x\"\r\n"
                              "Bytes=Gr\xF6\xDF"
                              "e\r\n"
                              "Equals=a=b\r\n"
                              "Long="
                              + longValue + "\r\n");
    EXPECT_EQ(ini.ReadString("Values", "Name", "-"), "two  inner  blanks");
    EXPECT_EQ(ini.ReadString("Values", "Empty", "-"), "");
    EXPECT_EQ(ini.ReadString("Values", "Comma", "-"), "a,b, c");
    EXPECT_EQ(ini.ReadString("Values", "Quoted", "-"), "\"x\"");
    EXPECT_EQ(ini.ReadString("Values", "Bytes", "-"),
              "Gr\xF6\xDF"
              "e");
    // The line is split at its first equals sign; the second one belongs to the value.
    EXPECT_EQ(ini.ReadString("Values", "Equals", "-"), "a=b");
    EXPECT_EQ(ini.ReadString("Values", "Long", "-"), std::string(2047, 'v'));
}

TEST_F(IniFileTest, LinesWithoutEqualsSignAndLaterDuplicatesAreIgnored)
{
    // [a] reopens section A instead of starting a new one. Its Key=third therefore loses against
    // Key=first, just as KEY=second does, while Other is new and joins the keys of A. Orphan
    // stands before any section and leaves no trace in the section list.
    const IniFile ini = Parse("Orphan=before any section\r\n"
                              "[A]\r\n"
                              "no equals sign here\r\n"
                              "Key=first\r\n"
                              "KEY=second\r\n"
                              "[a]\r\n"
                              "Key=third\r\n"
                              "Other=from the repeated section\r\n");
    EXPECT_EQ(ini.ReadString("A", "Key", "-"), "first");
    EXPECT_EQ(ini.ReadString("A", "Other", "-"), "from the repeated section");
    EXPECT_EQ(ini.Sections(), std::vector<std::string>{"A"});
    EXPECT_EQ(ini.Keys("A"), (std::vector<std::string>{"Key", "Other"}));
}

TEST_F(IniFileTest, IntegersDecimalOrHexadecimalElseTheDefault)
{
    // -99 stands for "default returned", as no valid row has that value. A text counts only if it
    // is a number as a whole: 12abc is not read as 12, and a bare 0x or $ without digits gives the
    // default too.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"42", 42},     {"-7", -7}, {" 59 ", 59}, {"0x1F", 31}, {"0X1f", 31}, {"$ff", 255}, {"$7FFFFFFF", 2147483647},
        {"12abc", -99}, {"", -99},  {"abc", -99}, {"1,5", -99}, {"0x", -99},  {"$", -99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const IniFile ini = Parse(std::string("[S]\r\nK=") + c.text + "\r\n");
        EXPECT_EQ(ini.ReadInteger("S", "K", -99), c.expected);
    }
    // The key is missing altogether here, which leads to the default in the same way as an
    // unreadable value.
    EXPECT_EQ(Parse("[S]\r\n").ReadInteger("S", "K", 45), 45);
}

TEST_F(IniFileTest, BooleansReadAsIntegers)
{
    // Each text is read with both defaults. Where the two expected columns agree, the text was a
    // number and any value but 0 means true; where they differ, as for yes, true and the empty
    // text, the default came through.
    const struct {
        const char* text;
        bool withDefaultFalse, withDefaultTrue;
    } cases[] = {
        {"1", true, true},    {"0", false, false},  {"2", true, true},     {"-1", true, true}, {"$0", false, false},
        {"0x10", true, true}, {"yes", false, true}, {"true", false, true}, {"", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const IniFile ini = Parse(std::string("[S]\r\nB=") + c.text + "\r\n");
        EXPECT_EQ(ini.ReadBool("S", "B", false), c.withDefaultFalse);
        EXPECT_EQ(ini.ReadBool("S", "B", true), c.withDefaultTrue);
    }
}

// Carries the line end as a parameter, so the one test body below runs once for each of them.
class IniLineEnds : public IniFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IniLineEnds, AreAllRead)
{
    const std::string eol = GetParam();
    // The last line has no line end at all.
    const IniFile ini = Parse("[File]" + eol + "DataFileName=Chart.kxd" + eol + eol + "[Legend]" + eol + "LegendSize=20"
                              + eol + "ShowLegend=leNone");
    EXPECT_EQ(ini.ReadString("File", "DataFileName", "-"), "Chart.kxd");
    EXPECT_EQ(ini.ReadInteger("Legend", "LegendSize", 0), 20);
    EXPECT_EQ(ini.ReadString("Legend", "ShowLegend", "-"), "leNone");
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"File", "Legend"}));
}

// The lone \r has to count as a line end by itself, while \r\n must not be taken for two different
// things.
INSTANTIATE_TEST_SUITE_P(CrLfLfCr, IniLineEnds, ::testing::Values("\r\n", "\n", "\r"));

TEST_F(IniFileTest, WritesExactlyTheEntriesInCallOrderWithCrLf)
{
    // The file on disk already has content. Empty only takes the name and does not read it, so
    // Stale must not turn up in the saved result.
    WriteFileAtomically(Path("out.kxs"), "[Old]\r\nStale=1\r\n");
    IniFile ini = IniFile::Empty(Path("out.kxs"));
    EXPECT_FALSE(ini.SectionExists("Old"));
    ini.WriteString("File", "DataFileName", "Chart.kxd");
    ini.WriteInteger("File", "DataFileDivCharOrd", 59);
    ini.WriteBool("Values", "FirstRowHeader", true);
    ini.WriteBool("Values", "FirstColHeader", false);
    ini.WriteInteger("ZAxis", "Angle", -30);
    ini.WriteString("XAxis", "Name", "Zeit, in s");
    // Matches File and DataFileName in spite of the case. Only the value changes: the entry stays
    // first in its section and keeps its old spelling, as the expected text shows.
    ini.WriteString("file", "DATAFILENAME", "Other.kxd");   // replaces in place, keeps the written spelling
    ini.Save();

    const std::string expected = "[File]\r\nDataFileName=Other.kxd\r\nDataFileDivCharOrd=59\r\n"
                                 "[Values]\r\nFirstRowHeader=1\r\nFirstColHeader=0\r\n"
                                 "[ZAxis]\r\nAngle=-30\r\n"
                                 "[XAxis]\r\nName=Zeit, in s\r\n";
    EXPECT_EQ(Read(Path("out.kxs")), expected);
    EXPECT_EQ(ini.Text(), expected);
    // Hidden files are listed as well, so a temporary file left behind by the save would be
    // noticed.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.kxs"});
}

TEST_F(IniFileTest, SavedFileReadsBack)
{
    IniFile ini = IniFile::Empty(Path("round.kxs"));
    ini.WriteString("Series0", "PenStyle", "psDash");
    ini.WriteString("XAxis", "Name",
                    "Gr\xF6\xDF"
                    "e");
    // The smallest 32-bit integer is written as a difference because 2147483648 does not fit an
    // int before the minus sign is applied.
    ini.WriteInteger("Legend", "LegendSize", -2147483647 - 1);
    ini.WriteBool("Helplines", "hlDots", true);
    ini.Save();

    const IniFile back(Path("round.kxs"));
    EXPECT_EQ(back.ReadString("series0", "penstyle", "-"), "psDash");
    EXPECT_EQ(back.ReadString("XAxis", "Name", "-"),
              "Gr\xF6\xDF"
              "e");
    EXPECT_EQ(back.ReadInteger("Legend", "LegendSize", 0), -2147483647 - 1);
    EXPECT_TRUE(back.ReadBool("Helplines", "hlDots", false));
}

TEST_F(IniFileTest, EraseSectionRemovesItsKeys)
{
    IniFile ini = Parse("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    // Removes the section head along with its keys, and the name is matched without regard to
    // case.
    ini.EraseSection("a");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.Text(), "[B]\r\ny=2\r\n");
    // The sections behind the erased one are still found, and new ones go to the end.
    EXPECT_EQ(ini.ReadString("b", "Y", "-"), "2");
    // C is unknown and goes behind B; writing to B afterwards changes its value in place and does
    // not move it.
    ini.WriteString("C", "z", "3");
    ini.WriteString("B", "y", "4");
    EXPECT_EQ(ini.Text(), "[B]\r\ny=4\r\n[C]\r\nz=3\r\n");
}

// Tens of thousands of keys and sections, each repeated in another case later in the file:
// the first spelling and value win everywhere.
TEST_F(IniFileTest, ManyKeysAndSectionsKeepTheFirstOfEachName)
{
    // Large enough that searching all earlier names for each new line would make the test
    // noticeably slow.
    constexpr int kCount = 20000;
    std::string text = "[Werte]\r\n";
    for (int i = 0; i < kCount; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    for (int i = 0; i < kCount; ++i)
        text += "KEY" + std::to_string(i) + "=spaeter\r\n";
    // Each pair reopens its section in capitals: A=spaeter is ignored as a duplicate, but B=neu is
    // a new key and has to be added to the first section.
    for (int i = 0; i < kCount; ++i)
        text += "[Abschnitt" + std::to_string(i) + "]\r\nA=" + std::to_string(i) + "\r\n[ABSCHNITT" + std::to_string(i)
            + "]\r\nA=spaeter\r\nB=neu\r\n";
    const IniFile ini = Parse(text);
    EXPECT_EQ(ini.Keys("werte").size(), size_t(kCount));
    EXPECT_EQ(ini.Sections().size(), size_t(kCount + 1));
    // Samples from both ends and the middle keep the number of lookups small; the two size checks
    // above cover the rest.
    for (const int i : {0, 1, 9999, kCount - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ini.ReadString("Werte", "key" + std::to_string(i), "-"), std::to_string(i));
        EXPECT_EQ(ini.ReadString("abschnitt" + std::to_string(i), "a", "-"), std::to_string(i));
        EXPECT_EQ(ini.ReadString("Abschnitt" + std::to_string(i), "B", "-"), "neu");
        EXPECT_EQ(ini.Keys("Abschnitt" + std::to_string(i)), (std::vector<std::string>{"A", "B"}));
    }
    // Index 0 is Werte, so the first numbered section follows at index 1.
    EXPECT_EQ(ini.Sections()[1], "Abschnitt0");
}

TEST_F(IniFileTest, MissingFileIsAnEmptyDocument)
{
    // Opening a missing file does not throw. Reads return their defaults, and the name is kept.
    const IniFile ini(Path("absent.kxs"));
    EXPECT_TRUE(ini.Sections().empty());
    EXPECT_EQ(ini.ReadInteger("ZAxis", "Angle", 45), 45);
    EXPECT_EQ(ini.FileName(), Path("absent.kxs"));
}

TEST_F(IniFileTest, FailedSaveNamesTheFileAndKeepsTheOldOne)
{
    const std::string file = Path("settings.kxs");
    const std::string old = "[File]\r\nDataFileName=Old.kxd\r\n";
    WriteFileAtomically(file, old);
    IniFile ini = IniFile::Empty(file);
    // About 100000 bytes, far beyond the limit of 4096 set below, so the write cannot complete.
    ini.WriteString("XAxis", "Name", std::string(100000, 'n'));

    // A file size limit makes the write fail for every user, root included.
    std::string message;
    {
        // The inner block ends the limit before the checks run, so that it does not affect them.
        // If Save did not throw, message would stay empty and the comparison below would fail.
        FileSizeLimit limit(4096);
        try {
            ini.Save();
        } catch (const Exception& e) {
            message = e.what();
        }
    }

    EXPECT_EQ(message, "nach " + file + " kann nicht geschrieben werden");
    EXPECT_EQ(Read(file), old);
    // The failed attempt must not leave a partly written file beside the old one either.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.kxs"});
}

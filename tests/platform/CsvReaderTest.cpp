/*
 * Checks reading CSV text into table cells and writing cells back as CSV. ReadCsv() finds the
 * separator and the decimal mark itself unless CsvOptions gives them, and numbers with a decimal
 * point come out with the comma the table uses. The parameterised suites hold one text per rule,
 * good ones in CsvRead and bad ones in CsvError; further tests read files from the test data
 * directory. Results are compared as nested vectors of strings through CellsOf(). A failed read
 * gives ok == false, a German message with line and field, and no rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Parallel.h"
#include "platform/CsvReader.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Copies the cells into nested vectors, so that a whole table can be compared and printed in one
// check.
Rows CellsOf(const CsvResult& r)
{
    Rows rows(r.rows);
    for (size_t i = 0; i < r.rows; ++i)
        for (size_t c = 0; c < r.cols; ++c)
            rows[i].emplace_back(r.Cell(i, c));
    return rows;
}

// Ends with a slash because the tests append the bare file name.
const std::string kData = KVX_TEST_DATA_DIR "/csv/";

// One text with all that is expected from it: the cells, the separator found, and whether its
// numbers were taken to have decimal points. The name becomes part of the test's name, so it may
// hold only letters and digits.
struct ReadCase {
    const char* name;
    std::string text;
    Rows cells;
    char separator;
    bool decimalPoint;
};

class CsvRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CsvRead, GivesTheTableTexts)
{
    const ReadCase& c = GetParam();
    const CsvResult r = ReadCsv(c.text);
    // Stops here on a failed read and shows its message; comparing cells would only hide the
    // cause.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(CellsOf(r), c.cells);
    EXPECT_EQ(r.separator, c.separator);
    EXPECT_EQ(r.decimalPoint, c.decimalPoint);
    // A note reports a skipped line, and none of these texts may lose one.
    EXPECT_TRUE(r.note.empty()) << r.note;
}

// The decimal mark is decided for the whole text, not cell by cell. In "1.234;2.5" the second
// number cannot be a thousands group, so both points are decimal and "1.234" becomes "1,234"; in
// "1.234;5" nothing settles it and the cell stays. Conversion changes the mark and completes a
// bare one (".5" to "0,5", "7." to "7") but keeps the other digits: "3.0" becomes "3,0". Text such
// as "v1.2" is no number and is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    testing::Values(
        ReadCase{"QuotesGoSeparatorsAndLineBreaksInsideStay",
                 "\"Name\",\"a,b\",\"er sagte \"\"ja\"\"\"\n\"zwei\nZeilen\",1,2\n",
                 {{"Name", "a,b", "er sagte \"ja\""}, {"zwei\nZeilen", "1", "2"}}, ',', false},
        ReadCase{"CrLfAndLfAndALastLineWithoutEnd", "a,b\r\n1,2\n3,4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, ',', false},
        ReadCase{"PointDecimalsGetTheComma", "x,y\n5.1,-1.5e-3\n.5,7.\n2,+3.25E+2\n",
                 {{"x", "y"}, {"5,1", "-1,5e-3"}, {"0,5", "7"}, {"2", "+3,25E+2"}}, ',', true},
        ReadCase{"DecimalCommaWithSemicolonsStaysAsItStands", "Monat;Nord;Süd\nJan;1,5;2\nFeb;-0,5;3\n",
                 {{"Monat", "Nord", "Süd"}, {"Jan", "1,5", "2"}, {"Feb", "-0,5", "3"}}, ';', false},
        // "1.234" could be German; "2.5" could not: the file writes points.
        ReadCase{"AThousandsLookalikeDoesNotOutvoteAPlainPoint", "1.234;2.5\n", {{"1,234", "2,5"}}, ';', true},
        ReadCase{"GermanThousandsPointsKeepTheCells", "1.234,5;2\n1.000.000;3\n",
                 {{"1.234,5", "2"}, {"1.000.000", "3"}}, ';', false},
        ReadCase{"OnlyThousandsLookalikesAreNoDecimalPoints", "1.234;5\n", {{"1.234", "5"}}, ';', false},
        ReadCase{"MissingValuesBecomeEmptyCells", "a,b,c,d\nNA,NaN,null,\n1.5,,\"\",N/A\n",
                 {{"a", "b", "c", "d"}, {"", "", "", ""}, {"1,5", "", "", ""}}, ',', true},
        ReadCase{"TextColumnAndDottedHeaderStayText", "Sepal.Length,Species\n5.1,setosa\n4.9,v1.2\n",
                 {{"Sepal.Length", "Species"}, {"5,1", "setosa"}, {"4,9", "v1.2"}}, ',', true},
        ReadCase{"TabsFromASpreadsheet", "1.5\t2\tx y\n3\t\t4\n", {{"1,5", "2", "x y"}, {"3", "", "4"}}, '\t', true},
        ReadCase{"RunsOfBlanksSeparate", "  5.1  3.5 \"a b\"\n4.9 3.0  c\n",
                 {{"5,1", "3,5", "a b"}, {"4,9", "3,0", "c"}}, ' ', true},
        ReadCase{"EmptyLinesBetweenRecordsAreNoRows", "1,2\n\n   \n3,4\n", {{"1", "2"}, {"3", "4"}}, ',', false},
        ReadCase{"AByteOrderMarkIsNoPartOfTheFirstCell", "\xEF\xBB\xBFx,y\n1,2\n", {{"x", "y"}, {"1", "2"}}, ',', false}),
    [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

TEST(CsvReader, TheDecimalMarkCanBeGiven)
{
    CsvOptions point;
    point.decimal = CsvDecimal::Point;
    // Only thousands lookalikes: detected as cells that stay, read as decimals when told.
    EXPECT_EQ(CellsOf(ReadCsv("1.234;5\n", point)), (Rows{{"1,234", "5"}}));
    // Told that the comma is the decimal mark, the reader leaves the point in "5.1" alone. The
    // comma between the fields is still found as the separator.
    CsvOptions comma;
    comma.decimal = CsvDecimal::Comma;
    const CsvResult r = ReadCsv("5.1,2\n", comma);
    EXPECT_EQ(CellsOf(r), (Rows{{"5.1", "2"}}));
    EXPECT_FALSE(r.decimalPoint);
}

TEST(CsvReader, TheSeparatorCanBeGiven)
{
    CsvOptions o;
    // With the separator given, the comma is ordinary text and stays in the cell without quotes.
    o.separator = ';';
    EXPECT_EQ(CellsOf(ReadCsv("a,b;c\n", o)), (Rows{{"a,b", "c"}}));
}

TEST(CsvReader, ACountLineIsSkippedWithANote)
{
    const CsvResult r = ReadCsvFile(kData + "zaehlzeile.csv");
    ASSERT_TRUE(r.ok) << r.error;
    // The note is for the user and gives both field counts. The skipped line leaves no empty row:
    // the header becomes row 0.
    EXPECT_EQ(r.note, "Zeile 1 hat 2 Felder, die Tabelle 4; sie wurde übersprungen.");
    EXPECT_EQ(CellsOf(r), (Rows{{"Kelch", "Breite", "Krone", "Art"},
                                {"5,1", "3,5", "1,4", "alba"},
                                {"7,0", "3,2", "4,7", "rubra"},
                                {"6,3", "3,3", "6,0", "lutea"}}));
    // A paste has no count line: its short first line is an error.
    CsvOptions o;
    o.countLine = false;
    EXPECT_FALSE(ReadCsv("3,4\n5,6,7\n", o).ok);
}

TEST(CsvReader, TheClassicDataSetKeepsItsTextColumnAndMarksTheMissingValue)
{
    const CsvResult r = ReadCsvFile(kData + "blueten.csv");
    ASSERT_TRUE(r.ok) << r.error;
    // The header counts as a row, so the 25 rows are the header and 24 records, and row 24 is the
    // last.
    EXPECT_EQ(r.rows, 25u);
    EXPECT_EQ(r.cols, 5u);
    EXPECT_EQ(r.Cell(0, 0), "Kelchlänge");
    EXPECT_EQ(r.Cell(0, 4), "Art");
    EXPECT_EQ(r.Cell(1, 0), "4,8");
    EXPECT_EQ(r.Cell(10, 1), "");
    EXPECT_EQ(r.Cell(24, 4), "lutea");
}

// A text that must be refused, with the complete message; the line and field numbers in it are
// part of what is tested.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string error;
};

class CsvError : public testing::TestWithParam<ErrorCase> {};

TEST_P(CsvError, NamesLineAndField)
{
    const CsvResult r = ReadCsv(GetParam().text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, GetParam().error);
    // The rows read before the error are dropped too, so a caller never gets half a table.
    EXPECT_EQ(r.rows, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvError,
    testing::Values(
        ErrorCase{"AShortLine", "a,b,c\n1,2,3\n4,5\n",
                  "Zeile 3, Feld 3: Das Feld fehlt. Die Zeile hat 2 Felder, Zeile 1 hat 3."},
        ErrorCase{"ALongLine", "a,b\n1,2\n\n3,4,5\n",
                  "Zeile 4, Feld 3: Ein Feld zu viel. Die Zeile hat 3 Felder, Zeile 1 hat 2."},
        ErrorCase{"AQuoteInsideAField", "a,b\n1,x\"y\n", "Zeile 2, Feld 2: Anführungszeichen an falscher Stelle."},
        ErrorCase{"AnOpenQuote", "a,b\n1,\"zwei\n3,4\n",
                  "Zeile 2, Feld 2: Das Anführungszeichen wird nicht geschlossen."},
        ErrorCase{"Nothing", "\n  \n", "Keine Werte gefunden."}),
    [](const testing::TestParamInfo<ErrorCase>& p) { return std::string(p.param.name); });

TEST(CsvReader, AFileErrorNamesTheFileAndCountsLinesInsideQuotes)
{
    // Line 4 and 5 are one record; the short record stands on line 7.
    const CsvResult r = ReadCsvFile(kData + "ungleich.csv");
    EXPECT_FALSE(r.ok);
    // The file name is put in front of the same message ReadCsv() gives for a text. A file that
    // does not exist has its own message without that prefix.
    EXPECT_EQ(r.error, "Fehler in der CSV-Datei " + kData
                           + "ungleich.csv: Zeile 7, Feld 3: Das Feld fehlt. Die Zeile hat 2 Felder, Zeile 1 hat 4.");
    EXPECT_EQ(ReadCsvFile(kData + "fehlt.csv").error, "Die Datei " + kData + "fehlt.csv existiert nicht !");
}

TEST(CsvReader, FieldsAreQuotedOnlyWhereNeeded)
{
    // Whether a comma needs quotes depends on the separator: "a,b" is quoted for a comma file but
    // not for one with tabs. Line breaks, quotes and a leading blank need them in either case, and
    // a quote inside is doubled.
    EXPECT_EQ(CsvField("abc", ','), "abc");
    EXPECT_EQ(CsvField("", ','), "");
    EXPECT_EQ(CsvField("a,b", ','), "\"a,b\"");
    EXPECT_EQ(CsvField("a,b", '\t'), "a,b");
    EXPECT_EQ(CsvField("er sagte \"ja\"", ','), "\"er sagte \"\"ja\"\"\"");
    EXPECT_EQ(CsvField("zwei\nZeilen", '\t'), "\"zwei\nZeilen\"");
    EXPECT_EQ(CsvField(" x", ','), "\" x\"");
}

TEST(CsvReader, TableNumbersGetThePointForOtherPrograms)
{
    // Only a text that is a number as a whole is changed. "1,5,0" has two commas and "a,b" no
    // digits, so both stay, while blanks in front of a number are kept.
    EXPECT_EQ(PointDecimalText("1,5"), "1.5");
    EXPECT_EQ(PointDecimalText("-1,5e-3"), "-1.5e-3");
    EXPECT_EQ(PointDecimalText("  7,25"), "  7.25");
    EXPECT_EQ(PointDecimalText("12"), "12");
    EXPECT_EQ(PointDecimalText("a,b"), "a,b");
    EXPECT_EQ(PointDecimalText("1,5,0"), "1,5,0");
}

TEST(CsvReader, WrittenAndReadBackGivesTheTexts)
{
    const std::vector<std::string> cells{"Art", "a,b", "-2,5", "zwei\r\nZeilen", "x \"y\""};
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i)
        text += (i ? "," : "") + CsvField(PointDecimalText(cells[i]), ',');
    text += "\r\n";
    const CsvResult r = ReadCsv(text);
    ASSERT_TRUE(r.ok) << r.error;
    // The number returns with its comma because -2.5 shows the reader that the text uses decimal
    // points. The CR LF inside the quoted cell comes back unchanged.
    EXPECT_EQ(CellsOf(r), (Rows{cells}));
}

// A text of several megabytes is read in parts on several threads; the parts must meet at
// record ends even where quoted fields hold line breaks and quotes, and the result and the
// messages must be those of one pass.
TEST(CsvReader, ALargeTextReadInPartsGivesWhatOnePassGives)
{
    // After the header every record spans three lines, with a doubled quote right after the first
    // break and a CR LF inside the quotes. A split at just any line break would therefore often
    // fall inside a field.
    std::string text = "\"Art\",\"Wert\",\"Notiz\"\r\n";
    for (int i = 0; text.size() < 5u * 1024 * 1024; ++i)
        text += std::to_string(i) + "," + std::to_string(i) + ".5,\"zeile\n\"\"" + std::to_string(i)
            + "\"\"\r\nnoch eine\"\r\n";
    // Reads first with the usual thread count, then with one. The guard must come after the first
    // read; it holds until the lambda returns, so it covers the second.
    const auto both = [](const std::string& t) {
        const CsvResult parts = ReadCsv(t);
        parallel::ScopedThreadCount oneThread(1);
        return std::make_pair(parts, ReadCsv(t));
    };
    const auto [parts, whole] = both(text);
    ASSERT_TRUE(parts.ok) << parts.error;
    EXPECT_TRUE(parts.decimalPoint);
    EXPECT_EQ(parts.rows, whole.rows);
    EXPECT_EQ(parts.cols, 3u);
    EXPECT_EQ(parts.bytes, whole.bytes);
    // Comparing the stored bytes and ends covers the whole table without building a string for
    // every cell.
    EXPECT_EQ(parts.ends, whole.ends);
    EXPECT_EQ(parts.Cell(parts.rows - 1, 2).substr(0, 6), "zeile\n");

    // A short record near the end and a stray quote there: the same line as one pass says.
    std::string shortLine = text + "7,8\r\n";
    // The line in the message is right only if the breaks in all parts before it are counted,
    // those inside quotes included.
    const auto [a, b] = both(shortLine);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, b.error);
    // Equal messages alone would also pass if both reads failed for another reason, so the
    // expected cause is checked as well.
    EXPECT_NE(a.error.find("Das Feld fehlt."), std::string::npos) << a.error;
    std::string stray = text + "1,x\"y,2\r\n";
    const auto [c, d] = both(stray);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.error, d.error);
    EXPECT_NE(c.error.find("Anführungszeichen an falscher Stelle."), std::string::npos) << c.error;
}

TEST(CsvReader, KnowsCsvFileNames)
{
    // The ending counts in either case, and it needs the dot: a file named just "csv" is not taken
    // for one.
    EXPECT_TRUE(IsCsvFileName("a/b.csv"));
    EXPECT_TRUE(IsCsvFileName("B.CSV"));
    EXPECT_FALSE(IsCsvFileName("b.kxd"));
    EXPECT_FALSE(IsCsvFileName("csv"));
}

}   // namespace

/*
 * Checks how a chart gets its content from the file named on the command line, first by picking
 * that argument, then by loading settings, data and CSV files. The loading tests share one current
 * dialog script: each clears it before a load and afterwards reads its texts, which stay empty on
 * success and name the path on failure.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "chart/io/KVX_StartFile.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/SafeFile.h"
#include "platform/ScriptedDialogs.h"

namespace {

TEST(StartFile, TheFirstArgumentThatIsNoOptionIsTheFile)
{
    struct Case {
        QStringList arguments;
        std::optional<std::string> file;
    };
    // The first entry is the program's own name and is skipped, so "Folgenschau" alone gives no
    // file. One dash or two mark an option, and the word after "-style" is not taken as its value.
    // An empty argument counts as no file.
    const Case cases[] = {
        {{"Folgenschau"}, std::nullopt},
        {{"Folgenschau", "umsatz.kxs"}, "umsatz.kxs"},
        {{"Folgenschau", "--reverse", "-style", "/tmp/Süd werte.KXD", "zweite.kxs"}, "/tmp/Süd werte.KXD"},
        {{"Netzkart", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(StartFileArgument(c.arguments), c.file);
    }
}

TEST(StartFile, ASettingsFileBringsItsDataAndTypeADataFileFillsTheTable)
{
    ScriptedDialogs& dialogs = *CurrentScriptedDialogs();
    dialogs.Clear();

    TKurvex settings;
    ASSERT_TRUE(LoadStartFile(settings, KVX_TEST_DATA_DIR "/settings/umsatz.kxs"));
    EXPECT_EQ(settings.GraphicType(), gtBeams);
    EXPECT_EQ(settings.Values().GetCell(1, 0), "Nord");
    EXPECT_EQ(settings.Series().SeriesCount(), 2);

    TKurvex data;
    // Both flags are set before the load because the series are checked without another redraw. Of
    // the 3 x 3 cells, row 0 and column 0 are then headers, which leaves two series.
    data.SetFirstRowHeader(true);
    data.SetFirstColHeader(true);
    ASSERT_TRUE(LoadStartFile(data, KVX_TEST_DATA_DIR "/settings/umsatz.kxd"));
    EXPECT_EQ(data.Values().ColCount(), 3);
    EXPECT_EQ(data.Values().RowCount(), 3);
    EXPECT_EQ(data.Values().GetCell(1, 2), "-0,5");
    EXPECT_EQ(data.DataFileName(), KVX_TEST_DATA_DIR "/settings/umsatz.kxd");
    // Redrawn: one series per row below the header row, named by the header column.
    ASSERT_EQ(data.Series().SeriesCount(), 2);
    EXPECT_EQ(data.Series().Items(1).Name(), "Feb");
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST(StartFile, ACsvFileFillsTheTableAndIsDrawnAndIsNeverSavedOver)
{
    ScriptedDialogs& dialogs = *CurrentScriptedDialogs();
    dialogs.Clear();
    QTemporaryDir dir;
    const std::string csv = dir.filePath("umsatz.csv").toStdString();
    WriteFileAtomically(csv, "Monat,Nord,Süd\r\nJan,1.5,2\r\nFeb,-0.5,3\r\n");
    TKurvex chart;
    chart.SetFirstRowHeader(true);
    chart.SetFirstColHeader(true);
    ASSERT_TRUE(LoadStartFile(chart, csv));
    // Column comes before row, so this is "Nord" in the "Feb" line: -0.5 in the file is held with
    // a decimal comma.
    EXPECT_EQ(chart.Values().GetCell(1, 2), "-0,5");
    ASSERT_EQ(chart.Series().SeriesCount(), 2);
    EXPECT_EQ(chart.Series().Items(1).Name(), "Feb");
    // The chart's data file, which saving writes, stands beside the CSV file.
    EXPECT_EQ(chart.DataFileName(), dir.filePath("umsatz.kxd").toStdString());
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST(StartFile, AMissingFileIsReportedAndLeavesTheChartAsItWas)
{
    ScriptedDialogs& dialogs = *CurrentScriptedDialogs();
    for (const char* name : {"/nicht/da.kxs", "/nicht/da.kxd", "/nicht/da.csv"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that the first text below belongs to this load.
        dialogs.Clear();
        TKurvex chart;
        EXPECT_FALSE(LoadStartFile(chart, name));
        ASSERT_FALSE(dialogs.Texts().empty());
        EXPECT_NE(dialogs.Texts().front().find(std::string(name) + " existiert nicht"), std::string::npos);
        // One column with "0" in its first cell is what a new chart holds.
        EXPECT_EQ(chart.Values().ColCount(), 1);
        EXPECT_EQ(chart.Values().GetCell(0, 0), "0");
    }
}

}   // namespace

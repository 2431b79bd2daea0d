/*
 * Checks how a chart's settings and its value table get to disk and back through SaveSettings,
 * LoadSettings and the two dialog functions. The usual path is to prepare the fixture's chart,
 * save or load in a temporary directory, and then compare the files, the chart's getters and the
 * messages shown. Messages come from the scripted dialogs, which record requests and hand out
 * queued answers; tests that count messages clear that record after preparing the chart, or noise
 * from the setters would be counted. The reader is tested with a table of cases, failed saves with
 * a fixture that starts from two existing files. Several tests also check that the area's Building
 * flag and the busy cursor are released, even after an exception.
 */
#include "chart/io/KVX_Settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QDir>

#include <cstdio>
#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "platform/System.h"
#include "tests/chart/io/SettingsFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Fill.h"

namespace {

// The result is indexed by row first, while GetCell takes the column first. This lets a table be
// compared with a literal written the way the data file looks.
Table Cells(const TKVX_StringArray& t)
{
    Table rows(size_t(t.RowCount()));
    for (int32_t r = 0; r < t.RowCount(); ++r)
        for (int32_t c = 0; c < t.ColCount(); ++c)
            rows[size_t(r)].emplace_back(t.GetCell(c, r));
    return rows;
}

// The fixture chart of the written file: a header row, two series, changed axes.
void MakeFixtureChart(TKurvex& c)
{
    // A new chart takes one series per row, so the two rows under the header become the two
    // series, and Items(1) below exists.
    Fill(c, {{"X", "A", "B"}, {"1", "2", "3"}, {"4", "5,5", "-6"}});
    c.SetFirstRowHeader(true);
    c.SetGraphicType(gtDotsLines);

    TKVX_XYAxis& x = c.XAxis();
    x.SetBase(10);   // rebuilds, which sets the x range of the categories: the range comes after it
    x.Unlock();
    // The listed parts stay automatic and the rest is fixed, so the written file has a mixture to
    // show; the y axis below gets the empty set instead.
    x.SetAutomatic({aaAutoMin, aaAutoLabelFreq});
    x.SetRange(0.5, 3.5, 0.5);
    x.SetLabelFreq(2);
    x.SetName("Monat");
    x.SetShowName(true);
    x.SetNumbType(ffNumber);

    TKVX_XYAxis& y = c.YAxis();
    y.SetAutomatic({});
    y.SetRange(-8, 8, 2);
    y.SetName("Umsatz €");

    c.SetHelpLines({hlHoriz, hlVertZeroLine});
    c.SetLegend(leAlignTop);
    c.SetLegendSize(25);

    // Changing just the second series leaves the first with its defaults, so the reference file
    // covers both kinds of section.
    TKVX_Serie& s = c.Series().Items(1);
    s.SetDotWidth(7);
    s.SetPenStyle(psDashDotDot);
    s.SetPenWidth(2);
    s.SetBorderColor(clBtnFace);
    // Above the three colour bytes stands a high byte of 2, which shows whether the full 32-bit
    // value reaches the file.
    s.SetFillColor(0x02302010);
    s.SetBrushStyle(bsClear);
}

TEST_F(SettingsTest, WritesEverySectionAndKeyInItsOrder)
{
    MakeFixtureChart(*chart);
    ASSERT_EQ(chart->Series().SeriesCount(), 2);
    // Drops messages from the preparation, so that the check for an empty list below concerns the
    // save alone.
    CurrentScriptedDialogs()->Clear();

    ASSERT_TRUE(SaveSettings(*chart, Path("Chart.kxs"), Path("Chart.kxd")));

    // Whole files are compared, so a changed order, key, number format or line end fails here and
    // needs a new reference file.
    EXPECT_EQ(Read(Path("Chart.kxs")), Read(KVX_TEST_DATA_DIR "/settings/written.kxs"));
    EXPECT_EQ(Read(Path("Chart.kxd")), Read(KVX_TEST_DATA_DIR "/settings/written.kxd"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(chart->LastSettingsFile(), Path("Chart.kxs"));
    EXPECT_EQ(chart->DataFileName(), Path("Chart.kxd"));             // the full path written
    EXPECT_EQ(Entries(), (QStringList{"Chart.kxd", "Chart.kxs"}));   // no temporary file left
}

// The pen names the suite knows are more than the file stores: the clear pen and the
// inside frame are written and read as a solid line, and the clear brush is not written.
TEST_F(SettingsTest, OnlyTheLineStylesAndPatternsAreStored)
{
    MakeFixtureChart(*chart);
    ASSERT_EQ(chart->Series().SeriesCount(), 2);
    // One of the two unstorable pens goes to each series; both must come out as psSolid.
    chart->Series().Items(0).SetPenStyle(psClear);
    chart->Series().Items(1).SetPenStyle(psInsideFrame);
    chart->Series().Items(1).SetBrushStyle(bsClear);
    ASSERT_TRUE(SaveSettings(*chart, Path("Chart.kxs"), Path("Chart.kxd")));
    std::string text = Read(Path("Chart.kxs"));
    EXPECT_EQ(text.find("psClear"), std::string::npos);
    EXPECT_EQ(text.find("psInsideFrame"), std::string::npos);
    EXPECT_EQ(text.find("bsClear"), std::string::npos);
    // If the section were missing, find would return npos and substr would throw
    // std::out_of_range, so the test cannot go on with the wrong text.
    const std::string section1 = text.substr(text.find("[Series1]"));
    EXPECT_NE(section1.find("PenStyle=psSolid\r\n"), std::string::npos);
    EXPECT_EQ(section1.find("BrushStyle="), std::string::npos);

    // The writer does not produce these names, so they are patched into the text by hand. The
    // search starts at the top and hits the first match, which belongs to series 0, the one
    // checked after loading.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"PenStyle=psSolid", "PenStyle=psClear"},
                                   {"BrushStyle=bsSolid", "BrushStyle=bsClear"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    Write("Chart.kxs", text);
    // Values other than the expected solid ones, so that psSolid and bsSolid afterwards must come
    // from the reader and cannot be left over.
    chart->Series().Items(0).SetPenStyle(psDash);
    chart->Series().Items(0).SetBrushStyle(bsCross);
    ASSERT_TRUE(LoadSettings(*chart, Path("Chart.kxs")));
    EXPECT_EQ(chart->Series().Items(0).PenStyle(), psSolid);
    EXPECT_EQ(chart->Series().Items(0).BrushStyle(), bsSolid);
}

TEST_F(SettingsTest, ARoundTripKeepsEverySetting)
{
    // Every setting differs from what a new chart has.
    Fill(*chart, {{"Name", "x", "A", "B"}, {"r1", "1", "2", "3"}, {"r2", "2", "4", "1,5"}, {"r3", "4", "8", "2"}});
    // The table is split at this character, so it reads back correctly only if the separator from
    // the settings is applied before the data file is read.
    chart->SetDivChar('|');
    // With a series per column, Name becomes the row header and x supplies the x values, which
    // leaves A and B as the two series expected below.
    chart->Values().SetValueOrientation(voCols);
    chart->SetFirstRowHeader(true);
    chart->SetFirstColHeader(true);
    chart->SetGraphicType(gtXYDotsLines);
    chart->SetDimension(dim3D);

    TKVX_XYAxis& x = chart->XAxis();
    x.SetAutomatic({aaAutoLabelFreq});
    x.SetRange(-2.5, 12.25, 0.75);
    x.SetBase(3);
    x.SetLabelFreq(2);
    x.SetName("Zeit");
    x.SetShowName(true);
    x.SetNumbPrec("06:03");
    x.SetNumbType(ffFixed);

    TKVX_XYAxis& y = chart->YAxis();
    y.SetAutomatic({});
    y.SetRange(-1, 2, 0.5);
    y.SetBase(5);
    y.SetLog(true);
    y.SetLabelFreq(3);
    y.SetName("Wert");
    y.SetShowName(true);
    y.SetNumbPrec("07:00");
    y.SetNumbType(ffExponent);

    chart->ZAxis().SetAngle(60);
    chart->ZAxis().SetLength(80);
    chart->ZAxis().SetInverted(true);
    chart->SetHelpLines({hlDots, hlVert, hlHorizZeroLine});
    chart->SetLegend(leAlignRight);
    chart->SetLegendSize(35);
    chart->SetLegendColCount(2);

    ASSERT_EQ(chart->Series().SeriesCount(), 2);
    TKVX_Serie& s0 = chart->Series().Items(0);
    s0.SetBorderColor(clNavy);
    s0.SetFillColor(0x02A0B0C0);
    s0.SetPenStyle(psDashDot);
    s0.SetBrushStyle(bsDiagCross);
    s0.SetPenWidth(3);
    s0.SetDotWidth(8);
    TKVX_Serie& s1 = chart->Series().Items(1);
    s1.SetBorderColor(clBtnFace);
    s1.SetFillColor(RGB(1, 2, 3));
    s1.SetPenStyle(psDot);
    s1.SetBrushStyle(bsClear);
    s1.SetPenWidth(2);
    s1.SetDotWidth(2);
    CurrentScriptedDialogs()->Clear();

    ASSERT_TRUE(SaveSettings(*chart, Path("round.kxs"), Path("round.kxd")));

    // A second chart rather than the saved one: whatever differs from its defaults can only have
    // come from the files.
    TKurvex loaded;
    int typeEvents = 0;
    loaded.OnGraphicTypeChanged = [&](TKurvex*) { ++typeEvents; };
    ASSERT_TRUE(LoadSettings(loaded, Path("round.kxs")));

    // The streamed part runs only when the check fails, and then the list has a first element, so
    // front() is valid.
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(typeEvents, 0);   // the reader stores the type without a type change
    EXPECT_EQ(loaded.GraphicType(), gtXYDotsLines);
    EXPECT_EQ(loaded.Dimension(), dim3D);
    EXPECT_EQ(loaded.DivChar(), '|');
    EXPECT_EQ(loaded.Values().ValueOrientation(), voCols);
    EXPECT_TRUE(loaded.FirstRowHeader());
    EXPECT_TRUE(loaded.FirstColHeader());
    EXPECT_TRUE(loaded.Values().IsEqual(chart->Values()));
    // Compared with the source chart instead of literals, so every value held in Settings() is
    // covered, including any that a setter adjusted.
    EXPECT_EQ(loaded.XAxis().Settings(), chart->XAxis().Settings());
    EXPECT_EQ(loaded.YAxis().Settings(), chart->YAxis().Settings());
    EXPECT_EQ(loaded.ZAxis().Angle(), 60);
    EXPECT_EQ(loaded.ZAxis().Length(), 80);
    EXPECT_TRUE(loaded.ZAxis().Inverted());
    EXPECT_EQ(loaded.HelpLines(), (TKVX_HelpLines{hlDots, hlVert, hlHorizZeroLine}));
    EXPECT_EQ(loaded.Legend(), leAlignRight);
    EXPECT_EQ(loaded.LegendSize(), 35);
    EXPECT_EQ(loaded.LegendColCount(), 2);
    // The settings file stores the bare name, so the loaded chart holds "round.kxd", whereas a
    // chart that has just been saved holds the full path.
    EXPECT_EQ(loaded.DataFileName(), "round.kxd");
    EXPECT_EQ(loaded.LastSettingsFile(), Path("round.kxs"));

    ASSERT_EQ(loaded.Series().SeriesCount(), 2);
    const TKVX_Serie& l0 = loaded.Series().Items(0);
    EXPECT_EQ(l0.Name(), "A");
    EXPECT_EQ(l0.BorderColor(), clNavy);
    EXPECT_EQ(l0.FillColor(), 0x02A0B0C0u);
    EXPECT_EQ(l0.PenStyle(), psDashDot);
    EXPECT_EQ(l0.BrushStyle(), bsDiagCross);
    EXPECT_EQ(l0.PenWidth(), 3);
    EXPECT_EQ(l0.DotWidth(), 8);
    const TKVX_Serie& l1 = loaded.Series().Items(1);
    EXPECT_EQ(l1.Name(), "B");
    EXPECT_EQ(l1.BorderColor(), clBtnFace);
    EXPECT_EQ(l1.FillColor(), RGB(1, 2, 3));
    EXPECT_EQ(l1.PenStyle(), psDot);
    EXPECT_EQ(l1.BrushStyle(), bsSolid);   // the clear brush is not written
    EXPECT_EQ(l1.PenWidth(), 2);
    EXPECT_EQ(l1.DotWidth(), 2);
    EXPECT_FALSE(loaded.GraphicArea().Building());
}

// One settings file read into a new chart, and what must hold afterwards.
struct ReaderCase {
    const char* name;
    std::vector<std::string> settings;      // lines of test.kxs
    std::function<void(TKurvex&)> before;   // prepares the chart (may be empty)
    // The directory is that of the settings file, without a slash at the end.
    std::function<void(TKurvex&, const std::string& dir)> check;
    // The exact messages expected, in order. This is a function because the temporary directory,
    // which is part of the text, is known only at run time.
    std::function<std::vector<std::string>(const std::string& dir)> messages;
};

// The default name is the one the reader falls back on when the settings name no data file, so
// most cases expect this warning.
std::vector<std::string> MissingData(const std::string& dir, const std::string& name = "default.kxd")
{
    return {"Die Wertetabelle konnte nicht gelesen werden - Die Datei " + dir + "/" + name + " wurde nicht gefunden !"};
}

const ReaderCase kReaderCases[] =
    {
        {"OnlyTheType",
         {"[GraphicType]", "GraphicType=gtBeams"},
         nullptr,
         [](TKurvex& c, const std::string&) {
    EXPECT_EQ(c.GraphicType(), gtBeams);
    EXPECT_EQ(c.Dimension(), dim2D);
    // An absent key gets the reader's own default, which can differ from that of a new chart: here
    // voCols, although a new chart starts with a series per row.
    EXPECT_EQ(c.Values().ValueOrientation(), voCols);
    EXPECT_FALSE(c.FirstRowHeader());
    EXPECT_FALSE(c.FirstColHeader());
    for (const TKVX_XYAxis* a : {&c.XAxis(), &c.YAxis()}) {
        EXPECT_TRUE(a->Automatic().Empty());
        EXPECT_EQ(a->Base(), 10);
        EXPECT_EQ(a->NumbPrec(), "05:01");
    }
    EXPECT_EQ(c.YAxis().Min(), 0);
    EXPECT_EQ(c.YAxis().Max(), 10);
    EXPECT_EQ(c.YAxis().Intervall(), 1);
    // Another default of the reader: a new chart has 30, as the test of the stopped reading shows,
    // but a file without this key sets 45.
    EXPECT_EQ(c.ZAxis().Angle(), 45);
    EXPECT_EQ(c.Legend(), leNone);
    EXPECT_EQ(c.DataFileName(), "default.kxd");
         },
         [](const std::string& dir) { return MissingData(dir); }},
        {"BarsStayFlat",
         {"[GraphicType]", "GraphicType=gtHundredPercentBeams", "Dimension=3D"},
         nullptr,
         [](TKurvex& c, const std::string&) {
    EXPECT_EQ(c.GraphicType(), gtHundredPercentBeams);
    // The file asks for 3D, yet this beam type ends up flat. The same line gives dim3D for
    // gtXYLines in the next case.
    EXPECT_EQ(c.Dimension(), dim2D);
         },
         [](const std::string& dir) { return MissingData(dir); }},
                 {"NamesAreCaseSensitive",
                  {"[Value]", "ValueOrientation=vocols", "[GraphicType]", "GraphicType=GTLINES", "Dimension=3D"},
                  [](TKurvex& c) { c.SetGraphicType(gtXYLines); },
                  [](TKurvex& c, const std::string&) {
    // An unknown name is not treated like a missing key: "vocols" gives voRows, while no
    // orientation at all gives voCols in the first case. An unknown type, in contrast, leaves the
    // chart's type alone.
    EXPECT_EQ(c.Values().ValueOrientation(), voRows);
    EXPECT_EQ(c.GraphicType(), gtXYLines);   // unchanged
    EXPECT_EQ(c.Dimension(), dim3D);
                  },
                  [](const std::string& dir) { return MissingData(dir); }},
    {"SeparatorTakesTheLowByte",
     {"[File]", "DataFileDivCharOrd=300", "DataFileName=data.kxd"},
     nullptr,
     [](TKurvex& c, const std::string& dir) {
    // 300 is 256 + 44, and the low byte 44 is the comma.
    EXPECT_EQ(c.DivChar(), ',');
    EXPECT_EQ(Cells(c.Values()), (Table{{"1", "2"}, {"3", "4"}}));
    (void)dir;
     },
     [](const std::string&) { return std::vector<std::string>{}; }},
    {"AnInvisibleSeriesHidesTheChart",
     {"[Series]", "SeriesCount=2", "[Series0]", "Visible=1", "[Series1]", "Visible=0"},
     [](TKurvex& c) { c.show(); },
     [](TKurvex& c, const std::string&) { EXPECT_TRUE(c.isHidden()); },
     [](const std::string& dir) { return MissingData(dir); }},
    {"SeriesDefaultsOfTheReader",
     {"[Series]", "SeriesCount=1", "[Series0]", "PenStyle=psdash", "BrushStyle=bsClear", "DotWidth=40"},
     [](TKurvex& c) { c.show(); },
     [](TKurvex& c, const std::string&) {
    ASSERT_EQ(c.Series().SeriesCount(), 1);
    const TKVX_Serie& s = c.Series().Items(0);
    // Neither colour is in the file, so both fall back to black.
    EXPECT_EQ(s.BorderColor(), clBlack);
    EXPECT_EQ(s.FillColor(), clBlack);
    // "psdash" differs from psDash in case and is not recognised, and bsClear is not accepted from
    // a file; both end as solid.
    EXPECT_EQ(s.PenStyle(), psSolid);
    EXPECT_EQ(s.BrushStyle(), bsSolid);
    // The 40 in the file arrives as 10, while smaller widths such as 8 or 9 are kept in other
    // tests.
    EXPECT_EQ(s.DotWidth(), 10);
    // A series without a Visible key does not hide the chart, unlike one with Visible=0.
    EXPECT_TRUE(c.isVisible());
     },
     [](const std::string& dir) { return MissingData(dir); }},
    {"ADataPathIsCutToItsName",
     {"[File]", "DataFileName=../outside/data.kxd"},
     nullptr,
     [](TKurvex& c, const std::string&) {
    EXPECT_EQ(c.DataFileName(), "data.kxd");
    EXPECT_EQ(Cells(c.Values()), (Table{{"1,2"}, {"3,4"}}));   // the file beside the settings, split at ";"
     },
     [](const std::string&) { return std::vector<std::string>{}; }},
    {"AnAbsoluteDataPathIsCutToItsName",
     {"[File]", "DataFileName=/etc/passwd"},
     nullptr,
     [](TKurvex& c, const std::string&) {
    // The name that is left is looked for beside the settings file. No such file is there, so the
    // chart keeps its single cell "0" and the warning names the path in cfg.
    EXPECT_EQ(c.DataFileName(), "passwd");
    EXPECT_EQ(Cells(c.Values()), (Table{{"0"}}));
     },
     [](const std::string& dir) { return MissingData(dir, "passwd"); }},
    };

// GoogleTest finds this overload through the namespace of ReaderCase and prints the name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

// Each entry of the table runs as a test of its own with a newly constructed fixture, so cases
// cannot influence one another.
class SettingsReaderTest : public SettingsTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(SettingsReaderTest, ReadsAsTheFileSays)
{
    const ReaderCase& rc = GetParam();
    // Data beside the settings file, and a decoy outside its folder.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("cfg") && QDir(dir_.path()).mkdir("outside"));
    Write("cfg/test.kxs", Ini(rc.settings));
    Write("cfg/data.kxd", "1,2\r\n3,4\r\n");
    // Its cells are all "9", so a reader that followed the path out of cfg would be noticed by the
    // table it loads.
    Write("outside/data.kxd", "9;9\r\n9;9\r\n");
    // Calling an empty std::function throws std::bad_function_call, so cases that need no
    // preparation must skip the call.
    if (rc.before)
        rc.before(*chart);
    // Has to come after the preparation, whose messages do not belong to the reading.
    CurrentScriptedDialogs()->Clear();

    // The result is true even where the data file is missing: that costs a warning, not the load.
    EXPECT_TRUE(LoadSettings(*chart, Path("cfg/test.kxs")));

    const std::string dir = Path("cfg");
    rc.check(*chart, dir);
    EXPECT_EQ(Shown(), rc.messages(dir));
    EXPECT_EQ(chart->LastSettingsFile(), Path("cfg/test.kxs"));
    EXPECT_FALSE(chart->GraphicArea().Building());
    EXPECT_EQ(BusyCursor::Depth(), 0);
}

// The name becomes part of the test's name, so it must be unique in the table and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsReaderTest, ::testing::ValuesIn(kReaderCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SettingsTest, TheSettersRunWhileTheAreaIsBuilding)
{
    Write("d.kxs", Ini({"[File]", "DataFileName=d.kxd", "[GraphicType]", "Dimension=3D"}));
    Write("d.kxd", "1;2\r\n");
    std::vector<bool> building;
    // The event fires while LoadSettings is still running, which makes the Building flag visible
    // from outside at that moment.
    chart->OnDimensionChanged = [&](TKurvex* c) { building.push_back(c->GraphicArea().Building()); };
    EXPECT_TRUE(LoadSettings(*chart, Path("d.kxs")));
    // Comparing the whole vector also checks that the event comes exactly once.
    EXPECT_EQ(building, std::vector<bool>{true});
    EXPECT_FALSE(chart->GraphicArea().Building());
    EXPECT_EQ(chart->Dimension(), dim3D);
    EXPECT_EQ(chart->Series().SeriesCount(), 2);   // rebuilt from the new table (a series per column)
    // Two series with one value each make two dots.
    EXPECT_EQ(chart->GraphicArea().Dots().size(), 2u);
}

// The type is taken over as it stands: no rebuild with the old table, no type event.
TEST_F(SettingsTest, ReadingTheTypeRebuildsNothingBeforeTheDataArrive)
{
    chart->SetCell(0, 0, "abc");   // the old table is not valid
    Write("t.kxs", Ini({"[File]", "DataFileName=t.kxd", "[GraphicType]", "GraphicType=gtLines"}));
    Write("t.kxd", "1;2\r\n");
    int typeEvents = 0;
    chart->OnGraphicTypeChanged = [&](TKurvex*) { ++typeEvents; };
    // Anything shown because of the invalid cell is dropped here, so a message after this point
    // can only come from the load.
    CurrentScriptedDialogs()->Clear();
    EXPECT_TRUE(LoadSettings(*chart, Path("t.kxs")));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(typeEvents, 0);
    EXPECT_EQ(chart->GraphicType(), gtLines);
}

// A text that is no number ends the reading; what was read so far stays.
TEST_F(SettingsTest, AnUnconvertibleValueStopsTheReading)
{
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"Min=x", "'x' ist kein gültiger Gleitkommawert"},
        {"Base=1.5", "'1.5' ist kein gültiger Gleitkommawert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TKurvex fresh;
        // The bad line stands between sections whose values are expected in the chart and [ZAxis],
        // whose value is not. The data file exists and is valid, so an unchanged table proves that
        // it was not read.
        Write("bad.kxs",
              Ini({"[File]", "DataFileName=bad.kxd", "[GraphicType]", "GraphicType=gtLines", "[Legend]",
                   "ShowLegend=leAlignTop", "[XAxis]", c.line, "[ZAxis]", "Angle=70"}));
        Write("bad.kxd", "5;6\r\n");
        CurrentScriptedDialogs()->Clear();
        try {
            LoadSettings(fresh, Path("bad.kxs"));
            // Reached only if nothing was thrown; the checks after the catch still run.
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(fresh.GraphicType(), gtLines);   // read before the error
        EXPECT_EQ(fresh.Legend(), leAlignTop);
        EXPECT_EQ(fresh.ZAxis().Angle(), 30);               // not reached
        EXPECT_EQ(Cells(fresh.Values()), (Table{{"0"}}));   // the data file is not read
        // The exception leaves LoadSettings early, so the flag and the cursor must be released on
        // that way out too.
        EXPECT_FALSE(fresh.GraphicArea().Building());
        EXPECT_EQ(BusyCursor::Depth(), 0);
    }
}

TEST_F(SettingsTest, AColourThatIsNoColourStopsTheReading)
{
    // Colours are names, decimal or "$" numbers; integer keys also take "0x".
    for (const char* colour : {"clPink", "0x0000FF", "0X10"}) {
        SCOPED_TRACE(colour);
        // The chart is shared by the three rounds. Setting 2 before each load makes it visible
        // that the PenWidth=3 after the bad colour was not applied.
        chart->Series().Items(0).SetPenWidth(2);
        Write("bad.kxs",
              Ini({"[Series]", "SeriesCount=1", "[Series0]", "DotWidth=0x9", std::string("BorderColor=") + colour,
                   "PenWidth=3"}));
        try {
            LoadSettings(*chart, Path("bad.kxs"));
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + colour + "' ist kein gültiger Integerwert");
        }
        // DotWidth is read before the colour, and its "0x9" is accepted although the same prefix
        // is refused in a colour.
        EXPECT_EQ(chart->Series().Items(0).DotWidth(), 9);
        EXPECT_EQ(chart->Series().Items(0).PenWidth(), 2);   // not reached
        EXPECT_FALSE(chart->GraphicArea().Building());
    }
}

TEST_F(SettingsTest, ADataFileNameInTheOldCodePageFindsItsFile)
{
    // "Mär.kxd" as the single-byte code page writes it, and as UTF-8 on disk.
    const std::string cp1252 = "M\xE4r.kxd", utf8 = "M\xC3\xA4r.kxd";
    struct Case {
        std::vector<std::string> files;   // data files present, each holding its own name
        std::string readFrom;             // the file read, empty for none
    };
    const Case cases[] = {
        {{utf8}, utf8},             // the old name finds the file of today
        {{cp1252, utf8}, cp1252},   // a file of exactly these bytes goes first
        {{}, ""},                   // neither: the warning names the bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readFrom);
        // Every case gets its own folder, because a file left from the case before would change
        // which name is found.
        QTemporaryDir sub(QString::fromStdString(Path("XXXXXX")));
        const std::string folder = sub.path().toStdString() + "/";
        for (const std::string& f : c.files)
            WriteFileAtomically(folder + f, f + ";1\r\n");
        // The data files have text in their first column. FirstColHeader makes it a header, so it
        // does not stand where a number is expected and no message is shown.
        WriteFileAtomically(folder + "alt.kxs",
                            Ini({"[File]", "DataFileName=" + cp1252, "[Values]", "FirstColHeader=1"}));
        TKurvex fresh;
        CurrentScriptedDialogs()->Clear();
        EXPECT_TRUE(LoadSettings(fresh, folder + "alt.kxs"));
        if (c.readFrom.empty()) {
            EXPECT_EQ(Shown(),
                      (std::vector<std::string>{"Die Wertetabelle konnte nicht gelesen werden - Die Datei " + folder
                                                + cp1252 + " wurde nicht gefunden !"}));
            EXPECT_EQ(fresh.DataFileName(), cp1252);
        } else {
            EXPECT_EQ(Shown(), std::vector<std::string>{});
            EXPECT_EQ(fresh.Values().GetCell(0, 0), c.readFrom);
            // The chart takes the name of the file actually found, so in the first case the old
            // bytes are replaced by the UTF-8 name.
            EXPECT_EQ(fresh.DataFileName(), c.readFrom);
        }
        // This has to happen before sub is destroyed, since its clean-up could not remove a folder
        // that still holds such a file.
        for (const std::string& f : c.files)   // Qt cannot name the file of the old code page
            std::remove((folder + f).c_str());
    }
}

TEST_F(SettingsTest, AMissingSettingsFileChangesNothing)
{
    chart->SetLegend(leAlignRight);
    CurrentScriptedDialogs()->Clear();
    // Missing settings make the load fail, whereas a missing data file is only a warning.
    EXPECT_FALSE(LoadSettings(*chart, Path("none.kxs")));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Der File " + Path("none.kxs") + " existiert nicht !"}));
    EXPECT_EQ(chart->Legend(), leAlignRight);
    EXPECT_EQ(chart->LastSettingsFile(), "");
    EXPECT_FALSE(chart->GraphicArea().Building());
}

TEST_F(SettingsTest, AnInconsistentDataFileKeepsTheTableButAppliesTheSettings)
{
    Fill(*chart, {{"7", "8"}});
    Write("t.kxs", Ini({"[File]", "DataFileName=t.kxd", "[Legend]", "ShowLegend=leAlignTop"}));
    // The second row has one cell and the first has two, which makes the table inconsistent.
    Write("t.kxd", "1;2\r\n3\r\n");
    CurrentScriptedDialogs()->Clear();
    // A table that is refused costs a message but not the load: the result is true and the legend
    // is applied.
    EXPECT_TRUE(LoadSettings(*chart, Path("t.kxs")));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Fehler beim Laden der Datei " + Path("t.kxd") + " !"}));
    EXPECT_EQ(Cells(chart->Values()), (Table{{"7", "8"}}));
    EXPECT_EQ(chart->Legend(), leAlignTop);
}

// ---- failed saves ----

class FailedSaveTest : public SettingsTest {
protected:
    // The work is in Arrange so that a test looping over cases can restore the starting state
    // itself.
    void SetUp() override { Arrange(); }
    // The old files, and a fresh chart holding other settings and data.
    void Arrange()
    {
        SettingsTest::SetUp();
        Write("old.kxs", "[File]\r\nDataFileName=old.kxd\r\n");
        Write("old.kxd", "alt;1\r\n");
        Fill(*chart, {{"neu", "2"}});
        // Makes "neu" a row header, which leaves 2 as the value.
        chart->SetFirstColHeader(true);
        // A name that no save uses, so a failed save that changed it would be noticed.
        chart->SetDataFileName("vorher.kxd");
        CurrentScriptedDialogs()->Clear();
    }
    // Takes full paths. Besides the files it checks that the chart keeps its file names and that
    // exactly one message was shown, which the callers then compare.
    void ExpectOldFilesKept(const std::string& settings, const std::string& data)
    {
        EXPECT_EQ(Read(settings), "[File]\r\nDataFileName=old.kxd\r\n");
        EXPECT_EQ(Read(data), "alt;1\r\n");
        EXPECT_EQ(chart->DataFileName(), "vorher.kxd");
        EXPECT_EQ(chart->LastSettingsFile(), "");
        EXPECT_EQ(BusyCursor::Depth(), 0);
        ASSERT_EQ(Shown().size(), 1u);
    }
};

// A file that cannot be written, be it the settings or the data file: both old files
// stay, nothing is left behind, and the message names the file and the cause.
TEST_F(FailedSaveTest, AFileThatCannotBeWrittenLeavesBothOldFiles)
{
    const std::string folder = "Ein Ordner dieses Namens ist vorhanden.";
    const std::string tooBig = "Die Datei ist zu groß.";
    struct Case {
        const char* name;
        const char* folderToMake;   // nullptr: none
        const char* settings;
        const char* data;
        int64_t sizeLimit;   // 0: none
        bool bigCell;        // the settings text fits the limit, the data file does not
        // The file that the message must name.
        const char* failing;
        std::string cause;
        // The exact directory listing expected afterwards, in order of name, so a leftover
        // temporary file fails the test.
        QStringList entries;
    };
    // The cases where the data file fails are the stricter ones: the settings alone could be
    // written, yet the old settings file must stay.
    const Case cases[] = {
        {"settings file is a folder",
         "ordner.kxs",
         "ordner.kxs",
         "old.kxd",
         0,
         false,
         "ordner.kxs",
         folder,
         {"old.kxd", "old.kxs", "ordner.kxs"}},
        {"data file is a folder",
         "ordner.kxd",
         "old.kxs",
         "ordner.kxd",
         0,
         false,
         "ordner.kxd",
         folder,
         {"old.kxd", "old.kxs", "ordner.kxd"}},
        {"full disk", nullptr, "old.kxs", "old.kxd", 16, false, "old.kxs", tooBig, {"old.kxd", "old.kxs"}},
        {"full disk for the data file",
         nullptr,
         "old.kxs",
         "old.kxd",
         3000,
         true,
         "old.kxd",
         tooBig,
         {"old.kxd", "old.kxs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        if (c.folderToMake) {
            ASSERT_TRUE(QDir(dir_.path()).mkdir(c.folderToMake));
        }
        // The row then takes 4000 characters plus ";2" and the line end, 4004 bytes in total,
        // which exceeds the limit of 3000.
        if (c.bigCell)
            chart->SetCell(0, 0, std::string(4000, 'x'));
        {
            // The block ends the limit right after the save, before the next case's Arrange has to
            // write files again.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit > 0)
                limit.emplace(c.sizeLimit);
            EXPECT_FALSE(SaveSettings(*chart, Path(c.settings), Path(c.data)));
        }
        // The old pair is checked even where the save was aimed at another name, since a failure
        // must not touch it either.
        ExpectOldFilesKept(Path("old.kxs"), Path("old.kxd"));
        EXPECT_EQ(Shown()[0],
                  "Die Einstellungen und Daten wurden nicht gespeichert: Die Datei " + Path(c.failing)
                      + " konnte nicht geschrieben werden: " + c.cause
                      + " Die bisherigen Dateien bleiben unverändert.");
        EXPECT_EQ(Entries(), c.entries);
        // The next case compares the whole directory listing, so the folder made for this one has
        // to go first.
        if (c.folderToMake) {
            ASSERT_TRUE(QDir(dir_.path()).rmdir(c.folderToMake));
        }
    }
}

TEST_F(FailedSaveTest, ACellWithTheSeparatorWritesNeitherFile)
{
    // The semicolon is the separator in use, so this cell would come back as two.
    chart->SetCell(0, 0, "a;b");
    EXPECT_FALSE(SaveSettings(*chart, Path("old.kxs"), Path("old.kxd")));
    ExpectOldFilesKept(Path("old.kxs"), Path("old.kxd"));
    EXPECT_EQ(Shown()[0], TKVX_StringArray::SaveRefusedMessage(Path("old.kxd"), 0, 0));
}

TEST_F(FailedSaveTest, OneFileForSettingsAndDataIsRefused)
{
    // The folder must exist for the path through "sub/.." to lead to old.kxs. The two arguments
    // differ as text but mean the same file, so comparing the strings would not be enough.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    EXPECT_FALSE(SaveSettings(*chart, Path("old.kxs"), Path("sub/../old.kxs")));
    ExpectOldFilesKept(Path("old.kxs"), Path("old.kxd"));
    EXPECT_NE(Shown()[0].find("nicht in dieselbe Datei"), std::string::npos) << Shown()[0];
}

TEST_F(FailedSaveTest, ASuccessfulSaveReplacesBothFiles)
{
    EXPECT_TRUE(SaveSettings(*chart, Path("old.kxs"), Path("old.kxd")));
    EXPECT_TRUE(Shown().empty());
    // Shows the format of the table: cells joined by the separator, and CR LF after the row.
    EXPECT_EQ(Read(Path("old.kxd")), "neu;2\r\n");
    EXPECT_NE(Read(Path("old.kxs")).find("FirstColHeader=1\r\n"), std::string::npos);
    EXPECT_EQ(Entries(), (QStringList{"old.kxd", "old.kxs"}));
}

// ---- dialogs ----

TEST_F(SettingsTest, TheLoadDialogAsksForASettingsFile)
{
    Write("a.kxs", Ini({"[Legend]", "ShowLegend=leAlignRight"}));
    chart->SetLastSettingsFile(Path("last.kxs"));
    CurrentScriptedDialogs()->PushFile(Path("a.kxs"));
    LoadWithDialog(*chart);

    const auto& log = CurrentScriptedDialogs()->Log();
    // At least one entry rather than exactly one: a.kxs names no data file, so a warning about the
    // default one can follow the dialog.
    ASSERT_GE(log.size(), 1u);
    ASSERT_EQ(log[0].request, ScriptedDialogs::Request::OpenFile);
    const FileDialogOptions& o = log[0].file;
    EXPECT_EQ(o.title, "");
    EXPECT_EQ(o.defaultExt, "kxs");
    EXPECT_EQ(o.filter, "Diagrammdateien (*.kxs)|*.kxs|Alle Dateien (*.*)|*.*");
    // The dialog starts from the last settings file, which the chosen one replaces after the load.
    EXPECT_EQ(o.fileName, Path("last.kxs"));
    EXPECT_TRUE(o.hideReadOnly);
    EXPECT_TRUE(o.createPrompt);
    EXPECT_FALSE(o.overwritePrompt);
    EXPECT_EQ(chart->Legend(), leAlignRight);
    EXPECT_EQ(chart->LastSettingsFile(), Path("a.kxs"));
}

TEST_F(SettingsTest, ChoosingAMissingFileInTheLoadDialogChangesNothing)
{
    // The dialog hands back the name as it is; the refusal comes from the load, with the same
    // message as for a direct call.
    CurrentScriptedDialogs()->PushFile(Path("neu.kxs"));
    LoadWithDialog(*chart);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Der File " + Path("neu.kxs") + " existiert nicht !"}));
    EXPECT_EQ(chart->LastSettingsFile(), "");
}

TEST_F(SettingsTest, TheSaveDialogsAskForBothFiles)
{
    chart->SetLastSettingsFile("last.kxs");
    chart->SetDataFileName("last.kxd");
    // Answers are handed out in the order they were queued: first for the settings dialog, then
    // for the data dialog.
    CurrentScriptedDialogs()->PushFile(Path("s.kxs"));
    CurrentScriptedDialogs()->PushFile(Path("d.kxd"));
    SaveWithDialog(*chart);

    const auto& log = CurrentScriptedDialogs()->Log();
    ASSERT_EQ(log.size(), 2u);
    // Index 0 of these arrays describes the settings dialog and index 1 the data dialog, matching
    // the order of the log.
    const char* const titles[] = {"Diagramm speichern", "Daten speichern"};
    const char* const names[] = {"last.kxs", "last.kxd"};
    const char* const exts[] = {"kxs", "kxd"};
    const char* const filters[] = {"Diagrammdateien (*.kxs)|*.kxs|Alle Dateien (*.*)|*.*",
                                   "Datendateien (*.kxd)|*.kxd|Alle Dateien (*.*)|*.*"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].request, ScriptedDialogs::Request::SaveFile);
        const FileDialogOptions& o = log[i].file;
        EXPECT_EQ(o.title, titles[i]);
        EXPECT_EQ(o.fileName, names[i]);
        EXPECT_EQ(o.defaultExt, exts[i]);
        EXPECT_EQ(o.filter, filters[i]);
        EXPECT_TRUE(o.overwritePrompt);
        EXPECT_TRUE(o.hideReadOnly);
        EXPECT_TRUE(o.createPrompt);
    }
    // The file gets the bare data name, while the chart keeps the full path checked below.
    EXPECT_NE(Read(Path("s.kxs")).find("DataFileName=d.kxd\r\n"), std::string::npos);
    // A new chart holds the single cell "0".
    EXPECT_EQ(Read(Path("d.kxd")), "0\r\n");
    EXPECT_EQ(chart->LastSettingsFile(), Path("s.kxs"));
    EXPECT_EQ(chart->DataFileName(), Path("d.kxd"));
}

TEST_F(SettingsTest, CancellingTheSecondSaveDialogWritesNothing)
{
    CurrentScriptedDialogs()->PushFile(Path("s.kxs"));
    SaveWithDialog(*chart);   // the second dialog finds no answer: cancelled
    // Both questions come before any writing, so cancelling the second leaves not even the
    // settings file behind.
    EXPECT_EQ(CurrentScriptedDialogs()->Log().size(), 2u);
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(chart->LastSettingsFile(), "");
}

}   // namespace

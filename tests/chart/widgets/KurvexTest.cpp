/*
 * Exercises a TKurvex chart through its public interface with googletest and checks the result in
 * its value table, series, axes, graphic area and callbacks. Cells go into the table first,
 * usually through Fill, and Redraw or a setter that rebuilds then turns them into named series and
 * drawn objects, so many tests fill, redraw and only then change one thing. The fixture supplies a
 * fresh chart per test and records its progress texts and events. Messages to the user land in a
 * scripted dialog log shared by the whole process, which is why it is cleared before a chart is
 * built.
 */
#include "chart/widgets/Kurvex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/widgets/KVX_Statbar.h"
#include "chart/widgets/KVX_Toolbar.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"
#include "tests/support/Fill.h"

namespace {

// Compared with the logged text as a whole, so any change of wording in the chart has to be
// repeated here.
const std::string kInvalidValues = "Fehlerhafte Werte in der Wertetabelle - Vorgang wurde abgebrochen";

// Collects the names in index order, so comparing the result checks count, order and naming at
// once. A chart without series gives an empty list, which the xy cases with only x values rely on.
std::vector<std::string> SeriesNames(const TKurvex& chart)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < chart.Series().SeriesCount(); ++i)
        names.push_back(chart.Series().Items(i).Name());
    return names;
}

// Holds the chart under test and what its callbacks reported. The counters start at 0 for every
// test because googletest creates a new fixture object each time.
class KurvexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log outlives a single test. It is emptied before the constructor runs, so a message
        // shown during construction would still be found by Shown().
        CurrentScriptedDialogs()->Clear();
        chart = std::make_unique<TKurvex>();
        // The handlers are attached after construction, so nothing reported by the first build
        // reaches progress or the counters.
        chart->OnProgress = [this](TKurvex*, const std::string& text) { progress.push_back(text); };
        chart->OnGraphicTypeChanged = [this](TKurvex* sender) {
            EXPECT_EQ(sender, chart.get());
            ++typeEvents;
        };
        chart->OnDimensionChanged = [this](TKurvex* sender) {
            EXPECT_EQ(sender, chart.get());
            ++dimensionEvents;
        };
    }
    // Returns only the texts, in the order shown. A test that also cares about the kind of message
    // reads Log() instead.
    std::vector<std::string> Shown() const { return CurrentScriptedDialogs()->Texts(); }

    std::unique_ptr<TKurvex> chart;
    std::vector<std::string> progress;
    int typeEvents = 0;
    int dimensionEvents = 0;
};

TEST_F(KurvexTest, ANewChartShowsOneSeriesOfDots)
{
    EXPECT_EQ(chart->width(), 300);
    EXPECT_EQ(chart->height(), 200);
    EXPECT_EQ(chart->GraphicType(), gtDots);
    EXPECT_EQ(chart->Dimension(), dim2D);
    EXPECT_EQ(SeriesNames(*chart), std::vector<std::string>{"Serie 0"});
    EXPECT_EQ(chart->Values().ColCount(), 1);
    EXPECT_EQ(chart->Values().RowCount(), 1);
    EXPECT_EQ(chart->Values().GetCell(0, 0), "0");
    EXPECT_EQ(chart->Values().ValueOrientation(), voRows);
    EXPECT_FALSE(chart->FirstColHeader());
    EXPECT_FALSE(chart->FirstRowHeader());

    // The table's one "0" is already a dot in the middle of the one category.
    ASSERT_EQ(chart->GraphicArea().Dots().size(), 1u);
    // A dot's position is looked up through the area's point list, so that list has to be passed
    // in. The only category spans 0 to 1 on the x axis, which puts its middle at 0.5.
    EXPECT_EQ(chart->GraphicArea().Dots()[0].Position(chart->GraphicArea().Points()).X, 0.5);
    EXPECT_EQ(chart->GraphicArea().Dots()[0].Position(chart->GraphicArea().Points()).Y, 0);
    EXPECT_TRUE(chart->XAxis().Locked());
    EXPECT_EQ(chart->XAxis().Max(), 1);
    // The only value is 0, so minimum and maximum of the data coincide. The expected range is
    // still one unit wide, half a unit to either side of the value.
    EXPECT_EQ(chart->YAxis().Min(), -0.5);
    EXPECT_EQ(chart->YAxis().Max(), 0.5);

    EXPECT_EQ(chart->DivChar(), ';');
    EXPECT_TRUE(chart->AutoSave());
    EXPECT_FALSE(chart->UseDefaultFiles());
    EXPECT_EQ(chart->DefaultFilePrefix(), "");
    EXPECT_TRUE(chart->CanEditValues());
    EXPECT_TRUE(chart->CanClickObjects());
    EXPECT_FALSE(chart->OnlinePainting());
    EXPECT_TRUE(chart->ToolbarVisible());
    EXPECT_TRUE(chart->StatusbarVisible());
    EXPECT_EQ(chart->Color(), clBtnFace);
    EXPECT_EQ(chart->LegendSize(), 20);
    EXPECT_EQ(chart->LegendColCount(), 3);
    EXPECT_TRUE(chart->ToolbarButtons().Contains(tbButtonPrint));
    EXPECT_TRUE(chart->ToolbarButtons().Contains(tbButtonLoad));
    EXPECT_FALSE(chart->ToolbarButtons().Contains(tbButtonAbout));

    EXPECT_EQ(chart->GraphicArea().parentWidget(), chart.get());
    EXPECT_EQ(chart->GraphicArea().geometry(), QRect(1, 1, 295, 195));   // arranged by Loaded
    EXPECT_TRUE(Shown().empty());

    // The first build already left the memory text and the button states.
    EXPECT_EQ(chart->Statusbar().PanelText(TKVX_Statusbar::kProgressPanel), "");
    // rfind with start position 0 can only match at the very beginning, so this is a prefix test.
    // The figures after the prefix depend on the machine and are not compared.
    EXPECT_EQ(chart->Statusbar().PanelText(TKVX_Statusbar::kMemoryPanel).rfind("Restspeicher - Phys: ", 0), 0u);
    EXPECT_TRUE(chart->Toolbar().ButtonDown(tbButtonDots));
    EXPECT_TRUE(chart->Toolbar().ButtonDown(tbButtonDim2D));
    // isHidden asks only whether the bar itself was hidden. isVisible would be false here in any
    // case, because the chart has not been shown.
    EXPECT_FALSE(chart->Toolbar().isHidden());
    EXPECT_FALSE(chart->Statusbar().isHidden());
}

TEST_F(KurvexTest, TheProgrammingInterfaceChangesNothingUntilRedraw)
{
    chart->SetColCount(3);
    chart->SetRowCount(2);
    // The column comes first, then the row, both counted from 0.
    chart->SetCell(2, 1, "7");
    EXPECT_EQ(chart->Values().GetCell(2, 1), "7");
    // Cells added by enlarging the table read "0", so a grown table can be drawn without filling
    // every cell.
    EXPECT_EQ(chart->Values().GetCell(1, 1), "0");
    EXPECT_EQ(chart->Series().SeriesCount(), 1);
    EXPECT_EQ(chart->GraphicArea().Dots().size(), 1u);
    EXPECT_TRUE(progress.empty());

    chart->Redraw();
    EXPECT_EQ(SeriesNames(*chart), (std::vector<std::string>{"Serie 0", "Serie 1"}));
    // Two rows of three values give 2 x 3 = 6 dots.
    EXPECT_EQ(chart->GraphicArea().Dots().size(), 6u);

    // With three columns the valid indexes are 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(chart->SetCell(3, 0, "1"), EListError);
}

TEST_F(KurvexTest, RedrawRefusesAnInvalidTableAndKeepsTheDiagram)
{
    Fill(*chart, {{"1", "2"}, {"3", "4"}});
    chart->Redraw();
    ASSERT_EQ(chart->GraphicArea().Dots().size(), 4u);
    CurrentScriptedDialogs()->Clear();
    progress.clear();

    // The third row would add a series if the table were accepted. The count staying at 2 below
    // shows that the check comes before the series are counted again.
    chart->SetRowCount(3);
    // The decimal separator is a comma, as in "0,25" further down, so the point makes this cell
    // invalid.
    chart->SetCell(0, 0, "1.5");
    chart->Redraw();

    ASSERT_EQ(CurrentScriptedDialogs()->Log().size(), 1u);
    EXPECT_EQ(CurrentScriptedDialogs()->Log()[0].text, kInvalidValues);
    EXPECT_EQ(CurrentScriptedDialogs()->Log()[0].kind, MsgKind::Plain);
    EXPECT_EQ(chart->Series().SeriesCount(), 2);
    ASSERT_EQ(chart->GraphicArea().Dots().size(), 4u);
    // Still the old value 1 of cell (0, 0), not anything derived from "1.5".
    EXPECT_EQ(chart->GraphicArea().Dots()[0].Position(chart->GraphicArea().Points()).Y, 1);
    EXPECT_TRUE(progress.empty());

    // A type change still announces itself.
    chart->SetGraphicType(gtLines);
    EXPECT_EQ(typeEvents, 1);
    // The type change tries to rebuild from the table, which is still invalid, so the same message
    // appears a second time.
    EXPECT_EQ(Shown(), (std::vector<std::string>{kInvalidValues, kInvalidValues}));
}

// ---- series from the table -------------------------------------------------------

TEST_F(KurvexTest, SeriesAreCountedAndNamedFromTheTable)
{
    // One table layout with the series names expected from it. Orientation decides whether a row
    // or a column is a series; the header flags and an xy type each take lines away from the
    // values.
    struct Case {
        const char* name;
        TKVX_ValueOrientation orientation;
        TKVX_GraphicType type;
        bool firstColHeader, firstRowHeader;
        Table table;
        std::vector<std::string> names;
    };
    // The series count is the number of lines in the series direction, less a header line, less
    // one for x in the xy types. For the second case that is 4 columns - 1 header - 1 x = 2, and
    // the names start at "B" because "A" belongs to the x column. Without a name header the series
    // are numbered from 0, again without counting x. If x is the only line, no series remain, and
    // that is not an error.
    const Case cases[] = {
        {"columns, names in the header row",
         voCols,
         gtDots,
         true,
         true,
         {{"", "A", "B", "C"}, {"x", "1", "2", "3"}},
         {"A", "B", "C"}},
        {"columns, xy: the first value column is x",
         voCols,
         gtXYDots,
         true,
         true,
         {{"", "A", "B", "C"}, {"x", "1", "2", "3"}},
         {"B", "C"}},
        {"columns without header row",
         voCols,
         gtBeams,
         true,
         false,
         {{"x", "1", "2", "3"}},
         {"Serie 0", "Serie 1", "Serie 2"}},
        {"columns, xy without headers", voCols, gtXYLines, false, false, {{"1", "2", "3"}}, {"Serie 0", "Serie 1"}},
        {"columns, xy over one column", voCols, gtXYDotsLines, false, false, {{"1"}, {"2"}}, {}},
        {"columns named by a header row that is off",
         voCols,
         gtDots,
         true,
         false,
         {{"x", "1"}, {"y", "2"}},
         {"Serie 0"}},
        {"rows, names in the header column",
         voRows,
         gtLines,
         true,
         false,
         {{"Nord", "1", "2"}, {"Süd", "3", "4"}},
         {"Nord", "Süd"}},
        {"rows, xy",
         voRows,
         gtXYDots,
         true,
         true,
         {{"", "a", "b"}, {"X", "1", "2"}, {"Nord", "3", "4"}, {"Süd", "5", "6"}},
         {"Nord", "Süd"}},
        {"rows, header row only",
         voRows,
         gtHundredPercentBeams,
         false,
         true,
         {{"Jan", "Feb"}, {"1", "2"}, {"3", "4"}},
         {"Serie 0", "Serie 1"}},
        {"rows, xy with the x row alone", voRows, gtXYLines, false, false, {{"1", "2"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chart per case keeps orientation, header flags and type from carrying over into
        // the next one.
        auto k = std::make_unique<TKurvex>();
        k->Values().SetValueOrientation(c.orientation);
        k->SetFirstColHeader(c.firstColHeader);
        k->SetFirstRowHeader(c.firstRowHeader);
        Fill(*k, c.table);
        k->SetGraphicType(c.type);
        // Needed for the gtDots cases: that is already the type of a new chart, so SetGraphicType
        // changes nothing there and does not rebuild.
        k->Redraw();
        EXPECT_EQ(SeriesNames(*k), c.names);
    }
    // The dialog log is shared, so this covers the charts of all cases. It also shows that text
    // such as "x" or "Nord" in a header line does not count as an invalid value.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(KurvexTest, HeaderFlagsActAtTheNextRedraw)
{
    chart->Values().SetValueOrientation(voCols);
    chart->SetFirstColHeader(true);
    chart->SetFirstRowHeader(true);
    // The header row holds numbers so that it can become a value row later. "X" stays in the
    // header column and therefore never has to be a number.
    Fill(*chart, {{"X", "1", "2"}, {"a", "5", "6"}});
    chart->Redraw();
    ASSERT_EQ(SeriesNames(*chart), (std::vector<std::string>{"1", "2"}));

    chart->SetFirstRowHeader(false);
    EXPECT_EQ(SeriesNames(*chart), (std::vector<std::string>{"1", "2"}));
    chart->Redraw();
    EXPECT_EQ(SeriesNames(*chart), (std::vector<std::string>{"Serie 0", "Serie 1"}));
    // The header row is a value row now.
    EXPECT_EQ(chart->GraphicArea().Dots().size(), 4u);
}

TEST_F(KurvexTest, NamesAreRewrittenButOtherAttributesStay)
{
    chart->Series().Items(0).SetPenWidth(3);
    chart->Series().Items(0).SetName("alt");
    // Two rows in one column, so the rebuild keeps series 0 and has to add series 1.
    Fill(*chart, {{"1"}, {"2"}});
    chart->Redraw();
    EXPECT_EQ(chart->Series().Items(0).Name(), "Serie 0");
    EXPECT_EQ(chart->Series().Items(0).PenWidth(), 3);
    // An added series takes its colour from the palette by its own index.
    EXPECT_EQ(chart->Series().Items(1).BorderColor(), TKVX_Series::PaletteColor(1));
}

// ---- diagram type and dimension --------------------------------------------------

struct AxisState {
    // The Y axis settings that are expected back after a change of type. The automatics are left
    // out because they are not restored.
    double min, max, intervall, base;
    bool log;
    int32_t labelFreq;
};

// The axis must not scale its range automatically when this is called: a range change on such an
// axis is at once replaced by one computed from the data.
void SetAxis(TKVX_XYAxis& a, const AxisState& s)
{
    a.SetRange(s.min, s.max, s.intervall);
    a.SetBase(s.base);
    a.SetLog(s.log);
    a.SetLabelFreq(s.labelFreq);
}

// Compares exactly, without tolerance, because the values are stored and put back, not calculated
// again.
void ExpectAxis(const TKVX_XYAxis& a, const AxisState& s)
{
    EXPECT_EQ(a.Min(), s.min);
    EXPECT_EQ(a.Max(), s.max);
    EXPECT_EQ(a.Intervall(), s.intervall);
    EXPECT_EQ(a.Base(), s.base);
    EXPECT_EQ(a.Log(), s.log);
    EXPECT_EQ(a.LabelFreq(), s.labelFreq);
}

TEST_F(KurvexTest, EachFamilyOfTypesGetsItsYAxisBack)
{
    Fill(*chart, {{"1", "2", "3"}, {"4", "5", "6"}});
    chart->Redraw();
    // Automatic label frequency only: Scale keeps every range the test sets.
    chart->YAxis().SetAutomatic({aaAutoLabelFreq});
    const AxisState underDots{-2, 8, 2, 10, true, 3};
    SetAxis(chart->YAxis(), underDots);

    chart->SetGraphicType(gtXYDots);
    // Automatic scaling has to be off here, or the range 100 to 200 would give way to one taken
    // from the y values 4 to 6.
    chart->YAxis().SetAutomatic({});
    const AxisState underXY{100, 200, 50, 3, false, 7};
    SetAxis(chart->YAxis(), underXY);

    // Leaving the xy type stores underXY and brings back underDots, so each family keeps its own
    // copy. The next change to gtXYDots proves the first half of that.
    chart->SetGraphicType(gtDots);
    ExpectAxis(chart->YAxis(), underDots);
    // The automatics are not remembered.
    EXPECT_EQ(chart->YAxis().Automatic(), TKVX_XYAutomatic{});

    chart->SetGraphicType(gtXYDots);
    ExpectAxis(chart->YAxis(), underXY);
    EXPECT_EQ(typeEvents, 3);
}

TEST_F(KurvexTest, HundredPercentBarsNeitherRememberNorRestore)
{
    Fill(*chart, {{"1", "2"}});
    chart->Redraw();
    chart->YAxis().SetAutomatic({aaAutoLabelFreq});
    const AxisState underDots{-2, 8, 2, 2, false, 1};
    SetAxis(chart->YAxis(), underDots);

    // The maximum goes from 8 to 100 and must return to 8 below. If the percent type stored its
    // axis on leaving, gtBeams would come up with 100. The test also shows that dots and bars
    // share one remembered axis.
    chart->SetGraphicType(gtHundredPercentBeams);
    EXPECT_EQ(chart->YAxis().Max(), 100);
    chart->SetGraphicType(gtBeams);
    ExpectAxis(chart->YAxis(), underDots);
}

TEST_F(KurvexTest, TheSameTypeOrDimensionIsNoChange)
{
    progress.clear();
    // The setters compare with the current value first, so neither an event nor a progress text
    // results.
    chart->SetGraphicType(gtDots);
    chart->SetDimension(dim2D);
    EXPECT_EQ(typeEvents, 0);
    EXPECT_EQ(dimensionEvents, 0);
    EXPECT_TRUE(progress.empty());
}

TEST_F(KurvexTest, TypeChangeClearsMarksAndRebuilds)
{
    Fill(*chart, {{"1", "2"}, {"3", "4"}});
    chart->Redraw();
    chart->Series().Items(1).SetMarked(true);
    progress.clear();
    chart->SetGraphicType(gtLines);
    EXPECT_FALSE(chart->Series().Items(1).Marked());
    // One line object per series, where the dots had one object per value.
    EXPECT_EQ(chart->GraphicArea().Lines().size(), 2u);
    EXPECT_TRUE(chart->GraphicArea().Dots().empty());
    EXPECT_FALSE(chart->GraphicArea().Building());
    EXPECT_EQ(typeEvents, 1);
}

TEST_F(KurvexTest, BarTypesAreAlwaysTwoDimensional)
{
    chart->SetDimension(dim3D);
    EXPECT_EQ(chart->Dimension(), dim3D);
    EXPECT_EQ(dimensionEvents, 1);

    chart->SetGraphicType(gtBeams);
    EXPECT_EQ(chart->Dimension(), dim2D);
    EXPECT_EQ(dimensionEvents, 1);   // switched directly, no event

    chart->SetDimension(dim3D);   // refused, but answered
    EXPECT_EQ(chart->Dimension(), dim2D);
    // The event follows the request, not the result: dim3D differs from the current dim2D, so it
    // fires although nothing changed. A handler has to read Dimension() to learn the outcome.
    EXPECT_EQ(dimensionEvents, 2);

    chart->SetGraphicType(gtDots);
    chart->SetDimension(dim3D);
    EXPECT_EQ(chart->Dimension(), dim3D);
    chart->SetGraphicType(gtHundredPercentBeams);
    EXPECT_EQ(chart->Dimension(), dim2D);
}

// ---- wiring of table and axes ----------------------------------------------------

TEST_F(KurvexTest, TableAndAxisNotificationsReachTheChart)
{
    Fill(*chart, {{"1", "5"}});
    // The table's change notification runs the full update.
    chart->Values().Changed();
    EXPECT_EQ(chart->GraphicArea().Dots().size(), 2u);

    // A new range on an automatic axis is rescaled from the data at once.
    chart->YAxis().SetRange(-100, 100, 10);
    // The data are 1 and 5, so the requested -100 to 100 does not survive.
    EXPECT_EQ(chart->YAxis().Min(), 1);
    EXPECT_DOUBLE_EQ(chart->YAxis().Max(), 5);

    // A new base rebuilds the objects in exponents.
    chart->YAxis().SetLog(true);
    chart->YAxis().SetBase(5);
    ASSERT_EQ(chart->GraphicArea().Dots().size(), 2u);
    // The second value is 5, and 5 to the power of 1 is 5, so its dot lies at 1.
    EXPECT_DOUBLE_EQ(chart->GraphicArea().Dots()[1].Position(chart->GraphicArea().Points()).Y, 1);

    // Any axis change asks the area for a new layout.
    TKVX_GraphicArea& area = chart->GraphicArea();
    // The earlier steps may have left both flags set. Without this reset the checks below could
    // pass even if the Z axis reported nothing.
    area.SetLayoutDirty(false);
    area.SetPictureDirty(false);
    chart->ZAxis().SetAngle(45);
    EXPECT_TRUE(area.LayoutDirty());
    EXPECT_TRUE(area.PictureDirty());
}

TEST_F(KurvexTest, AutoScaleAxisReadsTheRangeOfItsType)
{
    struct Case {
        const char* name;
        TKVX_GraphicType type;
        Table table;
        bool yLog;
        double yMin, yMax;
    };
    // In the xy case the first row holds the x values, so only 3 and 9 from the second row count.
    // The log cases use the default base 2: 0,25 is 2 to the power of -2 and 8 is 2 to the power
    // of 3, giving -2 to 3. Negative values have no logarithm, so the range falls back to 0 to 1.
    const Case cases[] = {
        {"bars start at 0", gtBeams, {{"5", "20"}}, false, 0, 20},
        {"dots span the data", gtDots, {{"5", "20"}}, false, 5, 20},
        {"xy: only points within the x range", gtXYDots, {{"1", "2"}, {"3", "9"}}, false, 3, 9},
        {"log: a maximum not above 0 is one above the minimum", gtDots, {{"-4", "-2"}}, true, 0, 1},
        {"log: exponents of the extremes", gtLines, {{"0,25", "8"}}, true, -2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto k = std::make_unique<TKurvex>();
        Fill(*k, c.table);
        k->SetGraphicType(c.type);
        k->YAxis().SetLog(c.yLog);
        k->Redraw();
        EXPECT_DOUBLE_EQ(k->YAxis().Min(), c.yMin);
        EXPECT_DOUBLE_EQ(k->YAxis().Max(), c.yMax);
    }

    // XY with a fixed x range: the point at x 5 is left out of the y extremes.
    auto k = std::make_unique<TKurvex>();
    Fill(*k, {{"1", "2", "5"}, {"3", "4", "50"}});
    k->SetGraphicType(gtXYDots);
    // An automatic x axis would go back to the data range 1 to 5, and the point (5, 50) would then
    // count. With 0 to 3 fixed, only the y values 3 and 4 remain.
    k->XAxis().SetAutomatic({});
    k->XAxis().SetRange(0, 3, 1);
    k->AutoScaleAxis(&k->YAxis());
    EXPECT_EQ(k->YAxis().Min(), 3);
    EXPECT_DOUBLE_EQ(k->YAxis().Max(), 4);
    // A category diagram sets its x range itself.
    k->SetGraphicType(gtDots);
    // Category diagrams lock their x axis, so it has to be unlocked before a range can be set by
    // hand.
    k->XAxis().Unlock();
    k->XAxis().SetRange(0, 7, 1);
    k->AutoScaleAxis(&k->XAxis());
    EXPECT_EQ(k->XAxis().Max(), 7);
}

// ---- property setters ------------------------------------------------------------

TEST_F(KurvexTest, LegendSettingsAreClamped)
{
    struct Case {
        int32_t size, expectedSize;
    };
    // The size is held between 10 and 50: 5 and -1 become 10, 80 and 300 become 50, and 30 passes
    // unchanged.
    for (const Case& c : {Case{5, 10}, Case{80, 50}, Case{30, 30}, Case{-1, 10}, Case{300, 50}}) {
        chart->SetLegendSize(c.size);
        EXPECT_EQ(chart->LegendSize(), c.expectedSize);
    }
    chart->SetLegendColCount(0);
    EXPECT_EQ(chart->LegendColCount(), 1);
    chart->SetLegendColCount(4);
    EXPECT_EQ(chart->LegendColCount(), 4);

    chart->SetLegend(leAlignRight);
    chart->SetHelpLines({hlDots, hlVert});
    EXPECT_EQ(chart->GraphicArea().Legend(), leAlignRight);
    EXPECT_EQ(chart->HelpLines(), (TKVX_HelpLines{hlDots, hlVert}));
}

TEST_F(KurvexTest, CopySettersCopyIntoTheOwnedObjects)
{
    TKVX_StringArray table;
    table.SetColCount(3);
    table.SetCell(2, 0, "9");
    chart->SetValues(table);
    // The chart keeps its own table object and takes over only the contents, so the caller's table
    // remains the caller's.
    EXPECT_NE(&chart->Values(), &table);
    EXPECT_EQ(chart->Values().GetCell(2, 0), "9");
    // Three dots without a Redraw: unlike SetCell, SetValues rebuilds at once.
    EXPECT_EQ(chart->GraphicArea().Dots().size(), 3u);
    // The table keeps its wiring to the chart.
    chart->SetCell(0, 0, "1");
    chart->Values().SetRowCount(2);
    chart->Values().Changed();
    EXPECT_EQ(chart->Series().SeriesCount(), 2);

    TKVX_Series series;
    series.SetSeriesCount(4);
    series.Items(3).SetName("vier");
    progress.clear();
    chart->SetSeries(series);
    // The table has only two rows, so a rebuild would have brought the count back to 2. Four
    // series and no progress text show that SetSeries merely copies.
    EXPECT_EQ(chart->Series().SeriesCount(), 4);
    EXPECT_EQ(chart->Series().Items(3).Name(), "vier");
    EXPECT_TRUE(progress.empty());

    TKVX_XYAxis axis;
    axis.SetName("Zeit");
    TKVX_GraphicArea& area = chart->GraphicArea();
    area.SetLayoutDirty(false);
    chart->SetYAxis(axis);
    EXPECT_EQ(chart->YAxis().Name(), "Zeit");
    EXPECT_TRUE(area.LayoutDirty());
    // The chart's own callbacks stay in place.
    chart->YAxis().SetRange(-100, 100, 10);
    // The local axis had no handlers. Had the copy taken those over too, nothing would rescale the
    // range and the minimum would stay at -100.
    EXPECT_NE(chart->YAxis().Min(), -100);

    TKVX_ZAxis z;
    z.SetLength(99);
    chart->SetZAxis(z);
    EXPECT_EQ(chart->ZAxis().Length(), 99);
}

TEST_F(KurvexTest, MarkedSeriesOfTheAreaAreAnnouncedByTheChart)
{
    int announced = 0;
    chart->OnMarkedSeriesChanged = [&](TKurvex* sender) {
        EXPECT_EQ(sender, chart.get());
        ++announced;
    };
    TKVX_GraphicArea& area = chart->GraphicArea();
    // Stops the test here if the chart has not attached its handler, since an empty one must not
    // be called.
    ASSERT_TRUE(area.OnMarkedSeriesChanged);
    // Raises the area's event by hand. The chart passes it on under its own name, so the sender
    // seen above is the chart and not the area.
    area.OnMarkedSeriesChanged(&area);
    EXPECT_EQ(announced, 1);
}

}   // namespace

namespace {

// The component's own Visible, which the settings file stores, follows every way of
// showing and hiding it, and a chart on a window not shown yet counts as visible.
TEST(KurvexVisibleTest, VisibleFollowsShowingAndHiding)
{
    QWidget window;
    // The window is the parent and deletes the chart, so there is no delete here.
    auto* chart = new TKurvex(&window);
    EXPECT_TRUE(chart->Visible());
    EXPECT_FALSE(chart->isVisible());   // the window is not shown yet

    chart->hide();
    // Hidden explicitly before the window appears. Qt then leaves the chart hidden when the parent
    // is shown, which the check after window.show() confirms.
    EXPECT_FALSE(chart->Visible());
    window.show();
    EXPECT_FALSE(chart->isVisible());

    chart->SetVisible(true);
    EXPECT_TRUE(chart->Visible());
    EXPECT_TRUE(chart->isVisible());
    // This is Qt's setVisible, which differs from the component's SetVisible only in its first
    // letter. Both have to lead to the same Visible().
    chart->setVisible(false);
    EXPECT_FALSE(chart->Visible());
    chart->show();
    EXPECT_TRUE(chart->Visible());
}

}   // namespace

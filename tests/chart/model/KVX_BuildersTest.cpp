// The drawing objects a chart builds from its table, with progress texts and axis locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>

#include "chart/model/KVX_Builders.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "tests/support/Fill.h"

namespace {

class BuildersTest : public ::testing::Test {
public:
    void SetUp() override
    {
        CurrentScriptedDialogs()->Clear();
        chart = std::make_unique<TKurvex>();
        chart->OnProgress = [this](TKurvex* sender, const std::string& text) {
            EXPECT_EQ(sender, chart.get());
            progress.push_back(text);
        };
    }

    // Table contents, orientation and type; then one Redraw with a fresh progress record.
    void Show(const Table& rows, TKVX_GraphicType type, TKVX_ValueOrientation orientation = voRows)
    {
        Fill(*chart, rows);
        chart->Values().SetValueOrientation(orientation);
        chart->SetGraphicType(type);
        progress.clear();
        chart->Redraw();
    }
    const TKVX_GraphicArea& Area() const { return chart->GraphicArea(); }
    std::vector<std::string> Since(const std::string& marker) const
    {
        auto it = std::find(progress.begin(), progress.end(), marker);
        return std::vector<std::string>(it == progress.end() ? it : it + 1, progress.end());
    }
    int Count(const std::string& text) const { return int(std::count(progress.begin(), progress.end(), text)); }

    std::unique_ptr<TKurvex> chart;
    std::vector<std::string> progress;
};

// The objects are built from plain parts, without a window; the component's share of
// a rebuild (nesting, cursor, repaints, the final progress text) is tested through it.
class BuildViewTest : public ::testing::Test {
public:
    BuildViewTest()
    {
        // As the component wires them.
        for (TKVX_XYAxis* axis : {&xAxis, &yAxis})
            axis->OnRangeChange = [this](TKVX_XYAxis* sender) { AutoScaleAxis(view, *sender); };
    }

    // Table contents, orientation and type, as many series as the table holds; then the
    // old objects go and the new ones are built, with a fresh progress record.
    void Build(const Table& rows, TKVX_GraphicType type, TKVX_ValueOrientation orientation = voRows)
    {
        Fill(values, rows);
        values.SetValueOrientation(orientation);
        const int32_t lines = orientation == voRows ? values.RowCount() - values.FirstValueRow()
                                                    : values.ColCount() - values.FirstValueCol();
        series.SetSeriesCount(std::max(lines - (IsXYType(type) ? 1 : 0), 0));
        view.GraphicType = type;
        progress.clear();
        ClearObjects(view);
        BuildObjects(view);
    }
    std::vector<std::string> Since(const std::string& marker) const
    {
        auto it = std::find(progress.begin(), progress.end(), marker);
        return std::vector<std::string>(it == progress.end() ? it : it + 1, progress.end());
    }

    TKVX_StringArray values;
    TKVX_Series series;
    TKVX_XYAxis xAxis, yAxis;
    TKVX_DrawingObjects objects;
    std::vector<std::string> progress;
    TKVX_BuildView view{.Values = values,
                        .Series = series,
                        .XAxis = xAxis,
                        .YAxis = yAxis,
                        .GraphicType = gtDots,
                        .Objects = objects,
                        .ShowProgress = [this](const std::string& text) { progress.push_back(text); }};
};

void ExpectBeam(const TKVX_Beam& b, int series, double x1, double y1, double x2, double y2)
{
    EXPECT_EQ(b.SeriesIndex, series);
    EXPECT_DOUBLE_EQ(b.LowCorner.X, x1);
    EXPECT_DOUBLE_EQ(b.LowCorner.Y, y1);
    EXPECT_DOUBLE_EQ(b.HighCorner.X, x2);
    EXPECT_DOUBLE_EQ(b.HighCorner.Y, y2);
}

// ---- category diagrams -----------------------------------------------------------

TEST_F(BuildViewTest, BeamsFillTheMiddleOfEachCategoryInEitherOrientation)
{
    struct Case {
        TKVX_ValueOrientation orientation;
        Table table;
    };
    const Case cases[] = {
        {voRows, {{"1", "2", "3"}, {"4", "5", "6"}}},
        {voCols, {{"1", "4"}, {"2", "5"}, {"3", "6"}}},   // the same, transposed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation == voRows ? "voRows" : "voCols");
        Build(c.table, gtBeams, c.orientation);
        const auto& beams = objects.Beams;
        ASSERT_EQ(beams.size(), 6u);
        // Series 0 first, category by category; each bar grows from 0.
        ExpectBeam(beams[0], 0, 0.05, 0, 0.5, 1);
        ExpectBeam(beams[1], 0, 1.05, 0, 1.5, 2);
        ExpectBeam(beams[4], 1, 1.5, 0, 1.95, 5);
        ExpectBeam(beams[5], 1, 2.5, 0, 2.95, 6);
        EXPECT_TRUE(objects.Dots.empty());
        EXPECT_TRUE(objects.Lines.empty());

        const TKVX_XYAxis& x = xAxis;
        EXPECT_EQ(x.Min(), 0);
        EXPECT_EQ(x.Max(), 3);
        EXPECT_EQ(x.Intervall(), 1);
        EXPECT_TRUE(x.Locked());
        // The y range starts at 0 although the smallest value is 1.
        EXPECT_EQ(yAxis.Min(), 0);
        EXPECT_DOUBLE_EQ(yAxis.Max(), 6);
        EXPECT_EQ(objects.CategoryLabels, (std::vector<std::string>{"Wert 0", "Wert 1", "Wert 2"}));
        EXPECT_TRUE(objects.LabelsFromList);
        EXPECT_TRUE(objects.LabelsBetweenTicks);
    }
}

TEST_F(BuildViewTest, CategoryLabelsComeFromTheHeaderOfTheCategoryAxis)
{
    values.SetFirstRowHeader(true);
    values.SetFirstColHeader(true);
    Build({{"", "Jan", "Feb"}, {"Nord", "1", "2"}}, gtDots, voRows);
    EXPECT_EQ(objects.CategoryLabels, (std::vector<std::string>{"Jan", "Feb"}));

    Build({{"", "Nord", "Süd"}, {"Jan", "1", "2"}}, gtLines, voCols);
    EXPECT_EQ(objects.CategoryLabels, (std::vector<std::string>{"Jan"}));
    // One category: no segment, and the x range still spans one unit.
    EXPECT_TRUE(objects.Lines.empty());
    EXPECT_EQ(xAxis.Max(), 1);
}

TEST_F(BuildViewTest, DotsAndLinesSitInTheMiddleOfTheirCategories)
{
    Build({{"1", "3", "2"}}, gtDotsLines);
    const auto& dots = objects.Dots;
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots[2].Position(objects.Points).X, 2.5);
    EXPECT_EQ(dots[2].Position(objects.Points).Y, 2);
    const auto& lines = objects.Lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].StartPoint(objects.Points).X, 0.5);
    EXPECT_EQ(lines[0].StartPoint(objects.Points).Y, 1);
    EXPECT_EQ(lines[0].EndPoint(objects.Points).X, 1.5);
    EXPECT_EQ(lines[0].EndPoint(objects.Points).Y, 3);
    EXPECT_EQ(lines[1].EndPoint(objects.Points).X, 2.5);
}

TEST_F(BuildViewTest, LogarithmicYSkipsValuesNotAboveZero)
{
    yAxis.SetLog(true);   // exponents to base 2
    Build({{"4", "-1", "8"}}, gtDotsLines);
    const auto& dots = objects.Dots;
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].Position(objects.Points).X, 0.5);
    EXPECT_DOUBLE_EQ(dots[0].Position(objects.Points).Y, 2);
    EXPECT_EQ(dots[1].Position(objects.Points).X, 2.5);
    EXPECT_DOUBLE_EQ(dots[1].Position(objects.Points).Y, 3);
    // Each segment has an end at -1.
    EXPECT_TRUE(objects.Lines.empty());
    // Extremes -1 ... 8: a minimum without logarithm counts as exponent 0.
    EXPECT_EQ(yAxis.Min(), 0);
    EXPECT_DOUBLE_EQ(yAxis.Max(), 3);
}

TEST_F(BuildViewTest, LogarithmicBarsGrowFromExponentZero)
{
    yAxis.SetBase(10);
    yAxis.SetLog(true);
    Build({{"100", "0,1"}}, gtBeams);
    const auto& beams = objects.Beams;
    ASSERT_EQ(beams.size(), 2u);
    ExpectBeam(beams[0], 0, 0.05, 0, 0.95, 2);
    ExpectBeam(beams[1], 0, 1.05, -1, 1.95, 0);
}

TEST_F(BuildViewTest, HundredPercentBarsStackMagnitudes)
{
    // Category 0 holds 1, -3 and 0; category 1 only zeros.
    Build({{"1", "0"}, {"-3", "0"}, {"0", "0"}}, gtHundredPercentBeams);
    const auto& beams = objects.Beams;
    ASSERT_EQ(beams.size(), 6u);
    ExpectBeam(beams[0], 0, 0.1, 0, 0.9, 25);
    ExpectBeam(beams[1], 1, 0.1, 25, 0.9, 100);
    ExpectBeam(beams[2], 2, 0.1, 100, 0.9, 100);
    for (int s = 0; s < 3; ++s)
        ExpectBeam(beams[size_t(3 + s)], s, 1.1, 0, 1.9, 0);

    const TKVX_XYAxis& y = yAxis;
    EXPECT_EQ(y.Min(), 0);
    EXPECT_EQ(y.Max(), 100);
    EXPECT_EQ(y.Intervall(), 10);
}

// ---- XY diagrams -----------------------------------------------------------------

TEST_F(BuildViewTest, XYLinesJoinPointsInTableOrder)
{
    Build({{"3", "1", "2"}, {"10", "20", "30"}}, gtXYLines);
    const auto& lines = objects.Lines;
    ASSERT_EQ(lines.size(), 2u);
    // 3 -> 1, stored from its left end.
    EXPECT_EQ(lines[0].StartPoint(objects.Points).X, 1);
    EXPECT_EQ(lines[0].StartPoint(objects.Points).Y, 20);
    EXPECT_EQ(lines[0].EndPoint(objects.Points).X, 3);
    EXPECT_EQ(lines[0].EndPoint(objects.Points).Y, 10);
    // 1 -> 2.
    EXPECT_EQ(lines[1].StartPoint(objects.Points).X, 1);
    EXPECT_EQ(lines[1].EndPoint(objects.Points).X, 2);
    EXPECT_EQ(lines[1].EndPoint(objects.Points).Y, 30);
    EXPECT_TRUE(objects.Dots.empty());
    EXPECT_FALSE(objects.LabelsFromList);
    EXPECT_FALSE(objects.LabelsBetweenTicks);
    // Both axes scaled from the data.
    EXPECT_EQ(xAxis.Min(), 1);
    EXPECT_DOUBLE_EQ(xAxis.Max(), 3);
    EXPECT_EQ(yAxis.Min(), 10);
    EXPECT_DOUBLE_EQ(yAxis.Max(), 30);
}

TEST_F(BuildViewTest, LogarithmicXSkipsPointsNotRightOfZero)
{
    xAxis.SetLog(true);
    Build({{"-1", "2", "8"}, {"1", "1", "1"}}, gtXYDotsLines);
    const auto& dots = objects.Dots;
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_DOUBLE_EQ(dots[0].Position(objects.Points).X, 1);
    EXPECT_DOUBLE_EQ(dots[1].Position(objects.Points).X, 3);
    ASSERT_EQ(objects.Lines.size(), 1u);
    EXPECT_DOUBLE_EQ(objects.Lines[0].StartPoint(objects.Points).X, 1);
    EXPECT_DOUBLE_EQ(objects.Lines[0].EndPoint(objects.Points).X, 3);
}

TEST_F(BuildViewTest, DotsAndLinesShareThePointsWhereTheyMeet)
{
    struct Case {
        const char* what;
        Table table;
        TKVX_GraphicType type;
        bool logY;
        size_t points;
        std::vector<uint32_t> dots;                          // the point of each dot
        std::vector<std::pair<uint32_t, uint32_t>> lines;   // start and end point of each line
    };
    const Case cases[] = {
        // 3 -> 2 runs leftwards: its start is the later point.
        {"xy dots and lines", {{"1", "3", "2"}, {"5", "6", "7"}}, gtXYDotsLines, false, 3, {0, 1, 2}, {{0, 1}, {2, 1}}},
        // -1 has no logarithm: the dot at x = 1 stands alone, on a point of its own.
        {"xy with a gap", {{"1", "2", "3", "4"}, {"5", "-1", "7", "8"}}, gtXYDotsLines, true, 3, {0, 1, 2}, {{1, 2}}},
        // Without dots a place that no line touches has no point.
        {"xy lines with a gap", {{"1", "2", "3", "4"}, {"5", "-1", "7", "8"}}, gtXYLines, true, 2, {}, {{0, 1}}},
        {"xy dots alone", {{"1", "2"}, {"5", "6"}, {"7", "8"}}, gtXYDots, false, 4, {0, 1, 2, 3}, {}},
        // Two series: the second one's points follow the first one's.
        {"categories", {{"1", "3"}, {"2", "4"}}, gtDotsLines, false, 4, {0, 1, 2, 3}, {{0, 1}, {2, 3}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        yAxis.SetLog(k.logY);
        Build(k.table, k.type);
        EXPECT_EQ(objects.Points.size(), k.points);
        ASSERT_EQ(objects.Dots.size(), k.dots.size());
        for (size_t i = 0; i < k.dots.size(); ++i)
            EXPECT_EQ(objects.Dots[i].Point, k.dots[i]) << i;
        ASSERT_EQ(objects.Lines.size(), k.lines.size());
        for (size_t i = 0; i < k.lines.size(); ++i) {
            EXPECT_EQ(objects.Lines[i].Start, k.lines[i].first) << i;
            EXPECT_EQ(objects.Lines[i].End, k.lines[i].second) << i;
        }
    }
}

TEST_F(BuildViewTest, ARebuildStartsTheListOfPointsAfresh)
{
    Build({{"1", "2", "3"}, {"4", "5", "6"}}, gtXYDotsLines);
    ASSERT_EQ(objects.Points.size(), 3u);
    Build({{"1", "2"}, {"4", "5"}}, gtXYDotsLines);
    EXPECT_EQ(objects.Points.size(), 2u);
    EXPECT_EQ(objects.Dots[1].Point, 1u);
    EXPECT_EQ(objects.Dots[1].Position(objects.Points).Y, 5);
    // Bars need no points.
    Build({{"1", "2"}}, gtBeams);
    EXPECT_TRUE(objects.Points.empty());
}

// ---- progress and locks ----------------------------------------------------------

TEST_F(BuildViewTest, ProgressTextsFollowTheBuild)
{
    struct Case {
        const char* name;
        Table table;
        TKVX_GraphicType type;
        TKVX_ValueOrientation orientation;
        std::vector<std::string> texts;   // after "Neue Objekte erzeugen"
    };
    const Case cases[] = {
        {"lines and dots by rows",
         {{"1", "2", "3"}, {"4", "5", "6"}},
         gtDotsLines,
         voRows,
         {"Linien werden erzeugt 0%", "Linien werden erzeugt 50%", "Linien werden erzeugt 100%",
          "Punkte werden erzeugt 0%", "Punkte werden erzeugt 50%", "Punkte werden erzeugt 100%"}},
        {"lines by columns",
         {{"1", "4"}, {"2", "5"}, {"3", "6"}},
         gtLines,
         voCols,
         {"Erzeuge Linien 0%", "Linien werden erzeugt 50%", "Linien werden erzeugt 100%"}},
        {"halves round to even",
         {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}},
         gtDots,
         voRows,
         {"Punkte werden erzeugt 0%", "Punkte werden erzeugt 12%", "Punkte werden erzeugt 25%",
          "Punkte werden erzeugt 38%", "Punkte werden erzeugt 50%", "Punkte werden erzeugt 62%",
          "Punkte werden erzeugt 75%", "Punkte werden erzeugt 88%", "Punkte werden erzeugt 100%"}},
        {"one category has no pairs",
         {{"1"}, {"2"}},
         gtLines,
         voRows,
         {"Linien werden erzeugt 0%", "Linien werden erzeugt 0%", "Linien werden erzeugt 0%"}},
        {"bars",
         {{"1", "2"}, {"3", "4"}, {"5", "6"}},
         gtBeams,
         voRows,
         {"Balken werden erzeugt 0%", "Balken werden erzeugt 33%", "Balken werden erzeugt 67%",
          "Balken werden erzeugt 100%"}},
        // The 100 % bars clear their last text themselves.
        {"100 % bars count categories",
         {{"1", "2"}, {"3", "4"}},
         gtHundredPercentBeams,
         voRows,
         {"Erzeuge Balken 0%", "Erzeuge Balken 50%", "Erzeuge Balken 100%", ""}},
        {"xy lines and dots",
         {{"1", "2", "3"}, {"4", "5", "6"}},
         gtXYDotsLines,
         voRows,
         {"Linien werden erzeugt 0%", "Linien werden erzeugt 100%", "Punkte werden erzeugt 0%",
          "Punkte werden erzeugt 100%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.table, c.type, c.orientation);
        const std::vector<std::string> prefix(progress.begin(),
                                              progress.begin() + std::min<size_t>(4, progress.size()));
        EXPECT_EQ(prefix,
                  (std::vector<std::string>{"Alte Balken werden entfernt", "Alte Punkte werden entfernt",
                                            "Alte Linien werden entfernt", "Neue Objekte erzeugen"}));
        EXPECT_EQ(Since("Neue Objekte erzeugen"), c.texts);
    }
}

TEST_F(BuildViewTest, EachKindOfBuildLeavesItsLocks)
{
    struct Case {
        TKVX_GraphicType type;
        bool xLocked, yLocked;
    };
    const Case cases[] = {
        {gtLines, true, false},
        {gtDots, true, false},
        {gtDotsLines, true, false},
        {gtBeams, true, false},
        {gtHundredPercentBeams, true, true},
        {gtXYLines, false, false},
        {gtXYDots, false, false},
        {gtXYDotsLines, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GraphicTypeName(c.type));
        Build({{"1", "2"}, {"3", "4"}}, c.type);
        EXPECT_EQ(xAxis.Locked(), c.xLocked);
        EXPECT_EQ(yAxis.Locked(), c.yLocked);
    }
    // A locked axis ignores ranges set from outside.
    Build({{"1", "2"}}, gtDots);
    xAxis.SetRange(-5, 5, 1);
    EXPECT_EQ(xAxis.Min(), 0);
}

// ---- the component's rebuild ------------------------------------------------------

TEST_F(BuildersTest, HundredPercentBarsIgnoreALogarithmicY)
{
    Show({{"1", "2"}}, gtDots);
    chart->YAxis().SetLog(true);
    ASSERT_TRUE(chart->YAxis().Log());
    chart->SetGraphicType(gtHundredPercentBeams);
    EXPECT_FALSE(chart->YAxis().Log());
    ASSERT_EQ(Area().Beams().size(), 2u);
    ExpectBeam(Area().Beams()[1], 0, 1.1, 0, 1.9, 100);
}

TEST_F(BuildersTest, XYDotsUnderColumnsUseTheFirstValueColumnAsX)
{
    chart->SetFirstRowHeader(true);
    Show({{"X", "A", "B"}, {"1", "5", "7"}, {"2", "6", "8"}}, gtXYDots, voCols);
    ASSERT_EQ(chart->Series().SeriesCount(), 2);
    EXPECT_EQ(chart->Series().Items(0).Name(), "A");
    const auto& dots = Area().Dots();
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[0].SeriesIndex, 0);
    EXPECT_EQ(dots[0].Position(Area().Points()).X, 1);
    EXPECT_EQ(dots[0].Position(Area().Points()).Y, 5);
    EXPECT_EQ(dots[3].SeriesIndex, 1);
    EXPECT_EQ(dots[3].Position(Area().Points()).X, 2);
    EXPECT_EQ(dots[3].Position(Area().Points()).Y, 8);
}

TEST_F(BuildersTest, WithoutSeriesOnlyTheObjectsGo)
{
    Show({{"1", "2"}, {"3", "4"}}, gtXYDots);
    ASSERT_FALSE(Area().Dots().empty());
    const double xMin = chart->XAxis().Min(), xMax = chart->XAxis().Max();
    // One row under an XY type is the x row alone: no series.
    Show({{"7", "9"}}, gtXYDots);
    EXPECT_EQ(chart->Series().SeriesCount(), 0);
    EXPECT_TRUE(Area().Dots().empty());
    EXPECT_EQ(chart->XAxis().Min(), xMin);
    EXPECT_EQ(chart->XAxis().Max(), xMax);
    EXPECT_EQ(Since("Neue Objekte erzeugen"), std::vector<std::string>{""});
}

// Counts the paints of the area that draw its picture anew (not Building, something dirty).
struct PictureCounter : QObject {
    explicit PictureCounter(TKVX_GraphicArea& a) : area(a) { area.installEventFilter(this); }
    ~PictureCounter() override { area.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !area.Building() && (area.LayoutDirty() || area.PictureDirty()))
            ++pictures;
        return false;
    }
    TKVX_GraphicArea& area;
    int pictures = 0;
};

// Every progress text repaints at once, which also paints what is pending elsewhere in
// the window: a repaint of the area asked for before the rebuild must not draw the old
// objects there. The rebuild ends in one picture.
TEST_F(BuildersTest, APaintPendingWhenTheRebuildStartsDrawsNoOldPicture)
{
    Show({{"1", "2", "3"}, {"4", "5", "6"}}, gtXYDotsLines);
    chart->show();
    QApplication::processEvents();
    PictureCounter counter(chart->GraphicArea());
    chart->GraphicArea().RepaintRequest();
    std::vector<int> picturesAt;
    std::vector<bool> buildingAt;
    chart->OnProgress = [&](TKurvex*, const std::string& text) {
        progress.push_back(text);
        picturesAt.push_back(counter.pictures);
        buildingAt.push_back(Area().Building());
    };
    progress.clear();
    chart->RebuildObjects();
    ASSERT_EQ(progress.size(), 9u);
    EXPECT_EQ(picturesAt, std::vector<int>(9, 0));
    EXPECT_EQ(buildingAt, (std::vector<bool>{true, true, true, true, true, true, true, true, false}));
    chart->repaint();
    EXPECT_EQ(counter.pictures, 1);
    EXPECT_FALSE(Area().PictureDirty());
}

TEST_F(BuildersTest, ARebuildRepaintsAndRestoresTheCursor)
{
    Show({{"1", "2"}}, gtDots);
    chart->GraphicArea().SetLayoutDirty(false);
    chart->GraphicArea().SetPictureDirty(false);
    int depthDuringBuild = -1;
    chart->OnProgress = [&](TKurvex*, const std::string& text) {
        if (text == "Neue Objekte erzeugen")
            depthDuringBuild = BusyCursor::Depth();
    };
    chart->Redraw();
    EXPECT_EQ(depthDuringBuild, 1);
    EXPECT_EQ(BusyCursor::Depth(), 0);
    EXPECT_TRUE(Area().LayoutDirty());
    EXPECT_TRUE(Area().PictureDirty());
    EXPECT_FALSE(Area().Building());
}

// ---- rebuilds inside rebuilds and failing builds ---------------------------------

TEST_F(BuildersTest, ARebuildRaisedByTheBuilderItselfLeavesOneSetOfObjects)
{
    // A logarithmic x axis from the XY diagram: the category builder turns it off,
    // which asks for a rebuild while the build runs.
    Show({{"1", "2", "4"}, {"3", "4", "5"}}, gtXYDots);
    chart->XAxis().SetLog(true);
    ASSERT_TRUE(chart->XAxis().Log());
    progress.clear();
    chart->SetGraphicType(gtDots);

    EXPECT_FALSE(chart->XAxis().Log());
    EXPECT_EQ(Count("Neue Objekte erzeugen"), 1);
    ASSERT_EQ(Area().Dots().size(), 6u);   // 2 series x 3 categories, once
    EXPECT_EQ(Area().Dots()[0].Position(Area().Points()).X, 0.5);
}

TEST_F(BuildersTest, ARebuildAskedForDuringTheBuildRunsAfterIt)
{
    Show({{"2", "4"}, {"8", "16"}}, gtDots);
    // After the first series' dots exist, the y axis becomes logarithmic.
    bool switched = false;
    chart->OnProgress = [&](TKurvex*, const std::string& text) {
        progress.push_back(text);
        if (!switched && text == "Punkte werden erzeugt 50%") {
            switched = true;
            chart->YAxis().SetLog(true);
        }
    };
    progress.clear();
    chart->Redraw();

    EXPECT_EQ(Count("Neue Objekte erzeugen"), 2);
    const auto& dots = Area().Dots();
    ASSERT_EQ(dots.size(), 4u);
    const double expected[] = {1, 2, 3, 4};   // exponents to base 2
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(dots[i].Position(Area().Points()).Y, expected[i]);
    EXPECT_FALSE(Area().Building());
}

TEST_F(BuildersTest, AFailingBuildRestoresBuildingCursorAndProgress)
{
    struct Case {
        const char* name;
        std::function<void(BuildersTest&)> arrange;
        int32_t badCol, badRow;
        std::string message;
        size_t linesLeft, dotsLeft, dotsAfterRepair;
    };
    const Case cases[] =
        {
            // 'E5' passes the table's check but is no number: the extremes search fails first.
            {"category",
             [](BuildersTest& t) {
        t.Show({{"1", "2"}}, gtDots);
             },
             1, 0, "Fehler in TStringArray.FindExtremes", 0, 0, 2},
            // The point at x 20 lies outside the fixed x range, so only the builder reads it.
            {"xy",
             [](BuildersTest& t) {
        t.Show({{"1", "2", "20"}, {"5", "6", "7"}}, gtXYDots);
        t.chart->XAxis().SetAutomatic({});
        t.chart->XAxis().SetRange(0, 10, 1);
             },
             2, 1, "'E5' ist kein gültiger Gleitkommawert", 0, 2, 3},
               // Lines come first: the segment into the bad cell fails, the one before it stays.
        {"xy lines",
         [](BuildersTest& t) {
        t.Show({{"1", "2", "20", "3"}, {"5", "6", "7", "8"}}, gtXYDotsLines);
        t.chart->XAxis().SetAutomatic({});
        t.chart->XAxis().SetRange(0, 10, 1);
         },
         2, 1, "'E5' ist kein gültiger Gleitkommawert", 1, 0, 4},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        chart->SetCell(c.badCol, c.badRow, "E5");
        try {
            chart->Redraw();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_FALSE(Area().Building());
        EXPECT_EQ(BusyCursor::Depth(), 0);
        EXPECT_EQ(chart->ProgressText(), "");
        EXPECT_TRUE(Area().PictureDirty());
        // What was built before the failure stays.
        EXPECT_EQ(Area().Lines().size(), c.linesLeft);
        EXPECT_EQ(Area().Dots().size(), c.dotsLeft);

        // Once the cell is a number again, the next rebuild works normally.
        chart->SetCell(c.badCol, c.badRow, "3");
        chart->Redraw();
        EXPECT_EQ(Area().Dots().size(), c.dotsAfterRepair);
        EXPECT_EQ(chart->ProgressText(), "");
    }
}

}   // namespace

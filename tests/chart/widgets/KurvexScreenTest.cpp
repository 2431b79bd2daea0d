// The chart as the user sees and handles it: its parts in place, mouse and clicks
// reaching the program, picking and marking through the window, the painted picture,
// progress in the status bar and what the toolbar buttons do.
#include "chart/widgets/Kurvex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/view/KVX_Layout.h"
#include "chart/widgets/KVX_Statbar.h"
#include "chart/widgets/KVX_Toolbar.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "tests/support/Fill.h"

namespace {

// Drives a whole chart with synthetic mouse events and button clicks and checks three kinds of
// result: the callbacks raised, the state of series, type and buttons, and the pixels of grabbed
// images. Expected positions are mostly taken from the drawing area's own layout, view and dots.
// These are brought up to date by painting, so a test that needs them grabs the chart through
// Shown() first. Dialogs land in a log shared with the other tests, which SetUp() empties.
QRgb Rgb(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return qRgb(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb))) & 0xFFFFFF;
}

// The alpha byte is masked off here and in Rgb(), so images with and without an alpha channel can
// be compared.
QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The held buttons are the state after the event: a press includes its own button, a release no
// longer does. sendEvent() delivers directly, so every effect is there when this returns.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
          Qt::KeyboardModifiers shift = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, shift);
    QApplication::sendEvent(w, &e);
}

// A press and a release of one button, other buttons held as given.
void ClickAt(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons alsoHeld = {},
             Qt::KeyboardModifiers shift = Qt::NoModifier)
{
    // For a middle click with the right button down, the press reports right and middle, the
    // release only right.
    Send(w, QEvent::MouseButtonPress, at, button, alsoHeld | button, shift);
    Send(w, QEvent::MouseButtonRelease, at, button, alsoHeld, shift);
}

class KurvexScreenTest : public ::testing::Test {
protected:
    // The chart is not shown here. It keeps its initial size of 300 x 200, on which the fixed
    // rectangles and points in the tests are based.
    void SetUp() override
    {
        CurrentScriptedDialogs()->Clear();
        chart = std::make_unique<TKurvex>();
        chart->Loaded();
    }
    // How many times the information dialog was run modally.
    static int AboutShown()
    {
        // Request and title are both compared, since other dialogs are run modally as well.
        const auto& log = CurrentScriptedDialogs()->Log();
        return int(std::count_if(log.begin(), log.end(), [](const ScriptedDialogs::Shown& s) {
            return s.request == ScriptedDialogs::Request::RunModal && s.text == "Info zur Kurvex";
        }));
    }

    TKVX_GraphicArea& Area() { return chart->GraphicArea(); }
    // What the window shows; painting also lays the diagram out.
    QImage Shown() { return chart->grab().toImage(); }
    // Where a dot of the area is drawn, in area coordinates.
    QPoint DotAt(size_t i)
    {
        // at() throws when the dot does not exist, for example because the chart has not been
        // rebuilt since it was filled.
        const TPoint p = Area().Dots().at(i).Position(Area().Points()).ScreenPos;
        return {p.x, p.y};
    }
    // One flag per series in series order, so a whole marking state can be compared at once.
    std::vector<bool> Marks()
    {
        std::vector<bool> m;
        for (int32_t s = 0; s < chart->Series().SeriesCount(); ++s)
            m.push_back(chart->Series().Items(s).Marked());
        return m;
    }

    std::unique_ptr<TKurvex> chart;
};

// ---- parts in place --------------------------------------------------------------

TEST_F(KurvexScreenTest, TheAreaFillsTheRoomBetweenTheBarsWithATwoPixelMargin)
{
    EXPECT_EQ(chart->Toolbar().parentWidget(), chart.get());
    EXPECT_EQ(chart->Statusbar().parentWidget(), chart.get());
    EXPECT_EQ(chart->Toolbar().geometry(), QRect(0, 0, 300, 36));
    EXPECT_EQ(chart->Statusbar().geometry(), QRect(0, 180, 300, 20));

    struct Case {
        bool toolbar, statusbar;
        QRect area;
    };
    // From 300 x 200 the toolbar takes 36 and the status bar 20 pixels, the margin 2 on each side.
    // With both bars the area is 300 - 4 = 296 wide, starts at 36 + 2 = 38 and is 200 - 36 - 20 -
    // 4 = 140 high. A hidden bar gives its height back: 176 without the toolbar, 160 without the
    // status bar, 196 without both.
    const Case cases[] = {
        {true, true, QRect(2, 38, 296, 140)},
        {false, true, QRect(2, 2, 296, 176)},
        {true, false, QRect(2, 38, 296, 160)},
        {false, false, QRect(2, 2, 296, 196)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.toolbar) + std::to_string(c.statusbar));
        chart->SetToolbarVisible(c.toolbar);
        chart->SetStatusbarVisible(c.statusbar);
        EXPECT_EQ(Area().geometry(), c.area);
        EXPECT_EQ(chart->Toolbar().isHidden(), !c.toolbar);
        EXPECT_EQ(chart->Statusbar().isHidden(), !c.statusbar);
        // Arranging only marks the layout as outdated; the new size reaches it with the next
        // painting, which Shown() forces.
        EXPECT_TRUE(Area().LayoutDirty());
        Shown();
        EXPECT_EQ(Area().Layout().Width, c.area.width());
        EXPECT_EQ(Area().Layout().Height, c.area.height());
    }
}

TEST_F(KurvexScreenTest, OnResizeComesBeforeThePartsAreArranged)
{
    TKurvex fresh;
    std::vector<QRect> seen;
    // Notes the area's rectangle at the moment of the event, which shows whether the parts were
    // already moved.
    fresh.OnResize = [&](TKurvex* sender) {
        EXPECT_EQ(sender, &fresh);
        seen.push_back(fresh.GraphicArea().geometry());
    };
    fresh.Loaded();
    // One event during Loaded(), with the area still where it was created; the line below finds it
    // arranged.
    EXPECT_EQ(seen, std::vector<QRect>{QRect(1, 1, 295, 195)});   // as created
    EXPECT_EQ(fresh.GraphicArea().geometry(), QRect(2, 38, 296, 140));

    fresh.show();
    QApplication::processEvents();
    // Showing the window may have raised events of its own; they are dropped so that only the
    // resize below counts.
    seen.clear();
    fresh.resize(400, 300);
    QApplication::processEvents();
    // Only that the handler ran matters; the number of resize events is left open.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(fresh.Toolbar().geometry(), QRect(0, 0, 400, 36));
    EXPECT_EQ(fresh.Statusbar().geometry(), QRect(0, 280, 400, 20));
    // 400 - 4 = 396 wide and 300 - 36 - 20 - 4 = 240 high.
    EXPECT_EQ(fresh.GraphicArea().geometry(), QRect(2, 38, 396, 240));
}

// ---- mouse and clicks ------------------------------------------------------------

TEST_F(KurvexScreenTest, MouseActionsOnEveryPartReachTheProgramInChartCoordinates)
{
    std::vector<std::string> log;
    auto at = [](int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); };
    chart->OnMouseDown = [&](TKurvex* sender, TMouseButton, TShiftState, int x, int y) {
        EXPECT_EQ(sender, chart.get());
        log.push_back("down" + at(x, y));
    };
    chart->OnMouseUp = [&](TKurvex*, TMouseButton, TShiftState, int x, int y) { log.push_back("up" + at(x, y)); };
    chart->OnMouseMove = [&](TKurvex*, TShiftState, int x, int y) { log.push_back("move" + at(x, y)); };
    chart->OnClick = [&](TKurvex* sender) {
        EXPECT_EQ(sender, chart.get());
        log.push_back("click");
    };
    chart->OnDblClick = [&](TKurvex*) { log.push_back("double"); };
    // Taken as a starting count, because the check at the end is about the difference.
    const int aboutBefore = AboutShown();

    TKVX_SpeedButton* info = chart->Toolbar().Button(tbButtonAbout);
    struct Case {
        const char* name;
        QWidget* part;
        QPoint local;
        QPoint inChart;
    };
    // The expected point is the local one plus the part's position in the chart: the area sits at
    // (2, 38), so (10, 10) becomes (12, 48); the status bar sits at y 180, so (3, 4) becomes (3,
    // 184). The toolbar sits at the origin, so its button adds only its own position.
    const Case cases[] = {
        {"drawing area", &Area(), {10, 10}, {12, 48}},
        {"status bar", &chart->Statusbar(), {3, 4}, {3, 184}},
        {"toolbar", &chart->Toolbar(), {2, 30}, {2, 30}},
        {"toolbar button", info, {5, 6}, {info->x() + 5, info->y() + 6}},
        {"the chart itself", chart.get(), {1, 100}, {1, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const std::string xy = at(c.inChart.x(), c.inChart.y());
        Send(c.part, QEvent::MouseMove, c.local, Qt::NoButton, Qt::NoButton);
        ClickAt(c.part, c.local);
        // The click is raised last, after the release has been reported.
        EXPECT_EQ(log, (std::vector<std::string>{"move" + xy, "down" + xy, "up" + xy, "click"}));

        if (c.part == info)
            continue;   // a button takes the second press of a double-click as one more press
        log.clear();
        Send(c.part, QEvent::MouseButtonDblClick, c.local, Qt::LeftButton, Qt::LeftButton);
        Send(c.part, QEvent::MouseButtonRelease, c.local, Qt::LeftButton, Qt::NoButton);
        // The double-click comes before its own press is reported, and the release after it raises
        // no further click.
        EXPECT_EQ(log, (std::vector<std::string>{"double", "down" + xy, "up" + xy}));
    }
    // The information button ran its action for its click.
    EXPECT_EQ(AboutShown() - aboutBefore, 1);
}

TEST_F(KurvexScreenTest, AToolbarButtonActsBeforeTheClickIsRaised)
{
    std::vector<std::string> log;
    chart->OnGraphicTypeChanged = [&](TKurvex*) { log.push_back("type " + std::to_string(chart->GraphicType())); };
    chart->OnClick = [&](TKurvex*) { log.push_back("click"); };
    ClickAt(chart->Toolbar().Button(tbButtonLines), {5, 5});
    // The program finds the new type already set when its click handler runs.
    EXPECT_EQ(log, (std::vector<std::string>{"type " + std::to_string(gtLines), "click"}));
    // The type buttons exclude each other: exactly the one clicked stays down.
    for (TKVX_ToolbarButton b : {tbButtonDots, tbButtonLines, tbButtonDotsLines, tbButtonBeams, tbButtonXYDots,
                                 tbButtonXYLines, tbButtonXYDotsLines, tbButtonHundredPercent})
        EXPECT_EQ(chart->Toolbar().ButtonDown(b), b == tbButtonLines) << ToolbarButtonName(b);
}

// ---- picking and marking -----------------------------------------------------------

TEST_F(KurvexScreenTest, ClicksIntoThePlotMarkToggleAndClearSeries)
{
    Fill(*chart, {{"1", "2", "3"}, {"4", "5", "6"}});
    chart->Redraw();
    // Painting lays out the diagram; the dot positions and plot edges read below depend on it.
    Shown();
    int events = 0, downs = 0;
    chart->OnMarkedSeriesChanged = [&](TKurvex* sender) {
        EXPECT_EQ(sender, chart.get());
        ++events;
    };
    chart->OnMouseDown = [&](TKurvex*, TMouseButton, TShiftState, int, int) { ++downs; };

    const TKVX_Layout& L = Area().Layout();
    // Series 0 ends at 3 and series 1 begins at 4, so no dot has the value 3.5.
    const TPoint emptyPixel = ValueToPoint(Area().View(), 1.0, 3.5);   // between the dots
    const QPoint empty(emptyPixel.x, emptyPixel.y);
    // Five pixels left of the plot, but level with its lower part.
    const QPoint outside(L.PlotLeft - 5, L.PlotBottom - 5);
    struct Step {
        const char* name;
        QPoint at;
        Qt::MouseButton button;
        Qt::MouseButtons alsoHeld;
        Qt::KeyboardModifiers shift;
        std::vector<bool> marks;
        // The running total since the start of the test, not the events of this step.
        int events;
    };
    // Dots 0 ... 2 belong to series 0, dots 3 ... 5 to series 1.
    const Step steps[] = {
        {"left on series 1", DotAt(4), Qt::LeftButton, {}, Qt::NoModifier, {false, true}, 1},
        {"left outside the plot", outside, Qt::LeftButton, {}, Qt::NoModifier, {false, true}, 1},
        {"ctrl+left adds series 0", DotAt(0), Qt::LeftButton, {}, Qt::ControlModifier, {true, true}, 2},
        {"ctrl+left takes series 1 away", DotAt(5), Qt::LeftButton, {}, Qt::ControlModifier, {true, false}, 3},
        {"left on series 1 alone", DotAt(3), Qt::LeftButton, {}, Qt::NoModifier, {false, true}, 4},
        {"right on a dot", DotAt(1), Qt::RightButton, {}, Qt::NoModifier, {false, true}, 4},
        {"middle while right is held", DotAt(1), Qt::MiddleButton, Qt::RightButton, Qt::NoModifier, {false, true}, 4},
        {"middle on a dot", DotAt(1), Qt::MiddleButton, {}, Qt::NoModifier, {false, true}, 5},
        {"left into empty plot", empty, Qt::LeftButton, {}, Qt::NoModifier, {false, false}, 6},
        {"left into empty plot again", empty, Qt::LeftButton, {}, Qt::NoModifier, {false, false}, 6},
    };
    int presses = 0;
    // Each step starts from the marks the previous one left, so the order matters. A plain left
    // click marks one series alone and Ctrl toggles a single one: dot 5 takes series 1 away again,
    // 2 events become 3. Clicks that leave the marks as they are raise no event, except the middle
    // click on a dot, which takes the count from 4 to 5 with the same marks; with the right button
    // held it does not.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ClickAt(&Area(), s.at, s.button, s.alsoHeld, s.shift);
        ++presses;
        EXPECT_EQ(Marks(), s.marks);
        EXPECT_EQ(events, s.events);
        EXPECT_EQ(downs, presses);   // every press is passed on
    }

    chart->SetCanClickObjects(false);
    ClickAt(&Area(), DotAt(4));
    // With object clicks switched off, dot 4 no longer marks series 1 as it did in the first step.
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false}));
    EXPECT_EQ(events, 6);
}

TEST_F(KurvexScreenTest, InThreeDimensionsABackSeriesIsHitWhereItIsDrawn)
{
    Fill(*chart, {{"1", "2", "3"}, {"2", "3", "4"}, {"3", "4", "5"}});
    chart->Redraw();
    chart->SetDimension(dim3D);
    Shown();
    // The middle dot of series 2 lies on the back plane, DepthX / DepthY away from its front pixel.
    const TKVX_Dot& back = Area().Dots().at(7);
    ASSERT_EQ(back.SeriesIndex, 2);
    // ValueToPoint() gives the pixel on the front plane. The drawn dot lies DepthX to the right
    // and DepthY higher, and since y grows downwards the depth is subtracted there.
    const TPoint front = ValueToPoint(Area().View(), back.Position(Area().Points()).X, back.Position(Area().Points()).Y);
    EXPECT_EQ(back.Position(Area().Points()).ScreenPos.x, front.x + Area().Layout().DepthX);
    EXPECT_EQ(back.Position(Area().Points()).ScreenPos.y, front.y - Area().Layout().DepthY);

    int events = 0;
    chart->OnMarkedSeriesChanged = [&](TKurvex*) { ++events; };
    // Clicks on the shifted position, so the hit test has to use the drawn place and not the front
    // pixel.
    ClickAt(&Area(), DotAt(7));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(events, 1);

    // The mark is drawn over the copy on the window, not into the picture.
    const QImage window = Shown();
    // Four pixels left of the dot's centre, moved from area to chart coordinates by adding the
    // area's position.
    const QPoint mark = Area().pos() + DotAt(7) + QPoint(-4, 0);
    const TColor fill = chart->Series().Items(2).FillColor();
    // The mark inverts the colour beneath it: XOR with 0xFFFFFF turns 0xFF0000 into 0x00FFFF, for
    // instance.
    EXPECT_EQ(Pixel(window, mark.x(), mark.y()), Rgb(fill) ^ 0xFFFFFF);
    EXPECT_NE(Pixel(Area().Picture(), DotAt(7).x() - 4, DotAt(7).y()), Rgb(fill) ^ 0xFFFFFF);
}

// ---- the picture -----------------------------------------------------------------

TEST_F(KurvexScreenTest, ASequenceChartIsPaintedWithFrameLinesAndDots)
{
    // As the sequence demo fills it for n = 5.
    chart->SetFirstRowHeader(true);
    Fill(*chart, {{"0", "1", "2", "3", "4", "5"}, {"0", "1", "2", "3", "4", "5"}});
    chart->SetGraphicType(gtDotsLines);
    chart->Redraw();
    // The first row is the header, which leaves one series of 6 values: 6 dots joined by 6 - 1 = 5
    // lines.
    ASSERT_EQ(Area().Dots().size(), 6u);
    ASSERT_EQ(Area().Lines().size(), 5u);

    const QImage window = Shown();
    const QPoint o = Area().pos();
    const TKVX_Layout& L = Area().Layout();
    const TColor fill = chart->Series().Items(0).FillColor();
    EXPECT_EQ(Pixel(window, o.x() + 1, o.y() + 1), Rgb(clBtnFace));
    // The frame runs one pixel outside the plot. This is its lower left corner, the next check its
    // upper right one.
    EXPECT_EQ(Pixel(window, o.x() + L.PlotLeft - 1, o.y() + L.PlotBottom + 1), Rgb(clBlack));
    EXPECT_EQ(Pixel(window, o.x() + L.PlotLeft + L.PlotWidth + 1, o.y() + L.PlotBottom - L.PlotHeight - 1),
              Rgb(clBlack));
    for (size_t i = 0; i < 6; ++i) {
        const QPoint d = o + DotAt(i);
        EXPECT_EQ(Pixel(window, d.x(), d.y()), Rgb(fill)) << "dot " << i;
    }
    // Between two dots the line of the series.
    const TPoint between = ValueToPoint(Area().View(), 1.0, 0.5);
    EXPECT_EQ(Pixel(window, o.x() + between.x, o.y() + between.y), Rgb(chart->Series().Items(0).BorderColor()));
    // The window shows the stored picture.
    EXPECT_EQ(window.copy(QRect(o, Area().size())).convertToFormat(QImage::Format_RGB32),
              Area().Picture().convertToFormat(QImage::Format_RGB32));

    // While the objects are rebuilt only the background shows.
    Area().SetBuilding(true);
    Area().RepaintRequest();
    const QImage building = Shown();
    int other = 0;
    // Counts every pixel of the area that differs from the background, so a single leftover of the
    // diagram would show.
    for (int y = 0; y < Area().height(); ++y)
        for (int x = 0; x < Area().width(); ++x)
            other += Pixel(building, o.x() + x, o.y() + y) != Rgb(clBtnFace);
    EXPECT_EQ(other, 0);
    Area().SetBuilding(false);
}

TEST_F(KurvexScreenTest, PaintingGivesTheChartsColourToTheAreaAndTheSeries)
{
    // The series gets the very colour the chart takes next, so it would vanish against the
    // background if it kept it.
    chart->Series().Items(0).SetFillColor(clYellow);
    chart->SetColor(clYellow);
    const QImage window = Shown();
    EXPECT_EQ(Area().Color(), clYellow);
    EXPECT_NE(chart->Series().Items(0).FillColor(), clYellow);   // recoloured to stay visible
    EXPECT_EQ(Pixel(window, Area().x() + 1, Area().y() + 1), Rgb(clYellow));
    // This point lies in the two-pixel margin left of the area, which the chart itself paints.
    EXPECT_EQ(Pixel(window, 1, 100), Rgb(clYellow));
    // Painting also renewed the stored picture, so nothing is left outstanding.
    EXPECT_FALSE(Area().PictureDirty());
}

// ---- status bar ------------------------------------------------------------------

// Records the progress panel's text each time the status bar is painted.
struct PanelPaints : QObject {
    // Not owned. It has to be set before the filter is installed, as every paint event reads
    // through it.
    TKVX_Statusbar* bar = nullptr;
    std::vector<std::string> texts;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            const std::string& t = bar->PanelText(TKVX_Statusbar::kProgressPanel);
            // Repaints with an unchanged text are not recorded again, so the list holds changes
            // and not the number of paints.
            if (texts.empty() || texts.back() != t)
                texts.push_back(t);
        }
        // Lets the event pass on, so the status bar is still painted.
        return false;
    }
};

TEST_F(KurvexScreenTest, ProgressTextsArePaintedInTheStatusBarAsTheyComeAndMemoryAfterwards)
{
    Fill(*chart, {{"1", "2", "3"}});
    chart->SetGraphicType(gtDotsLines);
    // A hidden widget gets no paint events, so the chart has to be shown; the first paints are
    // worked off before the filter starts recording.
    chart->show();
    QApplication::processEvents();
    PanelPaints paints;
    paints.bar = &chart->Statusbar();
    chart->Statusbar().installEventFilter(&paints);

    chart->Redraw();   // no event loop runs until it returns
    // Each text can appear here only if the status bar was painted at once when it was set. With a
    // single series the percentages go straight from 0 to 100, and the empty text at the end is
    // the panel being cleared.
    EXPECT_EQ(paints.texts,
              (std::vector<std::string>{"Alte Balken werden entfernt", "Alte Punkte werden entfernt",
                                        "Alte Linien werden entfernt", "Neue Objekte erzeugen",
                                        "Linien werden erzeugt 0%", "Linien werden erzeugt 100%",
                                        "Punkte werden erzeugt 0%", "Punkte werden erzeugt 100%", ""}));
    // rfind() with position 0 tests for the prefix only; the figures behind it depend on the
    // machine.
    EXPECT_EQ(chart->Statusbar().PanelText(TKVX_Statusbar::kMemoryPanel).rfind("Restspeicher - Phys: ", 0), 0u);
    chart->Statusbar().removeEventFilter(&paints);
}

// ---- toolbar ---------------------------------------------------------------------

TEST_F(KurvexScreenTest, TypeAndDimensionButtonsSwitchTheDiagram)
{
    Fill(*chart, {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
    chart->Redraw();
    TKVX_Toolbar& bar = chart->Toolbar();
    const struct {
        TKVX_ToolbarButton button;
        TKVX_GraphicType type;
    } types[] = {{tbButtonLines, gtLines},
                 {tbButtonDotsLines, gtDotsLines},
                 {tbButtonBeams, gtBeams},
                 {tbButtonXYDots, gtXYDots},
                 {tbButtonXYLines, gtXYLines},
                 {tbButtonXYDotsLines, gtXYDotsLines},
                 {tbButtonHundredPercent, gtHundredPercentBeams},
                 {tbButtonDots, gtDots}};
    // The list ends with the dots, which is no bar type, so the 3D button is enabled for the click
    // after the loop.
    for (const auto& t : types) {
        SCOPED_TRACE(ToolbarButtonName(t.button));
        bar.Button(t.button)->click();
        EXPECT_EQ(chart->GraphicType(), t.type);
        EXPECT_TRUE(bar.ButtonDown(t.button));
        // Bar types and three dimensions exclude each other: a bar type disables the 3D button,
        // and 3D in turn disables both bar buttons, as checked below.
        EXPECT_EQ(bar.ButtonEnabled(tbButtonDim3D), !IsBarType(t.type));
    }

    bar.Button(tbButtonDim3D)->click();
    EXPECT_EQ(chart->Dimension(), dim3D);
    EXPECT_TRUE(bar.ButtonDown(tbButtonDim3D));
    EXPECT_FALSE(bar.ButtonDown(tbButtonDim2D));
    EXPECT_FALSE(bar.ButtonEnabled(tbButtonBeams));
    EXPECT_FALSE(bar.ButtonEnabled(tbButtonHundredPercent));
    bar.Button(tbButtonDim2D)->click();
    EXPECT_EQ(chart->Dimension(), dim2D);
    EXPECT_TRUE(bar.ButtonEnabled(tbButtonBeams));

    // Set by the program, the buttons follow as well.
    chart->SetGraphicType(gtBeams);
    // Only the setter was called here, so the toolbar has to take its state from the chart and not
    // from its own clicks.
    EXPECT_TRUE(bar.ButtonDown(tbButtonBeams));
    EXPECT_FALSE(bar.ButtonEnabled(tbButtonDim3D));
}

TEST_F(KurvexScreenTest, EveryButtonIsOffered)
{
    TKVX_Toolbar& bar = chart->Toolbar();
    for (TKVX_ToolbarButton b :
         {tbButtonEditArea, tbButtonEditSeries, tbButtonEditValues, tbButtonPrint, tbButtonCopyToClipboard})
        EXPECT_TRUE(bar.ButtonEnabled(b)) << ToolbarButtonName(b);

    // Load and save ask for their files (the scripted dialogs cancel).
    bar.Button(tbButtonLoad)->click();
    bar.Button(tbButtonSave)->click();
    const auto& log = CurrentScriptedDialogs()->Log();
    // Has to be fatal, since front() and back() need entries; together they also pin the order,
    // load before save.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front().request, ScriptedDialogs::Request::OpenFile);
    EXPECT_EQ(log.back().request, ScriptedDialogs::Request::SaveFile);

    // The information dialog runs through the dialogs like every modal one.
    std::string title;
    // The script runs while the dialog is open, the only time its window can be asked for the
    // title.
    CurrentScriptedDialogs()->PushModal([&](QDialog& dialog) { title = dialog.windowTitle().toStdString(); });
    bar.Button(tbButtonAbout)->click();
    EXPECT_EQ(title, "Info zur Kurvex");
}

TEST_F(KurvexScreenTest, ToolbarButtonsAreTheToolbarsVisibleButtons)
{
    chart->SetToolbarButtons({tbButtonDots, tbButtonPrint});
    TKVX_Toolbar& bar = chart->Toolbar();
    EXPECT_EQ(bar.VisibleButtons(), (TKVX_ToolbarButtons{tbButtonDots, tbButtonPrint}));
    // Visible buttons close up from the left, with 38 pixels from one to the next: 4, 42, 80. The
    // about button takes the third place although the set does not name it.
    EXPECT_EQ(bar.Button(tbButtonDots)->geometry().left(), 4);
    EXPECT_EQ(bar.Button(tbButtonPrint)->geometry().left(), 42);
    EXPECT_EQ(bar.Button(tbButtonAbout)->geometry().left(), 80);
    EXPECT_FALSE(bar.ButtonShown(tbButtonLines));
    bar.SetVisibleButtons({tbButtonLines});
    // The set was changed on the toolbar and is read back from the chart, so both have to work on
    // the same one.
    EXPECT_EQ(chart->ToolbarButtons(), TKVX_ToolbarButtons{tbButtonLines});
}

// ---- failures inside event handlers ---------------------------------------------

TEST_F(KurvexScreenTest, AFailureInsideAnEventHandlerIsShownAndGoesNoFurther)
{
    chart->OnGraphicTypeChanged = [](TKurvex*) { throw std::runtime_error("Programmfehler beim Typwechsel"); };
    // Qt does not support exceptions leaving an event handler, so the failure has to be caught
    // before it gets back to the event delivery.
    ASSERT_NO_THROW(ClickAt(chart->Toolbar().Button(tbButtonLines), {5, 5}));
    EXPECT_EQ(CurrentScriptedDialogs()->Texts(), std::vector<std::string>{"Programmfehler beim Typwechsel"});
    EXPECT_EQ(CurrentScriptedDialogs()->Log().back().kind, MsgKind::Error);
    // The type was changed before the handler was called, and its failure does not take that back;
    // the button agrees.
    EXPECT_EQ(chart->GraphicType(), gtLines);
    EXPECT_TRUE(chart->Toolbar().ButtonDown(tbButtonLines));

    // Emptied so that the list compared below holds only the second failure.
    CurrentScriptedDialogs()->Clear();
    chart->OnMouseDown = [](TKurvex*, TMouseButton, TShiftState, int, int) {
        throw std::runtime_error("Programmfehler beim Klick");
    };
    ASSERT_NO_THROW(ClickAt(&Area(), {10, 10}));
    EXPECT_EQ(CurrentScriptedDialogs()->Texts(), std::vector<std::string>{"Programmfehler beim Klick"});
}

}   // namespace

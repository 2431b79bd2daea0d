// The frame of the flat plot and of the 3D box: border, ticks, labels, names, help lines
// and zero lines, as drawing calls on the recorder and as pixels on a picture.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "chart/view/KVX_Frame.h"
#include "chart/view/KVX_Layout.h"
#include "platform/QtCanvas.h"
#include "platform/RecordingCanvas.h"
#include "tests/chart/PlotViewFixture.h"

namespace {

using Op = RecordingCanvas::Op;
using Strings = std::vector<std::string>;

// The border and the ticks are expected to carry this pen, and the frame routines leave it set on
// the canvas when they return.
constexpr TPen kBlack{clBlack, 1, psSolid, pmCopy};

// Empties the Automatic set along with assigning the numbers, so the axis keeps the range, step
// and label frequency a test asks for and the expected pixels can be worked out by hand.
void SetAxis(TKVX_XYAxis& axis, double min, double max, double intervall, int32_t labelFreq)
{
    TKVX_XYAxisSettings s;
    s.Automatic = {};
    s.Min = min;
    s.Max = max;
    s.Intervall = intervall;
    s.LabelFreq = labelFreq;
    axis.AssignSettings(s);
}

// A plot 100 x 60 pixels with its origin at (30, 100); X 0 ... 4 in steps of 1 labelled
// every second tick, Y 0 ... 3 labelled every second tick. In 3D the front plane is
// 80 x 45 with the depth vector (20, 15).
struct Chart : PlotViewParts {
    // The sizes come before SetX and SetY because both divide the plot and depth extents by the
    // axis range. Front plane and depth vector add up to the flat plot, 80 + 20 = 100 and 45 + 15
    // = 60, so the 3D box fills the same rectangle.
    Chart()
    {
        layout.Width = 160;
        layout.Height = 140;
        layout.PlotLeft = 30;
        layout.PlotBottom = 100;
        layout.PlotWidth = 100;
        layout.PlotHeight = 60;
        layout.DepthX = 20;
        layout.DepthY = 15;
        layout.DepthWidth = 80;
        layout.DepthHeight = 45;
        SetX(0, 4, 1, 2);
        SetY(0, 3, 1, 2);
    }
    // No layout calculation runs here, so the scales are derived by hand and must follow every
    // change of range; calling SetAxis alone would leave them stale. For 0 ... 4 they are 100 / 4
    // = 25 pixels per unit flat and 80 / 4 = 20 on the front plane.
    void SetX(double min, double max, double iv, int32_t lf)
    {
        SetAxis(x, min, max, iv, lf);
        layout.XScale = layout.PlotWidth / (x.MaxVisible() - x.Min());
        layout.XScale3D = layout.DepthWidth / (x.MaxVisible() - x.Min());
    }
    // The same for Y: 0 ... 3 gives 60 / 3 = 20 pixels per unit flat and 45 / 3 = 15 on the front
    // plane.
    void SetY(double min, double max, double iv, int32_t lf)
    {
        SetAxis(y, min, max, iv, lf);
        layout.YScale = layout.PlotHeight / (y.MaxVisible() - y.Min());
        layout.YScale3D = layout.DepthHeight / (y.MaxVisible() - y.Min());
    }
};

Strings Recorded2D(Chart& chart)
{
    RecordingCanvas c;
    DrawFrame2D(chart.view, c);
    return c.Lines();
}

// The count is cut at the end of the recording, so one that is too short gives a shorter slice and
// a failed comparison instead of a read past the end. The start itself must not lie beyond the
// size.
Strings Slice(const Strings& s, size_t from, size_t count)
{
    return Strings(s.begin() + long(from), s.begin() + long(std::min(s.size(), from + count)));
}

// The border runs one pixel outside the plot area of x 30 ... 130 and y 40 ... 100, hence the
// coordinates 29, 131, 39 and 101. Each LineTo text also names the point it starts from.
const Strings kFrame2D = {
    "MoveTo(30,101)", "LineTo(30,101)->(131,101)", "LineTo(131,101)->(131,39)",
    "MoveTo(29,101)", "LineTo(29,101)->(29,39)",   "LineTo(29,39)->(132,39)",
};

// The axes of the standard chart in 2D: long ticks and labels at 0, 2, 4 (X) and 0, 2 (Y).
const Strings kAxes2D = {
    "MoveTo(30,102)",
    "LineTo(30,102)->(30,107)",
    "TextOut(27,110,'0')",
    "MoveTo(55,102)",
    "LineTo(55,102)->(55,105)",
    "MoveTo(80,102)",
    "LineTo(80,102)->(80,107)",
    "TextOut(77,110,'2')",
    "MoveTo(105,102)",
    "LineTo(105,102)->(105,105)",
    "MoveTo(130,102)",
    "LineTo(130,102)->(130,107)",
    "TextOut(127,110,'4')",
    "MoveTo(29,100)",
    "LineTo(29,100)->(24,100)",
    "TextOut(18,94,'0')",
    "MoveTo(29,80)",
    "LineTo(29,80)->(26,80)",
    "MoveTo(29,60)",
    "LineTo(29,60)->(24,60)",
    "TextOut(18,54,'2')",
    "MoveTo(29,40)",
    "LineTo(29,40)->(26,40)",
};

// Compares the complete recording, so an extra call, a missing one or a changed order fails as
// well as a wrong coordinate.
TEST(Frame2D, DrawsBorderThenTicksAndLabelsByLabelFreqWithABlackPen)
{
    Chart chart;
    RecordingCanvas c;
    DrawFrame2D(chart.view, c);
    Strings expected = kFrame2D;
    expected.insert(expected.end(), kAxes2D.begin(), kAxes2D.end());
    EXPECT_EQ(c.Lines(), expected);
    for (const auto& call : c.Calls())
        if (call.op != Op::TextOut) {
            EXPECT_EQ(call.pen, kBlack);
        }
}

// A frequency of 0 means no labelled ticks at all, so it must not be used as a divisor when the
// long ticks are chosen.
TEST(Frame2D, LabelFreqZeroGivesShortTicksAndNoLabels)
{
    Chart chart;
    chart.SetX(0, 4, 1, 0);
    chart.SetY(0, 3, 1, 0);
    RecordingCanvas c;
    DrawFrame2D(chart.view, c);
    EXPECT_TRUE(c.CallsOf(Op::TextOut).empty());
    for (const auto& call : c.CallsOf(Op::LineTo)) {
        // X ticks start two pixels below the plot bottom, at y 102; a short one ends at 105, a
        // long one at 107.
        if (call.from.y == 102) {
            EXPECT_EQ(call.b, 105);
        }
        // The border also has strokes that start at x 29, but one runs vertically and the other to
        // the right; asking for a level stroke to the left keeps just the Y ticks.
        if (call.from.x == 29 && call.from.y == call.b && call.a < 29) {
            EXPECT_EQ(call.a, 26);
        }
    }
}

// Inner ticks are those between the two ends of an axis: Y 1 and 2 at y 80 and 60, X 1 to 3 at x
// 55, 80 and 105. Lines at the ends would run beside the border.
TEST(Frame2D, HelpLinesFollowTheAxesAtTheInnerTicks)
{
    Chart chart;
    chart.view.HelpLines = {hlHoriz, hlVert};
    const Strings lines = Recorded2D(chart);
    // Border and axes come first and are unchanged by the help lines, so their length is the
    // offset of the first help line. The size assertion that follows also guarantees Slice a valid
    // start.
    const size_t head = kFrame2D.size() + kAxes2D.size();
    ASSERT_EQ(lines.size(), head + 10);
    EXPECT_EQ(Slice(lines, head, 10),
              (Strings{
                  "MoveTo(30,80)",
                  "LineTo(30,80)->(131,80)",
                  "MoveTo(30,60)",
                  "LineTo(30,60)->(131,60)",
                  "MoveTo(55,100)",
                  "LineTo(55,100)->(55,39)",
                  "MoveTo(80,100)",
                  "LineTo(80,100)->(80,39)",
                  "MoveTo(105,100)",
                  "LineTo(105,100)->(105,39)",
              }));
}

// Checked on pixels, since the covered area matters here and not the strokes that fill it. The six
// centres are the inner ticks, x 55, 80, 105 by y 80, 60.
TEST(Frame2D, DotGridPaintsThreeByThreeSquaresAtEveryPairOfInnerTicks)
{
    Chart chart;
    chart.view.HelpLines = {hlDots};
    QImage img(160, 140, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The canvas lives in its own block so that it is gone before the pixels of the image are
        // read.
        QtCanvas c(&img);
        DrawFrame2D(chart.view, c);
    }
    const QRgb black = qRgb(0, 0, 0);
    for (int x : {55, 80, 105})
        for (int y : {80, 60}) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    EXPECT_EQ(img.pixel(x + dx, y + dy), black) << x + dx << "," << y + dy;
            // Two pixels from the centre is just outside a square that reaches one pixel each way,
            // so a larger square would fail here.
            EXPECT_NE(img.pixel(x + 2, y), black);
            EXPECT_NE(img.pixel(x, y + 2), black);
        }
    // Nothing between the grid points.
    EXPECT_NE(img.pixel(67, 70), black);
}

// Zero counts as inside only if min < 0 < max. On an end of the range the line would fall on the
// edge of the plot, so none is expected there.
TEST(Frame2D, ZeroLinesOnlyWhenZeroLiesStrictlyInsideTheRange)
{
    struct Case {
        double xMin, xMax, yMin, yMax;
        Strings expected;
    };
    // Flat zero lines stop at the plot edge, x 130 and y 40, one pixel short of the help lines,
    // which run to 131 and 39.
    const Case cases[] = {
        // X -2 ... 2: the vertical zero line at x = 30 + 2 * 25.
        {-2, 2, 0, 3, {"MoveTo(80,100)", "LineTo(80,100)->(80,40)"}},
        // Y -1 ... 2: the horizontal one at y = 100 - 1 * 20.
        {0, 4, -1, 2, {"MoveTo(30,80)", "LineTo(30,80)->(130,80)"}},
        {-2, 2, -1, 2, {"MoveTo(80,100)", "LineTo(80,100)->(80,40)", "MoveTo(30,80)", "LineTo(30,80)->(130,80)"}},
        // Ranges that start or end at 0 have none.
        {0, 4, 0, 3, {}},
        {-4, 0, -3, 0, {}},
    };
    for (const Case& k : cases) {
        Chart chart;
        // The range goes through SetX and SetY so that the scales match it; the expected x 80
        // depends on 25 pixels per unit from -2.
        chart.SetX(k.xMin, k.xMax, 1, 2);
        chart.SetY(k.yMin, k.yMax, 1, 2);
        chart.view.HelpLines = {hlVertZeroLine, hlHorizZeroLine};
        RecordingCanvas c;
        DrawFrame2D(chart.view, c);
        Strings red;
        RecordingCanvas only;
        // Red tells the zero lines from the black border and axes. Their moves and lines are
        // replayed on a second recorder, whose text form can then be compared with the expected
        // strings without the calls around them.
        for (const auto& call : c.Calls())
            if (call.pen.color == clRed) {
                EXPECT_EQ(call.pen, (TPen{clRed, 1, psDot, pmCopy}));
                if (call.op == Op::MoveTo)
                    only.MoveTo(call.a, call.b);
                else if (call.op == Op::LineTo)
                    only.LineTo(call.a, call.b);
            }
        EXPECT_EQ(only.Lines(), k.expected) << k.xMin << " " << k.xMax << " " << k.yMin << " " << k.yMax;
    }
}

// Half of 7 is 3.5 and rounds up to 4, so "0" at tick 30 starts at 26; half of 21 is 10.5 and
// rounds down to 10, so "0,5" at tick 55 starts at 45. Vertically 7.5 becomes 8, which puts the
// top of the Y label at 100 - 8 = 92.
TEST(Frame2D, LabelsAreCentredWithTiesToEven)
{
    // 7-pixel characters, 15-pixel texts: half widths 3.5 and 10.5, half height 7.5.
    Chart chart;
    chart.SetX(0, 2, 0.5, 1);
    chart.SetY(0, 3, 1, 3);
    RecordingCanvas c;
    TFont font;
    font.height = -13;
    // The font has to be set before the drawing, because the labels are placed by the text sizes
    // the canvas measures with its current font.
    c.SetFont(font);
    DrawFrame2D(chart.view, c);
    Strings texts;
    for (const auto& call : c.CallsOf(Op::TextOut))
        texts.push_back(std::to_string(call.a) + "," + std::to_string(call.b) + " " + call.text);
    EXPECT_EQ(texts, (Strings{"26,112 0", "45,112 0,5", "76,112 1", "95,112 1,5", "126,112 2", "17,92 0", "17,32 3"}));
}

TEST(Frame2D, AxisNamesAreTrimmedAndPlaced)
{
    Chart chart;
    // Starts from the current settings and changes the name alone, so the range and label
    // frequency set by the fixture survive the assignment.
    TKVX_XYAxisSettings sx = chart.x.Settings();
    sx.ShowName = true;
    sx.Name = "  Zeit ";
    chart.x.AssignSettings(sx);
    TKVX_XYAxisSettings sy = chart.y.Settings();
    sy.ShowName = true;
    sy.Name = "Wert";
    chart.y.AssignSettings(sy);
    RecordingCanvas c;
    DrawFrame2D(chart.view, c);
    Strings names;
    // The tick labels of this chart are single digits, so texts longer than one character are the
    // axis names.
    for (const auto& call : c.CallsOf(Op::TextOut))
        if (call.text.size() > 1)
            names.push_back(std::to_string(call.a) + "," + std::to_string(call.b) + " '" + call.text + "'");
    // X: 30 + (100 - 24) / 2, 100 + 2 * 13; Y: 30 - 24 div 2, 100 - 60 - 2 * 13.
    EXPECT_EQ(names, (Strings{"68,126 'Zeit'", "18,14 'Wert'"}));

    // Centred on x 30 the name would start at 30 - 60 = -30, outside the picture.
    sy.Name = "Ein sehr langer Name";   // 120 pixels: its left edge stays at 5
    chart.y.AssignSettings(sy);
    RecordingCanvas c2;
    DrawFrame2D(chart.view, c2);
    const auto texts = c2.CallsOf(Op::TextOut);
    ASSERT_FALSE(texts.empty());
    // The Y name is the last text drawn, after the tick labels and any X name, so the last entry
    // is the one to look at.
    EXPECT_EQ(texts.back().text, "Ein sehr langer Name");
    EXPECT_EQ(texts.back().a, 5);
}

// Five ticks enclose four intervals, so four labels are expected. The first is centred in the
// interval that starts at 30: 25 div 2 = 12, less half the 6-pixel text, gives 30 + 12 - 3 = 39.
TEST(Frame2D, CategoryLabelsBetweenTicksGiveOneLabelPerIntervalAndNoneAtTheLastTick)
{
    Chart chart;
    chart.SetX(0, 4, 1, 1);
    chart.view.LabelsFromList = true;
    chart.view.LabelsBetweenTicks = true;
    chart.labels = {"A", "B", "C", "D"};
    RecordingCanvas c;
    DrawFrame2D(chart.view, c);
    Strings xLabels;
    // X labels have their top at y 110, the Y labels at 94 or higher up, so the y coordinate
    // separates the two.
    for (const auto& call : c.CallsOf(Op::TextOut))
        if (call.b == 110)
            xLabels.push_back(std::to_string(call.a) + " " + call.text);
    // Tick x + Rnd(25) div 2 - 3.
    EXPECT_EQ(xLabels, (Strings{"39 A", "64 B", "89 C", "114 D"}));
    // Still five tick marks, all long.
    size_t ticks = 0;
    // Moving the labels must not move the ticks: with label frequency 1 each stays at its own x
    // and keeps the long form.
    for (const auto& call : c.CallsOf(Op::LineTo))
        if (call.from.y == 102) {
            EXPECT_EQ(call.b, 107);
            ++ticks;
        }
    EXPECT_EQ(ticks, 5u);

    // Labels beyond the list are empty; on the ticks without the shift.
    chart.view.LabelsBetweenTicks = false;
    // Two labels for five ticks: the remaining three must leave no text at y 110, and reading past
    // the end of the list must not happen.
    chart.labels = {"A", "B"};
    RecordingCanvas c2;
    DrawFrame2D(chart.view, c2);
    xLabels.clear();
    for (const auto& call : c2.CallsOf(Op::TextOut))
        if (call.b == 110)
            xLabels.push_back(std::to_string(call.a) + " " + call.text);
    EXPECT_EQ(xLabels, (Strings{"27 A", "52 B"}));
}

// The X ticks (calls from y 102) and the Y ticks (from x 29 leftwards) of a recording.
struct Ticks {
    std::vector<int> xs, longXs, ys, longYs;
    Strings xLabels, yLabels;
};

// Sorts the calls by the fixed geometry of the fixture, with its origin at (30, 100). Any text not
// at y 110 is taken for a Y label, so this suits charts without axis names and with the recorder's
// default font.
Ticks TicksOf(const RecordingCanvas& c)
{
    Ticks t;
    for (const auto& call : c.CallsOf(Op::LineTo)) {
        if (call.from.y == 102 && call.a == call.from.x) {
            t.xs.push_back(call.a);
            if (call.b == 107)
                t.longXs.push_back(call.a);
        }
        if (call.from.x == 29 && call.a < 29 && call.b == call.from.y) {
            t.ys.push_back(call.b);
            if (call.a == 24)
                t.longYs.push_back(call.b);
        }
    }
    for (const auto& call : c.CallsOf(Op::TextOut))
        (call.b == 110 ? t.xLabels : t.yLabels).push_back(call.text);
    return t;
}

// Both ends are included when the step meets them, and the sign of the step gives the direction:
// Every(100, 40, -20) is 100, 80, 60, 40. The step must not be 0.
std::vector<int> Every(int from, int to, int step)
{
    std::vector<int> v;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step)
        v.push_back(i);
    return v;
}

// About a thousand X ticks share each pixel, so drawing costs must follow the pixels, not the
// ticks. Where short and long ticks meet in a pixel the long one has to win: every ten thousandth
// tick lies 100 / 10 = 10 pixels from the last.
TEST(Frame2D, ManyTicksDrawOneMarkPerPixelAndTheLabelsOfTheirFrequency)
{
    // A hundred thousand X intervals labelled every ten thousandth, three hundred
    // thousand Y intervals labelled at every whole number.
    Chart chart;
    chart.SetX(0, 1000, 0.01, 10000);
    chart.SetY(0, 3, 0.00001, 100000);
    chart.view.HelpLines = {hlVert, hlHoriz};
    RecordingCanvas c;
    DrawFrame2D(chart.view, c);
    const Ticks t = TicksOf(c);
    EXPECT_EQ(t.xs, Every(30, 130, 1));
    EXPECT_EQ(t.longXs, Every(30, 130, 10));
    EXPECT_EQ(t.xLabels, (Strings{"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}));
    EXPECT_EQ(t.ys, Every(100, 40, -1));
    EXPECT_EQ(t.longYs, Every(100, 40, -20));
    EXPECT_EQ(t.yLabels, (Strings{"0", "1", "2", "3"}));
    // One help line per pixel of the inner ticks, which reach the pixels of the ends.
    size_t vertical = 0, horizontal = 0;
    // The conditions leave out the border, whose right side starts at y 101 and not 100 and whose
    // bottom line lies at y 101.
    for (const auto& call : c.CallsOf(Op::LineTo)) {
        vertical += call.from.y == 100 && call.b == 39;
        horizontal += call.from.x == 30 && call.a == 131 && call.b == call.from.y && call.b != 101;
    }
    // The first inner tick is 0.001 pixels from the left end and rounds to x 30, the last one to
    // 130, so 101 columns get a line; in the same way 61 rows do.
    EXPECT_EQ(vertical, 101u);
    EXPECT_EQ(horizontal, 61u);
}

// The limit works per axis: the dense X axis loses its texts, while the labels of the Y axis still
// appear. Long ticks depend on the label frequency and not on whether a text is drawn.
TEST(Frame2D, AxisBeyondTheLabelBoundKeepsItsTicksWithoutTexts)
{
    // Ten million X intervals labelled at every tick: each pixel gets its long tick, but
    // no label is drawn; the Y axis is untouched.
    Chart chart;
    chart.SetX(0, 1000, 1e-4, 1);
    RecordingCanvas c;
    DrawFrame2D(chart.view, c);
    const Ticks t = TicksOf(c);
    EXPECT_EQ(t.xs, Every(30, 130, 1));
    EXPECT_EQ(t.longXs, t.xs);
    EXPECT_TRUE(t.xLabels.empty());
    EXPECT_EQ(t.yLabels, (Strings{"0", "2"}));
}

// The axes exactly as described, every tick drawn in turn: the picture to match.
void DrawEveryTick(const TKVX_PlotView& view, Canvas& c)
{
    // Serves as a slow but simple reference. A short mark drawn over a long one in the same pixel
    // column changes nothing, as both are black, so the order of the ticks does not affect the
    // picture. It writes value labels, not labels from the list.
    const TKVX_Layout& L = view.Layout;
    const int P = L.PlotLeft, B = L.PlotBottom;
    c.SetPen(kBlack);
    // Both frequencies and both tick counts are used as divisors below, so this works only for
    // axes where they are above 0.
    const int nx = view.XAxis.Tics(), fx = view.XAxis.LabelFreq();
    for (int i = 0; i <= nx; ++i) {
        const int x = RndPixel(double(i) / nx * L.PlotWidth + P);
        c.MoveTo(x, B + 2);
        c.LineTo(x, i % fx == 0 ? B + 7 : B + 5);
        if (i % fx == 0) {
            const std::string text = view.XAxis.TickLabelText(i);
            // Centred under the tick by half the text width; with 13-pixel text the top lies at
            // 100 + 13 - 3 = 110.
            c.TextOut(x - RndPixel(c.TextWidth(text) / 2.0), B + c.TextHeight(text) - 3, text);
        }
    }
    const int ny = view.YAxis.Tics(), fy = view.YAxis.LabelFreq();
    for (int i = 0; i <= ny; ++i) {
        const int y = RndPixel(B - double(i) / ny * L.PlotHeight);
        c.MoveTo(P - 1, y);
        c.LineTo(i % fy == 0 ? P - 6 : P - 4, y);
        if (i % fy == 0) {
            const std::string text = view.YAxis.TickLabelText(i);
            // Right-aligned to the end of the long tick: a 6-pixel digit starts at 30 - 6 - 6 =
            // 18.
            c.TextOut(P - 6 - c.TextWidth(text), y - RndPixel(c.TextHeight(text) / 2.0), text);
        }
    }
}

// Pictures are compared instead of recordings because the number of calls may differ on dense
// axes; only the resulting pixels have to agree.
TEST(Frame2D, DenseAxesLookAsIfEveryTickWereDrawn)
{
    struct Case {
        double xMax, xStep;
        int32_t xFreq;
        double yMax, yStep;
        int32_t yFreq;
    };
    // In the second case the Y labels fall on ticks 0, 700 ... 2800, so the last tick, 3000, has
    // none and the long ticks do not fall at even parts of the axis.
    const Case cases[] = {
        {4, 1, 2, 3, 1, 2},                  // sparse: one tick per pixel run
        {25, 0.01, 250, 3, 0.001, 700},      // 2500 and 3000 ticks on 100 and 60 pixels
        {1, 1.0 / 137, 7, 1, 1.0 / 61, 5},   // about one tick a pixel, off the grid
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.xStep);
        Chart chart;
        chart.SetX(0, k.xMax, k.xStep, k.xFreq);
        chart.SetY(0, k.yMax, k.yStep, k.yFreq);
        QImage expected(160, 140, QImage::Format_RGB32), drawn(160, 140, QImage::Format_RGB32);
        expected.fill(Qt::white);
        drawn.fill(Qt::white);
        {
            QtCanvas c(&expected);
            DrawEveryTick(chart.view, c);
        }
        {
            QtCanvas c(&drawn);
            // The axes are drawn alone, without the border, since the reference has none.
            DrawAxes(chart.view, c);
        }
        EXPECT_TRUE(drawn == expected);
    }
}

TEST(Frame2D, DenseTicksShareTheirGridSquares)
{
    // A thousand intervals on 100 x 60 pixels: a million tick pairs, but at most one
    // square per pixel of the plot.
    Chart chart;
    chart.SetX(0, 1, 0.001, 1000);
    chart.SetY(0, 1, 0.001, 1000);
    chart.view.HelpLines = {hlDots};
    RecordingCanvas c;
    DrawFrame2D(chart.view, c);
    // Squares start where the segment (x, y) -> (x + 1, y) does; one per pixel pair.
    std::set<std::pair<int, int>> squares;
    size_t starts = 0;
    // One such segment marks one square. Counting them beside the set of their start points shows
    // duplicates: the two numbers agree only if no pixel pair is painted twice.
    for (const auto& call : c.CallsOf(Op::LineTo))
        if (call.a == call.from.x + 1 && call.b == call.from.y) {
            squares.insert({call.from.x, call.from.y});
            ++starts;
        }
    EXPECT_EQ(starts, squares.size());
    EXPECT_EQ(squares.size(), size_t(101 * 61));   // x 30 ... 130, y 40 ... 100
}

// Runs the flat frame, the 3D frame and the bare axes in turn. The pen is the exception to the
// restoring: a caller that needs its own pen must set it again afterwards.
TEST(Frame, RestoresBrushAndFontAndLeavesTheBlackPen)
{
    const TPen pen{clBlue, 3, psDash, pmXor};
    const TBrush brush{clGreen, bsCross};
    TFont font;
    font.height = -20;
    for (int routine = 0; routine < 3; ++routine) {
        Chart chart;
        // Both ranges have 0 inside, so the frames also draw the red zero lines and have to switch
        // back to black.
        chart.SetX(-2, 2, 1, 1);
        chart.SetY(-1, 2, 1, 1);
        chart.view.HelpLines = {hlDots, hlHoriz, hlVert, hlVertZeroLine, hlHorizZeroLine};
        RecordingCanvas c;
        c.SetPen(pen);
        c.SetBrush(brush);
        c.SetFont(font);
        if (routine == 0)
            DrawFrame2D(chart.view, c);
        else if (routine == 1)
            DrawFrame3D(chart.view, c);
        else
            DrawAxes(chart.view, c);
        EXPECT_EQ(c.Pen(), kBlack) << routine;
        EXPECT_EQ(c.Brush(), brush) << routine;
        EXPECT_EQ(c.Font(), font) << routine;
        // The font must also hold during the drawing: a label written in another font would be
        // missed by the check at the end.
        for (const auto& call : c.Calls())
            if (call.op == Op::TextOut) {
                EXPECT_EQ(call.font, font);
            }
    }
}

// Recorded calls are checked in consecutive slices, each starting where the previous one ends, so
// a dot grid or any other stray call between the parts would shift the rest and fail.
TEST(Frame3D, DrawsFloorAndWallsThenHelpLinesZeroLinesAndTheAxesOfTheFrontPlane)
{
    Chart chart;
    chart.view.Dimension = dim3D;
    chart.SetX(-2, 2, 1, 1);
    chart.view.HelpLines = {hlHoriz, hlVert, hlDots, hlVertZeroLine, hlHorizZeroLine};
    RecordingCanvas c;
    DrawFrame3D(chart.view, c);
    const Strings lines = c.Lines();
    // The front edge ends at 30 + 80 + 1 = 111 and the depth of 20 takes it to 131, the right
    // border of the flat plot. One stroke sequence draws the outline and the inner corner; the
    // back edge of the floor needs a move of its own.
    const Strings box = {
        "MoveTo(29,101)",
        "LineTo(29,101)->(111,101)",
        "LineTo(111,101)->(131,84)",
        "LineTo(131,84)->(131,39)",
        "LineTo(131,39)->(49,39)",
        "LineTo(49,39)->(29,54)",
        "LineTo(29,54)->(29,101)",
        "LineTo(29,101)->(49,84)",
        "LineTo(49,84)->(49,39)",
        "MoveTo(49,84)",
        "LineTo(49,84)->(131,84)",
    };
    EXPECT_EQ(Slice(lines, 0, box.size()), box);
    // Across the left wall and along the back wall; across the floor and up the back wall.
    // No dot grid in 3D.
    const Strings help = {
        "MoveTo(30,85)",          "LineTo(30,85)->(50,70)",   "LineTo(50,70)->(131,70)",  "MoveTo(30,70)",
        "LineTo(30,70)->(50,55)", "LineTo(50,55)->(131,55)",  "MoveTo(50,100)",           "LineTo(50,100)->(70,84)",
        "LineTo(70,84)->(70,39)", "MoveTo(70,100)",           "LineTo(70,100)->(90,84)",  "LineTo(90,84)->(90,39)",
        "MoveTo(90,100)",         "LineTo(90,100)->(110,84)", "LineTo(110,84)->(110,39)",
    };
    // Y 1 lies at 100 - 15 = 85 on the front plane, and the depth vector (20, 15) takes it to (50,
    // 70) on the back wall. The ticks at the ends of both axes get no line.
    EXPECT_EQ(Slice(lines, box.size(), help.size()), help);
    // Zero line at x = 30 + 2 * 20 on the front plane, into the depth and up the back wall.
    const Strings zero = {"MoveTo(70,100)", "LineTo(70,100)->(91,84)", "LineTo(91,84)->(91,39)"};
    // Y starts at 0, so the horizontal zero line is requested but not drawn, and three calls are
    // the whole zero line part.
    EXPECT_EQ(Slice(lines, box.size() + help.size(), zero.size()), zero);
    // Using positions from the text lines as indexes into the calls relies on one line per call,
    // in the same order.
    for (size_t i = box.size() + help.size(); i < box.size() + help.size() + zero.size(); ++i)
        EXPECT_EQ(c.Calls()[i].pen, (TPen{clRed, 1, psDot, pmCopy}));

    // Then the axes, on the front plane of 80 x 45 pixels, black again.
    std::vector<int> xTicks, yTicks;
    for (size_t i = box.size() + help.size() + zero.size(); i < c.Calls().size(); ++i) {
        const auto& call = c.Calls()[i];
        if (call.op != Op::LineTo)
            continue;
        EXPECT_EQ(call.pen, kBlack);
        // Ticks start at y 102 and x 29 as in the flat frame; the smaller front plane changes only
        // their spacing, to 20 and 15 pixels.
        if (call.from.y == 102)
            xTicks.push_back(call.a);
        if (call.from.x == 29)
            yTicks.push_back(call.b);
    }
    EXPECT_EQ(xTicks, (std::vector<int>{30, 50, 70, 90, 110}));
    EXPECT_EQ(yTicks, (std::vector<int>{100, 85, 70, 55}));
}

TEST(Frame3D, HorizontalZeroLineRunsIntoTheDepthAndAlongTheBackWall)
{
    Chart chart;
    chart.view.Dimension = dim3D;
    // Zero is one unit above the lower end, which is 45 / 3 = 15 pixels on the front plane, not
    // the 20 of the flat plot.
    chart.SetY(-1, 2, 1, 1);
    chart.view.HelpLines = {hlHorizZeroLine};
    RecordingCanvas c;
    DrawFrame3D(chart.view, c);
    RecordingCanvas only;
    for (const auto& call : c.Calls())
        if (call.pen.color == clRed) {
            if (call.op == Op::MoveTo)
                only.MoveTo(call.a, call.b);
            else if (call.op == Op::LineTo)
                only.LineTo(call.a, call.b);
        }
    // p = (30, 100 - 15), q = (110, 85).
    EXPECT_EQ(only.Lines(), (Strings{"MoveTo(30,85)", "LineTo(30,85)->(51,70)", "LineTo(51,70)->(131,70)"}));
}

}   // namespace

// Lines, dots and bars and their marks: the calls on the recorder, the pixels on a
// picture, and that the batched drawing paints exactly what drawing one object at a
// time paints.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chart/view/KVX_ObjectPainter.h"
#include "platform/QtCanvas.h"
#include "platform/RecordingCanvas.h"
#include "tests/chart/PlotViewFixture.h"

namespace {

using Op = RecordingCanvas::Op;
using Strings = std::vector<std::string>;

// Plot 100 x 80 pixels with its origin at (10, 90).
struct Chart : PlotViewParts {
    // The series must exist before a test styles them or adds objects, so the count is set first.
    // Screen y grows downwards: with the bottom at 90 and a height of 80 the plot reaches from y =
    // 10 to y = 90, and from x = 10 to x = 110. The bar mark tests count on these edges.
    explicit Chart(int seriesCount = 3)
    {
        series.SetSeriesCount(seriesCount);
        layout.PlotLeft = 10;
        layout.PlotBottom = 90;
        layout.PlotWidth = 100;
        layout.PlotHeight = 80;
    }
    // Pixel positions are written straight into the two new points, so no layout has to run and a
    // test names the exact pixels it expects. The arguments given to Add have no bearing on those
    // positions. With inView false the line still goes into the list, which lets a test show that
    // the painter skips it.
    void Line(int s, TPoint a, TPoint b, bool inView = true)
    {
        const uint32_t start = points.Add(s, 0, 0), end = points.Add(s, 1, 0);
        points[start].ScreenPos = a;
        points[end].ScreenPos = b;
        TKVX_Line l(s, start, end, points);
        l.InView = inView;
        lines.push_back(l);
    }
    void Dot(int s, TPoint p, bool inView = true)
    {
        TKVX_Dot d(s, points.Add(s, 0, 0));
        points[d.Point].ScreenPos = p;
        d.InView = inView;
        dots.push_back(d);
    }
    // low = (left, bottom), high = (right, top) in pixels.
    void Bar(int s, TPoint low, TPoint high, bool inView = true)
    {
        // Unlike lines and dots, a bar carries its two corners itself and adds nothing to the
        // point table. The y of low is normally the larger one, since low is the bottom edge on
        // the screen.
        TKVX_Beam b;
        b.SeriesIndex = s;
        b.LowCorner.ScreenPos = low;
        b.HighCorner.ScreenPos = high;
        b.InView = inView;
        beams.push_back(b);
    }
};

QImage White(int w = 200, int h = 150)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Every pixel different, so that an inverted pixel always shows.
QImage Colourful(int w = 200, int h = 150)
{
    QImage img(w, h, QImage::Format_RGB32);
    // 37 and 53 are odd, so modulo 256 the red value differs between all 200 columns and the green
    // value between all 150 rows. Red and green together therefore identify a pixel, whatever blue
    // comes to. A larger picture than 256 in either direction would lose this.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, (x * y * 11 + 90) & 0xFF));
    return img;
}

int CountColour(const QImage& img, QRgb c)
{
    int n = 0;
    // The comparison covers all 32 bits, alpha included, so the colour passed in must be opaque to
    // match a pixel of an RGB32 picture.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

// Also the colour expected from series 0 where a test sets none: several pixel tests below rely on
// both its default border and its default fill being red.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

// --- Lines --------------------------------------------------------------------------------

TEST(DrawLines, SolidLinesAreDrawnBothWaysOtherStylesOnceAndHiddenOnesNotAtAll)
{
    // The hidden line sits between two visible ones of the list, so the expected calls also show
    // that skipping it disturbs neither neighbour.
    Chart chart(2);
    chart.series.Items(0).SetBorderColor(clBlue);
    chart.series.Items(0).SetFillColor(clYellow);
    chart.series.Items(0).SetPenWidth(2);
    chart.series.Items(1).SetPenStyle(psDash);
    chart.Line(0, {1, 1}, {5, 3});
    chart.Line(0, {7, 7}, {9, 9}, false);
    chart.Line(1, {10, 10}, {20, 10});
    RecordingCanvas c;
    DrawLines(chart.view, c, false);
    // LineTo leaves out the pixel it ends on, so a solid line is walked back to its start to fill
    // in the far end. A dashed line goes one way, as a second pass starting from the other end
    // could paint into the gaps of the first.
    EXPECT_EQ(c.Lines(),
              (Strings{"MoveTo(1,1)", "LineTo(1,1)->(5,3)", "MoveTo(5,3)", "LineTo(5,3)->(1,1)", "MoveTo(10,10)",
                       "LineTo(10,10)->(20,10)"}));
    // Call 1 is the first LineTo of series 0 and call 5 the single one of series 1. The brush
    // takes the fill colour but stays clear, and series 1 has kept its default pen width of 1.
    EXPECT_EQ(c.Calls()[1].pen, (TPen{clBlue, 2, psSolid, pmCopy}));
    EXPECT_EQ(c.Calls()[1].brush, (TBrush{clYellow, bsClear}));
    EXPECT_EQ(c.Calls()[5].pen, (TPen{chart.series.Items(1).BorderColor(), 1, psDash, pmCopy}));

    // Both end pixels of a solid line are painted.
    Chart one(1);
    one.Line(0, {2, 2}, {8, 5});
    QImage img = White(12, 8);
    {
        // The canvas lives in its own block so that it is gone before the picture is read. The
        // other pixel tests do the same.
        QtCanvas qc(&img);
        DrawLines(one.view, qc, false);
    }
    EXPECT_EQ(img.pixel(2, 2), kRed);
    EXPECT_EQ(img.pixel(8, 5), kRed);
}

// A line the layout cut at the border is drawn and marked between its cut pixels, not
// its points' (which may lie anywhere outside), in either walking direction.
TEST(DrawLines, ACutLineIsDrawnAndMarkedBetweenItsCutPixels)
{
    struct Case {
        TKVX_Dimension dim;
        Strings lines;
    };
    const Case cases[] = {
        {dim2D, {"MoveTo(1,1)", "LineTo(1,1)->(5,3)", "MoveTo(5,3)", "LineTo(5,3)->(1,1)", "MoveTo(10,10)",
                 "LineTo(10,10)->(50,10)", "MoveTo(50,10)", "LineTo(50,10)->(10,10)"}},
        {dim3D, {"MoveTo(10,10)", "LineTo(10,10)->(50,10)", "MoveTo(50,10)", "LineTo(50,10)->(10,10)", "MoveTo(1,1)",
                 "LineTo(1,1)->(5,3)", "MoveTo(5,3)", "LineTo(5,3)->(1,1)"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.dim));
        Chart chart(2);
        chart.view.Dimension = k.dim;
        chart.Line(0, {1, 1}, {5, 3});
        // The end point stays at x = 900 while the cut ends at x = 50, so a painter that took the
        // point instead of the cut would show up at once in the recorded calls.
        chart.Line(1, {10, 10}, {900, 10});
        // The flag and the entry in Cuts() belong together: the flag says that the line is cut,
        // the entry holds the two pixels to use in place of the points.
        chart.lines[1].Cut = true;
        chart.points.Cuts().push_back(TKVX_LineCut{1, {10, 10}, {50, 10}});
        RecordingCanvas c;
        DrawLines(chart.view, c, false);
        EXPECT_EQ(c.Lines(), k.lines);

        chart.series.Items(1).SetMarked(true);
        RecordingCanvas marks;
        DrawLines(chart.view, marks, true);
        // A mark reaches two pixels to either side of the cut pixel, and the right and bottom of a
        // Rectangle are exclusive: 10 gives 8 to 13, 50 gives 48 to 53. The uncut line of series 0
        // is not marked and adds nothing.
        EXPECT_EQ(marks.Lines(), (Strings{"Rectangle(8,8,13,13)", "Rectangle(48,8,53,13)"}));
    }
}

TEST(DrawObjects, ThreeDimensionalOrderIsBackToFrontUnlessTheDepthAxisIsInverted)
{
    struct Case {
        TKVX_Dimension dim;
        bool inverted;
        std::vector<int> order;
    };
    // Series 0 is in front in the normal 3D view, so it is painted last and covers the others.
    // Inverting the depth axis turns this round, while in 2D the flag has no effect on the order.
    const Case cases[] = {
        {dim2D, false, {0, 1, 2}}, {dim2D, true, {0, 1, 2}}, {dim3D, false, {2, 1, 0}}, {dim3D, true, {0, 1, 2}}};
    for (const Case& k : cases) {
        Chart chart;
        chart.view.Dimension = k.dim;
        chart.z.SetInverted(k.inverted);
        for (int s = 0; s < 3; ++s) {
            // A dotted line is drawn one way, which gives one LineTo per line. Solid lines would
            // enter each series twice in lineOrder.
            chart.series.Items(s).SetPenStyle(psDot);
            chart.Line(s, {s, 0}, {s, 10});
            chart.Dot(s, {s * 10, 5});
        }
        RecordingCanvas c;
        DrawLines(chart.view, c, false);
        DrawDots(chart.view, c, false);
        std::vector<int> lineOrder, dotOrder;
        for (const auto& call : c.Calls()) {
            // The series number is read back from the coordinates. A line of series s ends at x =
            // s. A dot of the default size starts two pixels left of its centre s * 10, so series
            // 2 gives 18 and (18 + 2) / 10 = 2.
            if (call.op == Op::LineTo)
                lineOrder.push_back(call.a);
            if (call.op == Op::Rectangle)
                dotOrder.push_back((call.a + 2) / 10);
        }
        EXPECT_EQ(lineOrder, k.order) << int(k.dim) << k.inverted;
        EXPECT_EQ(dotOrder, k.order) << int(k.dim) << k.inverted;
    }
}

// --- Dots ---------------------------------------------------------------------------------

TEST(DrawDots, ADotIsTwiceHalfItsWidthPlusOnePixelsWide)
{
    struct Case {
        int dotWidth;
        bool printing;
        int printScale;
        int side;
    };
    // The width is scaled first when printing, then halved as an integer: 10 gives 2 * 5 + 1 = 11,
    // and 4 at 200 percent becomes 8 and gives 9. The last case tells rounding from cutting off: 5
    // at 70 percent is 3.5, which rounds to 4 and gives 5, where 3 would give a side of 3.
    const Case cases[] = {{4, false, 100, 5}, {5, false, 100, 5}, {10, false, 100, 11},
                          {2, false, 100, 3}, {4, true, 200, 9},  {5, true, 50, 3} /* Rnd(2.5) = 2 */,
                          {5, true, 70, 5}};
    for (const Case& k : cases) {
        Chart chart(1);
        chart.series.Items(0).SetDotWidth(k.dotWidth);
        chart.view.Printing = k.printing;
        chart.view.PrintScale = k.printScale;
        chart.Dot(0, {15, 15});
        QImage img = White(31, 31);
        {
            QtCanvas c(&img);
            DrawDots(chart.view, c, false);
        }
        const int h = k.side / 2;
        // Border and fill are both red here, so the whole square counts. The area alone would not
        // notice a shifted dot, hence the two opposite corners are checked as well.
        EXPECT_EQ(CountColour(img, kRed), k.side * k.side) << k.dotWidth << " " << k.printScale;
        EXPECT_EQ(img.pixel(15 - h, 15 - h), kRed);
        EXPECT_EQ(img.pixel(15 + h, 15 + h), kRed);
    }
}

TEST(DrawDots, OutlineInTheBorderColourFillInTheFillColour)
{
    Chart chart(1);
    chart.series.Items(0).SetBorderColor(clBlue);
    chart.series.Items(0).SetFillColor(clRed);
    chart.Dot(0, {10, 10});
    // The hidden dot lies inside the 40 x 40 picture, so the colour counts further down would
    // include it if it were painted.
    chart.Dot(0, {30, 30}, false);
    RecordingCanvas rc;
    DrawDots(chart.view, rc, false);
    ASSERT_EQ(rc.Lines(), (Strings{"Rectangle(8,8,13,13)"}));
    EXPECT_EQ(rc.Calls()[0].pen, (TPen{clBlue, 1, psSolid, pmCopy}));
    EXPECT_EQ(rc.Calls()[0].brush, (TBrush{clRed, bsSolid}));

    QImage img = White(40, 40);
    {
        QtCanvas c(&img);
        DrawDots(chart.view, c, false);
    }
    // The rectangle from 8 to 13 covers 5 x 5 = 25 pixels. Its one pixel wide outline takes 16 of
    // them and leaves the 3 x 3 inside for the fill.
    EXPECT_EQ(CountColour(img, kBlue), 16);
    EXPECT_EQ(CountColour(img, kRed), 9);
    EXPECT_EQ(img.pixel(10, 10), kRed);
}

// --- Bars ---------------------------------------------------------------------------------

TEST(DrawBeams, CornersAreAdjustedByPenWidthAndFlatBarsUseAThinPen)
{
    struct Case {
        int penWidth;
        TPoint low, high;
        std::string rect;
        int drawnWidth;
    };
    // The outline moves inwards as the pen gets wider, so that the painted bar keeps its outer
    // edges. With pen 1 the outline runs through columns 10 to 29; with pen 3 it runs through 11
    // to 28 and the pen's extra pixel on either side reaches 10 and 29 again. The bottom is one
    // more than the corner's y because Rectangle excludes it. A bar without width or height has no
    // room for this and keeps its corners, with a pen of 1.
    const Case cases[] = {
        {1, {10, 50}, {30, 20}, "Rectangle(10,20,30,51)", 1},
        {2, {10, 50}, {30, 20}, "Rectangle(11,21,30,51)", 2},
        {3, {10, 50}, {30, 20}, "Rectangle(11,21,29,50)", 3},
        {3, {10, 50}, {30, 50}, "Rectangle(10,50,30,51)", 1},   // height 0
        {2, {10, 50}, {10, 20}, "Rectangle(10,20,10,51)", 1},   // width 0
    };
    for (const Case& k : cases) {
        Chart chart(1);
        chart.series.Items(0).SetPenWidth(k.penWidth);
        chart.series.Items(0).SetPenStyle(psDashDot);
        chart.series.Items(0).SetBrushStyle(bsCross);
        chart.series.Items(0).SetBorderColor(clBlue);
        chart.series.Items(0).SetFillColor(clLime);
        chart.Bar(0, k.low, k.high);
        RecordingCanvas c;
        DrawBeams(chart.view, c, false);
        ASSERT_EQ(c.Lines(), Strings{k.rect});
        EXPECT_EQ(c.Calls()[0].pen, (TPen{clBlue, k.drawnWidth, psDashDot, pmCopy}));
        EXPECT_EQ(c.Calls()[0].brush, (TBrush{clLime, bsCross}));
    }
}

TEST(DrawBeams, AFlatBarOfAWideSeriesPaintsOneRowAndNothingIsDrawnIn3D)
{
    Chart chart(1);
    chart.series.Items(0).SetPenWidth(3);
    chart.Bar(0, {5, 10}, {15, 10});
    QImage img = White(20, 20);
    {
        QtCanvas c(&img);
        DrawBeams(chart.view, c, false);
    }
    // The rectangle is (5,10,15,11), so columns 5 to 14 of row 10 are painted. The series' own pen
    // of 3 would have spread over the rows above and below.
    EXPECT_EQ(CountColour(img, kRed), 10);
    for (int x = 5; x < 15; ++x)
        EXPECT_EQ(img.pixel(x, 10), kRed);

    chart.view.Dimension = dim3D;
    // This second bar has a real height, so the empty recording is due to the 3D view and not to a
    // bar being flat. Both the plain pass and the mark pass are tried.
    chart.Bar(0, {5, 15}, {15, 5});
    RecordingCanvas rc;
    DrawBeams(chart.view, rc, false);
    DrawBeams(chart.view, rc, true);
    EXPECT_TRUE(rc.Calls().empty());
}

// --- Marks --------------------------------------------------------------------------------

TEST(Marks, OnlyMarkedSeriesInViewGetInvertingSquares)
{
    Chart chart(2);
    chart.series.Items(0).SetMarked(true);
    chart.series.Items(0).SetFillColor(clYellow);
    chart.series.Items(0).SetDotWidth(5);
    chart.Line(0, {10, 10}, {20, 15});
    chart.Line(0, {30, 30}, {40, 40}, false);
    chart.Line(1, {50, 50}, {60, 60});
    chart.Dot(0, {20, 15});
    chart.Dot(1, {60, 60});
    chart.Bar(1, {20, 90}, {40, 30});
    RecordingCanvas c;
    DrawLines(chart.view, c, true);
    DrawDots(chart.view, c, true);
    DrawBeams(chart.view, c, true);
    // The line's end squares reach two pixels around the points. The dot of width 5 itself covers
    // 18 to 22 across, and its mark lies two pixels further out, from 16 to 24, which makes the
    // exclusive right edge 25. Series 1 has a line, a dot and a bar but is not marked, so it adds
    // no calls.
    EXPECT_EQ(c.Lines(), (Strings{"Rectangle(8,8,13,13)", "Rectangle(18,13,23,18)", "Rectangle(16,11,25,20)"}));
    for (const auto& call : c.Calls()) {
        EXPECT_EQ(call.pen, (TPen{clYellow, 1, psSolid, pmNotCopy}));
        EXPECT_EQ(call.brush, (TBrush{clYellow, bsClear}));
    }

    // A printed dot twice the size gets its mark two pixels outside as well.
    chart.view.Printing = true;
    // Width 5 at 200 percent is 10, half of that is 5, and the mark reaches 5 + 2 = 7 pixels from
    // the centre: 20 - 7 = 13 on the left and 20 + 7 + 1 = 28 on the right.
    chart.view.PrintScale = 200;
    RecordingCanvas p;
    DrawDots(chart.view, p, true);
    EXPECT_EQ(p.Lines(), (Strings{"Rectangle(13,8,28,23)"}));
}

TEST(Marks, BarMarkIsASolidSquareInTheMiddleKeptInsideThePlot)
{
    struct Case {
        TPoint low, high;
        Strings expected;
    };
    // The square reaches two pixels around the centre and is then cut at the plot's edges, not
    // moved. In the third case the centre is (11, 11), the full square would start at 9, and it
    // loses one column and one row to the edge at 10. A bar three pixels wide still gets a mark,
    // one pixel wide does not.
    const Case cases[] = {
        // Adjusted bottom 91: w 20, h 61, centre (30, 61).
        {{20, 90}, {40, 30}, {"Rectangle(28,59,33,64)"}},
        // Centre (109, 90) at the plot's right and bottom edge: clamped to 110 and 90.
        {{108, 90}, {111, 88}, {"Rectangle(107,88,111,91)"}},
        // Centre near the top left corner (10, 10): clamped there.
        {{9, 13}, {13, 8}, {"Rectangle(10,10,14,14)"}},
        // Too narrow, flat: no mark.
        {{20, 90}, {21, 30}, {}},
        {{20, 90}, {40, 90}, {}},
    };
    for (const Case& k : cases) {
        Chart chart(1);
        chart.series.Items(0).SetMarked(true);
        chart.series.Items(0).SetFillColor(clAqua);
        chart.Bar(0, k.low, k.high);
        RecordingCanvas c;
        DrawBeams(chart.view, c, true);
        EXPECT_EQ(c.Lines(), k.expected) << k.low.x << "," << k.low.y;
        for (const auto& call : c.Calls()) {
            // Bar marks are filled, unlike the marks of lines and dots, which leave their inside
            // alone with a clear brush.
            EXPECT_EQ(call.pen, (TPen{clAqua, 1, psSolid, pmNotCopy}));
            EXPECT_EQ(call.brush, (TBrush{clAqua, bsSolid}));
        }
    }
}

TEST(Marks, PaintTheInverseOfTheSeriesFillColourOverWhateverIsBelow)
{
    Chart chart(2);
    chart.series.Items(0).SetMarked(true);
    chart.series.Items(0).SetFillColor(RGB(0x10, 0x20, 0x30));
    chart.series.Items(1).SetMarked(true);
    chart.series.Items(1).SetFillColor(RGB(0x40, 0x50, 0x60));
    chart.series.Items(1).SetPenWidth(3);
    chart.Line(0, {10, 10}, {40, 30});
    chart.Line(0, {40, 30}, {70, 20});
    chart.Dot(1, {80, 60});
    chart.Bar(1, {20, 90}, {40, 50});
    // The size that decides about a mark is taken after the pen adjustment. With the pen of 3 the
    // columns 108 to 111 shrink to 109 to 110, one pixel wide, so this bar gets none, although a
    // bar of the same width and a pen of 1 is marked in the test above.
    chart.Bar(1, {108, 90}, {111, 86});
    QImage img = Colourful();
    {
        QtCanvas c(&img);
        DrawLines(chart.view, c, false);
        DrawDots(chart.view, c, false);
        DrawBeams(chart.view, c, false);
    }
    // The state before the marks. A pixel still equal to it afterwards was left alone by the mark
    // pass.
    const QImage picture = img;
    {
        QtCanvas c(&img);
        DrawLines(chart.view, c, true);
        DrawDots(chart.view, c, true);
        DrawBeams(chart.view, c, true);
    }
    // pmNotCopy writes the inverse of the pen colour and takes no account of the pixel below. That
    // is why a mark painted twice on the same spot stays, where an xor would remove it again.
    const QRgb inverse0 = qRgb(0xFF - 0x10, 0xFF - 0x20, 0xFF - 0x30);
    const QRgb inverse1 = qRgb(0xFF - 0x40, 0xFF - 0x50, 0xFF - 0x60);
    // Line ends get a square 2 pixels around them; the point the two segments share keeps
    // its mark although it is marked twice.
    EXPECT_EQ(img.pixel(8, 8), inverse0);
    EXPECT_EQ(img.pixel(38, 28), inverse0);
    EXPECT_EQ(img.pixel(40, 30), picture.pixel(40, 30));
    // The dot's mark is a frame two pixels outside the dot (h = 2).
    EXPECT_EQ(img.pixel(76, 56), inverse1);
    EXPECT_EQ(img.pixel(80, 60), picture.pixel(80, 60));
    // A bar's mark is a small filled square in its middle; a bar too flat gets none.
    EXPECT_EQ(img.pixel(30, 70), inverse1);
    EXPECT_EQ(img.pixel(109, 88), picture.pixel(109, 88));
}

// --- Canvas state and batching --------------------------------------------------------------

// Counts the pen and brush changes a routine makes.
class CountingCanvas : public RecordingCanvas {
public:
    void SetPen(const TPen& pen) override
    {
        // The change is counted even if the new pen equals the old one, and is then passed on, so
        // that the recorder still knows the current pen for its calls and for Pen().
        ++penChanges;
        RecordingCanvas::SetPen(pen);
    }
    void SetBrush(const TBrush& brush) override
    {
        ++brushChanges;
        RecordingCanvas::SetBrush(brush);
    }
    int penChanges = 0, brushChanges = 0;
};

TEST(DrawObjects, OnePenAndBrushPerSeriesRunAndTheStateIsRestored)
{
    Chart chart(3);
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 200; ++i) {
            chart.Line(s, {i, s}, {i + 1, s + 5});
            chart.Dot(s, {i, s});
            // Three pixels wide and ten high, which is enough for a bar mark. Narrower bars would
            // leave the mark pass without calls and fail the last check of the loop.
            chart.Bar(s, {3 * i, 50}, {3 * i + 3, 40});
        }
    chart.series.Items(1).SetMarked(true);
    // A pen and brush that none of the series use, so a routine that forgot to restore them could
    // not pass by chance.
    const TPen pen{clGreen, 2, psDot, pmXor};
    const TBrush brush{clNavy, bsBDiagonal};
    using Routine = void (*)(const TKVX_PlotView&, Canvas&, bool);
    for (Routine routine : {Routine(DrawLines), Routine(DrawDots), Routine(DrawBeams)})
        for (bool marked : {false, true}) {
            CountingCanvas c;
            c.SetPen(pen);
            c.SetBrush(brush);
            // Setting the starting state has itself been counted, so the counters are cleared
            // before the routine runs.
            c.penChanges = c.brushChanges = 0;
            routine(chart.view, c, marked);
            // One per series drawn, one to restore.
            const int expected = (marked ? 1 : 3) + 1;
            EXPECT_EQ(c.penChanges, expected);
            EXPECT_EQ(c.brushChanges, expected);
            EXPECT_EQ(c.Pen(), pen);
            EXPECT_EQ(c.Brush(), brush);
            EXPECT_FALSE(c.Calls().empty());
        }
}

// The painter run once per object, on the view holding that object alone, in the order
// the painter walks the list (back to front in 3D): nothing to batch, nothing hidden.
template <class List, class Draw>
void OneByOne(const TKVX_PlotView& v, List& list, Draw draw, Canvas& c, bool marked)
{
    // The list has to be the very container the view looks at, since the draw routine gets the
    // view and not the list. Its contents are therefore saved here, replaced by one object at a
    // time, and put back at the end for the next pass.
    const List all = list;
    const bool back = v.Dimension == dim3D && !v.ZAxis.Inverted();
    for (size_t k = 0; k < all.size(); ++k) {
        // Objects were added series after series, so walking the list from its end gives the back
        // series first. With three objects the back order takes indices 2, 1, 0.
        list.assign(1, all[back ? all.size() - 1 - k : k]);
        draw(v, c, marked);
    }
    list = all;
}

// What the chart draws, as the painter batches it or one object at a time.
void PaintObjects(Chart& chart, Canvas& c, bool oneByOne)
{
    // All kinds are painted plain before the first mark, so marks end up on top. Both ways of
    // drawing must keep this same sequence of passes, or their pictures would differ for reasons
    // that have nothing to do with batching.
    for (bool marked : {false, true}) {
        if (!oneByOne) {
            DrawLines(chart.view, c, marked);
            DrawDots(chart.view, c, marked);
            DrawBeams(chart.view, c, marked);
        } else {
            OneByOne(chart.view, chart.lines, DrawLines, c, marked);
            OneByOne(chart.view, chart.dots, DrawDots, c, marked);
            OneByOne(chart.view, chart.beams, DrawBeams, c, marked);
        }
    }
}

// Diagram-like object sets: series after series, polylines through random points (some
// beyond the picture), a dot at every vertex, bars from the plot bottom, some of them flat.
void Populate(Chart& chart, unsigned seed)
{
    // The seed makes a run repeatable, but the standard leaves the results of
    // uniform_int_distribution to the library. Tests may compare two pictures of the same chart,
    // not expect particular pixels from a seed.
    std::mt19937 rng(seed);
    auto coord = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    const TBrushStyle brushes[] = {bsSolid,     bsClear,     bsHorizontal, bsVertical,
                                   bsFDiagonal, bsBDiagonal, bsCross,      bsDiagCross};
    const int n = chart.series.SeriesCount();
    for (int s = 0; s < n; ++s) {
        TKVX_Serie& serie = chart.series.Items(s);
        // The cycles have different lengths, so the series combine pen style, pen width and brush
        // in different ways. With six series the dot widths run 2, 5, 8, 2, 5, 8, and series 0, 2
        // and 4 are marked.
        serie.SetPenStyle(styles[s % 5]);
        serie.SetPenWidth(1 + s % 3);
        serie.SetBrushStyle(brushes[s % 8]);
        serie.SetDotWidth(2 + (s * 3) % 9);
        serie.SetFillColor(RGB(unsigned(coord(0, 255)), unsigned(coord(0, 255)), unsigned(coord(0, 255))));
        serie.SetMarked(s % 2 == 0);
        TPoint prev{coord(-10, 20), coord(-10, 160)};
        for (int i = 0; i < 60; ++i) {
            // x never goes back, and a step of 0 gives a vertical segment. After 60 steps of up to
            // 12 pixels a polyline can end far to the right of a 200 pixel picture.
            const TPoint next{prev.x + coord(0, 12), coord(-10, 160)};
            chart.Line(s, prev, next, coord(0, 9) != 0);
            chart.Dot(s, next, coord(0, 9) != 0);
            // About one bar in four gets its top at 90, the same as its bottom, and is flat.
            // Values from 91 to 95 put the high corner below the low one, so upside-down bars are
            // compared too.
            const int top = coord(0, 3) == 0 ? 90 : coord(5, 95);
            chart.Bar(s, {next.x, 90}, {next.x + coord(0, 6), top}, coord(0, 9) != 0);
            prev = next;
        }
    }
}

TEST(DrawObjects, BatchedDrawingPaintsTheSamePixelsAsOneObjectAtATime)
{
    struct Case {
        TKVX_Dimension dim;
        bool inverted;
        bool printing;
    };
    const Case cases[] = {{dim2D, false, false}, {dim3D, false, false}, {dim3D, true, false}, {dim2D, false, true}};
    for (const Case& k : cases)
        for (unsigned seed : {1u, 2u, 3u}) {
            Chart chart(6);
            chart.view.Dimension = k.dim;
            chart.z.SetInverted(k.inverted);
            chart.view.Printing = k.printing;
            chart.view.PrintScale = 150;
            Populate(chart, seed);
            // Both pictures start from the same varied background, so a pixel that only one of
            // them paints, or leaves out, is bound to stand out.
            QImage batched = Colourful(), single = Colourful();
            {
                QtCanvas c(&batched);
                PaintObjects(chart, c, false);
            }
            {
                QtCanvas c(&single);
                PaintObjects(chart, c, true);
            }
            // Guards the comparison below, which would also hold if neither way had painted
            // anything.
            EXPECT_NE(batched, Colourful());
            EXPECT_TRUE(batched == single)
                << "dim " << int(k.dim) << " inverted " << k.inverted << " printing " << k.printing << " seed " << seed;
        }
}

// What big tables give: many objects on few pixels. Dots on the same pixel again and
// again, in a row and with others between; segments of no length, segments repeated,
// there and back along rows and columns, a few long ones.
void PopulateCrowded(Chart& chart, unsigned seed, bool lines, bool dots, bool bars)
{
    std::mt19937 rng(seed);
    auto coord = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int n = chart.series.SeriesCount();
    for (int s = 0; s < n; ++s) {
        TKVX_Serie& serie = chart.series.Items(s);
        // For the three series of the caller this gives a plain thin one with dots of width 2, a
        // dotted one without marks, and one with a pen of 2, a clear brush and dots of width 8.
        serie.SetPenStyle(s == 1 ? psDot : psSolid);
        serie.SetPenWidth(s == 2 ? 2 : 1);
        serie.SetBrushStyle(s == 2 ? bsClear : bsSolid);
        serie.SetDotWidth(2 + 3 * s);
        serie.SetFillColor(RGB(unsigned(coord(0, 255)), unsigned(coord(0, 255)), unsigned(coord(0, 255))));
        serie.SetMarked(s != 1);
        TPoint prev{40, 40};
        for (int i = 0; i < 1500; ++i) {
            // 25 x 17 = 425 possible pixels for 1500 points per series, so many objects must fall
            // on pixels already used. Values 5 to 7 of the switch keep this point as it is.
            TPoint next{30 + coord(0, 24), 30 + coord(0, 16)};
            switch (coord(0, 7)) {
            case 0: next = prev; break;       // no length, same dot
            case 1: next.x = prev.x; break;   // along a column
            case 2: next.y = prev.y; break;   // along a row
            // Both coordinates start from the previous point, so repeated steps of this kind
            // wander slowly and give very short segments in all directions.
            case 3: next = {prev.x + coord(-1, 1), prev.y + coord(-1, 1)}; break;
            case 4: next = {coord(-30, 230), coord(-30, 180)}; break;   // far, some beyond the picture
            default: break;
            }
            const bool inView = coord(0, 19) != 0;
            if (lines) {
                chart.Line(s, prev, next, inView);
                if (coord(0, 5) == 0)
                    chart.Line(s, prev, next, inView);   // the same segment again
            }
            if (dots)
                chart.Dot(s, next, inView);
            // The bars hang between y = 90 and the point, 0 to 3 pixels wide. Far points can lie
            // below 90, which turns the bar upside down.
            if (bars)
                chart.Bar(s, {next.x, 90}, {next.x + coord(0, 3), next.y}, inView);
            // The walk goes on from a hidden object as well, so the next visible segment starts
            // where the hidden one ended.
            prev = next;
        }
    }
}

TEST(DrawObjects, CrowdedObjectsPaintTheSamePixelsAsOneObjectAtATime)
{
    struct Kinds {
        const char* name;
        bool lines, dots, bars;
    };
    const Kinds kinds[] = {{"lines", true, false, false},
                           {"dots", false, true, false},
                           {"dots and lines", true, true, false},
                           {"bars", false, false, true}};
    struct View {
        TKVX_Dimension dim;
        bool inverted, printing;
    };
    const View views[] = {{dim2D, false, false}, {dim3D, false, false}, {dim3D, true, false}, {dim2D, false, true}};
    // Pictures as the chart paints them, under a clip, with alpha, and in a format
    // painted without the quick ways.
    struct Target {
        const char* name;
        QImage::Format format;
        bool clip;
    };
    const Target targets[] = {{"picture", QImage::Format_RGB32, false},
                              {"clipped", QImage::Format_RGB32, true},
                              {"alpha", QImage::Format_ARGB32_Premultiplied, false},
                              {"24 bits", QImage::Format_RGB888, false}};
    for (const Kinds& kind : kinds)
        for (const View& v : views)
            for (const Target& target : targets) {
                // DrawBeams paints nothing in 3D, so the check that the picture has changed would
                // fail for these combinations.
                if (kind.bars && v.dim == dim3D)
                    continue;   // the bar types are drawn flat
                SCOPED_TRACE(std::string(kind.name) + " dim " + std::to_string(int(v.dim)) + " inverted "
                             + std::to_string(v.inverted) + " printing " + std::to_string(v.printing) + " "
                             + target.name);
                Chart chart(3);
                chart.layout.Width = 200;
                chart.layout.Height = 150;
                chart.view.Dimension = v.dim;
                chart.z.SetInverted(v.inverted);
                chart.view.Printing = v.printing;
                chart.view.PrintScale = 150;
                PopulateCrowded(chart, 11, kind.lines, kind.dots, kind.bars);
                QImage start = Colourful().convertToFormat(target.format);
                // Every third column gets alpha values running through the whole range from 0 to
                // 255. setPixel stores the value as given in this format, so the colour has to be
                // premultiplied first.
                if (target.format == QImage::Format_ARGB32_Premultiplied)
                    for (int y = 0; y < start.height(); ++y)
                        for (int x = 0; x < start.width(); x += 3)
                            start.setPixel(x, y, qPremultiply(qRgba(200, 100, 50, (x * 7 + y) & 0xFF)));
                QImage batched = start, single = start;
                // The clip is set before the first object and holds for the plain pass and the
                // mark pass alike. Its left edge at 35 cuts through the crowd, which lies between
                // x = 30 and 54, so many objects are painted in part.
                auto paint = [&](QImage& img, bool oneByOne) {
                    QtCanvas c(&img);
                    if (target.clip)
                        c.SetClipRect({35, 20, 160, 120});
                    PaintObjects(chart, c, oneByOne);
                };
                paint(batched, false);
                paint(single, true);
                EXPECT_TRUE(batched != start);
                EXPECT_TRUE(batched == single);
            }
}

}   // namespace

// Pixels of the Qt canvas on small pictures: lines, rectangles, ellipses, modes, clipping,
// pictures and text.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/QtCanvas.h"
#include "tests/platform/QtCanvasPixels.h"

namespace {

// --- Lines ------------------------------------------------------------------------------

struct LineCase {
    const char* name;
    TPoint from, to;
    // A set holds coverage only; pixels painted twice go unnoticed here, while the pmNot tests
    // reveal them.
    PixelSet expected;
};

class ThinLines : public ::testing::TestWithParam<LineCase> {};

// One run per LineCase. The pen must stop at the end point although that pixel stays unpainted, so
// that a following LineTo can start with it.
TEST_P(ThinLines, PaintTheWalkWithoutTheEndPixel)
{
    const LineCase& lc = GetParam();
    QImage img = Picture(12, 12);
    Paint(img, [&](QtCanvas& c) {
        c.SetPen(ThinPen(clRed));
        c.MoveTo(lc.from.x, lc.from.y);
        c.LineTo(lc.to.x, lc.to.y);
        EXPECT_EQ(c.PenPos(), lc.to);
    });
    // Changed finds any pixel that is no longer white and Where only pure red; equal sets together
    // mean that nothing but red was painted.
    EXPECT_EQ(Changed(img), lc.expected) << lc.name;
    EXPECT_EQ(Where(img, kRed), lc.expected) << lc.name;
}

// In the shallow case y rises by one half per column: 0, 0.5, 1, 1.5 for x = 0 to 3, giving rows
// 0, 0, 1, 1. Walked back from (4, 2) the same halves stay with row 2 at x = 3 and row 1 at x = 1,
// so a line and its reverse may cover different pixels. In the steep case x is 2.5 at y = 4 and
// stays 2, then 2.67 at y = 5 becomes 3.
INSTANTIATE_TEST_SUITE_P(
    Directions, ThinLines,
    ::testing::Values(LineCase{"right", {2, 3}, {7, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
                      LineCase{"left", {7, 3}, {2, 3}, {{7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}},
                      LineCase{"down", {4, 1}, {4, 5}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
                      LineCase{"up", {4, 5}, {4, 1}, {{4, 5}, {4, 4}, {4, 3}, {4, 2}}},
                      LineCase{"diagonal", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
                      LineCase{"anti-diagonal", {8, 1}, {4, 5}, {{8, 1}, {7, 2}, {6, 3}, {5, 4}}},
                      // Half-way cases keep the row (column) of the start.
                      LineCase{"shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                      LineCase{"shallow back", {4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
                      LineCase{"steep", {2, 1}, {3, 7}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}}},
                      LineCase{"zero length", {5, 5}, {5, 5}, {}}));

// Each corner belongs to the line that starts there, as the line before it leaves its end pixel
// out. Were a corner painted twice, pmNot would turn it back to white and it would be missing from
// the changed pixels. The closing line ends at (2, 2), which the first line has painted already.
TEST(QtCanvasLines, ConnectedLinesInvertEveryPixelOnceWithTheNotPen)
{
    QImage img = Picture(12, 12);
    Paint(img, [](QtCanvas& c) {
        c.SetPen(ThinPen(clRed, psSolid, pmNot));
        c.MoveTo(2, 2);
        c.LineTo(8, 2);
        c.LineTo(8, 8);
        c.LineTo(2, 2);
    });
    PixelSet expected = Box(2, 2, 8, 3);
    for (int y = 2; y < 8; ++y)
        expected.insert({8, y});
    for (int i = 8; i > 2; --i)
        expected.insert({i, i});
    EXPECT_EQ(Changed(img), expected);
    EXPECT_EQ(Where(img, 0xFF000000), expected);   // white inverted once: black, corners too
}

// The coordinate differences here go up to 2^32 - 1, beyond a 32-bit int, so stepping pixel by
// pixel or subtracting in int would not do.
TEST(QtCanvasLines, FarAwayEndsDrawWhatTheDeviceShows)
{
    QImage img = Picture(20, 10);
    Paint(img, [](QtCanvas& c) {
        c.SetPen(ThinPen(clRed));
        c.MoveTo(-1000000000, -5);   // reaches row 0 long before the picture starts
        c.LineTo(1000000000, 5);
        c.MoveTo(3, -2000000000);
        c.LineTo(3, 2000000000);
        c.MoveTo(INT32_MIN, INT32_MIN);
        c.LineTo(INT32_MAX, INT32_MAX);
    });
    // The first line passes through (0, 0) and rises by 5 in 10^9 columns, so over 20 columns it
    // stays in row 0.
    PixelSet expected = Box(0, 0, 20, 1);
    for (int y = 0; y < 10; ++y)
        expected.insert({3, y});
    // The last line has x equal to y throughout and the picture is 10 rows high, so 10 pixels
    // remain.
    for (int i = 0; i < 10; ++i)
        expected.insert({i, i});
    EXPECT_EQ(Changed(img), expected);
}

TEST(QtCanvasLines, CutLinesKeepTheirPixels)
{
    // The same sloped lines on a small picture and, shifted, on a large one.
    const std::pair<TPoint, TPoint> lines[] = {
        {{-50, -20}, {70, 33}}, {{31, -400}, {-7, 250}}, {{-90, 17}, {45, 4}}, {{200, -13}, {-300, 11}}};
    QImage small = Picture(20, 20);
    QImage large = Picture(1400, 1400);
    // Moved by 600, the end points lie between 200 and 850, wholly inside the 1400 pixel picture.
    // Nothing is cut there, so it serves as the reference for slope steps and dash position after
    // cutting.
    const int shift = 600;
    Paint(small, [&](QtCanvas& c) {
        c.SetPen(ThinPen(clRed, psDashDot));
        for (const auto& [a, b] : lines) {
            c.MoveTo(a.x, a.y);
            c.LineTo(b.x, b.y);
        }
    });
    Paint(large, [&](QtCanvas& c) {
        c.SetPen(ThinPen(clRed, psDashDot));
        for (const auto& [a, b] : lines) {
            c.MoveTo(a.x + shift, a.y + shift);
            c.LineTo(b.x + shift, b.y + shift);
        }
    });
    EXPECT_FALSE(Changed(small).empty());
    EXPECT_EQ(small, large.copy(shift, shift, 20, 20));
}

// On/off runs along a horizontal line of 60 pixels starting at x = 0.
std::vector<int> Runs(const QImage& img, int y)
{
    std::vector<int> runs;
    // The list begins with a painted run; if x = 0 is blank, its first entry is 0.
    bool on = true;
    int len = 0;
    for (int x = 0; x < 60; ++x) {
        const bool painted = img.pixel(x, y) != kWhite;
        if (painted == on) {
            ++len;
        } else {
            runs.push_back(len);
            on = painted;
            len = 1;
        }
    }
    // The last run has no change of colour behind it and is added here, cut off at x = 59.
    runs.push_back(len);
    return runs;
}

TEST(QtCanvasLines, StyledThinPensRepeatTheirDashes)
{
    struct StyleCase {
        TPenStyle style;
        std::vector<int> runs;   // on, off, on, ... up to x = 59
    };
    // Each list adds up to 60. psDashDot repeats after 9 + 6 + 3 + 6 = 24 pixels: two rounds take
    // 48, then come 9 painted and 3 of the next gap of 6.
    const StyleCase cases[] = {
        {psSolid, {60}},
        {psDash, {18, 6, 18, 6, 12}},
        {psDot, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {psDashDot, {9, 6, 3, 6, 9, 6, 3, 6, 9, 3}},
        {psDashDotDot, {9, 3, 3, 3, 3, 3, 9, 3, 3, 3, 3, 3, 9, 3}},
        {psInsideFrame, {60}},
    };
    for (const StyleCase& sc : cases) {
        QImage img = Picture(64, 4);
        Paint(img, [&](QtCanvas& c) {
            c.SetPen(ThinPen(clRed, sc.style));
            c.MoveTo(0, 1);
            c.LineTo(60, 1);
        });
        EXPECT_EQ(Runs(img, 1), sc.runs) << int(sc.style);
        EXPECT_TRUE(Minus(Changed(img), Box(0, 1, 60, 2)).empty()) << int(sc.style);
    }
}

TEST(QtCanvasLines, DashesRunOnOverConnectedLinesAndRestartAtMoveTo)
{
    QImage whole = Picture(64, 6);
    QImage pieces = Picture(64, 6);
    Paint(whole, [](QtCanvas& c) {
        c.SetPen(ThinPen(clRed, psDashDotDot));
        c.MoveTo(0, 1);
        c.LineTo(60, 1);
        c.MoveTo(0, 4);
        c.LineTo(20, 4);
        // The pen is already at (20, 4), yet MoveTo starts the dashes afresh. Without that, x = 20
        // would be the last pixel of a dot (18 to 20) and x = 21 a gap, and the check for red up
        // to 28 would fail.
        c.MoveTo(20, 4);
        c.LineTo(60, 4);
    });
    Paint(pieces, [](QtCanvas& c) {
        c.SetPen(ThinPen(clRed, psDashDotDot));
        c.MoveTo(0, 1);
        // Pieces of one pixel, 7 to 8 and 25 to 26, and breaks inside dashes: the pattern must
        // count pixels over the whole chain and not per LineTo.
        for (int x : {7, 8, 25, 26, 44, 60})
            c.LineTo(x, 1);
        c.MoveTo(0, 4);
        c.LineTo(20, 4);
        c.MoveTo(20, 4);
        c.LineTo(60, 4);
    });
    EXPECT_EQ(whole, pieces);
    // Restarted at x = 20: a full dash of 9 from there.
    for (int x = 20; x < 29; ++x)
        EXPECT_EQ(whole.pixel(x, 4), kRed) << x;
}

TEST(QtCanvasLines, ClearPenDrawsNothingButMoves)
{
    QImage img = Picture(12, 12);
    Paint(img, [](QtCanvas& c) {
        c.SetPen(ThinPen(clRed, psClear));
        c.SetBrush({clBlue, bsSolid});
        c.MoveTo(1, 1);
        c.LineTo(9, 9);
        EXPECT_EQ(c.PenPos(), (TPoint{9, 9}));
        const TPoint pairs[] = {{0, 0}, {10, 0}};
        // Batches obey the clear pen as well; a pixel of this line would fail the box check below.
        c.Lines(pairs, 1);
        c.Ellipse(1, 1, 5, 5);   // brush only
    });
    for (const auto& [x, y] : Changed(img)) {
        EXPECT_EQ(img.pixel(x, y), kBlue);
        EXPECT_TRUE(x >= 1 && x < 5 && y >= 1 && y < 5) << x << "," << y;
    }
}

TEST(QtCanvasLines, WidePensAreSolidBandsAroundTheThinLine)
{
    struct WideCase {
        int width;
        TPenStyle style;
        TPoint from, to;
        PixelSet expected;
    };
    // An even width has its extra pixel above or to the left: width 2 at y = 5 covers rows 4 and
    // 5, width 4 at x = 6 columns 4 to 7. Along the line the start counts and the end does not, so
    // from 9 back to 2 columns 3 to 9 are painted.
    const WideCase cases[] = {
        {2, psSolid, {2, 5}, {9, 5}, Box(2, 4, 9, 6)}, {3, psSolid, {2, 5}, {9, 5}, Box(2, 4, 9, 7)},
        {3, psDot, {9, 5}, {2, 5}, Box(3, 4, 10, 7)},   // wide styled pens draw solid
        {4, psSolid, {6, 1}, {6, 9}, Box(4, 1, 8, 9)}, {3, psDash, {6, 9}, {6, 1}, Box(5, 2, 8, 10)},
    };
    for (const WideCase& wc : cases) {
        QImage img = Picture(14, 12);
        Paint(img, [&](QtCanvas& c) {
            c.SetPen({clRed, wc.width, wc.style, pmCopy});
            c.MoveTo(wc.from.x, wc.from.y);
            c.LineTo(wc.to.x, wc.to.y);
        });
        EXPECT_EQ(Changed(img), wc.expected) << wc.width << " " << wc.from.x << "," << wc.from.y;
    }
}

TEST(QtCanvasLines, WideSlopedLineCoversItsThinLine)
{
    QImage wide = Picture(30, 30);
    QImage thin = Picture(30, 30);
    for (QImage* img : {&wide, &thin})
        Paint(*img, [&](QtCanvas& c) {
            c.SetPen({clRed, img == &wide ? 5 : 1, psSolid, pmCopy});
            c.MoveTo(4, 6);
            c.LineTo(25, 20);
        });
    const PixelSet w = Changed(wide), t = Changed(thin);
    // The thin line has 21 pixels, one per column from 4 to 24, so the wide one must have more
    // than 84.
    EXPECT_GT(w.size(), 4 * t.size());
    // Inner pixels of the thin line lie inside the wide one (the ends may differ by the caps).
    int inside = 0;
    for (const auto& p : t)
        inside += w.count(p) ? 1 : 0;
    EXPECT_GE(inside, int(t.size()) - 2);
    EXPECT_LE(Bounds(w).Right, 28);
}

// --- Rectangles -------------------------------------------------------------------------

TEST(QtCanvasRectangles, OutlineAndFillCoverExactlyTheArea)
{
    QImage img = Picture(14, 12);
    Paint(img, [](QtCanvas& c) {
        c.SetPen(ThinPen(clRed));
        c.SetBrush({clBlue, bsSolid});
        c.Rectangle(2, 3, 9, 8);
    });
    // Right and bottom are exclusive: 7 x 5 = 35 pixels, of which 5 x 3 = 15 are filling and 20
    // outline.
    const PixelSet area = Box(2, 3, 9, 8);
    const PixelSet inner = Box(3, 4, 8, 7);
    EXPECT_EQ(Changed(img), area);
    EXPECT_EQ(Where(img, kBlue), inner);
    EXPECT_EQ(Where(img, kRed), Minus(area, inner));
}

TEST(QtCanvasRectangles, ReversedCornersDrawTheSameRectangle)
{
    QImage a = Picture(14, 12), b = Picture(14, 12);
    Paint(a, [](QtCanvas& c) {
        c.SetBrush({clBlue, bsSolid});
        c.Rectangle(2, 3, 9, 8);
    });
    Paint(b, [](QtCanvas& c) {
        c.SetBrush({clBlue, bsSolid});
        c.Rectangle(9, 8, 2, 3);
    });
    EXPECT_EQ(a, b);
}

TEST(QtCanvasRectangles, PenAndBrushVariants)
{
    struct RectCase {
        const char* name;
        TPen pen;
        TBrush brush;
        TRect rect;
        PixelSet red, blue;   // outline and fill pixels
    };
    const PixelSet area = Box(3, 3, 10, 9);
    // The area is 7 x 6 pixels. Rectangles one or two columns wide are all outline, and one with
    // left equal to right paints nothing. With psInsideFrame a pen of width 3 grows inwards only,
    // and 3 rows from the top plus 3 from the bottom use up the height of 6, so no filling
    // remains.
    const RectCase cases[] =
        {
            {"clear brush", ThinPen(clRed), {clBlue, bsClear}, {3, 3, 10, 9}, Minus(area, Box(4, 4, 9, 8)), {}},
            {"clear pen", ThinPen(clRed, psClear), {clBlue, bsSolid}, {3, 3, 10, 9}, {}, area},
            {"one column", ThinPen(clRed), {clBlue, bsSolid}, {5, 2, 6, 7}, Box(5, 2, 6, 7), {}},
            {"two columns", ThinPen(clRed), {clBlue, bsSolid}, {5, 2, 7, 7}, Box(5, 2, 7, 7), {}},
            {"empty", ThinPen(clRed), {clBlue, bsSolid}, {5, 2, 5, 7}, {}, {}},
            {"dotted column",
             ThinPen(clRed, psDot),
             {clBlue, bsSolid},
             {5, 1, 6, 11},
             [] {
        // The column runs from row 1 to row 10: rows 1 to 3 painted, 4 to 6 left, 7 to 9 painted,
        // and row 10 starts the next gap. The gaps show the background, not the brush.
        PixelSet s = Box(5, 1, 6, 4);
        s.merge(Box(5, 7, 6, 10));
        return s;
             }(),
             {}},
            // Width 3: one pixel outside, the border pixel, one pixel inside.
            {"wide",
             {clRed, 3, psSolid, pmCopy},
             {clBlue, bsSolid},
             {3, 3, 10, 9},
             Minus(Box(2, 2, 11, 10), Box(5, 5, 8, 7)),
             Box(5, 5, 8, 7)},
            // Width 2: the extra pixel towards the top and left.
            {"width 2",
             {clRed, 2, psSolid, pmCopy},
             {clBlue, bsSolid},
             {3, 3, 10, 9},
             Minus(Box(2, 2, 10, 9), Box(4, 4, 8, 7)),
             Box(4, 4, 8, 7)},
            {"inside frame", {clRed, 3, psInsideFrame, pmCopy}, {clBlue, bsSolid}, {3, 3, 10, 9}, area, {}},
            {"wide dashed",
             {clRed, 2, psDash, pmCopy},
             {clBlue, bsClear},
             {3, 3, 10, 9},
             Minus(Box(2, 2, 10, 9), Box(4, 4, 8, 7)),
             {}},
    };
    for (const RectCase& rc : cases) {
        QImage img = Picture(14, 12);
        Paint(img, [&](QtCanvas& c) {
            c.SetPen(rc.pen);
            c.SetBrush(rc.brush);
            c.Rectangle(rc.rect.Left, rc.rect.Top, rc.rect.Right, rc.rect.Bottom);
        });
        EXPECT_EQ(Where(img, kRed), rc.red) << rc.name;
        EXPECT_EQ(Where(img, kBlue), rc.blue) << rc.name;
        PixelSet all = rc.red;
        all.insert(rc.blue.begin(), rc.blue.end());
        EXPECT_EQ(Changed(img), all) << rc.name;
    }
}

TEST(QtCanvasRectangles, DottedOutlineRunsOnceRoundTheBorder)
{
    QImage img = Picture(30, 30);
    Paint(img, [](QtCanvas& c) {
        c.SetPen(ThinPen(clRed, psDot));
        c.SetBrush({clBlue, bsClear});
        c.Rectangle(2, 2, 22, 12);
    });
    const PixelSet border = Minus(Box(2, 2, 22, 12), Box(3, 3, 21, 11));
    const PixelSet painted = Changed(img);
    EXPECT_TRUE(Minus(painted, border).empty());
    // The border is 56 pixels round; dots of 3 with gaps of 3 paint about half of them.
    EXPECT_GE(painted.size(), 26u);
    // With dots of 3 in a period of 6, 54 pixels give 27 and the remaining 2 are painted, 29 in
    // all; the bounds leave some slack.
    EXPECT_LE(painted.size(), 30u);
    for (int x = 2; x < 5; ++x)
        EXPECT_EQ(img.pixel(x, 2), kRed);
    for (int x = 5; x < 8; ++x)
        EXPECT_EQ(img.pixel(x, 2), kWhite);
}

TEST(QtCanvasRectangles, HatchesLeaveTheBackgroundBetweenTheirLines)
{
    struct HatchCase {
        TBrushStyle style;
        int dx, dy;   // a painted pixel's neighbour along the hatch line, (0,0) for crosses
    };
    const HatchCase cases[] = {{bsHorizontal, 1, 0}, {bsVertical, 0, 1}, {bsFDiagonal, 1, 1},
                               {bsBDiagonal, 1, -1}, {bsCross, 0, 0},    {bsDiagCross, 0, 0}};
    for (const HatchCase& hc : cases) {
        // On green, gaps filled with white would count as changed; on a white picture they would
        // go unnoticed.
        QImage img = Picture(40, 40, kGreen);
        Paint(img, [&](QtCanvas& c) {
            c.SetPen(ThinPen(clRed, psClear));
            c.SetBrush({clBlue, hc.style});
            c.Rectangle(4, 4, 36, 36);
        });
        const PixelSet blue = Where(img, kBlue);
        const PixelSet area = Box(4, 4, 36, 36);
        EXPECT_EQ(Minus(Changed(img, kGreen), blue), PixelSet{}) << int(hc.style);   // no other colour
        EXPECT_TRUE(Minus(blue, area).empty()) << int(hc.style);
        // Of 1024 pixels, one line in every 8 rows paints 128; the bounds are 102 and 512, so
        // neither a few stray dots nor a nearly solid fill passes.
        EXPECT_GT(blue.size(), 32u * 32u / 10) << int(hc.style);
        EXPECT_LT(blue.size(), 32u * 32u / 2) << int(hc.style);
        for (const auto& [x, y] : blue) {
            const std::pair<int, int> along{x + hc.dx, y + hc.dy};
            // Neighbours outside the area are not painted and are skipped, as are crosses, where a
            // pixel may lie on either of two lines.
            if ((hc.dx != 0 || hc.dy != 0) && area.count(along)) {
                EXPECT_TRUE(blue.count(along)) << int(hc.style) << " " << x << "," << y;
            }
            // The pattern repeats every 8 pixels.
            if (area.count({x + 8, y})) {
                EXPECT_TRUE(blue.count({x + 8, y})) << int(hc.style);
            }
            if (area.count({x, y + 8})) {
                EXPECT_TRUE(blue.count({x, y + 8})) << int(hc.style);
            }
        }
    }
}

TEST(QtCanvasRectangles, FillRectUsesOnlyTheBrushAndCopies)
{
    QImage img = Colourful(14, 12);
    const QImage before = img;
    Paint(img, [](QtCanvas& c) {
        c.SetPen(ThinPen(clRed, psSolid, pmNot));   // neither outline nor pen mode
        c.SetBrush({clBlue, bsSolid});
        c.FillRect({2, 3, 9, 8});
        c.SetBrush({clBlue, bsClear});
        c.FillRect({0, 0, 14, 12});
    });
    QImage expected = before;
    for (const auto& [x, y] : Box(2, 3, 9, 8))
        expected.setPixel(x, y, kBlue);
    EXPECT_EQ(img, expected);
}

TEST(QtCanvasRectangles, SystemColoursResolveToTheirFixedValues)
{
    QImage img = Picture(6, 6);
    Paint(img, [](QtCanvas& c) {
        c.SetBrush({clBtnFace, bsSolid});
        c.FillRect({0, 0, 3, 3});
        c.SetBrush({0x02000000u | clBlue, bsSolid});   // marker byte dropped
        c.FillRect({3, 3, 6, 6});
    });
    // The expected value comes from ColorToRGB itself, so the check is that the canvas resolves
    // the colour the same way, not which value that is.
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(img.pixel(1, 1), qRgb(int(GetRValue(face)), int(GetGValue(face)), int(GetBValue(face))));
    EXPECT_EQ(img.pixel(4, 4), kBlue);
}

// --- Ellipses ---------------------------------------------------------------------------

TEST(QtCanvasEllipses, StayInsideTheirBoxAndTouchEverySide)
{
    for (const TPen& pen : {ThinPen(clRed), ThinPen(clRed, psClear)}) {
        QImage img = Picture(20, 16);
        Paint(img, [&](QtCanvas& c) {
            c.SetPen(pen);
            c.SetBrush({clBlue, bsSolid});
            c.Ellipse(3, 2, 17, 12);
        });
        const PixelSet painted = Changed(img);
        EXPECT_EQ(Bounds(painted), (TRect{3, 2, 17, 12})) << int(pen.style);
        // The middle of the box: (3 + 17) / 2 = 10 and (2 + 12) / 2 = 7. On that row the outline
        // touches columns 3 and 16, the last one before the exclusive right side.
        EXPECT_EQ(img.pixel(10, 7), kBlue);
        EXPECT_EQ(img.pixel(3, 2), kWhite);   // the corners stay free
        EXPECT_EQ(img.pixel(16, 11), kWhite);
        if (pen.style == psSolid) {
            EXPECT_EQ(img.pixel(3, 7), kRed);
            EXPECT_EQ(img.pixel(16, 7), kRed);
        }
    }
}

// --- Pen modes --------------------------------------------------------------------------

void DrawEverything(QtCanvas& c, TPenMode mode)
{
    // The shapes overlap, so some pixels are combined several times within one pass. Pen and brush
    // are set here and the dotted line follows a MoveTo, so a second call on a new canvas repeats
    // the same pixels.
    c.SetPen({clAqua, 1, psSolid, mode});
    c.SetBrush({clFuchsia, bsClear});
    c.Rectangle(2, 2, 20, 15);
    c.SetBrush({clFuchsia, bsSolid});
    c.Rectangle(5, 5, 12, 30);
    c.SetBrush({clFuchsia, bsDiagCross});
    c.Rectangle(15, 1, 28, 10);
    c.MoveTo(0, 0);
    c.LineTo(29, 23);
    c.LineTo(3, 28);
    c.SetPen({clAqua, 1, psDot, mode});
    c.MoveTo(0, 20);
    c.LineTo(30, 20);
    c.SetPen({clAqua, 3, psSolid, mode});
    c.MoveTo(25, 2);
    c.LineTo(25, 28);
    c.LineTo(2, 14);
}

// These modes undo themselves: d ^ p ^ p gives d again, and two inversions cancel. As they amount
// to combining with a fixed value, overlaps and order do not matter, provided the second pass
// meets exactly the same pixels as the first.
TEST(QtCanvasModes, DrawingTwiceInACombiningModeRestoresThePicture)
{
    for (TPenMode mode : {pmNot, pmXor, pmNotXor}) {
        QImage img = Colourful(30, 30);
        const QImage before = img;
        Paint(img, [&](QtCanvas& c) { DrawEverything(c, mode); });
        EXPECT_NE(img, before) << int(mode);
        Paint(img, [&](QtCanvas& c) { DrawEverything(c, mode); });
        EXPECT_EQ(img, before) << int(mode);
    }
}

TEST(QtCanvasModes, NotInvertsEachPixelOfARectangleOnce)
{
    QImage img = Colourful(16, 16);
    const QImage before = img;
    Paint(img, [](QtCanvas& c) {
        c.SetPen(ThinPen(clRed, psSolid, pmNot));
        c.SetBrush({clRed, bsSolid});
        c.Rectangle(3, 4, 11, 13);
    });
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 3 && x < 11 && y >= 4 && y < 13;
            // Flips the three colour bytes and keeps alpha. If outline and filling overlapped,
            // their shared pixels would be flipped twice and show the old colour.
            const QRgb expected = inside ? (before.pixel(x, y) ^ 0x00FFFFFF) : before.pixel(x, y);
            EXPECT_EQ(img.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(QtCanvasModes, XorCombinesThePenColourWithThePicture)
{
    QImage img = Picture(10, 4, qRgb(0x12, 0x34, 0x56));
    Paint(img, [](QtCanvas& c) {
        c.SetPen(ThinPen(RGB(0xF0, 0x0F, 0xFF), psSolid, pmXor));
        c.MoveTo(0, 1);
        c.LineTo(10, 1);
        c.SetPen(ThinPen(RGB(0xF0, 0x0F, 0xFF), psSolid, pmNotXor));
        c.MoveTo(0, 2);
        c.LineTo(10, 2);
    });
    // With these numbers pmXor gives E2, 3B, A9 and pmNotXor its complement 1D, C4, 56.
    EXPECT_EQ(img.pixel(4, 1), qRgb(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0xFF));
    EXPECT_EQ(img.pixel(4, 2), qRgb(0xFF ^ 0x12 ^ 0xF0, 0xFF ^ 0x34 ^ 0x0F, 0xFF ^ 0x56 ^ 0xFF));
    EXPECT_EQ(img.pixel(4, 0), qRgb(0x12, 0x34, 0x56));
}

TEST(QtCanvasModes, NotCopyPaintsTheInversePenAndBrushColourWhateverIsBelow)
{
    QImage img = Colourful(16, 16);
    Paint(img, [](QtCanvas& c) {
        c.SetPen(ThinPen(RGB(0x10, 0x20, 0x30), psSolid, pmNotCopy));
        c.SetBrush({RGB(0x40, 0x50, 0x60), bsSolid});
        c.Rectangle(3, 4, 11, 13);
        c.SetBrush({clBlack, bsClear});
        c.MoveTo(0, 15);
        c.LineTo(16, 15);
    });
    // Each byte is taken from FF: 10, 20, 30 become EF, DF, CF. The varied background must leave
    // no trace, and the brush change before the line must not alter its colour.
    EXPECT_EQ(img.pixel(3, 4), qRgb(0xEF, 0xDF, 0xCF));    // outline
    EXPECT_EQ(img.pixel(6, 8), qRgb(0xBF, 0xAF, 0x9F));    // fill
    EXPECT_EQ(img.pixel(9, 15), qRgb(0xEF, 0xDF, 0xCF));   // line
}

// --- Clipping ---------------------------------------------------------------------------

TEST(QtCanvasClipping, ConfinesEveryKindOfDrawingUntilCleared)
{
    QImage img = Picture(20, 20);
    Paint(img, [](QtCanvas& c) {
        c.SetClipRect({5, 6, 12, 14});
        c.SetPen(ThinPen(clRed));
        c.SetBrush({clBlue, bsSolid});
        c.Rectangle(0, 0, 20, 20);
        c.MoveTo(0, 0);
        c.LineTo(20, 20);
        c.Ellipse(0, 0, 20, 20);
        c.TextOut(0, 5, "Hallo Welt");
        QImage pic = Picture(20, 20, kGreen);
        // Covers the whole picture last, so all pixels inside the clip end up green and the
        // changed set is the full clip box; paint from the earlier calls shows only if it leaks
        // outside.
        c.Draw(0, 0, pic);
    });
    EXPECT_EQ(Changed(img), Box(5, 6, 12, 14));

    img = Picture(20, 20);
    Paint(img, [](QtCanvas& c) {
        c.SetBrush({clBlue, bsSolid});
        c.SetClipRect({5, 6, 12, 14});
        c.ClearClip();
        c.FillRect({0, 0, 20, 20});
    });
    EXPECT_EQ(Changed(img), Box(0, 0, 20, 20));
}

// --- Pictures ---------------------------------------------------------------------------

TEST(QtCanvasPictures, DrawPlacesThePictureAndStretchDrawFillsTheRect)
{
    QImage pic = Picture(3, 2, kBlue);
    pic.setPixel(0, 0, kRed);
    QImage img = Picture(20, 20);
    Paint(img, [&](QtCanvas& c) {
        c.Draw(4, 5, pic);
        // 3 x 2 onto 6 x 4 makes each source pixel a 2 x 2 block; the red one lands at columns and
        // rows 10 and 11, hence the bounds ending at 12.
        c.StretchDraw({10, 10, 16, 14}, pic);
    });
    EXPECT_EQ(img.pixel(4, 5), kRed);
    EXPECT_EQ(Bounds(Where(img, kRed)), (TRect{4, 5, 12, 12}));   // 1 pixel, and 2x2 stretched
    EXPECT_EQ(Bounds(Changed(img)), (TRect{4, 5, 16, 14}));
    EXPECT_EQ(Changed(img).size(), 6u + 24u);
}

// --- Text -------------------------------------------------------------------------------

TEST(QtCanvasText, DefaultFontIsTheArialTwinWithAThirteenPixelCell)
{
    QImage img = Picture(10, 10);
    QtCanvas c(&img);
    // QFontInfo tells the family really used, not the one asked for, so a missing font makes this
    // fail instead of being replaced silently.
    EXPECT_EQ(QFontInfo(ToQFont(c.Font())).family(), QString("Liberation Sans"));
    EXPECT_EQ(c.TextHeight("X"), 13);
    EXPECT_EQ(c.TextHeight(""), 13);
    EXPECT_EQ(c.TextWidth(""), 0);
    const int w1 = c.TextWidth("1");
    EXPECT_GT(w1, 0);
    EXPECT_LT(c.TextWidth("Hallo"), c.TextWidth("Hallo Welt"));
    TFont bold = c.Font();
    bold.style = fsBold;
    const int regular = c.TextWidth("Hallo Welt");
    c.SetFont(bold);
    EXPECT_GT(c.TextWidth("Hallo Welt"), regular);
}

TEST(QtCanvasText, NegativeHeightsAreCharacterHeightsPositiveOnesCellHeights)
{
    QImage img = Picture(10, 10);
    QtCanvas c(&img);
    TFont f;
    int last = 0;
    // Ordered by growing size, since each cell must be taller than the one before.
    for (int h : {-8, -11, -16, -24, -40}) {
        f.height = h;
        c.SetFont(f);
        const int cell = c.TextHeight("X");
        EXPECT_GT(cell, -h) << h;   // character height plus internal leading
        // Integer division: for -11 it is 143 / 10 = 14, plus 2 is 16, so cells of 12 to 15 pass.
        EXPECT_LT(cell, -h * 13 / 10 + 2) << h;
        EXPECT_GT(cell, last) << h;
        last = cell;
    }
    for (int h : {10, 13, 20, 33, 57}) {   // positive: the cell height itself, or just under
        f.height = h;
        c.SetFont(f);
        EXPECT_LE(c.TextHeight("X"), h) << h;
        EXPECT_GE(c.TextHeight("X"), h - 2) << h;
    }
}

TEST(QtCanvasText, DrawnInsideItsMeasuredBoxInTheFontColour)
{
    QImage img = Picture(120, 40);
    int w = 0, h = 0;
    Paint(img, [&](QtCanvas& c) {
        TFont f;
        f.color = clRed;
        c.SetFont(f);
        c.SetPen(ThinPen(clBlue, psSolid, pmNot));   // the pen plays no part
        c.TextOut(10, 5, "Hallo Welt");
        w = c.TextWidth("Hallo Welt");
        h = c.TextHeight("Hallo Welt");
    });
    const PixelSet painted = Changed(img);
    // Bounds of an empty set returns INT32_MAX and INT32_MIN, and the comparisons below would mean
    // nothing, hence ASSERT.
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(Where(img, kRed), painted);   // one colour: no smoothing, no background
    const TRect b = Bounds(painted);
    EXPECT_GE(b.Left, 10);
    EXPECT_LE(b.Left, 11);   // "H" starts at the left edge
    EXPECT_LE(b.Right, 10 + w);
    EXPECT_GE(b.Right, 10 + w - 2);
    EXPECT_GE(b.Top, 5);
    EXPECT_LE(b.Top, 7);   // capitals reach nearly to the top of the cell
    EXPECT_LE(b.Bottom, 5 + h);
}

TEST(QtCanvasText, SingleByteUmlautsAreDecoded)
{
    QImage img = Picture(80, 20);
    QtCanvas c(&img);
    // C4 followed by a plain letter is not valid UTF-8, so the two encodings can be told apart by
    // their bytes; both spell the same text and must measure the same.
    const std::string latin = "\xC4rger \xFC\xDF";   // Windows-1252
    const std::string utf8 = "\xC3\x84rger \xC3\xBC\xC3\x9F";
    EXPECT_EQ(c.TextWidth(latin), c.TextWidth(utf8));
    EXPECT_GT(c.TextWidth("\xC4"), 0);
    c.TextOut(2, 2, "\xC4");
    EXPECT_FALSE(Changed(img).empty());
}

TEST(QtCanvasText, UnderlineAndStrikeOutAddLines)
{
    auto drawn = [](uint8_t style) {
        QImage img = Picture(80, 20);
        Paint(img, [&](QtCanvas& c) {
            TFont f;
            f.style = style;
            c.SetFont(f);
            c.TextOut(2, 2, "nnnnn");
        });
        return Changed(img).size();
    };
    const size_t plain = drawn(0);
    EXPECT_GT(drawn(fsUnderline), plain + 10);
    EXPECT_GT(drawn(fsStrikeOut), plain + 10);
}

TEST(QtCanvasText, RotatedTextTurnsAboutItsTopLeftCorner)
{
    struct TurnCase {
        // In tenths of a degree, counterclockwise: 900 reads upwards.
        int orientation;
        // Expected box from the anchor (60, 60), width w and height h of the text.
        std::function<TRect(int w, int h)> box;
    };
    const TurnCase cases[] =
        {
            {900,
             [](int w, int h) {
        // The width runs up from the anchor and the height to its right: w = 50 and h = 13 give
        // columns 60 to 72 and rows 10 to 59.
        return TRect{60, 60 - w, 60 + h, 60};
             }},   // reads upwards
            {1800,
             [](int w, int h) {
        return TRect{60 - w, 60 - h, 60, 60};
             }},
                   {2700,
                    [](int w, int h) {
        return TRect{60 - h, 60, 60, 60 + w};
                    }},   // reads downwards
        };
    for (const TurnCase& tc : cases) {
        QImage img = Picture(120, 120);
        int w = 0, h = 0;
        Paint(img, [&](QtCanvas& c) {
            TFont f;
            f.orientation = tc.orientation;
            c.SetFont(f);
            c.TextOut(60, 60, "HHHHHHH");
            w = c.TextWidth("HHHHHHH");
            h = c.TextHeight("HHHHHHH");
        });
        const TRect expected = tc.box(w, h);
        const TRect got = Bounds(Changed(img));
        EXPECT_GE(got.Left, expected.Left - 1) << tc.orientation;
        EXPECT_LE(got.Right, expected.Right + 1) << tc.orientation;
        EXPECT_GE(got.Top, expected.Top - 1) << tc.orientation;
        EXPECT_LE(got.Bottom, expected.Bottom + 1) << tc.orientation;
        // Long along the reading direction.
        const bool upright = tc.orientation == 1800;
        // Containment alone would accept a tiny mark, so the extent along the reading direction
        // must come close to w; the 4 pixels allow for blank space beside the outer letters.
        EXPECT_GT(upright ? got.Width() : got.Height(), w - 4) << tc.orientation;
    }
}

}   // namespace

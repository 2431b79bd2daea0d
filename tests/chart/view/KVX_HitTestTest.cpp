/*
 * Builds small charts with hand-set geometry, simulates mouse clicks and checks what gets hit. A
 * test adds dots, lines or bars, lets CalcObjectPositions place them, and then passes a pixel and
 * two button flags to HitTest. The outcome is read from the return value and, in most tests, from
 * the series marks packed into a bit mask. Positions are recalculated after objects are added and
 * before the next click, because the clicks are meant for the placed objects.
 */
#include "chart/view/KVX_HitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/view/KVX_Positions.h"
#include "tests/chart/PlotViewFixture.h"

namespace {

// A plot of 0 ... 100 on both axes, 101 pixels wide and high from (10, 110): a click on
// pixel p is the value p - 10 across and 110 - p upwards. Three series.
struct Chart : PlotViewParts {
    Chart()
    {
        x.SetRange(0, 100, 10);
        y.SetRange(0, 100, 10);
        layout.PlotLeft = 10;
        layout.PlotBottom = 110;
        layout.PlotWidth = layout.PlotHeight = 101;
        // 101 pixels over 100 units. Value 50 is drawn at 10 + 50.5 = 60.5 and 110 - 50.5 = 59.5;
        // both round half to even to 60, the pixel whose click value is exactly 50.
        layout.XScale = layout.YScale = 1.01;
        series.SetSeriesCount(3);
    }
    // The box: the front plane keeps the click scale, the depth vector is (40, 20).
    void Set3D()
    {
        view.Dimension = dim3D;
        // The box is the front plane plus the depth vector: 101 + 40 = 141 and 101 + 20 = 121.
        // Change these together with the depth sizes.
        layout.PlotWidth = 141;
        layout.PlotHeight = 121;
        layout.DepthWidth = layout.DepthHeight = 101;
        layout.XScale3D = layout.YScale3D = 1.01;
        layout.DepthX = 40;
        layout.DepthY = 20;
    }
    // Bit s stands for series s, so 0b101 marks series 0 and 2 and unmarks series 1.
    void Mark(unsigned bits)
    {
        for (int32_t s = 0; s < 3; ++s)
            series.Items(s).SetMarked((bits >> s) & 1);
    }
    unsigned Marks() const
    {
        unsigned bits = 0;
        for (int32_t s = 0; s < 3; ++s)
            bits |= series.Items(s).Marked() ? 1u << s : 0u;
        return bits;
    }
};

TEST(HitTestTest, PointToValueDividesBySizeLessOne)
{
    Chart c;
    EXPECT_DOUBLE_EQ(PointToValueX(c.view, 10), 0);
    // One pixel past value 100: the result runs on to 101 instead of being clamped to the axis
    // range.
    EXPECT_DOUBLE_EQ(PointToValueX(c.view, 111), 101);
    EXPECT_DOUBLE_EQ(PointToValueY(c.view, 110), 0);
    EXPECT_DOUBLE_EQ(PointToValueY(c.view, 9), 101);
    c.Set3D();
    // 51 pixels make each step 100 / 50 = 2 units, so 10 pixels from the origin give 20. Using the
    // box width of 141 would give about 7.
    c.layout.DepthWidth = c.layout.DepthHeight = 51;   // the front plane decides in 3D
    EXPECT_DOUBLE_EQ(PointToValueX(c.view, 20), 20);
    EXPECT_DOUBLE_EQ(PointToValueY(c.view, 100), 20);
}

TEST(HitTestTest, PlotRectangleIncludesItsBordersAndDecidesWhetherToTest)
{
    struct Case {
        int x, y;
        bool inside;
    };
    // The accepted pixels run from 10 to 10 + 101 = 111 across and from 110 - 101 = 9 to 110 down;
    // the false cases lie one pixel beyond an edge.
    const Case cases[] = {
        {10, 9, true},    {111, 110, true}, {60, 60, true},   {9, 60, false},
        {112, 60, false}, {60, 8, false},   {60, 111, false},
    };
    Chart c;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        EXPECT_EQ(InPlotRect(c.view, k.x, k.y), k.inside);
        EXPECT_EQ(HitTestWanted(c.view, true, false, k.x, k.y), k.inside);
    }
    // (60, 60) is inside the plot, so the flags alone decide here: the first must be set and the
    // second clear.
    EXPECT_FALSE(HitTestWanted(c.view, false, false, 60, 60));
    EXPECT_FALSE(HitTestWanted(c.view, true, true, 60, 60));
}

TEST(HitTestTest, MarkingRulesAndWhatCountsAsAChange)
{
    // Dots of series 0, 1, 2 at (20, 20), (50, 50), (80, 80); nothing near (30, 10).
    enum Target { Empty = -2, Outside = -1, Dot0 = 0, Dot1 = 1, Dot2 = 2 };
    struct Case {
        const char* what;
        unsigned before;
        bool left, ctrl;
        int target;
        unsigned after;
        // Finding a dot counts as a change even if the marks end up the same; a click into the
        // empty plot counts only if it cleared a mark.
        bool changed;
    };
    const Case cases[] = {
        {"left on a dot clears the others and marks its series", 0b101, true, false, Dot1, 0b010, true},
        {"left on the dot of the only marked series", 0b010, true, false, Dot1, 0b010, true},
        {"ctrl+left unmarks a marked series", 0b010, true, true, Dot1, 0b000, true},
        {"ctrl+left adds another series", 0b001, true, true, Dot1, 0b011, true},
        {"left into the empty plot clears the marks", 0b101, true, false, Empty, 0b000, true},
        {"left into the empty plot without marks", 0b000, true, false, Empty, 0b000, false},
        {"ctrl+left into the empty plot keeps the marks", 0b001, true, true, Empty, 0b001, false},
        {"middle button on a dot changes no marks", 0b001, false, false, Dot2, 0b001, true},
        {"middle button into the empty plot", 0b001, false, false, Empty, 0b001, false},
        {"left outside the plot", 0b011, true, false, Outside, 0b011, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Chart c;
        c.objects.NewDot(0, 20, 20);
        c.objects.NewDot(1, 50, 50);
        c.objects.NewDot(2, 80, 80);
        CalcObjectPositions(c.view);
        c.Mark(k.before);
        // Pixel (40, 100) is value (30, 10), 10 units from the dot at (20, 20) and so well beyond
        // the tolerance.
        TPoint p{40, 100};
        if (k.target == Outside)
            p = {5, 60};
        else if (k.target >= 0)
            p = c.DotPixel(k.target);
        EXPECT_EQ(HitTest(c.view, k.left, k.ctrl, p.x, p.y), k.changed);
        EXPECT_EQ(c.Marks(), k.after);
    }
}

TEST(HitTestTest, ToleranceIsThreePixelsEachWay)
{
    Chart c;
    c.objects.NewDot(0, 50, 50);
    CalcObjectPositions(c.view);
    const TPoint d = c.DotPixel(0);
    // The offsets below are measured from this pixel, so the expected hits hold only if the dot is
    // really placed there.
    ASSERT_EQ(d, (TPoint{60, 60}));
    struct Case {
        int dx, dy;
        bool hit;
    };
    // (3, -3) is a hit although it is more than 4 pixels away diagonally: the tolerance is a
    // square, not a circle.
    const Case cases[] = {
        {3, 0, true},  {-3, 0, true},  {0, 3, true},  {0, -3, true},  {3, -3, true},
        {4, 0, false}, {-4, 0, false}, {0, 4, false}, {0, -4, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
        // The middle button reports a find without touching the marks.
        EXPECT_EQ(HitTest(c.view, false, false, d.x + k.dx, d.y + k.dy), k.hit);
    }
}

TEST(HitTestTest, BarsBeforeLinesBeforeDotsAndOnlyOneHit)
{
    Chart c;
    // The bar, the line and the dot all cover value (50, 50), the click at (60, 60), and belong to
    // different series, so the mark tells which one won.
    c.beams.emplace_back(0, 45, 45, 55, 55);
    c.objects.NewLine(1, 40, 50, 60, 50);
    c.objects.NewDot(2, 50, 50);
    CalcObjectPositions(c.view);
    // Each round removes the kind that has just won, bars first and then lines, so the next kind
    // is exposed to the same click. A single bit in the marks also shows that the objects
    // underneath were not hit.
    for (unsigned expected : {0b001u, 0b010u, 0b100u}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(HitTest(c.view, true, false, 60, 60));
        EXPECT_EQ(c.Marks(), expected);
        if (!c.beams.empty())
            c.beams.clear();
        else
            c.lines.clear();
    }
}

TEST(HitTestTest, AFlatBarIsNeverHit)
{
    Chart c;
    c.beams.emplace_back(0, 40, 50, 60, 50);   // no height
    c.beams.emplace_back(1, 50, 40, 50, 60);   // no width
    CalcObjectPositions(c.view);
    // Without this check the miss below could merely mean that the bars were out of view.
    ASSERT_TRUE(c.beams[0].InView && c.beams[1].InView);
    EXPECT_FALSE(HitTest(c.view, true, false, 60, 60));
    EXPECT_EQ(c.Marks(), 0u);
    // A bar with an area around the same click is hit, so the earlier miss was due to the flat
    // shape and not to the position.
    c.beams.emplace_back(2, 45, 45, 55, 55);
    CalcObjectPositions(c.view);
    EXPECT_TRUE(HitTest(c.view, true, false, 60, 60));
    EXPECT_EQ(c.Marks(), 0b100u);
}

TEST(HitTestTest, ALineIsHitWhereItCrossesTheClickBox)
{
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        int px, py;   // the click
        bool hit;
    };
    // The click box reaches 3 units each way. Pixel (60, 50) is value (50, 60), so its box spans
    // 47 to 53 across and 57 to 63 up, while the diagonal is only at 47 to 53 there. Pixel (90,
    // 50) is value (80, 60), and the line from (50, 50) to (150, 90) passes at 62.
    const Case cases[] = {
        {"on the diagonal", 0, 0, 100, 100, 60, 60, true},
        {"inside its bounding box, away from it", 0, 0, 100, 100, 60, 50, false},
        {"horizontal, 2 above", 20, 80, 40, 80, 40, 28, true},
        {"horizontal, 4 above", 20, 80, 40, 80, 40, 26, false},
        {"vertical, 3 beside", 30, 20, 30, 40, 43, 80, true},
        {"beyond its end", 20, 80, 40, 80, 54, 30, false},
        {"one end beyond the range, clicked inside", 50, 50, 150, 90, 90, 50, true},
        {"one end beyond the range, away from it", 50, 50, 150, 90, 90, 40, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Chart c;
        c.objects.NewLine(0, k.x1, k.y1, k.x2, k.y2);
        CalcObjectPositions(c.view);
        EXPECT_EQ(HitTest(c.view, false, false, k.px, k.py), k.hit);
    }
}

TEST(HitTestTest, InThreeDEachSeriesIsHitWhereItIsDrawn)
{
    Chart c;
    c.Set3D();
    c.objects.NewDot(0, 50, 50);           // front: drawn at (60, 60)
    c.objects.NewDot(2, 50, 50);           // back: drawn at (100, 40)
    c.objects.NewLine(1, 0, 80, 20, 80);   // halfway: drawn from (30, 19) to (50, 19)
    CalcObjectPositions(c.view);
    // The argument counts dots, not series: dot 1 is the one of series 2, moved from (60, 60) by
    // 40 right and 20 up.
    ASSERT_EQ(c.DotPixel(1), (TPoint{100, 40}));

    // Taking the depth shift of series 2 off the click leads back to (60, 60), value (50, 50). For
    // the front series the same pixel is value (90, 70), far from its dot.
    EXPECT_TRUE(HitTest(c.view, true, false, 100, 40));
    EXPECT_EQ(c.Marks(), 0b100u);
    EXPECT_TRUE(HitTest(c.view, true, false, 60, 60));
    EXPECT_EQ(c.Marks(), 0b001u);
    EXPECT_TRUE(HitTest(c.view, true, false, 40, 19));
    EXPECT_EQ(c.Marks(), 0b010u);
    // The front-plane pixel of the line is empty once it is set into the depth.
    EXPECT_TRUE(HitTest(c.view, true, false, 20, 29));   // clearing the mark is a change
    EXPECT_EQ(c.Marks(), 0u);
}

}   // namespace

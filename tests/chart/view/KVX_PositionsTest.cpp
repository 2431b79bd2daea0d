/*
 * Checks how CalcObjectPositions turns the values of dots, lines and bars into pixels for the
 * current range, dimension and series count. Each test fills the lists of a Chart, runs the
 * calculation on its view and reads back the InView flags and pixels. The layout is set by hand,
 * so expected pixels can be worked out from its origin, scales and depth vector. Objects must be
 * added and the range, scales and dimension set before the call, because nothing is placed until
 * it runs. A later call works on the same objects again and must replace the earlier result.
 */
#include "chart/view/KVX_Positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/chart/PlotViewFixture.h"

namespace {

// A plot of 0 ... 10 by 0 ... 10 whose value (x, y) lands on pixel (10 + 10x, 110 - 10y)
// in 2D and on (10 + 8x, 110 - 6y) on the front plane in 3D, with the depth vector (43, 25).
struct Chart : PlotViewParts {
    // The scales are plain numbers here and do not follow the axis range. A test that changes the
    // width of the range has to set XScale and XScale3D itself, or values and pixels no longer
    // match.
    Chart()
    {
        layout.PlotLeft = 10;
        layout.PlotBottom = 110;
        layout.PlotWidth = 100;
        layout.PlotHeight = 100;
        // 100 pixels over 10 units give 10 pixels a unit. The 3D scales are smaller, so the front
        // plane measures 80 by 60 pixels.
        layout.XScale = layout.YScale = 10;
        layout.XScale3D = 8;
        layout.YScale3D = 6;
        layout.DepthX = 43;
        layout.DepthY = 25;
        series.SetSeriesCount(1);
    }
};

// No value in view can land here, since the 2D plot covers pixels 10 to 110 both ways. A point
// that still holds kOld was therefore not written by the calculation.
constexpr TPoint kOld{-7, -7};   // pixels from an earlier layout

TEST(PositionsTest, ClippingToTheVisibleRange)
{
    // The kind selects the list an entry goes into and which of its fields are compared.
    enum Kind { Line, Dot, Bar };
    struct Case {
        const char* what;
        Kind kind;
        double x1, y1, x2, y2;   // a dot uses (x1, y1)
        bool inView;
        TPoint p1, p2;   // start / end, low / high corner, or the dot
    };
    // Cut ends follow from the slope. From (5, 5) to (15, 10) the line rises 0.5 a unit and meets
    // x = 10 at y = 7.5, which is pixel 110 - 75 = 35. From (-5, 6) to (6, 20) it is already at y
    // = 12.4 when it reaches x = 0, so it misses the plot although its x and y spans both overlap
    // the range. The dot at 10.0001 would round to the border pixel, but the decision is made on
    // the value.
    const Case cases[] = {
        {"both ends inside", Line, 1, 1, 2, 3, true, {20, 100}, {30, 80}},
        {"horizontal, cut on the left", Line, -1, 5, 3, 5, true, {10, 60}, {40, 60}},
        {"horizontal, cut on both sides", Line, -1, 5, 13, 5, true, {10, 60}, {110, 60}},
        {"vertical, cut at both ends", Line, 4, -3, 4, 13, true, {50, 110}, {50, 10}},
        {"vertical, cut at the top", Line, 4, 5, 4, 13, true, {50, 60}, {50, 10}},
        {"diagonal through two corners", Line, -2, -2, 12, 12, true, {10, 110}, {110, 10}},
        {"one end inside", Line, 5, 5, 15, 10, true, {60, 60}, {110, 35}},
        {"start on the border is kept", Line, 0, 5, 5, 15, true, {10, 60}, {35, 10}},
        {"passes beyond the corner", Line, -5, 6, 6, 20, false, kOld, kOld},
        {"wholly above the range", Line, 1, 11, 2, 12, false, kOld, kOld},
        {"ends coincide: not drawn, its point is mapped", Line, 3, 3, 3, 3, false, {40, 80}, {40, 80}},
        {"dot on the corner", Dot, 10, 0, 0, 0, true, {110, 110}, {}},
        {"dot just outside", Dot, 10.0001, 0, 0, 0, false, kOld, {}},
        {"bar cut at the top", Bar, 1, 0, 2, 15, true, {20, 110}, {30, 10}},
        {"bar cut on all sides", Bar, -1, -1, 11, 11, true, {10, 110}, {110, 10}},
        {"bar above the range", Bar, 1, 11, 2, 15, false, kOld, kOld},
    };
    // All cases share one chart, so a cut or rejected object must not disturb its neighbours in
    // the same list.
    Chart c;
    for (const Case& k : cases) {
        switch (k.kind) {
        case Line: c.objects.NewLine(0, k.x1, k.y1, k.x2, k.y2); break;
        case Dot: c.objects.NewDot(0, k.x1, k.y1); break;
        case Bar: c.beams.emplace_back(0, k.x1, k.y1, k.x2, k.y2); break;
        }
    }
    // The marker goes in after building and before calculating. Objects out of view are then seen
    // to keep their old pixels, and objects in view to get new ones.
    for (uint32_t i = 0; i < c.points.size(); ++i)
        c.points[i].ScreenPos = kOld;
    for (TKVX_Beam& b : c.beams)
        b.LowCorner.ScreenPos = b.HighCorner.ScreenPos = kOld;

    CalcObjectPositions(c.view);

    // Each kind has its own list, filled in case order, so one running index per kind finds the
    // object again. An index has to advance for its own kind only.
    size_t li = 0, di = 0, bi = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        switch (k.kind) {
        case Line: {
            const TKVX_Line& l = c.lines[li];
            EXPECT_EQ(l.InView, k.inView);
            EXPECT_EQ(c.LinePixel(li).Start, k.p1);
            EXPECT_EQ(c.LinePixel(li).End, k.p2);
            // Clipping moves the drawn end and not the value. For the line from x = -1 the start
            // is drawn at pixel 10, which is x = 0, while the point still says -1. This is what
            // lets a later range show the line in full again.
            EXPECT_EQ(l.StartPoint(c.points).X, std::min(k.x1, k.x2));   // values stay as built
            ++li;
            break;
        }
        case Dot: {
            EXPECT_EQ(c.dots[di].InView, k.inView);
            EXPECT_EQ(c.DotPixel(di), k.p1);
            ++di;
            break;
        }
        case Bar: {
            const TKVX_Beam& b = c.beams[bi++];
            EXPECT_EQ(b.InView, k.inView);
            EXPECT_EQ(b.LowCorner.ScreenPos, k.p1);
            EXPECT_EQ(b.HighCorner.ScreenPos, k.p2);
            // The bar cut at the top is drawn up to 10 but keeps its value of 15.
            EXPECT_EQ(b.HighCorner.Y, k.y2);
            break;
        }
        }
    }
}

TEST(PositionsTest, ThreeSeriesLieFrontHalfwayAndBackInThreeD)
{
    // (5, 5) is (50, 80) on the front plane; half the depth vector is (Rnd(21.5), Rnd(12.5)) = (22, 12).
    struct Case {
        bool inverted;
        TPoint dot[3];
    };
    // The back plane is the front pixel plus the whole depth vector: 50 + 43 = 93 and 80 - 25 =
    // 55. The two halves round to the even neighbour, 21.5 up to 22 and 12.5 down to 12, which
    // puts the middle series at (72, 68). Inverting swaps front and back and leaves the middle
    // where it is.
    const Case cases[] = {
        {false, {{50, 80}, {72, 68}, {93, 55}}},
        {true, {{93, 55}, {72, 68}, {50, 80}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.inverted);
        Chart c;
        c.view.Dimension = dim3D;
        c.series.SetSeriesCount(3);
        c.z.SetInverted(k.inverted);
        for (int32_t s = 0; s < 3; ++s) {
            c.objects.NewDot(s, 5, 5);
            // The line ends at the value of the dot but has points of its own, so equal pixels
            // show that dots and lines get the same shift for a series.
            c.objects.NewLine(s, 0, 0, 5, 5);
        }
        CalcObjectPositions(c.view);
        for (int32_t s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            const TPoint d = k.dot[s];
            EXPECT_EQ(c.DotPixel(s), d);
            EXPECT_EQ(c.LinePixel(s).End, d);
            // Both ends move by the same vector: the start (0, 0) is (10, 110) in front.
            EXPECT_EQ(c.LinePixel(s).Start, (TPoint{d.x - 40, d.y + 30}));
        }
    }
}

TEST(PositionsTest, NoDepthShiftForASingleSeriesOrInTwoD)
{
    struct Case {
        TKVX_Dimension dim;
        int32_t seriesCount;
        TPoint last;   // the dot of the last series at (5, 5)
    };
    // A single series stays on the front plane at (50, 80), with no second plane to spread
    // towards. In 2D the last of three series uses the plain scale, 10 + 50 and 110 - 50, and its
    // series number has no effect.
    const Case cases[] = {{dim3D, 1, {50, 80}}, {dim2D, 3, {60, 60}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.dim) << " " << k.seriesCount);
        Chart c;
        c.view.Dimension = k.dim;
        c.series.SetSeriesCount(k.seriesCount);
        c.objects.NewDot(k.seriesCount - 1, 5, 5);
        CalcObjectPositions(c.view);
        // Index 0 is the place in the dot list, not the series: the chart holds just this one dot.
        EXPECT_EQ(c.DotPixel(0), k.last);
    }
}

TEST(PositionsTest, BarsAreLeftAloneInThreeD)
{
    Chart c;
    c.view.Dimension = dim3D;
    // This bar lies wholly inside the range, so it is the dimension that keeps it out of view and
    // not the clipping.
    c.beams.emplace_back(0, 1, 0, 2, 5);
    c.beams[0].LowCorner.ScreenPos = c.beams[0].HighCorner.ScreenPos = kOld;
    CalcObjectPositions(c.view);
    EXPECT_FALSE(c.beams[0].InView);
    EXPECT_EQ(c.beams[0].LowCorner.ScreenPos, kOld);
    EXPECT_EQ(c.beams[0].HighCorner.ScreenPos, kOld);
}

TEST(PositionsTest, ARangeChangeMapsTheSameObjectsAnew)
{
    Chart c;
    c.objects.NewDot(0, 15, 5);
    CalcObjectPositions(c.view);
    EXPECT_FALSE(c.dots[0].InView);
    // The dot at x = 15 now lies 5 units from the left border, at 10 + 5 * 10 = 60. The range is
    // still 10 wide, so XScale needs no change.
    c.x.SetRange(10, 20, 1);   // the same scale of 10 pixels a unit
    CalcObjectPositions(c.view);
    EXPECT_TRUE(c.dots[0].InView);
    EXPECT_EQ(c.DotPixel(0), (TPoint{60, 60}));
}

// A dot and the two lines that meet at it share one point: whichever way the range
// moves, the dot and the line ends there land on the same pixel.
TEST(PositionsTest, ADotAndTheLinesThroughItLandOnOnePixel)
{
    for (TKVX_Dimension dim : {dim2D, dim3D}) {
        SCOPED_TRACE(int(dim));
        Chart c;
        c.view.Dimension = dim;
        c.series.SetSeriesCount(2);
        c.objects.NewDot(0, 0, 0);   // another series before: the shared points are not the first
        // NewPoint returns an index, and lines and dots built from it refer to the same point
        // instead of holding copies.
        const uint32_t a = c.objects.NewPoint(1, 2, 2), m = c.objects.NewPoint(1, 5, 5),
                       b = c.objects.NewPoint(1, 8, 3);
        c.objects.NewLineBetween(1, m, a);   // stored from its left end, a
        c.objects.NewLineBetween(1, m, b);
        for (uint32_t p : {a, m, b})
            c.objects.NewDotAt(1, p);
        struct Range {
            double xMin, xMax;
            bool aInView;
        };
        // The middle range pushes a out at the left, and the last one brings it back. The third
        // pass fails if InView or Cut keeps its value from the second.
        for (const Range r : {Range{0, 10, true}, Range{3, 10, false}, Range{0, 10, true}}) {
            SCOPED_TRACE(r.xMin);
            c.x.SetRange(r.xMin, r.xMax, 1);
            // The scales follow the range so that the plot keeps its width. For 3 to 10 a unit is
            // 100 / 7 pixels in 2D, and m at x = 5 lands on 10 + 28.6, rounded 39.
            c.layout.XScale = 100 / (r.xMax - r.xMin);
            c.layout.XScale3D = 80 / (r.xMax - r.xMin);
            CalcObjectPositions(c.view);
            // Pins down which end is a, since the checks on Start and End below depend on it.
            ASSERT_EQ(c.lines[0].Start, a);
            EXPECT_EQ(c.dots[1].InView, r.aInView);
            EXPECT_TRUE(c.dots[2].InView && c.dots[3].InView && c.lines[0].InView && c.lines[1].InView);
            EXPECT_EQ(c.lines[0].Cut, !r.aInView);   // cut at the border where a leaves the range
            EXPECT_FALSE(c.lines[1].Cut);
            EXPECT_EQ(c.LinePixel(0).End, c.DotPixel(2));
            EXPECT_EQ(c.LinePixel(1).Start, c.DotPixel(2));
            EXPECT_EQ(c.LinePixel(1).End, c.DotPixel(3));
            if (r.aInView)
                EXPECT_EQ(c.LinePixel(0).Start, c.DotPixel(1));
            else
                EXPECT_EQ(c.LinePixel(0).Start.x, c.layout.PlotLeft + (dim == dim3D ? 43 : 0));
        }
    }
}

// Long lists are positioned in chunks over threads; every object must land where it
// lands when it is positioned alone.
TEST(PositionsTest, ALongListLandsAsEachObjectAlone)
{
    for (TKVX_Dimension dim : {dim2D, dim3D}) {
        SCOPED_TRACE(int(dim));
        Chart all;
        all.view.Dimension = dim;
        all.series.SetSeriesCount(3);
        constexpr int kCount = 200000;
        for (int i = 0; i < kCount; ++i) {
            // x runs from -1 to just under 11 and y swings between -2 and 12, so the list mixes
            // objects inside, cut and outside all along its length.
            const double x = -1 + 12.0 * i / kCount, y = 5 + 7 * std::sin(i / 50.0);
            all.objects.NewDot(i % 3, x, y);
            all.objects.NewLine(i % 3, x, y, x + 0.5, 10 - y);
        }
        CalcObjectPositions(all.view);
        // Every check builds a chart of its own, so only a sample is compared. 997 is not a
        // multiple of 3, so the samples pass through all three series.
        for (int i = 0; i < kCount; i += 997) {
            Chart one;
            one.view.Dimension = dim;
            one.series.SetSeriesCount(3);
            const TKVX_ObjectPoint& p = all.DotPoint(static_cast<size_t>(i));
            const TKVX_ObjectPoint& a = all.lines[static_cast<size_t>(i)].StartPoint(all.points);
            const TKVX_ObjectPoint& b = all.lines[static_cast<size_t>(i)].EndPoint(all.points);
            // The series number and count have to match the long list, because in 3D they decide
            // the depth shift.
            one.objects.NewDot(i % 3, p.X, p.Y);
            one.objects.NewLine(i % 3, a.X, a.Y, b.X, b.Y);
            CalcObjectPositions(one.view);
            const TKVX_Dot& d = all.dots[static_cast<size_t>(i)];
            const TKVX_Line& l = all.lines[static_cast<size_t>(i)];
            ASSERT_EQ(d.InView, one.dots[0].InView) << i;
            ASSERT_EQ(l.InView, one.lines[0].InView) << i;
            // Pixels are compared for objects in view only; the others need not have been given
            // any.
            if (d.InView) {
                ASSERT_EQ(all.DotPixel(static_cast<size_t>(i)), one.DotPixel(0)) << i;
            }
            if (l.InView) {
                ASSERT_EQ(all.LinePixel(static_cast<size_t>(i)).Start, one.LinePixel(0).Start) << i;
                ASSERT_EQ(all.LinePixel(static_cast<size_t>(i)).End, one.LinePixel(0).End) << i;
            }
        }
    }
}

}   // namespace

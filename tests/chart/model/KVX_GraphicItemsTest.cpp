/*
 * Checks the geometry rules of beams, lines and dots and the dirty flags of TKVX_GraphicArea. A
 * line holds two indices into a point list that is passed in again at each query, so the tests
 * keep list and line together, in Segment or in TKVX_DrawingObjects. The area tests first pin the
 * defaults, then clear both dirty flags before a change, because a new area starts with both set.
 */
#include "chart/model/KVX_GraphicItems.h"

#include <gtest/gtest.h>

#include "chart/model/KVX_Builders.h"
#include "chart/view/KVX_GraphicArea.h"

namespace {

TEST(GraphicItemsTest, BeamCornersAreNormalised)
{
    // After the series index come two opposite corners, the high one first. Both coordinates have
    // to change places, so LowCorner becomes (1, -1) and HighCorner (2.5, 7).
    const TKVX_Beam b(3, 2.5, 7, 1, -1);
    EXPECT_EQ(b.SeriesIndex, 3);
    EXPECT_EQ(b.LowCorner.X, 1);
    EXPECT_EQ(b.LowCorner.Y, -1);
    EXPECT_EQ(b.HighCorner.X, 2.5);
    EXPECT_EQ(b.HighCorner.Y, 7);
    EXPECT_FALSE(b.InView);
    EXPECT_EQ(b.LowCorner.ScreenPos, TPoint{});
}

TEST(GraphicItemsTest, LineStartsAtTheSmallerXThenTheSmallerY)
{
    struct Case {
        double x1, y1, x2, y2;
        double sx, sy, ex, ey;
    };
    const Case cases[] = {
        {1, 5, 3, 2, 1, 5, 3, 2},   // already in order
        {3, 2, 1, 5, 1, 5, 3, 2},   // swapped by x
        {2, 9, 2, 4, 2, 4, 2, 9},   // equal x: swapped by y
        {2, 4, 2, 4, 2, 4, 2, 4},   // one point
    };
    for (const Case& c : cases) {
        TKVX_PointList points;
        const uint32_t a = points.Add(0, c.x1, c.y1), b = points.Add(0, c.x2, c.y2);
        // The constructor reads both points from the list to choose the start, so they have to be
        // added before it runs. For {3, 2, 1, 5} the start is (1, 5), since 1 is less than 3.
        const TKVX_Line l(0, a, b, points);
        EXPECT_EQ(l.StartPoint(points).X, c.sx);
        EXPECT_EQ(l.StartPoint(points).Y, c.sy);
        EXPECT_EQ(l.EndPoint(points).X, c.ex);
        EXPECT_EQ(l.EndPoint(points).Y, c.ey);
        // The ends are swapped as indices; the points stay where they were added.
        EXPECT_EQ(points[a].X, c.x1);
        EXPECT_EQ(points[b].Y, c.y2);
    }
}

// A line from (x1, y1) to (x2, y2) on points of its own.
struct Segment {
    TKVX_PointList points;
    TKVX_Line line;
    Segment(double x1, double y1, double x2, double y2)
    {
        const uint32_t a = points.Add(0, x1, y1), b = points.Add(0, x2, y2);
        // Assigned in the body because the points must exist first; the line refers to them by
        // index.
        line = TKVX_Line(0, a, b, points);
    }
    bool YAtX(double x, double& y) const { return line.YAtX(points, x, y); }
    bool XAtY(double y, double& x) const { return line.XAtY(points, y, x); }
};

TEST(GraphicItemsTest, YAtXAndXAtYStayOnTheSegment)
{
    const Segment rising(0, 0, 4, 2);
    struct Case {
        double at;
        bool ok;
        double result;
    };
    // The slope is 0.5, so x = 2 gives y = 1. Both ends belong to the segment, while -0.001 and
    // 4.5 lie outside and are not extrapolated.
    const Case yAtX[] = {{0, true, 0}, {2, true, 1}, {4, true, 2}, {-0.001, false, 0}, {4.5, false, 0}};
    for (const Case& c : yAtX) {
        SCOPED_TRACE(c.at);
        // The 99 is overwritten in failing cases too: a false return comes with a result of 0.
        double y = 99;
        EXPECT_EQ(rising.YAtX(c.at, y), c.ok);
        EXPECT_DOUBLE_EQ(y, c.result);
    }
    const Case xAtY[] = {{0, true, 0}, {0.5, true, 1}, {2, true, 4}, {2.1, false, 0}, {-1, false, 0}};
    for (const Case& c : xAtY) {
        SCOPED_TRACE(c.at);
        double x = 99;
        EXPECT_EQ(rising.XAtY(c.at, x), c.ok);
        EXPECT_DOUBLE_EQ(x, c.result);
    }

    // A falling segment: the start is the left end, y decreases.
    const Segment falling(4, 0, 0, 8);
    // The line is y = 8 - 2x, so x = 1 gives 6 and y = 2 gives x = 3.
    double v = 0;
    EXPECT_TRUE(falling.YAtX(1, v));
    EXPECT_DOUBLE_EQ(v, 6);
    EXPECT_TRUE(falling.XAtY(2, v));
    EXPECT_DOUBLE_EQ(v, 3);

    // No y on a vertical segment, no x on a horizontal one.
    const Segment vertical(1, 0, 1, 5);
    EXPECT_FALSE(vertical.YAtX(1, v));
    EXPECT_TRUE(vertical.XAtY(2, v));
    EXPECT_EQ(v, 1);
    const Segment horizontal(0, 3, 5, 3);
    // v still holds 1 from the vertical segment, so the 0 checked next was written by the failing
    // call.
    EXPECT_FALSE(horizontal.XAtY(3, v));
    EXPECT_EQ(v, 0);
}

TEST(DrawingObjectsTest, ObjectsAreKeptInCreationOrderAndCleared)
{
    TKVX_DrawingObjects objects;
    objects.NewDot(0, 1, 1);
    objects.NewDot(2, 0.5, 3);
    // Passed as (5, 5) to (1, 1), so the start has to be the second end, with X = 1. Dots and
    // lines look up their coordinates in the same objects.Points.
    objects.NewLine(1, 5, 5, 1, 1);
    objects.NewBeam(4, 0, 0, 1, 2);
    ASSERT_EQ(objects.Dots.size(), 2u);
    EXPECT_EQ(objects.Dots[1].SeriesIndex, 2);
    EXPECT_EQ(objects.Dots[1].Position(objects.Points).X, 0.5);
    EXPECT_EQ(objects.Lines[0].StartPoint(objects.Points).X, 1);
    EXPECT_EQ(objects.Beams[0].SeriesIndex, 4);

    objects.ClearDots();
    EXPECT_TRUE(objects.Dots.empty());
    EXPECT_EQ(objects.Lines.size(), 1u);
    objects.ClearLines();
    objects.ClearBeams();
    EXPECT_TRUE(objects.Lines.empty());
    EXPECT_TRUE(objects.Beams.empty());
}

TEST(GraphicAreaTest, NewAreaDefaults)
{
    TKVX_GraphicArea area;
    EXPECT_EQ(area.width(), 250);
    EXPECT_EQ(area.height(), 170);
    EXPECT_EQ(area.Dimension(), dim2D);
    EXPECT_TRUE(area.HelpLines().Empty());
    EXPECT_EQ(area.Legend(), leNone);
    EXPECT_EQ(area.LegendSize(), 20);
    EXPECT_EQ(area.LegendColCount(), 3);
    EXPECT_TRUE(area.CanClickObjects());
    EXPECT_FALSE(area.OnlinePainting());
    EXPECT_TRUE(area.LayoutDirty());
    EXPECT_TRUE(area.PictureDirty());
    EXPECT_FALSE(area.Building());
    EXPECT_FALSE(area.Printing());
    EXPECT_EQ(area.Series().SeriesCount(), 0);
    EXPECT_EQ(area.Series().BackgroundColor(), clSilver);
}

// Which dirty flags a change sets: the layout only where sizes or positions move.
TEST(GraphicAreaTest, SettersMarkWhatTheyInvalidate)
{
    TKVX_GraphicArea area;
    struct Case {
        const char* name;
        void (*change)(TKVX_GraphicArea&);
        bool layout;
    };
    // The two axis rows change an object obtained from the area and still have to set the area's
    // own flags.
    const Case cases[] = {
        {"Dimension", [](TKVX_GraphicArea& a) { a.SetDimension(dim3D); }, true},
        {"Legend", [](TKVX_GraphicArea& a) { a.SetLegend(leAlignTop); }, true},
        {"LegendSize", [](TKVX_GraphicArea& a) { a.SetLegendSize(30); }, true},
        {"HelpLines", [](TKVX_GraphicArea& a) { a.SetHelpLines({hlHoriz}); }, false},
        {"LegendColCount", [](TKVX_GraphicArea& a) { a.SetLegendColCount(5); }, false},
        {"LabelsFromList", [](TKVX_GraphicArea& a) { a.SetLabelsFromList(true); }, false},
        {"LabelsBetweenTicks", [](TKVX_GraphicArea& a) { a.SetLabelsBetweenTicks(true); }, false},
        {"an axis", [](TKVX_GraphicArea& a) { a.YAxis().SetName("Umsatz"); }, true},
        {"the z axis", [](TKVX_GraphicArea& a) { a.ZAxis().SetLength(80); }, true},
    };
    // One area serves all rows, so a row starts with the changes of those before it. This works
    // because each row sets a different property.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area.SetLayoutDirty(false);
        area.SetPictureDirty(false);
        c.change(area);
        EXPECT_EQ(area.LayoutDirty(), c.layout);
        EXPECT_TRUE(area.PictureDirty());

        // The same value again is no change.
        area.SetLayoutDirty(false);
        area.SetPictureDirty(false);
        c.change(area);
        EXPECT_FALSE(area.LayoutDirty());
        EXPECT_FALSE(area.PictureDirty());
    }

    // Stored only.
    area.SetCanClickObjects(false);
    area.SetOnlinePainting(true);
    // Still false from the end of the loop, so neither setter above has asked for a repaint.
    EXPECT_FALSE(area.PictureDirty());
    EXPECT_FALSE(area.CanClickObjects());
    EXPECT_TRUE(area.OnlinePainting());
}

}   // namespace

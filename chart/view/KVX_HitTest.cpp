/*
 * Finds the chart object under a mouse click and updates the marks of its series. HitTest first
 * rejects clicks outside the plot rectangle, then clears old marks if the click calls for it, and
 * asks FindHit for a series index. FindHit turns the click into a small box in axis values, using
 * the inverse mapping at the end of the chain, and compares it with the stored objects. The
 * mapping reads view.Layout, so the layout must have been calculated before a click is tested.
 */
#include "chart/view/KVX_HitTest.h"

#include <algorithm>

#include "chart/view/KVX_Layout.h"

namespace {

constexpr int kTolerance = 3;

struct Box {
    double XLo, XHi, YLo, YHi;
};

// The click box in values; in 3D its corners are first moved back out of the series'
// depth, so that a series is hit where it is drawn.
Box ClickBox(const TKVX_PlotView& view, int x, int y, bool shifted, int32_t series)
{
    // Pixel rows grow downwards while values grow upwards, so the low corner takes the larger y: a
    // click at (100, 200) gives lo (97, 203) and hi (103, 197).
    TPoint lo{x - kTolerance, y + kTolerance}, hi{x + kTolerance, y - kTolerance};
    if (shifted) {
        // Both corners move by the same offset, so the box keeps its size; a depth offset of (10,
        // 5) takes (97, 203) to (87, 208).
        lo = ShiftOutOfDepth(view, series, lo);
        hi = ShiftOutOfDepth(view, series, hi);
    }
    return Box{PointToValueX(view, lo.x), PointToValueX(view, hi.x), PointToValueY(view, lo.y),
               PointToValueY(view, hi.y)};
}

// The click box of the object's series, recomputed only when the series changes
// (the builders append objects series by series).
class SeriesBoxes {
public:
    SeriesBoxes(const TKVX_PlotView& view, int x, int y) : view_(view), x_(x), y_(y), shifted_(view.Dimension == dim3D)
    {
        if (!shifted_)
            box_ = ClickBox(view, x, y, false, 0);
    }
    const Box& For(int32_t series)
    {
        // In 2D the box from the constructor serves every series. In 3D valid_ forces the first
        // computation, since series_ starts at 0, which is also a real index.
        if (shifted_ && (!valid_ || series != series_)) {
            box_ = ClickBox(view_, x_, y_, true, series);
            series_ = series;
            valid_ = true;
        }
        return box_;
    }

private:
    const TKVX_PlotView& view_;
    int x_, y_;
    bool shifted_;
    bool valid_ = false;
    int32_t series_ = 0;
    Box box_{};
};

bool BeamHit(const TKVX_Beam& b, const Box& k)
{
    // The comparisons are strict, so a beam that merely touches the box is missed, and one without
    // width or height is never hit.
    const double lx = b.LowCorner.X, ly = b.LowCorner.Y, hx = b.HighCorner.X, hy = b.HighCorner.Y;
    return b.InView && lx != hx && ly != hy && k.XLo < hx && k.XHi > lx && k.YLo < hy && k.YHi > ly;
}

bool LineHit(const TKVX_Line& l, const TKVX_PointList& points, const Box& k)
{
    if (!l.InView)
        return false;
    const TKVX_ObjectPoint& a = l.StartPoint(points);
    const TKVX_ObjectPoint& b = l.EndPoint(points);
    const double x1 = a.X, y1 = a.Y, x2 = b.X, y2 = b.Y;
    if (std::max(x1, x2) < k.XLo || std::min(x1, x2) > k.XHi || std::max(y1, y2) < k.YLo
        || std::min(y1, y2) > k.YHi)
        return false;
    // The bounding rectangles overlap here, which for a horizontal, vertical or zero-length
    // segment already means contact.
    if (x1 == x2 || y1 == y2)
        return true;
    // A slanted segment can still pass by a corner of the box, so its crossings with the four edge
    // lines are checked against the extent of each edge.
    double t;
    if (SegmentYAtX(a, b, k.XLo, t) && t >= k.YLo && t <= k.YHi)
        return true;
    if (SegmentYAtX(a, b, k.XHi, t) && t >= k.YLo && t <= k.YHi)
        return true;
    if (SegmentXAtY(a, b, k.YLo, t) && t >= k.XLo && t <= k.XHi)
        return true;
    if (SegmentXAtY(a, b, k.YHi, t) && t >= k.XLo && t <= k.XHi)
        return true;
    return false;
}

bool DotHit(const TKVX_Dot& d, const TKVX_PointList& points, const Box& k)
{
    if (!d.InView)
        return false;
    const TKVX_ObjectPoint& p = d.Position(points);
    return p.X >= k.XLo && p.X <= k.XHi && p.Y >= k.YLo && p.Y <= k.YHi;
}

// Series index of the first object hit, or -1. Objects of a series that no longer
// exists (the table changed without the series being fitted) cannot be hit.
int32_t FindHit(const TKVX_PlotView& view, int x, int y)
{
    const int32_t n = view.Series.SeriesCount();
    auto known = [n](int32_t s) { return s >= 0 && s < n; };
    // Beams are tested without a depth shift even in 3D, so one box serves them all.
    const Box flat = ClickBox(view, x, y, false, 0);
    for (const TKVX_Beam& b : view.Beams)
        if (known(b.SeriesIndex) && BeamHit(b, flat))
            return b.SeriesIndex;
    SeriesBoxes boxes(view, x, y);
    for (const TKVX_Line& l : view.Lines)
        if (known(l.SeriesIndex) && LineHit(l, view.Points, boxes.For(l.SeriesIndex)))
            return l.SeriesIndex;
    for (const TKVX_Dot& d : view.Dots)
        if (known(d.SeriesIndex) && DotHit(d, view.Points, boxes.For(d.SeriesIndex)))
            return d.SeriesIndex;
    return -1;
}

}   // namespace

double PointToValueX(const TKVX_PlotView& view, int px)
{
    const TKVX_XYAxis& a = view.XAxis;
    const int32_t wt = view.Dimension == dim3D ? view.Layout.DepthWidth : view.Layout.PlotWidth;
    // With Min 0, MaxVisible 10, a width of 101 and PlotLeft 40, pixel 40 gives 0 and pixel 140
    // gives 10.
    return a.Min() + (a.MaxVisible() - a.Min()) / (wt - 1) * (px - view.Layout.PlotLeft);
}

double PointToValueY(const TKVX_PlotView& view, int py)
{
    const TKVX_XYAxis& a = view.YAxis;
    const int32_t ht = view.Dimension == dim3D ? view.Layout.DepthHeight : view.Layout.PlotHeight;
    return a.Min() + (a.MaxVisible() - a.Min()) / (ht - 1) * (view.Layout.PlotBottom - py);
}

bool InPlotRect(const TKVX_PlotView& view, int x, int y)
{
    const TKVX_Layout& L = view.Layout;
    return x >= L.PlotLeft && x <= L.PlotLeft + L.PlotWidth && y >= L.PlotBottom - L.PlotHeight && y <= L.PlotBottom;
}

bool HitTestWanted(const TKVX_PlotView& view, bool canClickObjects, bool rightButtonHeld, int x, int y)
{
    return canClickObjects && !rightButtonHeld && InPlotRect(view, x, y);
}

bool HitTest(TKVX_PlotView& view, bool leftButton, bool ctrl, int x, int y)
{
    if (!InPlotRect(view, x, y))
        return false;
    bool changed = false;
    if (leftButton && !ctrl) {
        for (int32_t s = 0; s < view.Series.SeriesCount(); ++s) {
            TKVX_Serie& serie = view.Series.Items(s);
            if (serie.Marked()) {
                serie.SetMarked(false);
                changed = true;
            }
        }
    }
    const int32_t hit = FindHit(view, x, y);
    // A plain left click on empty space still reports true if it cleared a mark.
    if (hit < 0)
        return changed;
    if (leftButton) {
        TKVX_Serie& serie = view.Series.Items(hit);
        serie.SetMarked(ctrl ? !serie.Marked() : true);
    }
    return true;
}

#include "chart/view/KVX_Positions.h"

#include <algorithm>
#include <vector>

#include "chart/model/KVX_Chunks.h"
#include "chart/view/KVX_Layout.h"
#include "platform/Canvas.h"

namespace {

struct Visible {
    double XMin, XMax, YMin, YMax;
    bool Contains(double x, double y) const { return x >= XMin && x <= XMax && y >= YMin && y <= YMax; }
};

struct Pt {
    double x, y;
    bool operator==(const Pt&) const = default;
};

// The depth offsets of all series, looked up per object without recomputing them.
class DepthShifter {
public:
    explicit DepthShifter(const TKVX_PlotView& view) : view_(view)
    {
        const int32_t n = view.Series.SeriesCount();
        active_ = view.Dimension == dim3D && n > 1;
        if (active_) {
            offsets_.resize(static_cast<size_t>(n));
            for (int32_t s = 0; s < n; ++s)
                offsets_[static_cast<size_t>(s)] = DepthOffset(view, s);
        }
    }
    bool Active() const { return active_; }
    TPoint Offset(int32_t s) const
    {
        if (s >= 0 && static_cast<size_t>(s) < offsets_.size())
            return offsets_[static_cast<size_t>(s)];
        return DepthOffset(view_, s);
    }

private:
    const TKVX_PlotView& view_;
    bool active_ = false;
    std::vector<TPoint> offsets_;
};

// Cuts a segment with at least one end outside to the visible rectangle. False when it
// does not cross the rectangle at all.
bool ClipSegment(const TKVX_ObjectPoint& a, const TKVX_ObjectPoint& b, const Visible& v, Pt& S, Pt& E)
{
    const double x1 = a.X, y1 = a.Y;
    const double x2 = b.X, y2 = b.Y;
    S = {x1, y1};
    E = {x2, y2};
    const bool sIn = v.Contains(x1, y1), eIn = v.Contains(x2, y2);
    if (x1 == x2) {
        if (y1 < v.YMin && v.YMin <= y2)
            S = {x1, v.YMin};
        if (y1 <= v.YMax && v.YMax < y2)
            E = {x1, v.YMax};
        return true;
    }
    if (y1 == y2) {
        if (x1 < v.XMin && v.XMin <= x2)
            S = {v.XMin, y1};
        if (x1 <= v.XMax && v.XMax < x2)
            E = {v.XMax, y1};
        return true;
    }
    bool needS = !sIn, needE = !eIn;
    auto take = [&](Pt c) {
        if (c == S || c == E)
            return;   // a corner is found on two edges; an end on the border is kept
        if (needS) {
            S = c;
            needS = false;
        } else if (needE) {
            E = c;
            needE = false;
        }
    };
    double t;
    if (SegmentYAtX(a, b, v.XMin, t) && t >= v.YMin && t <= v.YMax)
        take({v.XMin, t});
    if (SegmentYAtX(a, b, v.XMax, t) && t >= v.YMin && t <= v.YMax)
        take({v.XMax, t});
    if (SegmentXAtY(a, b, v.YMin, t) && t >= v.XMin && t <= v.XMax)
        take({t, v.YMin});
    if (SegmentXAtY(a, b, v.YMax, t) && t >= v.XMin && t <= v.XMax)
        take({t, v.YMax});
    return !needS && !needE;
}

// What every pass needs: the visible value ranges, the scales and the depth offsets.
struct Placement {
    explicit Placement(const TKVX_PlotView& view)
        : v{view.XAxis.Min(), view.XAxis.MaxVisible(), view.YAxis.Min(), view.YAxis.MaxVisible()},
          toPixel(view), depth(view)
    {
    }
    // The pixel of a value point of a series, moved into the series' depth.
    TPoint Place(const Pt& p, int32_t series) const
    {
        TPoint q = toPixel(p.x, p.y);
        if (depth.Active()) {
            const TPoint d = depth.Offset(series);
            q.x += d.x;
            q.y -= d.y;
        }
        return q;
    }

    const Visible v;
    const TKVX_PixelMap toPixel;
    const DepthShifter depth;
};

// Long lists in chunks over threads, the same pixels.
size_t Chunks(size_t n) { return kvx::ChunkCount(n, size_t{1} << 15); }

// Each point once; a point out of view keeps its pixel.
void PositionPoints(TKVX_PlotView& view, const Placement& at)
{
    TKVX_PointList& points = view.Points;
    kvx::ForChunks(points.size(), Chunks(points.size()), [&](size_t from, size_t to, size_t) {
        points.ForSeriesRuns(from, to, [&](size_t a, size_t b, int32_t series) {
            for (size_t i = a; i < b; ++i) {
                TKVX_ObjectPoint& p = points[uint32_t(i)];
                if (at.v.Contains(p.X, p.Y))
                    p.ScreenPos = at.Place({p.X, p.Y}, series);
            }
        });
    });
}

// A line with an end out of view is cut at the border; its pixels go to the cuts, by
// line index as the chunks join in order.
void PositionLines(TKVX_PlotView& view, const Placement& at)
{
    const Visible& v = at.v;
    TKVX_PointList& points = view.Points;
    TKVX_LineList& lines = view.Lines;
    const size_t lineChunks = Chunks(lines.size());
    std::vector<std::vector<TKVX_LineCut>> cuts(lineChunks);
    kvx::ForChunks(lines.size(), lineChunks, [&](size_t from, size_t to, size_t chunk) {
        for (size_t i = from; i < to; ++i) {
            TKVX_Line& line = lines[i];
            const TKVX_ObjectPoint& a = points[line.Start];
            const TKVX_ObjectPoint& b = points[line.End];
            const double x1 = a.X, y1 = a.Y, x2 = b.X, y2 = b.Y;
            line.Cut = false;
            line.InView = x2 >= v.XMin && x1 <= v.XMax && std::max(y1, y2) >= v.YMin && std::min(y1, y2) <= v.YMax
                && !(x1 == x2 && y1 == y2);
            if (!line.InView || (v.Contains(x1, y1) && v.Contains(x2, y2)))
                continue;
            Pt S, E;
            if (!ClipSegment(a, b, v, S, E)) {
                line.InView = false;
                continue;
            }
            line.Cut = true;
            cuts[chunk].push_back(
                TKVX_LineCut{uint32_t(i), at.Place(S, line.SeriesIndex), at.Place(E, line.SeriesIndex)});
        }
    });
    std::vector<TKVX_LineCut>& allCuts = points.Cuts();
    allCuts.clear();
    for (const std::vector<TKVX_LineCut>& c : cuts)
        allCuts.insert(allCuts.end(), c.begin(), c.end());
}

// Dots are in view with their point; bars (2D only) are cut to the visible ranges.
void PositionDotsAndBeams(TKVX_PlotView& view, const Placement& at)
{
    const Visible& v = at.v;
    const TKVX_PointList& points = view.Points;
    kvx::ForChunks(view.Dots.size(), Chunks(view.Dots.size()), [&](size_t from, size_t to, size_t) {
        for (size_t i = from; i < to; ++i) {
            TKVX_Dot& dot = view.Dots[i];
            const TKVX_ObjectPoint& p = points[dot.Point];
            dot.InView = v.Contains(p.X, p.Y);
        }
    });

    if (view.Dimension == dim3D)
        return;
    for (TKVX_Beam& beam : view.Beams) {
        const TKVX_ObjectPoint& lo = beam.LowCorner;
        const TKVX_ObjectPoint& hi = beam.HighCorner;
        beam.InView = hi.X >= v.XMin && lo.X <= v.XMax && hi.Y >= v.YMin && lo.Y <= v.YMax;
        if (!beam.InView)
            continue;
        beam.LowCorner.ScreenPos = at.toPixel(std::max(lo.X, v.XMin), std::max(lo.Y, v.YMin));
        beam.HighCorner.ScreenPos = at.toPixel(std::min(hi.X, v.XMax), std::min(hi.Y, v.YMax));
    }
}

}   // namespace

void CalcObjectPositions(TKVX_PlotView& view)
{
    const Placement at(view);
    PositionPoints(view, at);
    PositionLines(view, at);
    PositionDotsAndBeams(view, at);
}

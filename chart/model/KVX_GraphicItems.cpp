/*
 * Answers geometric questions about the chart's points and lines: which series run a point belongs
 * to, where a segment meets a given x or y, and between which pixels a line is drawn. Lines hold
 * only indices, so the point list passed in must be the one they were built on.
 */
#include "chart/model/KVX_GraphicItems.h"

#include <algorithm>

void TKVX_PointList::clear()
{
    items_.clear();
    runs_.clear();
    cuts_.clear();
}

size_t TKVX_PointList::RunAt(size_t i) const
{
    // Looks for the first run starting after i and steps back one: with runs starting at 0, 5 and
    // 9, i = 7 finds the run at 9 and returns 1.
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), i,
                                        [](size_t v, const Run& r) { return v < r.First; });
    return after == runs_.begin() ? 0 : size_t(after - runs_.begin()) - 1;
}

TKVX_Beam::TKVX_Beam(int32_t seriesIndex, double x1, double y1, double x2, double y2) : SeriesIndex(seriesIndex)
{
    LowCorner.X = std::min(x1, x2);
    LowCorner.Y = std::min(y1, y2);
    HighCorner.X = std::max(x1, x2);
    HighCorner.Y = std::max(y1, y2);
}

bool SegmentYAtX(const TKVX_ObjectPoint& s, const TKVX_ObjectPoint& e, double x, double& y)
{
    const double x1 = s.X, y1 = s.Y, x2 = e.X, y2 = e.Y;
    y = 0;
    if (x1 == x2 || x < std::min(x1, x2) || x > std::max(x1, x2))
        return false;
    const double slope = (y2 - y1) / (x2 - x1);
    y = y1 + (x - x1) * slope;
    return true;
}

bool SegmentXAtY(const TKVX_ObjectPoint& s, const TKVX_ObjectPoint& e, double y, double& x)
{
    const double x1 = s.X, y1 = s.Y, x2 = e.X, y2 = e.Y;
    x = 0;
    if (y1 == y2 || y < std::min(y1, y2) || y > std::max(y1, y2))
        return false;
    x = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
    return true;
}

bool TKVX_Line::YAtX(const TKVX_PointList& points, double x, double& y) const
{
    return SegmentYAtX(points[Start], points[End], x, y);
}

bool TKVX_Line::XAtY(const TKVX_PointList& points, double y, double& x) const
{
    return SegmentXAtY(points[Start], points[End], y, x);
}

TKVX_LinePixels LinePixels(const TKVX_PointList& points, const TKVX_Line& line, uint32_t index)
{
    if (line.Cut) {
        const std::vector<TKVX_LineCut>& cuts = points.Cuts();
        // The binary search needs the cuts in ascending line index. A line marked as cut but
        // without an entry gets its end points' pixels.
        const auto it = std::lower_bound(cuts.begin(), cuts.end(), index,
                                         [](const TKVX_LineCut& c, uint32_t i) { return c.Line < i; });
        if (it != cuts.end() && it->Line == index)
            return {it->Start, it->End};
    }
    return {points[line.Start].ScreenPos, points[line.End].ScreenPos};
}

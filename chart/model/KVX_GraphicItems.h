#pragma once
// The chart's drawing objects in value coordinates: bars, dots and line segments,
// each tagged with its series. Plain values, kept contiguously in the area's lists.
// Dots and lines refer to the value points of a point list: a point where a line ends
// and a dot sits is stored and mapped to its pixel once.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/Canvas.h"   // TPoint

// A point in value coordinates with the pixel the layout maps it to.
struct TKVX_ObjectPoint {
    double X = 0;
    double Y = 0;
    TPoint ScreenPos;
};

// The pixels a line is drawn between when the layout has cut it at the plot border.
struct TKVX_LineCut {
    uint32_t Line = 0;   // index in the line list
    TPoint Start, End;
};

// The value points of the dots and lines, appended series by series. Points of one
// series lie together (the depth of a 3D chart moves them alike).
class TKVX_PointList {
public:
    // Appends a point of the series; its index for the objects.
    uint32_t Add(int32_t seriesIndex, double x, double y)
    {
        if (items_.size() >= kMaxPoints)
            throw std::length_error("too many points");
        const auto index = static_cast<uint32_t>(items_.size());
        if (runs_.empty() || runs_.back().SeriesIndex != seriesIndex)
            runs_.push_back(Run{index, seriesIndex});
        items_.push_back(TKVX_ObjectPoint{x, y, TPoint{}});
        return index;
    }
    const TKVX_ObjectPoint& operator[](uint32_t i) const { return items_[i]; }
    TKVX_ObjectPoint& operator[](uint32_t i) { return items_[i]; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear();
    void reserve(size_t n) { items_.reserve(n); }

    // f(from, to, series) for the runs of points of one series within [from, to).
    template <class F>
    void ForSeriesRuns(size_t from, size_t to, F&& f) const
    {
        size_t r = RunAt(from);
        while (from < to && r < runs_.size()) {
            const size_t end = r + 1 < runs_.size() ? std::min<size_t>(runs_[r + 1].First, to) : to;
            f(from, end, runs_[r].SeriesIndex);
            from = end;
            ++r;
        }
    }

    // The pixels of the cut lines, by line index; written by the layout.
    std::vector<TKVX_LineCut>& Cuts() { return cuts_; }
    const std::vector<TKVX_LineCut>& Cuts() const { return cuts_; }

private:
    static constexpr size_t kMaxPoints = UINT32_MAX;   // indices are 32 bits
    struct Run {
        uint32_t First;
        int32_t SeriesIndex;
    };
    size_t RunAt(size_t i) const;

    std::vector<TKVX_ObjectPoint> items_;
    std::vector<Run> runs_;
    std::vector<TKVX_LineCut> cuts_;
};

// An axis-parallel rectangle. InView sits beside SeriesIndex in the padding before the
// doubles: a million objects are 8 MB smaller for it.
struct TKVX_Beam {
    int32_t SeriesIndex = 0;
    bool InView = false;
    TKVX_ObjectPoint LowCorner;    // smaller x, smaller y
    TKVX_ObjectPoint HighCorner;   // larger x, larger y

    TKVX_Beam() = default;
    TKVX_Beam(int32_t seriesIndex, double x1, double y1, double x2, double y2);
};

struct TKVX_Dot {
    int32_t SeriesIndex = 0;
    bool InView = false;
    uint32_t Point = 0;

    TKVX_Dot() = default;
    TKVX_Dot(int32_t seriesIndex, uint32_t point) : SeriesIndex(seriesIndex), Point(point) {}

    const TKVX_ObjectPoint& Position(const TKVX_PointList& points) const { return points[Point]; }
};

// A segment; Start is the end with the smaller x, on equal x the smaller y.
struct TKVX_Line {
    int32_t SeriesIndex = 0;
    bool InView = false;
    bool Cut = false;   // drawn between the pixels of its entry in the cuts, not its points'
    uint32_t Start = 0;
    uint32_t End = 0;

    TKVX_Line() = default;
    // Between two points of the list, ordered as above.
    TKVX_Line(int32_t seriesIndex, uint32_t a, uint32_t b, const TKVX_PointList& points)
        : SeriesIndex(seriesIndex), Start(a), End(b)
    {
        const TKVX_ObjectPoint &p = points[a], &q = points[b];
        if (p.X > q.X || (p.X == q.X && p.Y > q.Y)) {
            Start = b;
            End = a;
        }
    }

    const TKVX_ObjectPoint& StartPoint(const TKVX_PointList& points) const { return points[Start]; }
    const TKVX_ObjectPoint& EndPoint(const TKVX_PointList& points) const { return points[End]; }

    // The segment's y at x; false (and y = 0) for a vertical segment or an x outside it.
    bool YAtX(const TKVX_PointList& points, double x, double& y) const;
    // The segment's x at y; false (and x = 0) for a horizontal segment or a y outside it.
    bool XAtY(const TKVX_PointList& points, double y, double& x) const;
};

// YAtX and XAtY of the segment from s to e (s the end with the smaller x).
bool SegmentYAtX(const TKVX_ObjectPoint& s, const TKVX_ObjectPoint& e, double x, double& y);
bool SegmentXAtY(const TKVX_ObjectPoint& s, const TKVX_ObjectPoint& e, double y, double& x);

// The pixels a line in view is drawn between (index: its place in the line list).
struct TKVX_LinePixels {
    TPoint Start, End;
};
TKVX_LinePixels LinePixels(const TKVX_PointList& points, const TKVX_Line& line, uint32_t index);

// The area's object lists, in creation order (drawing order in 2D, search order of the hit test).
using TKVX_BeamList = std::vector<TKVX_Beam>;
using TKVX_DotList = std::vector<TKVX_Dot>;
using TKVX_LineList = std::vector<TKVX_Line>;

static_assert(sizeof(TKVX_Dot) <= 12 && sizeof(TKVX_Line) <= 16 && sizeof(TKVX_ObjectPoint) <= 24
                  && sizeof(TKVX_Beam) <= 56,
              "object sizes grew: a million objects cost that many times more");

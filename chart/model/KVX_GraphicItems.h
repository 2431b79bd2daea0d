#pragma once
// The chart's drawing objects in value coordinates: bars, dots and line segments,
// each tagged with its series. Plain values, kept contiguously in the area's lists.
#include <cstdint>
#include <vector>

#include "platform/Canvas.h"   // TPoint

// A point in value coordinates with the pixel the layout maps it to.
struct TKVX_ObjectPoint {
    double X = 0;
    double Y = 0;
    TPoint ScreenPos;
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
    TKVX_ObjectPoint Position;

    TKVX_Dot() = default;
    TKVX_Dot(int32_t seriesIndex, double x, double y);
};

// A segment; StartPoint is the end with the smaller x, on equal x the smaller y.
struct TKVX_Line {
    int32_t SeriesIndex = 0;
    bool InView = false;
    TKVX_ObjectPoint StartPoint;
    TKVX_ObjectPoint EndPoint;

    TKVX_Line() = default;
    TKVX_Line(int32_t seriesIndex, double x1, double y1, double x2, double y2);

    // The segment's y at x; false (and y = 0) for a vertical segment or an x outside it.
    bool YAtX(double x, double& y) const;
    // The segment's x at y; false (and x = 0) for a horizontal segment or a y outside it.
    bool XAtY(double y, double& x) const;
};

// The area's object lists, in creation order (drawing order in 2D, search order of the hit test).
using TKVX_BeamList = std::vector<TKVX_Beam>;
using TKVX_DotList = std::vector<TKVX_Dot>;
using TKVX_LineList = std::vector<TKVX_Line>;

static_assert(sizeof(TKVX_Dot) <= 32 && sizeof(TKVX_Line) <= 56 && sizeof(TKVX_Beam) <= 56,
              "object sizes grew: a million objects cost that many times more");

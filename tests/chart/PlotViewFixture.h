#pragma once
// A chart's parts as plain objects and the view over them, for the tests of the layout,
// the positions, the painting and the hit test. Each test derives its own chart from it
// and sets the geometry it needs.
#include <string>
#include <vector>

#include "chart/model/KVX_Builders.h"
#include "chart/view/KVX_PlotView.h"

struct PlotViewParts {
    TKVX_XYAxis x, y;
    TKVX_ZAxis z;
    TKVX_Series series;
    TKVX_DrawingObjects objects;   // NewDot / NewLine add objects with their points
    TKVX_BeamList& beams = objects.Beams;
    TKVX_DotList& dots = objects.Dots;
    TKVX_LineList& lines = objects.Lines;
    TKVX_PointList& points = objects.Points;
    std::vector<std::string> labels;
    TKVX_Layout layout;
    TKVX_PlotView view{.XAxis = x,
                       .YAxis = y,
                       .ZAxis = z,
                       .Series = series,
                       .Beams = beams,
                       .Dots = dots,
                       .Lines = lines,
                       .Points = points,
                       .CategoryLabels = labels,
                       .HelpLines = {},
                       .Layout = layout};

    PlotViewParts() = default;
    const TKVX_ObjectPoint& DotPoint(size_t i) const { return dots[i].Position(points); }
    TPoint DotPixel(size_t i) const { return DotPoint(i).ScreenPos; }
    // The pixels line i is drawn between.
    TKVX_LinePixels LinePixel(size_t i) const { return LinePixels(points, lines[i], static_cast<uint32_t>(i)); }
    // A copy's view would still point at the original's parts.
    PlotViewParts(const PlotViewParts&) = delete;
    PlotViewParts& operator=(const PlotViewParts&) = delete;
};

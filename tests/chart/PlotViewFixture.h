#pragma once
// A chart's parts as plain objects and the view over them, for the tests of the layout,
// the positions, the painting and the hit test. Each test derives its own chart from it
// and sets the geometry it needs.
#include <string>
#include <vector>

#include "chart/view/KVX_PlotView.h"

struct PlotViewParts {
    TKVX_XYAxis x, y;
    TKVX_ZAxis z;
    TKVX_Series series;
    TKVX_BeamList beams;
    TKVX_DotList dots;
    TKVX_LineList lines;
    std::vector<std::string> labels;
    TKVX_Layout layout;
    TKVX_PlotView view{.XAxis = x,
                       .YAxis = y,
                       .ZAxis = z,
                       .Series = series,
                       .Beams = beams,
                       .Dots = dots,
                       .Lines = lines,
                       .CategoryLabels = labels,
                       .HelpLines = {},
                       .Layout = layout};

    PlotViewParts() = default;
    // A copy's view would still point at the original's parts.
    PlotViewParts(const PlotViewParts&) = delete;
    PlotViewParts& operator=(const PlotViewParts&) = delete;
};

#pragma once
// What kurvex inspect prints: the chart's settings, objects and computed layout.
#include <string>
#include <vector>

#include "chart/view/KVX_PlotView.h"
#include "tools/kurvex/Json.h"

class TKurvex;

// The layout of the drawing area at its current size, computed by the area as its
// painting does; it also writes the objects' pixels and the automatic label frequencies.
TKVX_Layout ComputeLayout(TKurvex& chart);

// The labels painted at the ticks of an axis, one per tick (empty where none is drawn).
std::vector<std::string> PaintedTickLabels(const TKurvex& chart, bool xAxis);

// The "layout" object: size, plot rectangle, depth vector and legend rectangle.
JsonValue LayoutJson(const TKVX_Layout& layout);

// The whole description; messages are the texts the chart showed, in order.
JsonValue DescribeChart(TKurvex& chart, const std::vector<std::string>& messages);

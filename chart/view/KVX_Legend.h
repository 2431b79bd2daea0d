#pragma once
// The legend: per series a dot sample, a line sample and the name, column by column
// inside the layout's legend rectangle.
#include "chart/view/KVX_PlotView.h"
#include "platform/Canvas.h"

// Nothing without series, without legend or when the legend rectangle has no area.
// Restores the canvas's pen, brush and font.
void DrawLegend(const TKVX_PlotView& view, Canvas& canvas);

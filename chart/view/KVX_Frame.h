#pragma once
// The diagram's frame: border, axes with ticks, labels and names, help lines and zero
// lines, for the flat plot and for the oblique box. They read the computed layout only.
#include "chart/view/KVX_PlotView.h"
#include "platform/Canvas.h"

// Flat frame: border, axes, then the help lines and the zero lines.
// The brush and font are restored; the pen is left solid, black, width 1.
void DrawFrame2D(const TKVX_PlotView& view, Canvas& canvas);

// The box: floor, left and back wall, their help lines and the zero lines, then the
// axes along the front edges. The brush and font are restored; the pen is left solid black.
void DrawFrame3D(const TKVX_PlotView& view, Canvas& canvas);

// Ticks, tick labels and axis names of the X and Y axis, sized by the plot of the current
// dimension (PlotWidth/PlotHeight in 2D, DepthWidth/DepthHeight in 3D). Drawn with a solid
// black pen, which it leaves set; the brush and font are restored.
void DrawAxes(const TKVX_PlotView& view, Canvas& canvas);

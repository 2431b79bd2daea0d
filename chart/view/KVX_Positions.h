#pragma once
// Pixel positions of the drawing objects for the current layout, with the cutting of
// whatever leaves the visible axis ranges at the border of the plot.
#include "chart/view/KVX_PlotView.h"

// Points, lines, then dots, then (in 2D only) bars: writes their ScreenPos and InView
// from the scales in view.Layout, which CalcLayoutMetrics must have computed. Value
// coordinates stay untouched; points and bars out of view keep their previous pixels.
// A line with an end out of view is cut at the border: Cut is set and its pixels are in
// the point list's cuts. In 3D with more than one series every pixel is moved into its
// series' depth. Bars are left alone in 3D.
void CalcObjectPositions(TKVX_PlotView& view);

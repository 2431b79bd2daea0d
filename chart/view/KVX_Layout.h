#pragma once
// The chart's geometry before anything is painted: label metrics, legend rectangle,
// plot rectangle, the scales from values to pixels, print scaling and centring, the
// automatic label frequency and the oblique box of the 3D view.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart/view/KVX_PlotView.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

// Most label texts an axis is measured and drawn with. Ticks cost at most one mark per
// pixel whatever their number, but every label is a text of its own, shaped to measure
// it (some microseconds each): an axis that would need more (a tiny Intervall labelled
// at every tick) shows its ticks without labels. A sequence of 100 000 values stays
// below it.
constexpr int64_t kMaxLabelTexts = 200000;

// Label texts the layout measures for an axis: every tick's while the automatic label
// frequency is still to be decided, else every LabelFreq-th; 0 with LabelFreq 0.
int64_t LabelTextCount(const TKVX_XYAxis& axis);

// Whether the layout measures and the frame draws the axis's labels.
bool AxisShowsLabels(const TKVX_XYAxis& axis);

// The smallest label frequency i in 1 ... tics - 1 that fits, else tics (at least 1).
// fits(i) must not turn false again once true, as the label extent (tics div i) x spacing
// never grows with i: a binary search then finds it in some thirty calls.
template <typename Fits>
int32_t AutoLabelFreq(int32_t tics, Fits fits)
{
    int32_t lo = 1, hi = std::max(tics, 1);   // the answer lies in lo ... hi
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (fits(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Nearest integer, ties to even, as a pixel coordinate (pinned to the int range).
inline int32_t RndPixel(double v) { return Rnd(v); }

// Steps of the layout, all writing view.Layout. Layout.Width and Layout.Height (the
// area's size) must be set by the caller. Texts are measured on `measure` with its
// current font. Also stores the automatic label frequencies into the axes (silently).
// The caller then computes the object positions (CalcObjectPositions) and clears its
// LayoutDirty flag. Exceptions of the axis getters propagate.
void CalcLayoutMetrics(TKVX_PlotView& view, Canvas& measure);

// The layout of a print (view.Printing set) with the largest printed text that leaves the
// plot at least half of its share of the graphic, in width and in height, that it has in
// the screen layout (measured on `screen` with its current font). The text keeps its
// readable size on paper (the default font, height 0) where that leaves enough; else it
// shrinks with the scale, down to 1 pixel; where even that is too large, the labels get
// less room than they measure. Sets the chosen font on `paper` and returns its height
// (0 or the negative pixel height). The layout is left as CalcLayoutMetrics leaves it.
int32_t CalcPrintLayoutMetrics(TKVX_PlotView& view, Canvas& screen, Canvas& paper);

// Pixels of the default font (height 0) on a canvas: 11 on a 96 dpi screen.
int32_t DefaultFontPixels(const Canvas& canvas);

// The legend strip for an area of w x h pixels (unscaled); empty without legend.
TRect LegendRect(TKVX_Legend legend, uint8_t legendSize, int32_t w, int32_t h);

// Depth vector for a Z axis angle (degrees) and length (pixels, already scaled).
void DepthVector(int32_t angle, int32_t length, int32_t& depthX, int32_t& depthY);

// The value-to-pixel mapping of the current dimension, hoisted for loops over many
// objects: the 2D scales in 2D, the front plane's scales in 3D.
struct TKVX_PixelMap {
    double XMin = 0, YMin = 0;
    double XScale = 0, YScale = 0;
    double Left = 0, Bottom = 0;

    explicit TKVX_PixelMap(const TKVX_PlotView& view);
    TPoint operator()(double x, double y) const
    {
        return TPoint{RndPixel((x - XMin) * XScale + Left), RndPixel(Bottom - (y - YMin) * YScale)};
    }
};

// Pixel of a value pair (on the front plane in 3D).
TPoint ValueToPoint(const TKVX_PlotView& view, double x, double y);

// Share of the depth vector by which series s lies behind the front plane: 0 for the
// front series, 1 for the back one; 0 for every series when there are fewer than two.
// Reversed with an inverted Z axis; always within 0 ... 1.
double DepthFraction(const TKVX_PlotView& view, int32_t seriesIndex);

// The pixel offset (Rnd(DepthX * f), Rnd(DepthY * f)) of series s; y counts upwards.
TPoint DepthOffset(const TKVX_PlotView& view, int32_t seriesIndex);

// A pixel of series s moved out of its depth onto the front plane. It does not look
// at the dimension: callers shift only in 3D.
TPoint ShiftOutOfDepth(const TKVX_PlotView& view, int32_t seriesIndex, TPoint p);

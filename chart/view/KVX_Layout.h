#pragma once
// The chart's geometry before anything is painted: label metrics, legend rectangle,
// plot rectangle, the scales from values to pixels, print scaling and centring, the
// automatic label frequency and the oblique box of the 3D view.
#include <cmath>
#include <cstdint>

#include "chart/view/KVX_PlotView.h"
#include "platform/Canvas.h"

// Most ticks an axis gets labels, tick marks and help lines for. An axis whose Tics
// exceeds it (a tiny Intervall against its range) is measured and drawn without any
// ticks at all, so that a layout or paint cannot crawl through millions of labels.
constexpr int32_t kMaxDrawnTicks = 10000;

// Tick count of an axis that the layout measures and the frame draws: Tics, or 0 when
// the axis has no interval to show or more than kMaxDrawnTicks.
int32_t MeasuredTics(const TKVX_XYAxis& axis);

// Nearest integer, ties to even, as a pixel coordinate; values beyond the int range
// are pinned to its ends instead of overflowing.
inline int32_t RndPixel(double v)
{
    constexpr double kLo = -2147483648.0, kHi = 2147483647.0;
    const double r = std::rint(v);   // ties to even under the default rounding mode
    if (!(r >= kLo)) return r != r ? 0 : INT32_MIN;   // NaN gives 0
    if (r > kHi) return INT32_MAX;
    return static_cast<int32_t>(r);
}

// Steps of the layout, all writing view.Layout. Layout.Width and Layout.Height (the
// area's size) must be set by the caller. Texts are measured on `measure` with its
// current font. Also stores the automatic label frequencies into the axes (silently).
// The caller then computes the object positions (CalcObjectPositions) and clears its
// LayoutDirty flag. Exceptions of the axis getters propagate.
void CalcLayoutMetrics(TKVX_PlotView& view, Canvas& measure);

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

// A front-plane pixel moved into the depth of series s, and back. They do not look
// at the dimension: callers shift only in 3D.
TPoint ShiftIntoDepth(const TKVX_PlotView& view, int32_t seriesIndex, TPoint p);
TPoint ShiftOutOfDepth(const TKVX_PlotView& view, int32_t seriesIndex, TPoint p);

#include "chart/view/KVX_Layout.h"

#include <algorithm>
#include <string>

namespace {

// pi to extended precision.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

int32_t Rnd(double v)
{
    return RndPixel(v);
}

struct LabelSizes {
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    int32_t FirstWidth = 0;
    bool Measured = false;   // false: too many ticks, the axis shows no labels
};

// Measures the label texts of ticks 0 ... MeasuredTics. A tick is labelled when the
// frequency hits it or when the automatic frequency is still to be decided; the others
// measure as the empty text (no width, but the canvas's text height).
template <typename TextOf>
LabelSizes MeasureLabels(const TKVX_XYAxis& axis, Canvas& measure, TextOf textOf)
{
    LabelSizes sizes;
    const int32_t n = MeasuredTics(axis);
    if (n == 0)
        return sizes;
    sizes.Measured = true;
    const int32_t freq = axis.LabelFreq();
    const bool all = axis.Automatic().Contains(aaAutoLabelFreq);
    const int32_t emptyHeight = measure.TextHeight("");
    for (int32_t i = 0; i <= n; ++i) {
        int32_t w = 0, h = emptyHeight;
        if (all || i % freq == 0) {
            const std::string text = textOf(i);
            w = measure.TextWidth(text);
            h = measure.TextHeight(text);
        }
        if (i == 0)
            sizes.FirstWidth = w;
        sizes.MaxWidth = std::max(sizes.MaxWidth, w);
        sizes.MaxHeight = std::max(sizes.MaxHeight, h);
    }
    return sizes;
}

// The smallest label frequency i >= 1 whose labels fit, at most tics (at least 1).
template <typename Fits>
int32_t AutoLabelFreq(int32_t tics, Fits fits)
{
    int32_t i = 1;
    while (i < tics && !fits(i))
        ++i;
    return i;
}

}  // namespace

int32_t MeasuredTics(const TKVX_XYAxis& axis)
{
    const int32_t n = axis.Tics();
    return (n >= 1 && n <= kMaxDrawnTicks) ? n : 0;
}

TRect LegendRect(TKVX_Legend legend, uint8_t legendSize, int32_t w, int32_t h)
{
    switch (legend) {
    case leAlignTop:
        return TRect{1, 4, w - 1, Rnd(legendSize * static_cast<double>(h) / 100) - 1};
    case leAlignRight:
        return TRect{w - Rnd(legendSize * static_cast<double>(w) / 100) - 1, 4, w - 1, h};
    case leNone:
        break;
    }
    return TRect{};
}

void DepthVector(int32_t angle, int32_t length, int32_t& depthX, int32_t& depthY)
{
    const long double a = angle / 360.0L * 2 * kPi;
    depthX = Rnd(static_cast<double>(std::cos(a) * length));
    depthY = Rnd(static_cast<double>(std::tan(a) * depthX));
}

void CalcLayoutMetrics(TKVX_PlotView& view, Canvas& measure)
{
    TKVX_Layout& L = view.Layout;
    TKVX_XYAxis& xAxis = view.XAxis;
    TKVX_XYAxis& yAxis = view.YAxis;
    const int32_t W = L.Width, H = L.Height;

    // 1. Y labels.
    L.YLabelWidth = 0;
    L.YLabelSlotHeight = 0;
    if (yAxis.LabelFreq() != 0) {
        const LabelSizes s = MeasureLabels(yAxis, measure, [&](int32_t i) { return yAxis.TickLabelText(i); });
        if (s.Measured) {
            L.YLabelWidth = s.MaxWidth;
            L.YLabelSlotHeight = s.MaxHeight + measure.TextHeight("X") / 4;
        }
    }

    // 2. X labels.
    L.XLabelSpacing = 0;
    L.FirstXLabelWidth = 0;
    if (xAxis.LabelFreq() != 0) {
        const LabelSizes s = MeasureLabels(xAxis, measure, [&](int32_t i) -> std::string {
            if (view.LabelsFromList)
                return static_cast<size_t>(i) < view.CategoryLabels.size() ? view.CategoryLabels[i] : std::string();
            return xAxis.TickLabelText(i);
        });
        if (s.Measured) {
            L.XLabelSpacing = s.MaxWidth + measure.TextWidth("xx");
            L.FirstXLabelWidth = s.FirstWidth;
        }
    }

    // 3. Legend.
    L.LegendRect = LegendRect(view.Legend, view.LegendSize, W, H);

    // 4.-7. Plot rectangle.
    L.PlotBottom = H - L.YLabelSlotHeight - 15 - (xAxis.ShowName() ? 20 : 0);
    L.PlotLeft = 20 + std::max(L.FirstXLabelWidth, L.YLabelWidth);
    L.PlotWidth = W - 20 - L.PlotLeft;
    if (view.Legend == leAlignRight)
        L.PlotWidth -= L.LegendRect.Width();
    if (view.Printing)
        L.PlotWidth = Rnd(L.PlotWidth * static_cast<double>(view.PrintScale) / 100);
    L.PlotHeight = std::max(L.PlotBottom - 10 - (yAxis.ShowName() ? 25 : 0), 50);
    if (view.Legend == leAlignTop)
        L.PlotHeight = L.PlotHeight - L.LegendRect.Bottom - 10;
    if (view.Printing)
        L.PlotHeight = Rnd(L.PlotHeight * static_cast<double>(view.PrintScale) / 100);

    // 8. 2D scales.
    const double xRange = xAxis.MaxVisible() - xAxis.Min();
    const double yRange = yAxis.MaxVisible() - yAxis.Min();
    L.XScale = L.PlotWidth / xRange;
    L.YScale = L.PlotHeight / yRange;

    // 9. The oblique box, in both dimensions so that switching needs no new layout.
    int32_t length = view.ZAxis.Length();
    if (view.Printing)
        length = Rnd(length * static_cast<double>(view.PrintScale) / 100);
    DepthVector(view.ZAxis.Angle(), length, L.DepthX, L.DepthY);
    L.DepthWidth = std::max(L.PlotWidth - L.DepthX, 10);
    L.DepthHeight = std::max(L.PlotHeight - L.DepthY, 10);
    L.XScale3D = L.DepthWidth / xRange;
    L.YScale3D = L.DepthHeight / yRange;

    // 10. The printed picture is scaled and centred on the page.
    if (view.Printing) {
        const double f = view.PrintScale / 100.0;
        const int32_t w2 = Rnd(W * f), h2 = Rnd(H * f);
        const int32_t offX = Rnd((view.PageWidth - w2) / 2.0);
        const int32_t offY = Rnd((view.PageHeight - h2) / 2.0);
        L.PlotLeft = Rnd(L.PlotLeft * f) + offX;
        L.PlotBottom = Rnd(L.PlotBottom * f) + offY;
        if (view.Legend == leAlignRight)
            L.LegendRect = TRect{Rnd(L.LegendRect.Left * f + offX), offY, w2 + offX, h2 + offY};
        else if (view.Legend == leAlignTop)
            L.LegendRect = TRect{offX, offY, w2 + offX, Rnd(L.LegendRect.Bottom * f + offY)};
    }

    // 11. Automatic label frequency, for the plot of the current dimension.
    const bool in3D = view.Dimension == dim3D;
    const int64_t plotW = in3D ? L.DepthWidth : L.PlotWidth;
    const int64_t plotH = in3D ? L.DepthHeight : L.PlotHeight;
    if (xAxis.Automatic().Contains(aaAutoLabelFreq)) {
        const int32_t tics = xAxis.Tics();
        const int64_t spacing = L.XLabelSpacing;
        xAxis.StoreLabelFreq(AutoLabelFreq(tics, [&](int32_t i) { return plotW >= (tics / i) * spacing; }));
    }
    if (yAxis.Automatic().Contains(aaAutoLabelFreq)) {
        const int32_t tics = yAxis.Tics();
        const int64_t slot = L.YLabelSlotHeight;
        yAxis.StoreLabelFreq(AutoLabelFreq(tics, [&](int32_t i) { return (tics / i) * slot <= plotH; }));
    }
}

TKVX_PixelMap::TKVX_PixelMap(const TKVX_PlotView& view)
    : XMin(view.XAxis.Min()), YMin(view.YAxis.Min()),
      XScale(view.Dimension == dim3D ? view.Layout.XScale3D : view.Layout.XScale),
      YScale(view.Dimension == dim3D ? view.Layout.YScale3D : view.Layout.YScale),
      Left(view.Layout.PlotLeft), Bottom(view.Layout.PlotBottom)
{
}

TPoint ValueToPoint(const TKVX_PlotView& view, double x, double y)
{
    return TKVX_PixelMap(view)(x, y);
}

double DepthFraction(const TKVX_PlotView& view, int32_t seriesIndex)
{
    const int32_t n = view.Series.SeriesCount();
    if (n <= 1)
        return 0;
    const double s = view.ZAxis.Inverted() ? double(n - 1) - seriesIndex : double(seriesIndex);
    return std::clamp(s / (n - 1), 0.0, 1.0);
}

TPoint DepthOffset(const TKVX_PlotView& view, int32_t seriesIndex)
{
    const double f = DepthFraction(view, seriesIndex);
    return TPoint{Rnd(view.Layout.DepthX * f), Rnd(view.Layout.DepthY * f)};
}

TPoint ShiftIntoDepth(const TKVX_PlotView& view, int32_t seriesIndex, TPoint p)
{
    const TPoint d = DepthOffset(view, seriesIndex);
    return TPoint{p.x + d.x, p.y - d.y};
}

TPoint ShiftOutOfDepth(const TKVX_PlotView& view, int32_t seriesIndex, TPoint p)
{
    const TPoint d = DepthOffset(view, seriesIndex);
    return TPoint{p.x - d.x, p.y + d.y};
}

#include "chart/view/KVX_Layout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// pi to extended precision.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// The fixed margins around the plot, in unscaled pixels.
constexpr int32_t kSideMargin = 20;      // left of the labels and right of the plot
constexpr int32_t kBottomMargin = 15;    // below the X labels
constexpr int32_t kXNameRoom = 20;       // for the X axis name
constexpr int32_t kTopMargin = 10;       // above the plot, and between a top legend and the plot
constexpr int32_t kYNameRoom = 25;       // for the Y axis name
constexpr int32_t kMinPlotHeight = 50;   // before a top legend takes its share
constexpr int32_t kMinDepthPlane = 10;   // the 3D front plane at least

// The print scale as the layout applies it: sizes by Rnd(v * PrintScale / 100), the
// centring on the page by the factor PrintScale / 100.
struct PrintScaling {
    bool On = false;
    int32_t Percent = 100;

    explicit PrintScaling(const TKVX_PlotView& view) : On(view.Printing), Percent(view.PrintScale) {}
    int32_t Size(int32_t v) const { return On ? Rnd(v * static_cast<double>(Percent) / 100) : v; }
    // Label texts are measured on the target, so on a printer they are already in
    // printer pixels; the geometry below works in unscaled pixels and scales at the end.
    int32_t Unscaled(int32_t v) const { return On && Percent > 0 ? Rnd(v * 100.0 / Percent) : v; }
    double Factor() const { return Percent / 100.0; }
};

struct LabelSizes {
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    int32_t FirstWidth = 0;
    bool Measured = false;   // false: the axis shows no labels
};

// Measures the label texts of ticks 0 ... Tics. A tick is labelled when the frequency
// hits it or when the automatic frequency is still to be decided; the others measure
// as the empty text (no width, but the canvas's text height), which is measured once.
template <typename TextOf>
LabelSizes MeasureLabels(const TKVX_XYAxis& axis, Canvas& measure, TextOf textOf)
{
    LabelSizes sizes;
    if (!AxisShowsLabels(axis))
        return sizes;
    sizes.Measured = true;
    const int64_t n = axis.Tics();
    const bool all = axis.Automatic().Contains(aaAutoLabelFreq);
    const int64_t step = all ? 1 : std::abs(static_cast<int64_t>(axis.LabelFreq()));
    if (step > 1)   // some tick goes unlabelled
        sizes.MaxHeight = measure.TextHeight("");
    for (int64_t i = 0; i <= n; i += step) {
        const std::string text = textOf(static_cast<int32_t>(i));
        const int32_t w = measure.TextWidth(text);
        if (i == 0)
            sizes.FirstWidth = w;
        sizes.MaxWidth = std::max(sizes.MaxWidth, w);
        sizes.MaxHeight = std::max(sizes.MaxHeight, measure.TextHeight(text));
    }
    return sizes;
}

// Steps 1 and 2: the label metrics of both axes.
void MeasureAxisLabels(TKVX_PlotView& view, Canvas& measure)
{
    TKVX_Layout& L = view.Layout;
    const TKVX_XYAxis& xAxis = view.XAxis;
    const TKVX_XYAxis& yAxis = view.YAxis;

    L.YLabelWidth = 0;
    L.YLabelSlotHeight = 0;
    const LabelSizes y = MeasureLabels(yAxis, measure, [&](int32_t i) { return yAxis.TickLabelText(i); });
    if (y.Measured) {
        L.YLabelWidth = y.MaxWidth;
        L.YLabelSlotHeight = y.MaxHeight + measure.TextHeight("X") / 4;
    }

    L.XLabelSpacing = 0;
    L.FirstXLabelWidth = 0;
    const LabelSizes x = MeasureLabels(xAxis, measure, [&](int32_t i) -> std::string {
        if (view.LabelsFromList)
            return static_cast<size_t>(i) < view.CategoryLabels.size() ? view.CategoryLabels[i] : std::string();
        return xAxis.TickLabelText(i);
    });
    if (x.Measured) {
        L.XLabelSpacing = x.MaxWidth + measure.TextWidth("xx");
        L.FirstXLabelWidth = x.FirstWidth;
    }
}

// The least unscaled plot size whose printed size is a share of the printed graphic.
int32_t LeastUnscaledPlot(double share, int32_t size, const PrintScaling& print)
{
    const double f = print.Factor();
    const int32_t graphic = Rnd(size * f);
    const double need = std::ceil(share * graphic);
    int32_t u = static_cast<int32_t>(std::max(0.0, std::ceil((need - 0.5) / f)));
    while (Rnd(u * f) < need)
        ++u;
    return u;
}

// The room of the labels beside or below the plot, unscaled, no larger than what leaves
// the plot its least share of the printed graphic (`fixed`: the rest of that extent).
int32_t LabelRoom(int32_t measured, double share, int32_t size, int32_t fixed, const PrintScaling& print)
{
    if (!print.On || !(share > 0))
        return measured;
    const int32_t most = size - fixed - LeastUnscaledPlot(share, size, print);
    return most < 0 ? measured : std::min(measured, most);
}

// Steps 3 to 7: the legend strip and the plot rectangle around the labels.
void PlaceLegendAndPlot(TKVX_PlotView& view, const PrintScaling& print)
{
    TKVX_Layout& L = view.Layout;
    L.LegendRect = LegendRect(view.Legend, view.LegendSize, L.Width, L.Height);
    const int32_t xName = view.XAxis.ShowName() ? kXNameRoom : 0;
    const int32_t yName = view.YAxis.ShowName() ? kYNameRoom : 0;
    const int32_t legendTop = view.Legend == leAlignTop ? L.LegendRect.Bottom + kTopMargin : 0;
    const int32_t legendRight = view.Legend == leAlignRight ? L.LegendRect.Width() : 0;
    const int32_t slot = LabelRoom(print.Unscaled(L.YLabelSlotHeight), view.PrintMinPlotShareY, L.Height,
                                   kBottomMargin + xName + kTopMargin + yName + legendTop, print);
    const int32_t beside = LabelRoom(print.Unscaled(std::max(L.FirstXLabelWidth, L.YLabelWidth)),
                                     view.PrintMinPlotShareX, L.Width, 2 * kSideMargin + legendRight, print);
    L.PlotBottom = L.Height - slot - kBottomMargin - xName;
    L.PlotLeft = kSideMargin + beside;
    L.PlotWidth = L.Width - kSideMargin - L.PlotLeft;
    if (view.Legend == leAlignRight)
        L.PlotWidth -= L.LegendRect.Width();
    L.PlotWidth = print.Size(L.PlotWidth);
    L.PlotHeight = std::max(L.PlotBottom - kTopMargin - yName, kMinPlotHeight);
    if (view.Legend == leAlignTop)
        L.PlotHeight = L.PlotHeight - L.LegendRect.Bottom - kTopMargin;
    L.PlotHeight = print.Size(L.PlotHeight);
}

// Steps 8 and 9: the 2D scales and the oblique box, in both dimensions so that
// switching needs no new layout.
void CalcScalesAndDepthBox(TKVX_PlotView& view, const PrintScaling& print)
{
    TKVX_Layout& L = view.Layout;
    const double xRange = view.XAxis.MaxVisible() - view.XAxis.Min();
    const double yRange = view.YAxis.MaxVisible() - view.YAxis.Min();
    L.XScale = L.PlotWidth / xRange;
    L.YScale = L.PlotHeight / yRange;

    DepthVector(view.ZAxis.Angle(), print.Size(view.ZAxis.Length()), L.DepthX, L.DepthY);
    L.DepthWidth = std::max(L.PlotWidth - L.DepthX, kMinDepthPlane);
    L.DepthHeight = std::max(L.PlotHeight - L.DepthY, kMinDepthPlane);
    L.XScale3D = L.DepthWidth / xRange;
    L.YScale3D = L.DepthHeight / yRange;
}

// Step 10: the printed picture is scaled and centred on the page.
void CentreOnPage(TKVX_PlotView& view, const PrintScaling& print)
{
    if (!print.On)
        return;
    TKVX_Layout& L = view.Layout;
    const double f = print.Factor();
    const int32_t w2 = Rnd(L.Width * f), h2 = Rnd(L.Height * f);
    const int32_t offX = Rnd((view.PageWidth - w2) / 2.0);
    const int32_t offY = Rnd((view.PageHeight - h2) / 2.0);
    L.PlotLeft = Rnd(L.PlotLeft * f) + offX;
    L.PlotBottom = Rnd(L.PlotBottom * f) + offY;
    if (view.Legend == leAlignRight)
        L.LegendRect = TRect{Rnd(L.LegendRect.Left * f + offX), offY, w2 + offX, h2 + offY};
    else if (view.Legend == leAlignTop)
        L.LegendRect = TRect{offX, offY, w2 + offX, Rnd(L.LegendRect.Bottom * f + offY)};
}

// Step 11: the automatic label frequencies, for the plot of the current dimension.
void StoreAutoLabelFreqs(TKVX_PlotView& view)
{
    const TKVX_Layout& L = view.Layout;
    const bool in3D = view.Dimension == dim3D;
    const int64_t plotW = in3D ? L.DepthWidth : L.PlotWidth;
    const int64_t plotH = in3D ? L.DepthHeight : L.PlotHeight;
    if (view.XAxis.Automatic().Contains(aaAutoLabelFreq)) {
        const int32_t tics = view.XAxis.Tics();
        const int64_t spacing = L.XLabelSpacing;
        view.XAxis.StoreLabelFreq(AutoLabelFreq(tics, [&](int32_t i) { return plotW >= (tics / i) * spacing; }));
    }
    if (view.YAxis.Automatic().Contains(aaAutoLabelFreq)) {
        const int32_t tics = view.YAxis.Tics();
        const int64_t slot = L.YLabelSlotHeight;
        view.YAxis.StoreLabelFreq(AutoLabelFreq(tics, [&](int32_t i) { return (tics / i) * slot <= plotH; }));
    }
}

}   // namespace

int64_t LabelTextCount(const TKVX_XYAxis& axis)
{
    const int64_t freq = std::abs(static_cast<int64_t>(axis.LabelFreq()));
    if (freq == 0)
        return 0;
    const int64_t n = axis.Tics();
    if (n < 1)
        return 0;
    return (axis.Automatic().Contains(aaAutoLabelFreq) ? n : n / freq) + 1;
}

bool AxisShowsLabels(const TKVX_XYAxis& axis)
{
    const int64_t count = LabelTextCount(axis);
    return count > 0 && count <= kMaxLabelTexts;
}

TRect LegendRect(TKVX_Legend legend, uint8_t legendSize, int32_t w, int32_t h)
{
    switch (legend) {
    case leAlignTop: return TRect{1, 4, w - 1, Rnd(legendSize * static_cast<double>(h) / 100) - 1};
    case leAlignRight: return TRect{w - Rnd(legendSize * static_cast<double>(w) / 100) - 1, 4, w - 1, h};
    case leNone: break;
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
    const PrintScaling print(view);
    MeasureAxisLabels(view, measure);
    PlaceLegendAndPlot(view, print);
    CalcScalesAndDepthBox(view, print);
    CentreOnPage(view, print);
    StoreAutoLabelFreqs(view);
}

int32_t DefaultFontPixels(const Canvas& canvas)
{
    const int dpi = canvas.DpiY() > 0 ? canvas.DpiY() : 96;
    return static_cast<int32_t>(std::llround(11.0 * dpi / 96.0));
}

int32_t CalcPrintLayoutMetrics(TKVX_PlotView& view, Canvas& screen, Canvas& paper)
{
    TKVX_Layout& L = view.Layout;
    view.Printing = false;
    CalcLayoutMetrics(view, screen);
    const double shareX = L.Width > 0 ? 0.5 * L.PlotWidth / L.Width : 0;
    const double shareY = L.Height > 0 ? 0.5 * L.PlotHeight / L.Height : 0;
    view.Printing = true;

    const double f = view.PrintScale / 100.0;
    const int32_t graphicW = Rnd(L.Width * f), graphicH = Rnd(L.Height * f);
    TFont font = paper.Font();
    int32_t last = 0;   // the text height of the layout in view.Layout
    auto layOut = [&](int32_t height) {
        last = height;
        font.height = height;
        paper.SetFont(font);
        CalcLayoutMetrics(view, paper);
        return (!(shareX > 0) || L.PlotWidth >= shareX * graphicW) && (!(shareY > 0) || L.PlotHeight >= shareY * graphicH);
    };
    if (layOut(0))
        return 0;
    // Label extents grow with the text size about in proportion: the size that leaves
    // the plot its share is estimated from the labels at full size, then the largest size
    // that fits is searched from there. Each try measures every label again.
    const int32_t full = DefaultFontPixels(paper);
    auto allowed = [](double plot, double labels, double need) {
        return labels > 0 ? (plot + labels - need) / labels : 1.0;
    };
    const double rx = allowed(L.PlotWidth, std::max(L.FirstXLabelWidth, L.YLabelWidth), shareX * graphicW);
    const double ry = allowed(L.PlotHeight, L.YLabelSlotHeight, shareY * graphicH);
    const int32_t guess = std::clamp(static_cast<int32_t>(std::floor(full * std::min(rx, ry))), 1, full - 1);
    int32_t lo = 0, hi = full;   // lo fits (0: none yet), hi does not
    if (layOut(-guess)) {
        lo = guess;
        if (guess + 1 < hi)
            (layOut(-(guess + 1)) ? lo : hi) = guess + 1;
    } else {
        hi = guess;
        if (guess > 1)
            (layOut(-(guess - 1)) ? lo : hi) = guess - 1;
    }
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (layOut(-mid))
            lo = mid;
        else
            hi = mid;
    }
    if (lo == 0) {
        view.PrintMinPlotShareX = shareX;
        view.PrintMinPlotShareY = shareY;
        layOut(-1);
        return -1;
    }
    if (last != -lo)
        layOut(-lo);
    return -lo;
}

TKVX_PixelMap::TKVX_PixelMap(const TKVX_PlotView& view)
    : XMin(view.XAxis.Min()), YMin(view.YAxis.Min()),
      XScale(view.Dimension == dim3D ? view.Layout.XScale3D : view.Layout.XScale),
      YScale(view.Dimension == dim3D ? view.Layout.YScale3D : view.Layout.YScale), Left(view.Layout.PlotLeft),
      Bottom(view.Layout.PlotBottom)
{}

TPoint ValueToPoint(const TKVX_PlotView& view, double x, double y) { return TKVX_PixelMap(view)(x, y); }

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

TPoint ShiftOutOfDepth(const TKVX_PlotView& view, int32_t seriesIndex, TPoint p)
{
    const TPoint d = DepthOffset(view, seriesIndex);
    return TPoint{p.x - d.x, p.y + d.y};
}

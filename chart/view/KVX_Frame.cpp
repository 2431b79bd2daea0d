/*
 * Draws the surroundings of a plot on a canvas: border or oblique box, ticks with labels, axis
 * names, help lines, dot grid and zero lines. DrawFrame2D and DrawFrame3D each build a whole frame
 * and call DrawAxes, which picks the sizes for the dimension. Tick positions come from TickPixels
 * by way of ForEachTickRun, so the ticks and help lines of an axis meet on the same pixels. The
 * geometry is read from view.Layout, which must be computed beforehand, and the canvas pen is the
 * state that the drawing steps share.
 */
#include "chart/view/KVX_Frame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "chart/view/KVX_Layout.h"
#include "platform/Rounding.h"
#include "platform/StringUtil.h"

namespace {

constexpr TPen kBlackPen{clBlack, 1, psSolid, pmCopy};
constexpr TPen kZeroLinePen{clRed, 1, psDot, pmCopy};

// Pixel of tick i of n along an axis of `size` pixels from `origin` (sign -1: upwards).
struct TickPixels {
    int64_t n;
    double origin, size, sign;
    // Dividing as double keeps the fraction: with n = 4, origin 300, size 200 and sign -1, tick 1
    // lands on 300 - 0.25 * 200 = 250. n must not be 0.
    int operator()(int64_t i) const { return Rnd(origin + sign * (double(i) / n * size)); }
};

// Calls f(first, last, pixel) for each run of ticks first ... last (within from ... to)
// that share a pixel, in order. The pixel is monotone in i, so each run's end is found
// by galloping and bisection: the cost follows the pixels, not the number of ticks.
template <typename F>
void ForEachTickRun(const TickPixels& px, int64_t from, int64_t to, F f)
{
    // An empty range (from > to) makes no call and computes no pixel, which InnerTicks relies on
    // for axes with fewer than two ticks.
    int64_t i = from;
    while (i <= to) {
        const int p = px(i);
        int64_t lo = i, hi = i + 1;   // px(lo) == p; hi is past the run or past `to`
        // If ticks 0 ... 5 share a pixel, hi tries 1, 2, 4 and 8; 8 fails with lo = 4, and the
        // bisection then tries 6 and 5 and ends with lo = 5.
        for (int64_t step = 1; hi <= to && px(hi) == p; step *= 2) {
            lo = hi;
            hi = lo + step;
        }
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            // hi may lie past `to`, so mid is checked against the range before its pixel counts.
            if (mid <= to && px(mid) == p)
                lo = mid;
            else
                hi = mid;
        }
        f(i, lo, p);
        i = lo + 1;
    }
}

// The first multiple of freq (> 0) that is at least i (>= 0).
int64_t FirstMultiple(int64_t i, int64_t freq) { return (i + freq - 1) / freq * freq; }

// Widened before abs, so that even the most negative 32-bit value has a positive counterpart.
int64_t AbsFreq(const TKVX_XYAxis& axis) { return std::abs(static_cast<int64_t>(axis.LabelFreq())); }

// The little squares of the dot grid, one solid polyline each, batched: with a solid
// pen separate segments paint the same pixels as the connected polyline. Ticks that
// share a pixel share their squares (the positions come without repeats), so that
// dense axes cost no more than the plot's pixels.
void DrawGridDots(Canvas& c, const std::vector<int>& xs, const std::vector<int>& ys)
{
    constexpr size_t kSquaresPerBatch = 512;
    constexpr size_t kSegments = 6;
    std::vector<TPoint> buf;
    buf.reserve(kSquaresPerBatch * kSegments * 2);
    auto flush = [&] {
        // Lines gets the number of segments, which is half the number of points.
        if (!buf.empty())
            c.Lines(buf.data(), buf.size() / 2);
        buf.clear();
    };
    for (int y : ys) {
        for (int x : xs) {
            // The path runs from the centre around its neighbours and back, covering the 3 x 3
            // pixels from x - 1, y - 1 to x + 1, y + 1.
            const TPoint p[7] = {{x, y},         {x + 1, y},     {x + 1, y + 1}, {x - 1, y + 1},
                                 {x - 1, y - 1}, {x + 1, y - 1}, {x, y}};
            for (size_t k = 0; k < kSegments; ++k) {
                buf.push_back(p[k]);
                buf.push_back(p[k + 1]);
            }
            if (buf.size() >= kSquaresPerBatch * kSegments * 2)
                flush();
        }
    }
    // Draws the last, partly filled batch; without it up to 511 squares would be missing.
    flush();
}

void DrawXAxis(const TKVX_PlotView& view, Canvas& c, int Wt)
{
    const TKVX_XYAxis& axis = view.XAxis;
    const int64_t n = axis.Tics();
    // Without ticks there is nothing to place, and n is a divisor below.
    if (n < 1)
        return;
    const int P = view.Layout.PlotLeft, B = view.Layout.PlotBottom;
    const int64_t lf = AbsFreq(axis);
    const bool withLabels = AxisShowsLabels(axis);
    // Half a tick interval, which moves labels to the middle between ticks: Wt = 300 and n = 4
    // give 75 / 2 = 37.
    const int half = Rnd(1.0 / n * Wt) / 2;
    // Ticks on one pixel paint the same column, the labelled one the longest.
    ForEachTickRun(TickPixels{n, double(P), double(Wt), 1}, 0, n, [&](int64_t first, int64_t last, int x) {
        // With label frequency 0 the first label is put past the run. The tick then stays short
        // and the label loop, whose step would be 0, is never entered.
        const int64_t firstLabel = lf == 0 ? last + 1 : FirstMultiple(first, lf);
        c.MoveTo(x, B + 2);
        c.LineTo(x, firstLabel <= last ? B + 7 : B + 5);
        if (!withLabels)
            return;
        // Shifted only after the tick has been drawn, so the tick keeps its own position.
        if (view.LabelsBetweenTicks)
            x += half;
        for (int64_t i = firstLabel; i <= last; i += lf) {
            // The last tick has no interval to its right, so a label between ticks would fall
            // outside the plot.
            if (view.LabelsBetweenTicks && i == n)
                continue;
            std::string text;
            if (view.LabelsFromList) {
                // An index past the end of the list leaves the text empty, and the label is
                // skipped below.
                if (size_t(i) < view.CategoryLabels.size())
                    text = view.CategoryLabels[size_t(i)];
            } else {
                text = axis.TickLabelText(int32_t(i));
            }
            if (text.empty())
                continue;
            const int w = c.TextWidth(text);
            const int h = c.TextHeight(text);
            c.TextOut(x - Rnd(w / 2.0), B + h - 3, text);
        }
    });
}

void DrawYAxis(const TKVX_PlotView& view, Canvas& c, int Ht)
{
    const TKVX_XYAxis& axis = view.YAxis;
    const int64_t n = axis.Tics();
    if (n < 1)
        return;
    const int P = view.Layout.PlotLeft, B = view.Layout.PlotBottom;
    const int64_t lf = AbsFreq(axis);
    const bool withLabels = AxisShowsLabels(axis);
    ForEachTickRun(TickPixels{n, double(B), double(Ht), -1}, 0, n, [&](int64_t first, int64_t last, int y) {
        // Same rule as on the X axis: frequency 0 means short ticks and no labels.
        const int64_t firstLabel = lf == 0 ? last + 1 : FirstMultiple(first, lf);
        c.MoveTo(P - 1, y);
        c.LineTo(firstLabel <= last ? P - 6 : P - 4, y);
        if (!withLabels)
            return;
        for (int64_t i = firstLabel; i <= last; i += lf) {
            const std::string text = axis.TickLabelText(int32_t(i));
            if (text.empty())
                continue;
            const int w = c.TextWidth(text);
            const int h = c.TextHeight(text);
            // Right-aligned: each text ends at P - 6, where the long ticks end, and is centred
            // vertically on its tick.
            c.TextOut(P - 6 - w, y - Rnd(h / 2.0), text);
        }
    });
}

// The name centred below the X axis, or above the Y axis at the left.
void DrawAxisName(const TKVX_PlotView& view, Canvas& c, bool xAxis)
{
    const TKVX_XYAxis& axis = xAxis ? view.XAxis : view.YAxis;
    if (!axis.ShowName())
        return;
    const TKVX_Layout& L = view.Layout;
    const std::string& name = axis.Name();
    // t is only a view of characters, so name has to stay alive until the text is drawn.
    const std::string_view t = Trim(name);
    if (t.empty())
        return;
    if (xAxis)
        c.TextOut(L.PlotLeft + Rnd((L.PlotWidth - c.TextWidth(t)) / 2.0), L.PlotBottom + 2 * c.TextHeight(name), t);
    else
        c.TextOut(std::max(L.PlotLeft - c.TextWidth(t) / 2, 5), L.PlotBottom - L.PlotHeight - 2 * c.TextHeight(name),
                  t);
}

// The distinct pixel positions of the inner ticks (1 ... Tics-1) of an axis, in order.
std::vector<int> InnerTicks(const TKVX_XYAxis& axis, double origin, double size, double sign)
{
    std::vector<int> v;
    const int64_t n = axis.Tics();
    // Ticks 0 and n are left out because they lie at the ends of the axis, where the frame is
    // drawn.
    ForEachTickRun(TickPixels{n, origin, size, sign}, 1, n - 1, [&](int64_t, int64_t, int p) { v.push_back(p); });
    return v;
}

// Both comparisons are strict: a zero at either end of the visible range gets no line of its own.
bool ZeroInside(const TKVX_XYAxis& axis) { return axis.Min() < 0 && axis.MaxVisible() > 0; }

}   // namespace

void DrawAxes(const TKVX_PlotView& view, Canvas& canvas)
{
    {
        CanvasStateSaver saver(canvas);
        canvas.SetPen(kBlackPen);
        const bool in3D = view.Dimension == dim3D;
        const int Wt = in3D ? view.Layout.DepthWidth : view.Layout.PlotWidth;
        const int Ht = in3D ? view.Layout.DepthHeight : view.Layout.PlotHeight;
        DrawXAxis(view, canvas, Wt);
        DrawAxisName(view, canvas, true);
        DrawYAxis(view, canvas, Ht);
        DrawAxisName(view, canvas, false);
    }
    // Set after the saver's scope has closed, so that black is the pen the caller finds whatever
    // the saver restores.
    canvas.SetPen(kBlackPen);
}

void DrawFrame2D(const TKVX_PlotView& view, Canvas& c)
{
    {
        CanvasStateSaver saver(c);
        const TKVX_Layout& L = view.Layout;
        const int P = L.PlotLeft, B = L.PlotBottom, Wp = L.PlotWidth, Hp = L.PlotHeight;
        c.SetPen(kBlackPen);
        c.MoveTo(P, B + 1);
        c.LineTo(P + Wp + 1, B + 1);
        c.LineTo(P + Wp + 1, B - Hp - 1);
        c.MoveTo(P - 1, B + 1);
        c.LineTo(P - 1, B - Hp - 1);
        // Ends one pixel beyond the right border at P + Wp + 1, so the corner is covered even
        // where a line omits its last pixel.
        c.LineTo(P + Wp + 2, B - Hp - 1);

        // Also leaves the solid black pen set that the help lines and the dot grid below are drawn
        // with.
        DrawAxes(view, c);

        // Both inner tick rows are needed for the dot grid.
        const std::vector<int> ys = InnerTicks(view.YAxis, B, Hp, -1);
        const std::vector<int> xs = InnerTicks(view.XAxis, P, Wp, 1);
        if (view.HelpLines.Contains(hlHoriz))
            for (int y : ys) {
                c.MoveTo(P, y);
                c.LineTo(P + Wp + 1, y);
            }
        if (view.HelpLines.Contains(hlVert))
            for (int x : xs) {
                c.MoveTo(x, B);
                c.LineTo(x, B - Hp - 1);
            }
        if (view.HelpLines.Contains(hlDots))
            DrawGridDots(c, xs, ys);

        // The zero lines come last, so that they stay visible over help lines and dots on the same
        // pixels.
        c.SetPen(kZeroLinePen);
        if (view.HelpLines.Contains(hlVertZeroLine) && ZeroInside(view.XAxis)) {
            const TPoint p = ValueToPoint(view, 0, view.YAxis.Min());
            const TPoint q = ValueToPoint(view, 0, view.YAxis.MaxVisible());
            c.MoveTo(p.x, p.y);
            c.LineTo(q.x, q.y);
        }
        if (view.HelpLines.Contains(hlHorizZeroLine) && ZeroInside(view.YAxis)) {
            const TPoint p = ValueToPoint(view, view.XAxis.Min(), 0);
            const TPoint q = ValueToPoint(view, view.XAxis.MaxVisible(), 0);
            c.MoveTo(p.x, p.y);
            c.LineTo(q.x, q.y);
        }
    }
    c.SetPen(kBlackPen);
}

void DrawFrame3D(const TKVX_PlotView& view, Canvas& c)
{
    {
        CanvasStateSaver saver(c);
        const TKVX_Layout& L = view.Layout;
        const int P = L.PlotLeft, B = L.PlotBottom, Wd = L.DepthWidth, Hd = L.DepthHeight;
        const int dx = L.DepthX, dy = L.DepthY;
        c.SetPen(kBlackPen);
        // One stroke goes around floor, right edge of the back wall, its top and the left wall,
        // back to the start, then along the left floor edge and up the inner corner.
        const TPoint box[] = {
            {P - 1, B + 1},
            {P + Wd + 1, B + 1},
            {P + Wd + dx + 1, B - dy - 1},
            {P + Wd + dx + 1, B - Hd - dy - 1},
            {P + dx - 1, B - Hd - dy - 1},
            {P - 1, B - Hd - 1},
            {P - 1, B + 1},
            {P + dx - 1, B - dy - 1},
            {P + dx - 1, B - Hd - dy - 1},
        };
        c.MoveTo(box[0].x, box[0].y);
        for (size_t k = 1; k < std::size(box); ++k)
            c.LineTo(box[k].x, box[k].y);
        // The edge between floor and back wall is the one the stroke above cannot include without
        // lifting the pen.
        c.MoveTo(P + dx - 1, B - dy - 1);
        c.LineTo(P + Wd + dx + 1, B - dy - 1);

        if (view.HelpLines.Contains(hlHoriz))
            for (int y : InnerTicks(view.YAxis, B, Hd, -1)) {
                // From the front edge along the left wall to the back, then across the back wall;
                // dx and dy are the offset from front to back.
                c.MoveTo(P, y);
                c.LineTo(P + dx, y - dy);
                c.LineTo(P + dx + Wd + 1, y - dy);
            }
        if (view.HelpLines.Contains(hlVert))
            for (int x : InnerTicks(view.XAxis, P, Wd, 1)) {
                // The vertical counterpart crosses the floor first and then climbs the back wall.
                c.MoveTo(x, B);
                c.LineTo(x + dx, B - dy - 1);
                c.LineTo(x + dx, B - dy - Hd - 1);
            }

        c.SetPen(kZeroLinePen);
        if (view.HelpLines.Contains(hlVertZeroLine) && ZeroInside(view.XAxis)) {
            const TPoint p = ValueToPoint(view, 0, view.YAxis.Min());
            const TPoint q = ValueToPoint(view, 0, view.YAxis.MaxVisible());
            c.MoveTo(p.x, p.y);
            // Follows the same path as the vertical help lines: over the floor, then up the back
            // wall at value 0.
            c.LineTo(p.x + dx + 1, p.y - dy - 1);
            c.LineTo(q.x + dx + 1, q.y - dy - 1);
        }
        if (view.HelpLines.Contains(hlHorizZeroLine) && ZeroInside(view.YAxis)) {
            const TPoint p = ValueToPoint(view, view.XAxis.Min(), 0);
            const TPoint q = ValueToPoint(view, view.XAxis.MaxVisible(), 0);
            c.MoveTo(p.x, p.y);
            c.LineTo(p.x + dx + 1, p.y - dy);
            c.LineTo(q.x + dx + 1, q.y - dy);
        }

        c.SetPen(kBlackPen);
        // Drawn after the walls and zero lines, so the ticks and labels at the front edges lie on
        // top.
        DrawAxes(view, c);
    }
    c.SetPen(kBlackPen);
}

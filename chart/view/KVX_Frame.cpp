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

// The layout measured labels for these ticks; 0 leaves the axis without ticks.
int DrawableTics(const TKVX_XYAxis& axis)
{
    return MeasuredTics(axis);
}

bool Labelled(int i, int32_t labelFreq)
{
    return labelFreq != 0 && i % labelFreq == 0;
}

// The little squares of the dot grid, one solid polyline each, batched: with a solid
// pen separate segments paint the same pixels as the connected polyline. Ticks that
// share a pixel share their squares, so that dense axes cost no more than the plot's pixels.
void DrawGridDots(Canvas& c, std::vector<int> xs, std::vector<int> ys)
{
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    constexpr size_t kSquaresPerBatch = 512;
    constexpr size_t kSegments = 6;
    std::vector<TPoint> buf;
    buf.reserve(kSquaresPerBatch * kSegments * 2);
    auto flush = [&] {
        if (!buf.empty())
            c.Lines(buf.data(), buf.size() / 2);
        buf.clear();
    };
    for (int y : ys) {
        for (int x : xs) {
            const TPoint p[7] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x - 1, y + 1},
                                 {x - 1, y - 1}, {x + 1, y - 1}, {x, y}};
            for (size_t k = 0; k < kSegments; ++k) {
                buf.push_back(p[k]);
                buf.push_back(p[k + 1]);
            }
            if (buf.size() >= kSquaresPerBatch * kSegments * 2)
                flush();
        }
    }
    flush();
}

void DrawXAxis(const TKVX_PlotView& view, Canvas& c, int Wt)
{
    const TKVX_XYAxis& axis = view.XAxis;
    const int n = DrawableTics(axis);
    if (n == 0)
        return;
    const int P = view.Layout.PlotLeft, B = view.Layout.PlotBottom;
    const int32_t lf = axis.LabelFreq();
    const int half = Rnd(1.0 / n * Wt) / 2;
    for (int i = 0; i <= n; ++i) {
        int x = Rnd(double(i) / n * Wt + P);
        const bool labelled = Labelled(i, lf);
        c.MoveTo(x, B + 2);
        c.LineTo(x, labelled ? B + 7 : B + 5);
        if (view.LabelsBetweenTicks)
            x += half;
        if (!labelled || (view.LabelsBetweenTicks && i == n))
            continue;
        std::string text;
        if (view.LabelsFromList) {
            if (size_t(i) < view.CategoryLabels.size())
                text = view.CategoryLabels[size_t(i)];
        } else {
            text = axis.TickLabelText(i);
        }
        if (text.empty())
            continue;
        const int w = c.TextWidth(text);
        const int h = c.TextHeight(text);
        c.TextOut(x - Rnd(w / 2.0), B + h - 3, text);
    }
}

void DrawYAxis(const TKVX_PlotView& view, Canvas& c, int Ht)
{
    const TKVX_XYAxis& axis = view.YAxis;
    const int n = DrawableTics(axis);
    if (n == 0)
        return;
    const int P = view.Layout.PlotLeft, B = view.Layout.PlotBottom;
    const int32_t lf = axis.LabelFreq();
    for (int i = 0; i <= n; ++i) {
        const int y = Rnd(B - double(i) / n * Ht);
        const bool labelled = Labelled(i, lf);
        c.MoveTo(P - 1, y);
        c.LineTo(labelled ? P - 6 : P - 4, y);
        if (!labelled)
            continue;
        const std::string text = axis.TickLabelText(i);
        if (text.empty())
            continue;
        const int w = c.TextWidth(text);
        const int h = c.TextHeight(text);
        c.TextOut(P - 6 - w, y - Rnd(h / 2.0), text);
    }
}

// The name centred below the X axis, or above the Y axis at the left.
void DrawAxisName(const TKVX_PlotView& view, Canvas& c, bool xAxis)
{
    const TKVX_XYAxis& axis = xAxis ? view.XAxis : view.YAxis;
    if (!axis.ShowName())
        return;
    const TKVX_Layout& L = view.Layout;
    const std::string& name = axis.Name();
    const std::string_view t = Trim(name);
    if (t.empty())
        return;
    if (xAxis)
        c.TextOut(L.PlotLeft + Rnd((L.PlotWidth - c.TextWidth(t)) / 2.0), L.PlotBottom + 2 * c.TextHeight(name), t);
    else
        c.TextOut(std::max(L.PlotLeft - c.TextWidth(t) / 2, 5), L.PlotBottom - L.PlotHeight - 2 * c.TextHeight(name), t);
}

// Pixel positions of the inner ticks (1 ... Tics-1) of an axis.
std::vector<int> InnerTicks(int n, double origin, double size, double sign)
{
    std::vector<int> v;
    if (n >= 2)
        v.reserve(size_t(n - 1));
    for (int i = 1; i < n; ++i)
        v.push_back(Rnd(origin + sign * (double(i) / n * size)));
    return v;
}

bool ZeroInside(const TKVX_XYAxis& axis)
{
    return axis.Min() < 0 && axis.MaxVisible() > 0;
}

} // namespace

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
        c.LineTo(P + Wp + 2, B - Hp - 1);

        DrawAxes(view, c);

        // Both inner tick rows are needed for the dot grid; unbounded axes give none.
        const std::vector<int> ys = InnerTicks(DrawableTics(view.YAxis), B, Hp, -1);
        const std::vector<int> xs = InnerTicks(DrawableTics(view.XAxis), P, Wp, 1);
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
        const TPoint box[] = {
            {P - 1, B + 1}, {P + Wd + 1, B + 1}, {P + Wd + dx + 1, B - dy - 1}, {P + Wd + dx + 1, B - Hd - dy - 1},
            {P + dx - 1, B - Hd - dy - 1}, {P - 1, B - Hd - 1}, {P - 1, B + 1}, {P + dx - 1, B - dy - 1},
            {P + dx - 1, B - Hd - dy - 1},
        };
        c.MoveTo(box[0].x, box[0].y);
        for (size_t k = 1; k < std::size(box); ++k)
            c.LineTo(box[k].x, box[k].y);
        c.MoveTo(P + dx - 1, B - dy - 1);
        c.LineTo(P + Wd + dx + 1, B - dy - 1);

        if (view.HelpLines.Contains(hlHoriz))
            for (int y : InnerTicks(DrawableTics(view.YAxis), B, Hd, -1)) {
                c.MoveTo(P, y);
                c.LineTo(P + dx, y - dy);
                c.LineTo(P + dx + Wd + 1, y - dy);
            }
        if (view.HelpLines.Contains(hlVert))
            for (int x : InnerTicks(DrawableTics(view.XAxis), P, Wd, 1)) {
                c.MoveTo(x, B);
                c.LineTo(x + dx, B - dy - 1);
                c.LineTo(x + dx, B - dy - Hd - 1);
            }

        c.SetPen(kZeroLinePen);
        if (view.HelpLines.Contains(hlVertZeroLine) && ZeroInside(view.XAxis)) {
            const TPoint p = ValueToPoint(view, 0, view.YAxis.Min());
            const TPoint q = ValueToPoint(view, 0, view.YAxis.MaxVisible());
            c.MoveTo(p.x, p.y);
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
        DrawAxes(view, c);
    }
    c.SetPen(kBlackPen);
}

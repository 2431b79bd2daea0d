#include "chart/view/KVX_Legend.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace {

// The longest start of name, cut after whole characters (code points of a UTF-8 text,
// else bytes: texts that are not UTF-8 are single-byte, as the canvas shows them), for
// which fits holds; empty when none does. A start is never narrower than a shorter one,
// so the cut is found by halving: a few measurements, whatever the name's length.
template <typename Fits>
std::string LongestFittingStart(const std::string& name, Fits fits)
{
    if (name.empty() || fits(name))
        return name;
    const bool utf8 = IsValidUtf8(name);
    std::vector<size_t> cuts;   // the lengths of the shorter starts, shortest first
    for (size_t i = 1; i < name.size(); ++i)
        if (!utf8 || (static_cast<unsigned char>(name[i]) & 0xC0) != 0x80)
            cuts.push_back(i);
    // cuts[lo] fits (lo == -1: the empty start), cuts[hi] does not (hi == size: the name).
    ptrdiff_t lo = -1, hi = static_cast<ptrdiff_t>(cuts.size());
    while (hi - lo > 1) {
        const ptrdiff_t mid = lo + (hi - lo) / 2;
        if (fits(name.substr(0, cuts[static_cast<size_t>(mid)])))
            lo = mid;
        else
            hi = mid;
    }
    return lo < 0 ? std::string() : name.substr(0, cuts[static_cast<size_t>(lo)]);
}

}   // namespace

void DrawLegend(const TKVX_PlotView& view, Canvas& canvas)
{
    const TRect& r = view.Layout.LegendRect;
    const int n = view.Series.SeriesCount();
    if (n == 0 || view.Legend == leNone || r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    CanvasStateSaver saver(canvas);
    const TPen startPen = canvas.Pen();
    const TBrush startBrush = canvas.Brush();

    const int cols = view.LegendColCount > 0 ? view.LegendColCount : 1;
    int rows = n / cols + (n % cols != 0 ? 1 : 0);
    if (rows < 1)
        rows = 1;
    const int rowH = (r.Bottom - r.Top) / (rows + 1);
    const int colW = (r.Right - r.Left) / cols;
    int colX = r.Left + 5;
    int limit = r.Left + colW - 5;
    const int top0 = r.Top + 5;

    for (int p = 0; p < n; ++p) {
        if (p % rows == 0 && p > 0) {
            colX += colW;
            limit += colW;
        }
        const int sx = colX + 5;
        const int sy = top0 + (p % rows) * rowH + rowH / 2;
        const TKVX_Serie& s = view.Series.Items(p);

        const std::string name = LongestFittingStart(
            s.Name(), [&](const std::string& start) { return sx + 35 + canvas.TextWidth(start) <= limit; });
        if (!name.empty()) {
            const int th = canvas.TextHeight(name);
            if (sy + th / 2 < r.Bottom && sy - th / 2 > r.Top)
                canvas.TextOut(sx + 35, sy - th / 2, name);
        }

        if (sy + 6 < r.Bottom && sy - 5 > r.Top) {
            int right = sx + 6;
            if (right > limit)
                right = limit > sx - 5 ? limit : sx - 5;
            canvas.SetBrush(TBrush{s.FillColor(), bsSolid});
            canvas.SetPen(TPen{s.BorderColor(), 1, psSolid, pmCopy});
            canvas.Rectangle(sx - 5, sy - 5, right, sy + 6);
        }

        if (sy < r.Bottom && sy > r.Top) {
            int end = colX + 35;
            if (end > limit)
                end = limit > colX + 10 ? limit : colX + 10;
            canvas.SetBrush(TBrush{s.FillColor(), bsClear});
            canvas.SetPen(TPen{s.BorderColor(), s.PenWidth(), s.PenStyle(), pmCopy});
            canvas.MoveTo(colX + 10, sy);
            canvas.LineTo(end, sy);
        }

        canvas.SetPen(startPen);
        canvas.SetBrush(startBrush);
    }
}

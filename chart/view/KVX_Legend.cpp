#include "chart/view/KVX_Legend.h"

#include <string>

#include "platform/Rounding.h"
#include "platform/TextCodec.h"

namespace {

// Removes the last character: a whole code point in a UTF-8 text, else one byte
// (texts that are not UTF-8 are single-byte, as the canvas shows them).
void DropLastCharacter(std::string& s, bool utf8)
{
    size_t start = s.size() - 1;
    if (utf8)
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
            --start;
    s.erase(start);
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

    // The samples and their spacing, in pixels of the screen picture: on paper they grow
    // with the print scale like the rest of the geometry.
    const double scale = view.Printing ? view.PrintScale / 100.0 : 1.0;
    auto px = [scale](int v) { return scale == 1.0 ? v : Rnd(v * scale); };
    const int gap = px(5), textX = px(35), sampleR = px(6), lineX = px(10);

    const int cols = view.LegendColCount > 0 ? view.LegendColCount : 1;
    int rows = n / cols + (n % cols != 0 ? 1 : 0);
    if (rows < 1)
        rows = 1;
    const int rowH = (r.Bottom - r.Top) / (rows + 1);
    const int colW = (r.Right - r.Left) / cols;
    int colX = r.Left + gap;
    int limit = r.Left + colW - gap;
    const int top0 = r.Top + gap;
    std::string name;

    for (int p = 0; p < n; ++p) {
        if (p % rows == 0 && p > 0) {
            colX += colW;
            limit += colW;
        }
        const int sx = colX + gap;
        const int sy = top0 + (p % rows) * rowH + rowH / 2;
        const TKVX_Serie& s = view.Series.Items(p);

        name = s.Name();
        const bool utf8 = IsValidUtf8(name);
        while (!name.empty() && sx + textX + canvas.TextWidth(name) > limit)
            DropLastCharacter(name, utf8);
        if (!name.empty()) {
            const int th = canvas.TextHeight(name);
            if (sy + th / 2 < r.Bottom && sy - th / 2 > r.Top)
                canvas.TextOut(sx + textX, sy - th / 2, name);
        }

        if (sy + sampleR < r.Bottom && sy - gap > r.Top) {
            int right = sx + sampleR;
            if (right > limit)
                right = limit > sx - gap ? limit : sx - gap;
            canvas.SetBrush(TBrush{s.FillColor(), bsSolid});
            canvas.SetPen(TPen{s.BorderColor(), 1, psSolid, pmCopy});
            canvas.Rectangle(sx - gap, sy - gap, right, sy + sampleR);
        }

        if (sy < r.Bottom && sy > r.Top) {
            int end = colX + textX;
            if (end > limit)
                end = limit > colX + lineX ? limit : colX + lineX;
            canvas.SetBrush(TBrush{s.FillColor(), bsClear});
            canvas.SetPen(TPen{s.BorderColor(), s.PenWidth(), s.PenStyle(), pmCopy});
            canvas.MoveTo(colX + lineX, sy);
            canvas.LineTo(end, sy);
        }

        canvas.SetPen(startPen);
        canvas.SetBrush(startBrush);
    }
}

#include "platform/LayerWriter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <utility>

using pixel_rules::Box;

namespace {

template <int W>
void CopyBox(uint32_t* row, qsizetype stride, int64_t height, const uint32_t* edge, const uint32_t* middle)
{
    std::memcpy(row, edge, W * 4);
    for (int64_t y = 2; y < height; ++y) {
        row += stride;
        std::memcpy(row, middle, W * 4);
    }
    row += stride;
    std::memcpy(row, edge, W * 4);
}

// Rows y0 <= y < y1 of a box from T to B (a band's share of it).
template <int W>
void CopyBoxRows(uint32_t* row, qsizetype stride, int64_t y0, int64_t y1, int64_t T, int64_t B, const uint32_t* edge,
                 const uint32_t* middle)
{
    for (int64_t y = y0; y < y1; ++y, row += stride)
        std::memcpy(row, y == T || y == B - 1 ? edge : middle, W * 4);
}

using CopyBoxRowsFn
    = void (*)(uint32_t*, qsizetype, int64_t, int64_t, int64_t, int64_t, const uint32_t*, const uint32_t*);
template <size_t... I>
constexpr std::array<CopyBoxRowsFn, sizeof...(I)> CopyBoxRowsTable(std::index_sequence<I...>)
{
    return {&CopyBoxRows<int(I) + 3>...};
}

using CopyBoxFn = void (*)(uint32_t*, qsizetype, int64_t, const uint32_t*, const uint32_t*);
template <size_t... I>
constexpr std::array<CopyBoxFn, sizeof...(I)> CopyBoxTable(std::index_sequence<I...>)
{
    return {&CopyBox<int(I) + 3>...};
}

}   // namespace

// Counts the pixels x0 <= x < x1, y0 <= y < y1 into what the rows hold.
void LayerWriter::Covers(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    const QRect& clip = rows_.clip;
    x0 = std::max<int64_t>(x0, clip.left());
    y0 = std::max<int64_t>(y0, clip.top());
    x1 = std::min<int64_t>(x1, int64_t(clip.right()) + 1);
    y1 = std::min<int64_t>(y1, int64_t(clip.bottom()) + 1);
    if (x1 <= x0 || y1 <= y0)
        return;
    written_.Add(WrittenArea{int(x0), int(y0), int(x1), int(y1)});
}

// Every pixel from a to b, on one row or one column, within what the rows hold.
void LayerWriter::Span(TPoint a, TPoint b)
{
    const QRect& clip = rows_.clip;
    const int64_t l = std::max<int64_t>(std::min(a.x, b.x), clip.left());
    const int64_t t = std::max<int64_t>(std::min(a.y, b.y), clip.top());
    const int64_t r = std::min<int64_t>(int64_t(std::max(a.x, b.x)) + 1, int64_t(clip.right()) + 1);
    const int64_t bt = std::min<int64_t>(int64_t(std::max(a.y, b.y)) + 1, int64_t(clip.bottom()) + 1);
    if (r <= l || bt <= t)
        return;
    uint32_t* dst = rows_.bits + t * rows_.stride + l;
    if (r - l == 1) {
        for (int64_t y = t; y < bt; ++y, dst += rows_.stride)
            *dst = runPx_;
    } else {
        std::fill(dst, dst + (r - l), runPx_);
    }
}

// A short thin solid segment, pixel by pixel: the pixels of the thin-line rule. False
// when the segment is too long for that; Segment then draws it. The caller has counted
// its ends into what the rows hold (Covers).
bool LayerWriter::ShortLine(TPoint a, TPoint b)
{
    constexpr int64_t kShort = 64;
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t ma = xMajor ? adx : ady;
    const int64_t mi = xMajor ? ady : adx;
    if (ma > kShort)
        return false;
    if (ma == 0)
        return true;
    const int64_t sx = dx < 0 ? -1 : (dx > 0 ? 1 : 0);
    const int64_t sy = dy < 0 ? -1 : (dy > 0 ? 1 : 0);
    // The pixels of the walk lie between a and b.
    const QRect& clip = rows_.clip;
    const int64_t bx0 = std::max<int64_t>(std::min(a.x, b.x), clip.left());
    const int64_t by0 = std::max<int64_t>(std::min(a.y, b.y), clip.top());
    const int64_t bx1 = std::min<int64_t>(int64_t(std::max(a.x, b.x)) + 1, int64_t(clip.right()) + 1);
    const int64_t by1 = std::min<int64_t>(int64_t(std::max(a.y, b.y)) + 1, int64_t(clip.bottom()) + 1);
    if (bx1 <= bx0 || by1 <= by0)
        return true;
    // Step i is offset on the minor axis by floor((2*i*mi + ma - 1) / (2*ma)).
    const int64_t twoMa = 2 * ma, twoMi = 2 * mi;
    int64_t rem = ma - 1;
    int64_t x = a.x, y = a.y;
    for (int64_t i = 0; i < ma; ++i) {
        if (x >= bx0 && x < bx1 && y >= by0 && y < by1)
            rows_.bits[y * rows_.stride + x] = runPx_;
        rem += twoMi;
        const bool step = rem >= twoMa;
        if (step)
            rem -= twoMa;
        if (xMajor) {
            x += sx;
            if (step)
                y += sy;
        } else {
            y += sy;
            if (step)
                x += sx;
        }
    }
    return true;
}

// One segment by the pixel rules: a thin line by its walk, a wide one along a row or a
// column as its box (wide sloped lines never come to a writer).
void LayerWriter::Segment(TPoint a, TPoint b, const TPen& pen)
{
    if (pen.style == psClear || a == b)
        return;
    const int w = std::max(1, pen.width);
    if (w == 1) {
        pixel_rules::ThinLine(*this, a.x, a.y, b.x, b.y, pixel_rules::PatternOf(pen.style), 0);
        return;
    }
    Box box{};
    if (pixel_rules::WideAxisBox(a, b, w, box))
        Run(box);
}

// Rows y0 <= y < y1 of a box from T to B, at least 3 x 3 pixels, w at most kBoxRows,
// with the pixel (left, y0) at row.
void LayerWriter::SmallBox(uint32_t* row, int w, int64_t T, int64_t B, int64_t y0, int64_t y1)
{
    if (w != boxW_ || runPx_ != boxRun_ || fillPx_ != boxFill_) {
        std::fill(edgeRow_, edgeRow_ + kBoxRows, runPx_);
        std::fill(middleRow_, middleRow_ + kBoxRows, fillPx_);
        middleRow_[0] = runPx_;
        middleRow_[w - 1] = runPx_;
        boxW_ = w;
        boxRun_ = runPx_;
        boxFill_ = fillPx_;
    }
    // One copier per width 3 ... 16; widths outside take the widest.
    const size_t index = (w >= 3 && w < kBoxRows) ? size_t(w - 3) : size_t(kBoxRows - 3);
    if (y0 == T && y1 == B) {
        static constexpr auto copiers = CopyBoxTable(std::make_index_sequence<kBoxRows - 2>());
        copiers[index](row, rows_.stride, B - T, edgeRow_, middleRow_);
    } else {
        static constexpr auto copiers = CopyBoxRowsTable(std::make_index_sequence<kBoxRows - 2>());
        copiers[index](row, rows_.stride, y0, y1, T, B, edgeRow_, middleRow_);
    }
}

// A rectangle with a thin solid outline (or none) and a solid fill (or none): what the
// rectangle rule paints for such a pen and brush. The caller has counted its area into
// what the rows hold (Covers).
void LayerWriter::Rectangle(int64_t L, int64_t T, int64_t R, int64_t B, bool outline, bool fill)
{
    if (L > R)
        std::swap(L, R);
    if (T > B)
        std::swap(T, B);
    if (R <= L || B <= T)
        return;
    const QRect& clip = rows_.clip;
    if (B <= clip.top() || T > clip.bottom() || R <= clip.left() || L > clip.right())
        return;   // nothing of it in what the rows hold (a band's rows, say)
    if (!outline) {
        if (fill)
            Fill(Box{L, T, R, B}, fillPx_);
        return;
    }
    if (L < clip.left() || R > int64_t(clip.right()) + 1 || R - L < 3 || B - T < 3) {
        // Beyond the sides of what is shown, or all outline: the general way.
        if (fill && R - L > 2 && B - T > 2) {
            Fill(Box{L, T, R, B}, runPx_);
            Fill(Box{L + 1, T + 1, R - 1, B - 1}, fillPx_);
        } else {
            Fill(Box{L, T, R, T + 1}, runPx_);
            Fill(Box{L, B - 1, R, B}, runPx_);
            Fill(Box{L, T + 1, L + 1, B - 1}, runPx_);
            Fill(Box{R - 1, T + 1, R, B - 1}, runPx_);
        }
        return;
    }
    // The rows of it that are shown (a band paints its own share of a box).
    const int64_t y0 = std::max<int64_t>(T, clip.top());
    const int64_t y1 = std::min<int64_t>(B, int64_t(clip.bottom()) + 1);
    uint32_t* row = rows_.bits + y0 * rows_.stride;
    if (fill && R - L <= kBoxRows) {
        SmallBox(row + L, int(R - L), T, B, y0, y1);
        return;
    }
    for (int64_t y = y0; y < y1; ++y, row += rows_.stride) {
        if (y == T || y == B - 1) {
            std::fill(row + L, row + R, runPx_);
        } else {
            row[L] = runPx_;
            if (fill)
                std::fill(row + L + 1, row + R - 1, fillPx_);
            row[R - 1] = runPx_;
        }
    }
}

void LayerWriter::Lines(const TPoint* pairs, size_t segmentCount, const TPen& pen)
{
    const bool thinSolid = pen.width <= 1 && (pen.style == psSolid || pen.style == psInsideFrame);
    if (thinSolid) {
        // Every pixel of a segment lies between its ends.
        int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
        for (size_t i = 0; i < 2 * segmentCount; ++i) {
            x0 = std::min(x0, pairs[i].x);
            y0 = std::min(y0, pairs[i].y);
            x1 = std::max(x1, pairs[i].x);
            y1 = std::max(y1, pairs[i].y);
        }
        Covers(x0, y0, int64_t(x1) + 1, int64_t(y1) + 1);
    }
    for (size_t i = 0; i < segmentCount; ++i) {
        const TPoint a = pairs[2 * i], b = pairs[2 * i + 1];
        if (thinSolid) {
            if (i + 1 < segmentCount && pairs[2 * i + 2] == b && pairs[2 * i + 3] == a
                && (a.x == b.x) != (a.y == b.y)) {
                // There and back along a row or a column: every pixel from a to b.
                Span(a, b);
                ++i;
                continue;
            }
            if (ShortLine(a, b))
                continue;
        }
        Segment(a, b, pen);
    }
}

void LayerWriter::Rects(const TRect* rects, size_t count, const TPen& pen, const TBrush& brush)
{
    const bool thin
        = pen.style == psClear || (pen.width <= 1 && (pen.style == psSolid || pen.style == psInsideFrame));
    if (!thin) {
        for (size_t i = 0; i < count; ++i)
            pixel_rules::RectangleBody(*this, rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom, pen, brush);
        return;
    }
    const bool outline = pen.style != psClear, fill = brush.style != bsClear;
    int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (size_t i = 0; i < count; ++i) {
        const TRect& r = rects[i];
        x0 = std::min<int64_t>(x0, std::min(r.Left, r.Right));
        y0 = std::min<int64_t>(y0, std::min(r.Top, r.Bottom));
        x1 = std::max<int64_t>(x1, std::max(r.Left, r.Right));
        y1 = std::max<int64_t>(y1, std::max(r.Top, r.Bottom));
    }
    Covers(x0, y0, x1, y1);
    for (size_t i = 0; i < count; ++i)
        Rectangle(rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom, outline, fill);
}

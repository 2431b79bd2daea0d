#pragma once
// The pixel rules of lines and rectangle outlines (see Rasteriser.h), written once for
// every target: the rules only say which pixel boxes are painted in which colour; the
// target (the painter's runs, a layer's rows) decides how. A target provides
//   const QRect& View() const   the rows and columns a line's steps may reach
//   void Run(const Box&)        pixels in the pen's colour, part of an outline or a line
//   void PenFill(const Box&)    a whole area in the pen's colour
//   void BrushFill(const Box&)  a whole area in the brush's colour
//   void Flush()                the end of one shape's runs
#include <QRect>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/Canvas.h"

namespace pixel_rules {

// A pixel area L <= x < R, T <= y < B in 64 bits, so that far-away coordinates do not
// overflow before they are cut to what the device shows.
struct Box {
    int64_t l, t, r, b;
    bool Empty() const { return r <= l || b <= t; }
};

struct DashPattern {
    std::array<int, 6> runs;   // on, off, on, off ...
    int count;
};
constexpr int kDashPeriod = 24;   // common multiple of every pattern's length
constexpr DashPattern kDash{{18, 6}, 2};
constexpr DashPattern kDot{{3, 3}, 2};
constexpr DashPattern kDashDot{{9, 6, 3, 6}, 4};
constexpr DashPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6};

inline const DashPattern* PatternOf(TPenStyle style)
{
    switch (style) {
    case psDash: return &kDash;
    case psDot: return &kDot;
    case psDashDot: return &kDashDot;
    case psDashDotDot: return &kDashDotDot;
    default: return nullptr;
    }
}

inline int PatternLength(const DashPattern& p)
{
    int n = 0;
    for (int i = 0; i < p.count; ++i)
        n += p.runs[size_t(i)];
    return n;
}

// The pixels a segment's pen steps over, counted along the longer axis.
inline int64_t SegmentSteps(TPoint a, TPoint b)
{
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    return std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
}

// Pixels i0 <= i < i1 along the major axis, on one row or column of the minor axis.
template <class Target>
void MajorRun(Target& out, bool xMajor, int64_t m0, int64_t sMaj, int64_t minor, int64_t i0, int64_t i1)
{
    const int64_t a = m0 + sMaj * i0;
    const int64_t b = m0 + sMaj * (i1 - 1);
    const int64_t lo = std::min(a, b);
    const int64_t hi = std::max(a, b) + 1;
    out.Run(xMajor ? Box{lo, minor, hi, minor + 1} : Box{minor, lo, minor + 1, hi});
}

template <class Target>
void PatternRun(Target& out, bool xMajor, int64_t m0, int64_t sMaj, int64_t minor, int64_t i0, int64_t i1,
                const DashPattern* pattern, int64_t phase)
{
    if (!pattern) {
        MajorRun(out, xMajor, m0, sMaj, minor, i0, i1);
        return;
    }
    const int64_t period = PatternLength(*pattern);
    int64_t i = i0;
    while (i < i1) {
        const int64_t pos = (phase + i) % period;
        int s = 0;
        int64_t acc = 0;
        while (pos >= acc + pattern->runs[size_t(s)]) {
            acc += pattern->runs[size_t(s)];
            ++s;
        }
        const int64_t len = std::min(acc + pattern->runs[size_t(s)] - pos, i1 - i);
        if (s % 2 == 0)
            MajorRun(out, xMajor, m0, sMaj, minor, i, i + len);
        i += len;
    }
}

// The thin line from (x0,y0) towards (x1,y1), end pixel excluded, as runs of pixels.
// Step i along the major axis is offset on the minor axis by
// floor((2*i*minorDelta + majorDelta - 1) / (2*majorDelta)): rounding, halves to the start.
template <class Target>
void ThinLine(Target& out, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const DashPattern* pattern, int64_t phase)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t ma = xMajor ? adx : ady;
    const int64_t mi = xMajor ? ady : adx;
    if (ma == 0)
        return;
    const int64_t dMaj = xMajor ? dx : dy, dMin = xMajor ? dy : dx;
    const int64_t sMaj = dMaj < 0 ? -1 : 1;
    const int64_t sMin = dMin < 0 ? -1 : (dMin > 0 ? 1 : 0);
    const int64_t m0 = xMajor ? x0 : y0;
    const int64_t n0 = xMajor ? y0 : x0;

    // Only the steps whose major coordinate the target shows.
    const QRect& view = out.View();
    const int64_t vlo = xMajor ? view.left() : view.top();
    const int64_t vhi = xMajor ? view.right() : view.bottom();
    int64_t iLo = sMaj > 0 ? vlo - m0 : m0 - vhi;
    int64_t iHi = sMaj > 0 ? vhi - m0 + 1 : m0 - vlo + 1;
    iLo = std::max<int64_t>(iLo, 0);
    iHi = std::min<int64_t>(iHi, ma);
    if (iLo >= iHi)
        return;

    const int64_t twoMa = 2 * ma, twoMi = 2 * mi;
    int64_t off = 0;
    int64_t rem = ma - 1;
    if (iLo > 0) {
        const __int128 num = __int128(2) * iLo * mi + ma - 1;
        off = int64_t(num / twoMa);
        rem = int64_t(num % twoMa);
    }
    int64_t i = iLo;
    while (i < iHi) {
        int64_t end = iHi;
        int64_t k = 0;
        if (mi != 0) {
            k = (twoMa - rem + twoMi - 1) / twoMi;   // steps until the minor offset grows
            end = std::min(i + k, iHi);
        }
        PatternRun(out, xMajor, m0, sMaj, n0 + sMin * off, i, end, pattern, phase);
        if (mi != 0) {
            rem += twoMi * k - twoMa;
            ++off;
        }
        i = end;
    }
}

// The box of a wide (w > 1) segment along a row or a column; false for a sloped one.
inline bool WideAxisBox(TPoint a, TPoint b, int w, Box& box)
{
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const int64_t lo = w / 2;
    if (dy == 0) {
        const int64_t l = dx > 0 ? a.x : int64_t(b.x) + 1;
        const int64_t r = dx > 0 ? int64_t(b.x) : int64_t(a.x) + 1;
        box = Box{l, a.y - lo, r, a.y - lo + w};
        return true;
    }
    if (dx == 0) {
        const int64_t t = dy > 0 ? a.y : int64_t(b.y) + 1;
        const int64_t bt = dy > 0 ? int64_t(b.y) : int64_t(a.y) + 1;
        box = Box{a.x - lo, t, a.x - lo + w, bt};
        return true;
    }
    return false;
}

// A rectangle with the pen's outline and the brush's fill, corners in any order.
template <class Target>
void RectangleBody(Target& out, int64_t L, int64_t T, int64_t R, int64_t B, const TPen& pen, const TBrush& brush)
{
    if (L > R)
        std::swap(L, R);
    if (T > B)
        std::swap(T, B);
    if (R <= L || B <= T)
        return;
    const bool hasBrush = brush.style != bsClear;
    if (pen.style == psClear) {
        if (hasBrush)
            out.BrushFill(Box{L, T, R, B});
        return;
    }
    const int64_t w = std::max(1, pen.width);
    Box outer, inner;
    if (pen.style == psInsideFrame && w > 1) {
        outer = Box{L, T, R, B};
        inner = Box{L + w, T + w, R - w, B - w};
    } else {
        const int64_t lo = w / 2;
        outer = Box{L - lo, T - lo, R - 1 - lo + w, B - 1 - lo + w};
        inner = Box{L - lo + w, T - lo + w, R - 1 - lo, B - 1 - lo};
    }
    const DashPattern* pattern = w == 1 ? PatternOf(pen.style) : nullptr;

    if (!pattern && pen.mode == pmCopy && brush.style == bsSolid) {
        // Opaque paint over opaque paint: the outline first, the fill over it.
        out.PenFill(outer);
        if (!inner.Empty())
            out.BrushFill(inner);
        return;
    }
    if (hasBrush && !inner.Empty())
        out.BrushFill(inner);
    if (pattern) {
        if (R - L == 1)
            ThinLine(out, L, T, L, B, pattern, 0);
        else if (B - T == 1)
            ThinLine(out, L, T, R, T, pattern, 0);
        else {
            // Once round the border, each pixel once, the pattern running on.
            const int64_t wd = R - 1 - L, ht = B - 1 - T;
            ThinLine(out, L, T, R - 1, T, pattern, 0);
            ThinLine(out, R - 1, T, R - 1, B - 1, pattern, wd);
            ThinLine(out, R - 1, B - 1, L, B - 1, pattern, wd + ht);
            ThinLine(out, L, B - 1, L, T, pattern, 2 * wd + ht);
        }
    } else if (inner.Empty()) {
        out.Run(outer);
    } else {
        out.Run(Box{outer.l, outer.t, outer.r, inner.t});
        out.Run(Box{outer.l, inner.b, outer.r, outer.b});
        out.Run(Box{outer.l, inner.t, inner.l, inner.b});
        out.Run(Box{inner.r, inner.t, outer.r, inner.b});
    }
    out.Flush();
}

}   // namespace pixel_rules

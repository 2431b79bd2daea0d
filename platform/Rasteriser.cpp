#include "platform/Rasteriser.h"

#include <QBrush>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>
#include <QTransform>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/BandThreads.h"

QColor ToQColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb)));
}

namespace {

QColor Inverse(const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); }

struct DashPattern {
    std::array<int, 6> runs;   // on, off, on, off ...
    int count;
};
constexpr int kDashPeriod = 24;   // common multiple of every pattern's length
constexpr DashPattern kDash{{18, 6}, 2};
constexpr DashPattern kDot{{3, 3}, 2};
constexpr DashPattern kDashDot{{9, 6, 3, 6}, 4};
constexpr DashPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6};

const DashPattern* PatternOf(TPenStyle style)
{
    switch (style) {
    case psDash: return &kDash;
    case psDot: return &kDot;
    case psDashDot: return &kDashDot;
    case psDashDotDot: return &kDashDotDot;
    default: return nullptr;
    }
}

int PatternLength(const DashPattern& p)
{
    int n = 0;
    for (int i = 0; i < p.count; ++i)
        n += p.runs[size_t(i)];
    return n;
}

QList<qreal> DashList(const DashPattern& p)
{
    QList<qreal> list;
    for (int i = 0; i < p.count; ++i)
        list.append(p.runs[size_t(i)]);
    return list;
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

QPainter::CompositionMode CompositionOf(TPenMode mode)
{
    switch (mode) {
    case pmCopy: return QPainter::CompositionMode_SourceOver;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmNotCopy: return QPainter::CompositionMode_SourceOver;
    }
    return QPainter::CompositionMode_SourceOver;
}

// A pixel area L <= x < R, T <= y < B in 64 bits, so that far-away coordinates do not
// overflow before they are cut to what the device shows.
struct Box {
    int64_t l, t, r, b;
    bool Empty() const { return r <= l || b <= t; }
};

constexpr int kRunBatch = 4096;

// Batches of at least this many shapes are painted pixel by pixel (see the layer).
constexpr size_t kLayerMinShapes = 32;
// Under a clip, devices larger than this many pixels are painted through the painter:
// a layer of their size would take too much memory.
constexpr int64_t kLayerMaxPixels = int64_t(1) << 23;

// Batches for the layer kept back to be painted in bands: at most this many shapes
// (a few MB) before they are painted.
constexpr size_t kRecordMaxShapes = size_t(1) << 16;
// Batches of smaller shapes (in pixels each, on average) are painted at once: keeping
// them back costs about what painting them does.
constexpr size_t kRecordMinShapePixels = 64;
// A band has at least this many rows.
constexpr int kMinBandRows = 16;

}   // namespace

struct Rasteriser::State {
    QPainter* p = nullptr;
    QPaintDevice* dev = nullptr;
    bool raster = false;   // pixel-exact output, raster operations
    int64_t dashPhase = 0;

    // The current pen operation.
    std::vector<QRect> runs;
    QColor runColor;
    QBrush runBrush;
    QPen widePen;
    QRect view;

    // Opaque paint of batched rectangles and lines written pixel by pixel (raster images
    // only). Rectangles and lines in a copy mode with solid or no fill write their pixels,
    // each over what was there, straight into the image, or under a clip into a layer of
    // their own that reaches the device in one blend keeping the pixels nothing was drawn
    // on: the device ends up as with the single calls. Any other drawing, a change of the
    // clip and the end of the canvas first empty the layer.
    QImage layer;   // the device's size, 0 where nothing was drawn
    uint32_t* layerBits = nullptr;
    qsizetype layerStride = 0;                // in pixels
    QRect layerClip;                          // where the layer is written: the device within the clip bounds
    int lx0 = 0, ly0 = 0, lx1 = 0, ly1 = 0;   // what was written: [lx0, lx1) x [ly0, ly1)
    bool layerPending = false;
    bool layerDirect = false;   // the layer is the device's image itself
    bool toLayer = false;       // the shapes now drawn go into the layer
    uint32_t runPx = 0;         // the pen's colour as a layer pixel
    uint32_t fillPx = 0;        // the brush's colour as a layer pixel

    // Batches for the layer, kept back to be painted in horizontal bands on several
    // threads. Each band gets, batch by batch in their order, the shapes that may reach
    // its rows, and paints them into its rows only: every pixel ends up as painted on one
    // thread.
    struct Recorded {
        bool rects;
        TPen pen;
        TBrush brush;
        uint32_t runPx, fillPx;
        QRect view;
    };
    struct Band {
        int top = 0, bottom = 0;   // its rows top <= y < bottom
        std::vector<TPoint> points;
        std::vector<TRect> rects;
    };
    struct BandStart {
        size_t points, rects;
    };
    std::vector<Recorded> recorded;
    std::vector<Band> bands;
    std::vector<BandStart> recordedStarts;   // per batch and band: where its shapes begin
    std::vector<uint8_t> rowBand;            // the band of each row of the layer's area
    size_t recordedShapes = 0;

    // The area the device shows, in the painter's coordinates, a pixel wider on each side.
    QRect ViewRect() const
    {
        constexpr int kFar = 1 << 29;
        const QRect far(-kFar, -kFar, 2 * kFar, 2 * kFar);
        if (!dev)
            return far;
        QRect devRect(0, 0, dev->width(), dev->height());
        if (const auto* svg = dynamic_cast<const QSvgGenerator*>(dev); svg && svg->viewBoxF().isValid())
            devRect = svg->viewBoxF().toAlignedRect();
        if (devRect.width() <= 0 || devRect.height() <= 0)
            return far;
        if (!raster) {
            // Vector devices may map their coordinates less plainly: keep a wide margin.
            const int margin = std::max(devRect.width(), devRect.height());
            devRect.adjust(-margin, -margin, margin, margin);
        }
        const QTransform t = p->combinedTransform();
        if (t.isIdentity())
            return devRect.adjusted(-1, -1, 1, 1).intersected(far);
        bool invertible = false;
        const QTransform inv = t.inverted(&invertible);
        if (!invertible)
            return far;
        return inv.mapRect(QRectF(devRect)).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(far);
    }

    QColor PaintColor(TColor c, TPenMode mode) const
    {
        const QColor q = ToQColor(c);
        return (mode == pmNotCopy || (!raster && mode == pmNot)) ? Inverse(q) : q;
    }

    void BeginPen(const TPen& pen)
    {
        p->setCompositionMode(raster ? CompositionOf(pen.mode) : QPainter::CompositionMode_SourceOver);
        runColor = PaintColor(pen.color, pen.mode);
        runBrush = QBrush(runColor);
        widePen = QPen(runColor, std::max(1, pen.width), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        view = ViewRect();
    }

    QBrush BrushFor(const TBrush& brush, TPenMode mode) const
    {
        return QBrush(PaintColor(brush.color, mode), QtBrushStyle(brush.style));
    }

    bool Clamp(const Box& box, QRect& out) const
    {
        const int64_t l = std::max<int64_t>(box.l, view.left());
        const int64_t t = std::max<int64_t>(box.t, view.top());
        const int64_t r = std::min<int64_t>(box.r, int64_t(view.right()) + 1);
        const int64_t b = std::min<int64_t>(box.b, int64_t(view.bottom()) + 1);
        if (r <= l || b <= t)
            return false;
        out = QRect(int(l), int(t), int(r - l), int(b - t));
        return true;
    }

    // Whether shapes drawn with this pen (and brush) can go into the layer.
    bool LayerUsable(const TPen& pen, const TBrush* brush) const
    {
        if (!raster || !dev || dev->devType() != QInternal::Image)
            return false;
        if (pen.mode != pmCopy && pen.mode != pmNotCopy)
            return false;
        if (brush && brush->style != bsSolid && brush->style != bsClear)
            return false;
        const auto* img = static_cast<const QImage*>(dev);
        // Formats where an opaque pixel blends to exactly itself and a clear one changes nothing.
        if (img->format() != QImage::Format_RGB32 && img->format() != QImage::Format_ARGB32_Premultiplied)
            return false;
        if (p->hasClipping() && int64_t(img->width()) * img->height() > kLayerMaxPixels)
            return false;
        return p->opacity() == 1.0 && p->combinedTransform().type() == QTransform::TxNone;
    }

    void BeginLayer()
    {
        if (layerPending)
            return;
        const QSize size(dev->width(), dev->height());
        if (!p->hasClipping()) {
            // Nothing to cut away: the pixels go straight into the image, where the
            // painter would put them.
            auto* img = static_cast<QImage*>(dev);
            layerBits = reinterpret_cast<uint32_t*>(const_cast<uchar*>(img->constBits()));
            layerStride = img->bytesPerLine() / 4;
            layerClip = QRect(QPoint(0, 0), size);
            layerDirect = true;
            layerPending = true;
            return;
        }
        layerDirect = false;
        if (layer.size() != size) {
            layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
            layer.fill(0);
        }
        layerBits = reinterpret_cast<uint32_t*>(layer.bits());
        layerStride = layer.bytesPerLine() / 4;
        layerClip = QRect(QPoint(0, 0), size).intersected(p->clipBoundingRect().toAlignedRect());
        lx0 = ly0 = INT32_MAX;
        lx1 = ly1 = INT32_MIN;
        layerPending = true;
    }

    void FlushLayer()
    {
        if (!layerPending)
            return;
        PaintRecorded();
        layerPending = false;
        if (layerDirect || lx0 >= lx1 || ly0 >= ly1)
            return;
        const QRect r(lx0, ly0, lx1 - lx0, ly1 - ly0);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(r.topLeft(), layer, r);
        for (int y = ly0; y < ly1; ++y)
            std::fill(layerBits + y * layerStride + lx0, layerBits + y * layerStride + lx1, 0u);
    }

    // Counts the pixels x0 <= x < x1, y0 <= y < y1 into what the layer holds.
    void LayerCovers(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
    {
        x0 = std::max<int64_t>(x0, layerClip.left());
        y0 = std::max<int64_t>(y0, layerClip.top());
        x1 = std::min<int64_t>(x1, int64_t(layerClip.right()) + 1);
        y1 = std::min<int64_t>(y1, int64_t(layerClip.bottom()) + 1);
        if (x1 <= x0 || y1 <= y0)
            return;
        lx0 = std::min(lx0, int(x0));
        ly0 = std::min(ly0, int(y0));
        lx1 = std::max(lx1, int(x1));
        ly1 = std::max(ly1, int(y1));
    }

    // Every pixel from a to b, on one row or one column, within what the layer holds.
    void LayerSpan(TPoint a, TPoint b)
    {
        const int64_t l = std::max<int64_t>(std::min(a.x, b.x), layerClip.left());
        const int64_t t = std::max<int64_t>(std::min(a.y, b.y), layerClip.top());
        const int64_t r = std::min<int64_t>(int64_t(std::max(a.x, b.x)) + 1, int64_t(layerClip.right()) + 1);
        const int64_t bt = std::min<int64_t>(int64_t(std::max(a.y, b.y)) + 1, int64_t(layerClip.bottom()) + 1);
        if (r <= l || bt <= t)
            return;
        uint32_t* dst = layerBits + t * layerStride + l;
        if (r - l == 1) {
            for (int64_t y = t; y < bt; ++y, dst += layerStride)
                *dst = runPx;
        } else {
            std::fill(dst, dst + (r - l), runPx);
        }
    }

    void LayerFill(const Box& box, uint32_t px)
    {
        const int64_t l = std::max<int64_t>(box.l, layerClip.left());
        const int64_t t = std::max<int64_t>(box.t, layerClip.top());
        const int64_t r = std::min<int64_t>(box.r, int64_t(layerClip.right()) + 1);
        const int64_t b = std::min<int64_t>(box.b, int64_t(layerClip.bottom()) + 1);
        if (r <= l || b <= t)
            return;
        lx0 = std::min(lx0, int(l));
        ly0 = std::min(ly0, int(t));
        lx1 = std::max(lx1, int(r));
        ly1 = std::max(ly1, int(b));
        uint32_t* row = layerBits + t * layerStride;
        for (int64_t y = t; y < b; ++y, row += layerStride)
            std::fill(row + l, row + r, px);
    }

    void Flush()
    {
        if (runs.empty())
            return;
        p->setPen(Qt::NoPen);
        p->setBrush(runBrush);
        p->drawRects(runs.data(), int(runs.size()));
        runs.clear();
    }

    void Run(const Box& box)
    {
        if (toLayer) {
            LayerFill(box, runPx);
            return;
        }
        QRect r;
        if (!Clamp(box, r))
            return;
        runs.push_back(r);
        if (runs.size() >= kRunBatch)
            Flush();
    }

    // px is the brush's colour as a layer pixel.
    void Fill(const Box& box, const QBrush& brush, uint32_t px)
    {
        if (toLayer) {
            LayerFill(box, px);
            return;
        }
        QRect r;
        if (Clamp(box, r))
            p->fillRect(r, brush);
    }

    // Pixels i0 <= i < i1 along the major axis, on one row or column of the minor axis.
    void MajorRun(bool xMajor, int64_t m0, int64_t sMaj, int64_t minor, int64_t i0, int64_t i1)
    {
        const int64_t a = m0 + sMaj * i0;
        const int64_t b = m0 + sMaj * (i1 - 1);
        const int64_t lo = std::min(a, b);
        const int64_t hi = std::max(a, b) + 1;
        Run(xMajor ? Box{lo, minor, hi, minor + 1} : Box{minor, lo, minor + 1, hi});
    }

    void PatternRun(bool xMajor, int64_t m0, int64_t sMaj, int64_t minor, int64_t i0, int64_t i1,
                    const DashPattern* pattern, int64_t phase)
    {
        if (!pattern) {
            MajorRun(xMajor, m0, sMaj, minor, i0, i1);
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
                MajorRun(xMajor, m0, sMaj, minor, i, i + len);
            i += len;
        }
    }

    // The thin line from (x0,y0) towards (x1,y1), end pixel excluded, as runs of pixels.
    // Step i along the major axis is offset on the minor axis by
    // floor((2*i*minorDelta + majorDelta - 1) / (2*majorDelta)): rounding, halves to the start.
    void ThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const DashPattern* pattern, int64_t phase)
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

        // Only the steps whose major coordinate the device shows.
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
            PatternRun(xMajor, m0, sMaj, n0 + sMin * off, i, end, pattern, phase);
            if (mi != 0) {
                rem += twoMi * k - twoMa;
                ++off;
            }
            i = end;
        }
    }

    // A short thin solid segment straight into the layer, pixel by pixel: the pixels of
    // ThinLine. False when the segment is too long for that; ThinLine then draws it. The
    // caller has counted its ends into what the layer holds (LayerCovers).
    bool ShortLayerLine(TPoint a, TPoint b)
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
        const int64_t bx0 = std::max<int64_t>(std::min(a.x, b.x), layerClip.left());
        const int64_t by0 = std::max<int64_t>(std::min(a.y, b.y), layerClip.top());
        const int64_t bx1 = std::min<int64_t>(int64_t(std::max(a.x, b.x)) + 1, int64_t(layerClip.right()) + 1);
        const int64_t by1 = std::min<int64_t>(int64_t(std::max(a.y, b.y)) + 1, int64_t(layerClip.bottom()) + 1);
        if (bx1 <= bx0 || by1 <= by0)
            return true;
        // Step i is offset on the minor axis by floor((2*i*mi + ma - 1) / (2*ma)).
        const int64_t twoMa = 2 * ma, twoMi = 2 * mi;
        int64_t rem = ma - 1;
        int64_t x = a.x, y = a.y;
        for (int64_t i = 0; i < ma; ++i) {
            if (x >= bx0 && x < bx1 && y >= by0 && y < by1)
                layerBits[y * layerStride + x] = runPx;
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

    // The rows of a small filled rectangle with a thin outline: the top and bottom row,
    // and the rows between, for the width boxW and the colours runPx, fillPx.
    static constexpr int kBoxRows = 16;
    uint32_t edgeRow[kBoxRows] = {};
    uint32_t middleRow[kBoxRows] = {};
    int boxW = 0;
    uint32_t boxRun = 0, boxFill = 0;

    template <int W>
    static void CopyBox(uint32_t* row, qsizetype stride, int64_t height, const uint32_t* edge, const uint32_t* middle)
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
    static void CopyBoxRows(uint32_t* row, qsizetype stride, int64_t y0, int64_t y1, int64_t T, int64_t B,
                            const uint32_t* edge, const uint32_t* middle)
    {
        for (int64_t y = y0; y < y1; ++y, row += stride)
            std::memcpy(row, y == T || y == B - 1 ? edge : middle, W * 4);
    }

    using CopyBoxRowsFn = void (*)(uint32_t*, qsizetype, int64_t, int64_t, int64_t, int64_t, const uint32_t*,
                                   const uint32_t*);
    template <size_t... I>
    static constexpr std::array<CopyBoxRowsFn, sizeof...(I)> CopyBoxRowsTable(std::index_sequence<I...>)
    {
        return {&CopyBoxRows<int(I) + 3>...};
    }

    using CopyBoxFn = void (*)(uint32_t*, qsizetype, int64_t, const uint32_t*, const uint32_t*);
    template <size_t... I>
    static constexpr std::array<CopyBoxFn, sizeof...(I)> CopyBoxTable(std::index_sequence<I...>)
    {
        return {&CopyBox<int(I) + 3>...};
    }

    // Rows y0 <= y < y1 of a box from T to B, at least 3 x 3 pixels, w at most kBoxRows,
    // with the pixel (left, y0) at row.
    void SmallBox(uint32_t* row, int w, int64_t T, int64_t B, int64_t y0, int64_t y1)
    {
        if (w != boxW || runPx != boxRun || fillPx != boxFill) {
            std::fill(edgeRow, edgeRow + kBoxRows, runPx);
            std::fill(middleRow, middleRow + kBoxRows, fillPx);
            middleRow[0] = runPx;
            middleRow[w - 1] = runPx;
            boxW = w;
            boxRun = runPx;
            boxFill = fillPx;
        }
        // One copier per width 3 ... 16; widths outside take the widest.
        const size_t index = (w >= 3 && w < kBoxRows) ? size_t(w - 3) : size_t(kBoxRows - 3);
        if (y0 == T && y1 == B) {
            static constexpr auto copiers = CopyBoxTable(std::make_index_sequence<kBoxRows - 2>());
            copiers[index](row, layerStride, B - T, edgeRow, middleRow);
        } else {
            static constexpr auto copiers = CopyBoxRowsTable(std::make_index_sequence<kBoxRows - 2>());
            copiers[index](row, layerStride, y0, y1, T, B, edgeRow, middleRow);
        }
    }

    // A rectangle with a thin solid outline (or none) and a solid fill (or none) into the
    // layer: what RectangleBody paints for such a pen and brush. The caller has counted
    // its area into what the layer holds (LayerCovers).
    void LayerRectangle(int64_t L, int64_t T, int64_t R, int64_t B, bool outline, bool fill)
    {
        if (L > R)
            std::swap(L, R);
        if (T > B)
            std::swap(T, B);
        if (R <= L || B <= T)
            return;
        if (B <= layerClip.top() || T > layerClip.bottom() || R <= layerClip.left() || L > layerClip.right())
            return;   // nothing of it in what the layer holds (a band's rows, say)
        if (!outline) {
            if (fill)
                LayerFill(Box{L, T, R, B}, fillPx);
            return;
        }
        if (L < layerClip.left() || R > int64_t(layerClip.right()) + 1 || R - L < 3 || B - T < 3) {
            // Beyond the sides of what is shown, or all outline: the general way.
            if (fill && R - L > 2 && B - T > 2) {
                LayerFill(Box{L, T, R, B}, runPx);
                LayerFill(Box{L + 1, T + 1, R - 1, B - 1}, fillPx);
            } else {
                LayerFill(Box{L, T, R, T + 1}, runPx);
                LayerFill(Box{L, B - 1, R, B}, runPx);
                LayerFill(Box{L, T + 1, L + 1, B - 1}, runPx);
                LayerFill(Box{R - 1, T + 1, R, B - 1}, runPx);
            }
            return;
        }
        // The rows of it that are shown (a band paints its own share of a box).
        const int64_t y0 = std::max<int64_t>(T, layerClip.top());
        const int64_t y1 = std::min<int64_t>(B, int64_t(layerClip.bottom()) + 1);
        uint32_t* row = layerBits + y0 * layerStride;
        if (fill && R - L <= kBoxRows) {
            SmallBox(row + L, int(R - L), T, B, y0, y1);
            return;
        }
        for (int64_t y = y0; y < y1; ++y, row += layerStride) {
            if (y == T || y == B - 1) {
                std::fill(row + L, row + R, runPx);
            } else {
                row[L] = runPx;
                if (fill)
                    std::fill(row + L + 1, row + R - 1, fillPx);
                row[R - 1] = runPx;
            }
        }
    }

    // One MoveTo/LineTo segment with the pen set up by BeginPen.
    void Segment(TPoint a, TPoint b, const TPen& pen)
    {
        if (pen.style == psClear || a == b)
            return;
        const int w = std::max(1, pen.width);
        const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
        const int64_t steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
        if (w == 1) {
            const DashPattern* pattern = PatternOf(pen.style);
            if (!raster && dx != 0 && dy != 0) {
                QPen thin(runColor, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                if (pattern) {
                    thin.setDashPattern(DashList(*pattern));
                    thin.setDashOffset(qreal(dashPhase % PatternLength(*pattern)));
                }
                p->setPen(thin);
                p->drawLine(QPointF(a.x + 0.5, a.y + 0.5), QPointF(b.x + 0.5, b.y + 0.5));
            } else {
                ThinLine(a.x, a.y, b.x, b.y, pattern, dashPhase);
            }
            dashPhase = (dashPhase + steps) % kDashPeriod;
            return;
        }
        const int64_t lo = w / 2;
        if (dy == 0) {
            const int64_t l = dx > 0 ? a.x : int64_t(b.x) + 1;
            const int64_t r = dx > 0 ? int64_t(b.x) : int64_t(a.x) + 1;
            Run(Box{l, a.y - lo, r, a.y - lo + w});
        } else if (dx == 0) {
            const int64_t t = dy > 0 ? a.y : int64_t(b.y) + 1;
            const int64_t bt = dy > 0 ? int64_t(b.y) : int64_t(a.y) + 1;
            Run(Box{a.x - lo, t, a.x - lo + w, bt});
        } else {
            // Raster filling samples at whole coordinates, so there the line through them is
            // centred on the pixels; on vector devices a pixel's centre lies half a unit in.
            const qreal shift = raster ? 0.0 : 0.5;
            p->setPen(widePen);
            p->drawLine(QPointF(a.x + shift, a.y + shift), QPointF(b.x + shift, b.y + shift));
        }
    }

    void RectangleBody(int64_t L, int64_t T, int64_t R, int64_t B, const TPen& pen, const TBrush& brush,
                       const QBrush& qbrush)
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
                Fill(Box{L, T, R, B}, qbrush, fillPx);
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
            Fill(outer, runBrush, runPx);
            if (!inner.Empty())
                Fill(inner, qbrush, fillPx);
            return;
        }
        if (hasBrush && !inner.Empty())
            Fill(inner, qbrush, fillPx);
        if (pattern) {
            if (R - L == 1)
                ThinLine(L, T, L, B, pattern, 0);
            else if (B - T == 1)
                ThinLine(L, T, R, T, pattern, 0);
            else {
                // Once round the border, each pixel once, the pattern running on.
                const int64_t wd = R - 1 - L, ht = B - 1 - T;
                ThinLine(L, T, R - 1, T, pattern, 0);
                ThinLine(R - 1, T, R - 1, B - 1, pattern, wd);
                ThinLine(R - 1, B - 1, L, B - 1, pattern, wd + ht);
                ThinLine(L, B - 1, L, T, pattern, 2 * wd + ht);
            }
        } else if (inner.Empty()) {
            Run(outer);
        } else {
            Run(Box{outer.l, outer.t, outer.r, inner.t});
            Run(Box{outer.l, inner.b, outer.r, outer.b});
            Run(Box{outer.l, inner.t, inner.l, inner.b});
            Run(Box{inner.r, inner.t, outer.r, inner.b});
        }
        Flush();
    }

    // The layered body of Lines: the pen's colour is runPx.
    void LayerLines(const TPoint* pairs, size_t segmentCount, const TPen& pen)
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
            LayerCovers(x0, y0, int64_t(x1) + 1, int64_t(y1) + 1);
        }
        for (size_t i = 0; i < segmentCount; ++i) {
            const TPoint a = pairs[2 * i], b = pairs[2 * i + 1];
            if (thinSolid) {
                if (i + 1 < segmentCount && pairs[2 * i + 2] == b && pairs[2 * i + 3] == a
                    && (a.x == b.x) != (a.y == b.y)) {
                    // There and back along a row or a column: every pixel from a to b.
                    LayerSpan(a, b);
                    ++i;
                    continue;
                }
                if (ShortLayerLine(a, b))
                    continue;
            }
            dashPhase = 0;
            Segment(a, b, pen);
        }
    }

    // The layered body of Rectangles: the colours are runPx and fillPx.
    void LayerRects(const TRect* rects, size_t count, const TPen& pen, const TBrush& brush)
    {
        const bool thin
            = pen.style == psClear || (pen.width <= 1 && (pen.style == psSolid || pen.style == psInsideFrame));
        if (!thin) {
            for (size_t i = 0; i < count; ++i)
                RectangleBody(rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom, pen, brush, runBrush);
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
        LayerCovers(x0, y0, x1, y1);
        for (size_t i = 0; i < count; ++i)
            LayerRectangle(rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom, outline, fill);
    }

    // Whether a layered batch with this much work is kept back to be painted in bands.
    // A batch painted at once comes after those kept back.
    bool Recording(bool banding, size_t count, size_t pixels)
    {
        // The first batch alone must be a job worth splitting.
        const size_t minPixels = band_threads::MinPixels();
        const bool record = banding && layerClip.height() >= 2 * kMinBandRows
            && pixels >= count * std::min(kRecordMinShapePixels, minPixels)
            && (!recorded.empty() || pixels >= minPixels);
        if (!record)
            PaintRecorded();
        return record;
    }

    // About how many pixels the batch writes, counting no more than the layer's area
    // holds along each axis: a sample of its shapes, scaled to all.
    static constexpr size_t kWorkSample = 64;

    size_t LinesWork(const TPoint* pairs, size_t segmentCount, const TPen& pen) const
    {
        const int64_t w = std::max(1, pen.width);
        const int64_t most = std::max(layerClip.width(), layerClip.height());
        const size_t step = std::max<size_t>(1, segmentCount / kWorkSample);
        int64_t sum = 0;
        for (size_t i = 0; i < segmentCount; i += step) {
            const TPoint a = pairs[2 * i], b = pairs[2 * i + 1];
            sum += std::min(std::max(std::abs(int64_t(b.x) - a.x), std::abs(int64_t(b.y) - a.y)), most) + 1;
        }
        return size_t(sum * w) * step;
    }

    size_t RectsWork(const TRect* rects, size_t count, const TPen& pen) const
    {
        // A wide outline reaches w - 1 pixels beyond the area.
        const int64_t grow = pen.style == psClear ? 0 : std::max(1, pen.width) - 1;
        const size_t step = std::max<size_t>(1, count / kWorkSample);
        int64_t sum = 0;
        for (size_t i = 0; i < count; i += step) {
            const TRect& r = rects[i];
            sum += (std::min<int64_t>(std::abs(int64_t(r.Right) - r.Left), layerClip.width()) + grow)
                * (std::min<int64_t>(std::abs(int64_t(r.Bottom) - r.Top), layerClip.height()) + grow);
        }
        return size_t(sum) * step;
    }

    // The first batch kept back splits the rows of the layer's area into bands.
    void StartRecording()
    {
        const int rows = layerClip.height();
        const int count = std::clamp(std::min(band_threads::ThreadCount(), rows / kMinBandRows), 1, 255);
        bands.resize(size_t(count));
        rowBand.resize(size_t(std::max(rows, 0)));
        for (int k = 0; k < count; ++k) {
            Band& band = bands[size_t(k)];
            band.top = layerClip.top() + int(int64_t(rows) * k / count);
            band.bottom = layerClip.top() + int(int64_t(rows) * (k + 1) / count);
            band.points.clear();
            band.rects.clear();
            std::fill(rowBand.begin() + (band.top - layerClip.top()), rowBand.begin() + (band.bottom - layerClip.top()),
                      uint8_t(k));
        }
    }

    void Record(bool rects, const TPen& pen, const TBrush& brush)
    {
        if (recorded.empty())
            StartRecording();
        recorded.push_back(Recorded{rects, pen, brush, runPx, fillPx, view});
        for (const Band& band : bands)
            recordedStarts.push_back(BandStart{band.points.size(), band.rects.size()});
    }

    // The bands that rows y0 ... y1 may reach, a pen's width around them; false when none.
    bool BandsOf(int64_t y0, int64_t y1, int64_t w, size_t& first, size_t& last) const
    {
        const int64_t top = layerClip.top();
        y0 = std::max<int64_t>(y0 - w, top);
        y1 = std::min<int64_t>(y1 + w, int64_t(layerClip.bottom()));
        if (y1 < y0)
            return false;
        first = rowBand[size_t(y0 - top)];
        last = rowBand[size_t(y1 - top)];
        return true;
    }

    void RecordLines(const TPoint* pairs, size_t segmentCount, const TPen& pen)
    {
        Record(false, pen, TBrush{});
        const int64_t w = std::max(1, pen.width);
        size_t first = 0, last = 0;
        for (size_t i = 0; i < segmentCount; ++i) {
            const TPoint a = pairs[2 * i], b = pairs[2 * i + 1];
            if (!BandsOf(std::min(a.y, b.y), std::max(a.y, b.y), w, first, last))
                continue;   // nothing of it in the layer's rows
            for (size_t k = first; k <= last; ++k) {
                bands[k].points.push_back(a);
                bands[k].points.push_back(b);
            }
        }
        recordedShapes += segmentCount;
        if (recordedShapes >= kRecordMaxShapes)
            PaintRecorded();
    }

    void RecordRects(const TRect* rects, size_t count, const TPen& pen, const TBrush& brush)
    {
        Record(true, pen, brush);
        const int64_t w = std::max(1, pen.width);
        size_t first = 0, last = 0;
        for (size_t i = 0; i < count; ++i) {
            const TRect& r = rects[i];
            if (!BandsOf(std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom), w, first, last))
                continue;
            for (size_t k = first; k <= last; ++k)
                bands[k].rects.push_back(r);
        }
        recordedShapes += count;
        if (recordedShapes >= kRecordMaxShapes)
            PaintRecorded();
    }

    // A writer of the layer's rows top <= y < bottom, for one band.
    State BandWriter(int top, int bottom) const
    {
        State w;
        w.raster = true;
        w.layerBits = layerBits;
        w.layerStride = layerStride;
        w.layerClip = QRect(layerClip.left(), top, layerClip.width(), bottom - top);
        w.lx0 = w.ly0 = INT32_MAX;
        w.lx1 = w.ly1 = INT32_MIN;
        w.layerPending = true;
        w.layerDirect = layerDirect;
        w.toLayer = true;
        return w;
    }

    // The recorded batches, in their order, with the shapes of band k into its rows.
    void PaintBand(const State& from, size_t k)
    {
        const Band& band = from.bands[k];
        const size_t n = from.bands.size();
        for (size_t j = 0; j < from.recorded.size(); ++j) {
            const Recorded& r = from.recorded[j];
            const BandStart start = from.recordedStarts[j * n + k];
            const BandStart end
                = j + 1 < from.recorded.size() ? from.recordedStarts[(j + 1) * n + k] : BandStart{band.points.size(), band.rects.size()};
            runPx = r.runPx;
            fillPx = r.fillPx;
            // Steps of a line outside the band's rows write nothing here.
            view = r.view;
            view.setTop(std::max(view.top(), band.top));
            view.setBottom(std::min(view.bottom(), band.bottom - 1));
            if (r.rects) {
                if (end.rects > start.rects)
                    LayerRects(band.rects.data() + start.rects, end.rects - start.rects, r.pen, r.brush);
            } else if (end.points > start.points) {
                LayerLines(band.points.data() + start.points, (end.points - start.points) / 2, r.pen);
            }
        }
    }

    void PaintRecorded()
    {
        if (recorded.empty())
            return;
        std::vector<State> writers;
        writers.reserve(bands.size());
        for (const Band& band : bands)
            writers.push_back(BandWriter(band.top, band.bottom));
        band_threads::Run(int(bands.size()), [&](int k) { writers[size_t(k)].PaintBand(*this, size_t(k)); });
        for (const State& w : writers) {
            lx0 = std::min(lx0, w.lx0);
            ly0 = std::min(ly0, w.ly0);
            lx1 = std::max(lx1, w.lx1);
            ly1 = std::max(ly1, w.ly1);
        }
        recorded.clear();
        recordedStarts.clear();
        for (Band& band : bands) {
            band.points.clear();
            band.rects.clear();
        }
        recordedShapes = 0;
    }
};

Rasteriser::Rasteriser(QPainter* painter, QPaintDevice* device) : s_(std::make_unique<State>())
{
    s_->p = painter;
    s_->dev = device;
    s_->raster = painter && painter->isActive() && painter->paintEngine()
        && painter->paintEngine()->type() == QPaintEngine::Raster;
}

Rasteriser::~Rasteriser() = default;

bool Rasteriser::Raster() const { return s_->raster; }

void Rasteriser::RestartDash() { s_->dashPhase = 0; }

void Rasteriser::FlushLayer() { s_->FlushLayer(); }

void Rasteriser::Line(TPoint from, TPoint to, const TPen& pen)
{
    if (pen.style == psClear)
        return;
    s_->FlushLayer();
    s_->BeginPen(pen);
    s_->Segment(from, to, pen);
    s_->Flush();
}

void Rasteriser::Lines(const TPoint* pairs, size_t segmentCount, const TPen& pen)
{
    if (segmentCount == 0)
        return;
    if (pen.style == psClear) {
        s_->dashPhase = 0;
        return;
    }
    bool layered = s_->LayerUsable(pen, nullptr) && (s_->layerPending || segmentCount >= kLayerMinShapes);
    // Wide sloped lines are drawn by the painter itself.
    for (size_t i = 0; layered && pen.width > 1 && i < segmentCount; ++i)
        layered = pairs[2 * i].x == pairs[2 * i + 1].x || pairs[2 * i].y == pairs[2 * i + 1].y;
    if (!layered)
        s_->FlushLayer();
    s_->BeginPen(pen);
    if (!layered) {
        for (size_t i = 0; i < segmentCount; ++i) {
            s_->dashPhase = 0;
            s_->Segment(pairs[2 * i], pairs[2 * i + 1], pen);
        }
        s_->Flush();
        return;
    }
    s_->BeginLayer();
    s_->runPx = s_->runColor.rgba();
    const bool banding = band_threads::ThreadCount() > 1;
    const size_t pixels = banding ? s_->LinesWork(pairs, segmentCount, pen) : 0;
    if (s_->Recording(banding, segmentCount, pixels)) {
        s_->RecordLines(pairs, segmentCount, pen);
    } else {
        s_->toLayer = true;
        s_->LayerLines(pairs, segmentCount, pen);
        s_->toLayer = false;
    }
    // Where the last segment leaves the pattern, as Segment would: thin pens count it.
    const TPoint a = pairs[2 * segmentCount - 2], b = pairs[2 * segmentCount - 1];
    const int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
    s_->dashPhase = pen.width <= 1 ? std::max(dx, dy) % kDashPeriod : 0;
}

void Rasteriser::Rectangle(int left, int top, int right, int bottom, const TPen& pen, const TBrush& brush)
{
    s_->FlushLayer();
    s_->BeginPen(pen);
    const QBrush qbrush = s_->BrushFor(brush, pen.mode);
    s_->fillPx = qbrush.color().rgba();
    s_->RectangleBody(left, top, right, bottom, pen, brush, qbrush);
}

void Rasteriser::Rectangles(const TRect* rects, size_t count, const TPen& pen, const TBrush& brush)
{
    if (count == 0)
        return;
    const bool layered = s_->LayerUsable(pen, &brush) && (s_->layerPending || count >= kLayerMinShapes);
    if (!layered)
        s_->FlushLayer();
    s_->BeginPen(pen);
    const QBrush qbrush = s_->BrushFor(brush, pen.mode);
    s_->fillPx = qbrush.color().rgba();
    if (!layered) {
        for (size_t i = 0; i < count; ++i)
            s_->RectangleBody(rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom, pen, brush, qbrush);
        return;
    }
    s_->BeginLayer();
    s_->runPx = s_->runColor.rgba();
    const bool banding = band_threads::ThreadCount() > 1;
    const size_t pixels = banding ? s_->RectsWork(rects, count, pen) : 0;
    if (s_->Recording(banding, count, pixels)) {
        s_->RecordRects(rects, count, pen, brush);
    } else {
        s_->toLayer = true;
        s_->LayerRects(rects, count, pen, brush);
        s_->toLayer = false;
    }
}

void Rasteriser::FillRect(const TRect& r, const TBrush& brush)
{
    if (brush.style == bsClear)
        return;
    s_->FlushLayer();
    s_->p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    s_->view = s_->ViewRect();
    Box box{r.Left, r.Top, r.Right, r.Bottom};
    if (box.l > box.r)
        std::swap(box.l, box.r);
    if (box.t > box.b)
        std::swap(box.t, box.b);
    s_->Fill(box, s_->BrushFor(brush, pmCopy), 0);
}

void Rasteriser::Ellipse(int left, int top, int right, int bottom, const TPen& pen, const TBrush& brush)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right <= left || bottom <= top)
        return;
    const bool hasPen = pen.style != psClear;
    const bool hasBrush = brush.style != bsClear;
    if (!hasPen && !hasBrush)
        return;
    s_->FlushLayer();
    s_->BeginPen(pen);
    const int w = std::max(1, pen.width);
    const qreal shift = s_->raster ? 0.0 : 0.5;
    QRectF box(left + shift, top + shift, right - left - 1, bottom - top - 1);
    if (!hasPen) {
        // Raster filling samples at the whole coordinates, vector output covers pixel squares.
        s_->p->setPen(Qt::NoPen);
        const qreal edge = s_->raster ? -0.5 : 0.0;
        box = QRectF(left + edge, top + edge, right - left, bottom - top);
    } else if (w == 1) {
        QPen thin(s_->runColor, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (const DashPattern* pattern = PatternOf(pen.style))
            thin.setDashPattern(DashList(*pattern));
        s_->p->setPen(thin);
    } else {
        s_->p->setPen(s_->widePen);
        if (pen.style == psInsideFrame)
            box.adjust(w / 2.0 - 0.5, w / 2.0 - 0.5, 0.5 - w / 2.0, 0.5 - w / 2.0);
    }
    s_->p->setBrush(hasBrush ? s_->BrushFor(brush, pen.mode) : QBrush(Qt::NoBrush));
    if (s_->raster && hasPen && w == 1)
        s_->p->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    else
        s_->p->drawEllipse(box);
}

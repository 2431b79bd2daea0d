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
#include <optional>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/BandRecorder.h"
#include "platform/LayerWriter.h"
#include "platform/PixelRules.h"

QColor ToQColor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb)));
}

using pixel_rules::Box;
using pixel_rules::DashPattern;

namespace {

QColor Inverse(const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); }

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

constexpr int kRunBatch = 4096;

// Batches of at least this many shapes are painted pixel by pixel (see the layer).
constexpr size_t kLayerMinShapes = 32;
// Under a clip, devices larger than this many pixels are painted through the painter:
// a layer of their size would take too much memory.
constexpr int64_t kLayerMaxPixels = int64_t(1) << 23;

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
    uint32_t runPx = 0;    // the pen's colour as a layer pixel
    uint32_t fillPx = 0;   // the brush's colour as a layer pixel

    // Opaque paint of batched rectangles and lines written pixel by pixel (raster images
    // only). Rectangles and lines in a copy mode with solid or no fill write their pixels,
    // each over what was there, straight into the image, or under a clip into a layer of
    // their own that reaches the device in one blend keeping the pixels nothing was drawn
    // on: the device ends up as with the single calls. Any other drawing, a change of the
    // clip and the end of the canvas first empty the layer.
    QImage layer;                       // the device's size, 0 where nothing was drawn
    LayerRows rows;                     // where the layer is written: the device within the clip bounds
    std::optional<LayerWriter> writer;  // while the layer is pending: batches painted at once
    BandRecorder recorder;              // batches kept back to be painted in bands
    WrittenArea written;                // what the layer holds
    bool layerDirect = false;           // the layer is the device's image itself

    // The painter as the target of the pixel rules, filling with the pen's colour or brush.
    struct PainterTarget {
        State& s;
        const QBrush& brush;
        const QRect& View() const { return s.view; }
        void Run(const Box& box) { s.Run(box); }
        void PenFill(const Box& box) { s.Fill(box, s.runBrush); }
        void BrushFill(const Box& box) { s.Fill(box, brush); }
        void Flush() { s.Flush(); }
    };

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

    bool LayerPending() const { return writer.has_value(); }

    void BeginLayer()
    {
        if (writer)
            return;
        const QSize size(dev->width(), dev->height());
        written = WrittenArea{};
        if (!p->hasClipping()) {
            // Nothing to cut away: the pixels go straight into the image, where the
            // painter would put them.
            auto* img = static_cast<QImage*>(dev);
            rows = LayerRows{reinterpret_cast<uint32_t*>(const_cast<uchar*>(img->constBits())),
                             img->bytesPerLine() / 4, QRect(QPoint(0, 0), size)};
            layerDirect = true;
            writer.emplace(rows);
            return;
        }
        layerDirect = false;
        if (layer.size() != size) {
            layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
            layer.fill(0);
        }
        rows = LayerRows{reinterpret_cast<uint32_t*>(layer.bits()), layer.bytesPerLine() / 4,
                         QRect(QPoint(0, 0), size).intersected(p->clipBoundingRect().toAlignedRect())};
        writer.emplace(rows);
    }

    void FlushLayer()
    {
        if (!writer)
            return;
        recorder.Paint();
        written.Add(recorder.TakeWritten());
        written.Add(writer->Written());
        writer.reset();
        if (layerDirect || written.Empty())
            return;
        const QRect r(written.x0, written.y0, written.x1 - written.x0, written.y1 - written.y0);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(r.topLeft(), layer, r);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill(rows.bits + y * rows.stride + r.left(), rows.bits + y * rows.stride + r.right() + 1, 0u);
    }

    // Pixels in the pen's colour through the painter, gathered into one call.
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
        QRect r;
        if (!Clamp(box, r))
            return;
        runs.push_back(r);
        if (runs.size() >= kRunBatch)
            Flush();
    }

    void Fill(const Box& box, const QBrush& brush)
    {
        QRect r;
        if (Clamp(box, r))
            p->fillRect(r, brush);
    }

    // One MoveTo/LineTo segment with the pen set up by BeginPen.
    void Segment(TPoint a, TPoint b, const TPen& pen)
    {
        if (pen.style == psClear || a == b)
            return;
        const int w = std::max(1, pen.width);
        if (w == 1) {
            const DashPattern* pattern = pixel_rules::PatternOf(pen.style);
            if (!raster && a.x != b.x && a.y != b.y) {
                QPen thin(runColor, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                if (pattern) {
                    thin.setDashPattern(DashList(*pattern));
                    thin.setDashOffset(qreal(dashPhase % pixel_rules::PatternLength(*pattern)));
                }
                p->setPen(thin);
                p->drawLine(QPointF(a.x + 0.5, a.y + 0.5), QPointF(b.x + 0.5, b.y + 0.5));
            } else {
                PainterTarget out{*this, runBrush};
                pixel_rules::ThinLine(out, a.x, a.y, b.x, b.y, pattern, dashPhase);
            }
            dashPhase = (dashPhase + pixel_rules::SegmentSteps(a, b)) % pixel_rules::kDashPeriod;
            return;
        }
        Box box{};
        if (pixel_rules::WideAxisBox(a, b, w, box)) {
            Run(box);
            return;
        }
        // Raster filling samples at whole coordinates, so there the line through them is
        // centred on the pixels; on vector devices a pixel's centre lies half a unit in.
        const qreal shift = raster ? 0.0 : 0.5;
        p->setPen(widePen);
        p->drawLine(QPointF(a.x + shift, a.y + shift), QPointF(b.x + shift, b.y + shift));
    }

    void RectangleBody(const TRect& r, const TPen& pen, const TBrush& brush, const QBrush& qbrush)
    {
        PainterTarget out{*this, qbrush};
        pixel_rules::RectangleBody(out, r.Left, r.Top, r.Right, r.Bottom, pen, brush);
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
    bool layered = s_->LayerUsable(pen, nullptr) && (s_->LayerPending() || segmentCount >= kLayerMinShapes);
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
    const size_t pixels
        = BandRecorder::Banding() ? BandRecorder::LinesWork(s_->rows.clip, pairs, segmentCount, pen) : 0;
    if (s_->recorder.Keeps(s_->rows, segmentCount, pixels)) {
        s_->recorder.RecordLines(s_->rows, pairs, segmentCount, pen, s_->runPx, s_->view);
    } else {
        // A batch painted at once comes after those kept back.
        s_->recorder.Paint();
        s_->writer->SetColours(s_->runPx, s_->fillPx);
        s_->writer->SetView(s_->view);
        s_->writer->Lines(pairs, segmentCount, pen);
    }
    // Where the last segment leaves the pattern, as Segment would: thin pens count it.
    const TPoint a = pairs[2 * segmentCount - 2], b = pairs[2 * segmentCount - 1];
    const int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
    s_->dashPhase = pen.width <= 1 ? std::max(dx, dy) % pixel_rules::kDashPeriod : 0;
}

void Rasteriser::Rectangle(int left, int top, int right, int bottom, const TPen& pen, const TBrush& brush)
{
    s_->FlushLayer();
    s_->BeginPen(pen);
    const QBrush qbrush = s_->BrushFor(brush, pen.mode);
    s_->fillPx = qbrush.color().rgba();
    s_->RectangleBody(TRect{left, top, right, bottom}, pen, brush, qbrush);
}

void Rasteriser::Rectangles(const TRect* rects, size_t count, const TPen& pen, const TBrush& brush)
{
    if (count == 0)
        return;
    const bool layered = s_->LayerUsable(pen, &brush) && (s_->LayerPending() || count >= kLayerMinShapes);
    if (!layered)
        s_->FlushLayer();
    s_->BeginPen(pen);
    const QBrush qbrush = s_->BrushFor(brush, pen.mode);
    s_->fillPx = qbrush.color().rgba();
    if (!layered) {
        for (size_t i = 0; i < count; ++i)
            s_->RectangleBody(rects[i], pen, brush, qbrush);
        return;
    }
    s_->BeginLayer();
    s_->runPx = s_->runColor.rgba();
    const size_t pixels = BandRecorder::Banding() ? BandRecorder::RectsWork(s_->rows.clip, rects, count, pen) : 0;
    if (s_->recorder.Keeps(s_->rows, count, pixels)) {
        s_->recorder.RecordRects(s_->rows, rects, count, pen, brush, s_->runPx, s_->fillPx, s_->view);
    } else {
        s_->recorder.Paint();
        s_->writer->SetColours(s_->runPx, s_->fillPx);
        s_->writer->SetView(s_->view);
        s_->writer->Rects(rects, count, pen, brush);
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
    s_->Fill(box, s_->BrushFor(brush, pmCopy));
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
        if (const DashPattern* pattern = pixel_rules::PatternOf(pen.style))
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

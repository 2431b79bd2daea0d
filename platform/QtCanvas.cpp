/*
 * Turns canvas calls into painting on a QPainter that is either borrowed or opened here on a
 * device. Lines and shapes go through the Rasteriser; text and pictures go to the painter
 * directly, after FlushLayer(), so that the drawing order holds. The current font is converted
 * once and kept with its metrics until another font is set. Without an active painter nothing is
 * drawn, but the pen position and text measurement still work.
 */
#include "platform/QtCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/Rasteriser.h"
#include "platform/TextCodec.h"
#include "platform/VectorUnits.h"

namespace {

// Ascent and descent rounded outwards: the whole-pixel cell a text occupies (13 for
// the default 11-pixel font), which layouts count with.
std::pair<int, int> CellMetrics(const QFontMetricsF& fm)
{
    // Each part is rounded up by itself: 9.2 and 2.3 give 10 + 3 = 13, while rounding up their sum
    // of 11.5 would give 12.
    return {int(std::ceil(fm.ascent())), int(std::ceil(fm.descent()))};
}

int CellHeight(QFont f, int pixelSize)
{
    // f is a copy, so trying out sizes leaves the caller's font alone.
    f.setPixelSize(pixelSize);
    const auto [ascent, descent] = CellMetrics(QFontMetricsF(f));
    return ascent + descent;
}

}   // namespace

struct QtCanvas::Impl {
    QPaintDevice* dev = nullptr;
    std::unique_ptr<Rasteriser> raster;
    bool ownState = false;   // painter state saved at construction, restored at the end

    // The current font.
    bool fontValid = false;
    TFont fontKey;
    QFont qfont;
    int ascent = 0;
    int descent = 0;
    std::optional<QFontMetrics> metrics;

    void EnsureFont(const TFont& font, int dpi)
    {
        // dpi is not part of the key: the cache relies on the device keeping its resolution while
        // the canvas lives.
        if (fontValid && fontKey == font)
            return;
        qfont = ToQFont(font, dpi);
        const QFontMetricsF fm = dev ? QFontMetricsF(qfont, dev) : QFontMetricsF(qfont);
        std::tie(ascent, descent) = CellMetrics(fm);
        if (dev)
            metrics.emplace(qfont, dev);
        else
            metrics.emplace(qfont);
        fontKey = font;
        fontValid = true;
    }
};

QtCanvas::QtCanvas(QPainter* painter) : painter_(painter), device_(painter ? painter->device() : nullptr) { Init(); }

// owned_ is declared before painter_ in the class and so exists when painter_ takes its pointer;
// that order must stay.
QtCanvas::QtCanvas(QPaintDevice* device) : owned_(std::make_unique<QPainter>()), painter_(owned_.get()), device_(device)
{
    if (device)
        owned_->begin(device);
    Init();
}

void QtCanvas::Init()
{
    // Made even when the painter is not active, because MoveTo(), Lines() and the text measurement
    // use d_ without a check.
    d_ = std::make_unique<Impl>();
    d_->dev = device_;
    d_->raster = std::make_unique<Rasteriser>(painter_, device_);
    if (!Active())
        return;
    // A borrowed painter gets its state back in the destructor; a painter of our own ends with the
    // canvas and needs no saving.
    if (!owned_) {
        painter_->save();
        d_->ownState = true;
    }
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->setBackgroundMode(Qt::TransparentMode);
}

QtCanvas::~QtCanvas()
{
    const VectorUnitsGuard guard;
    // The layer must go out before restore(), which brings back the clip and hints of the
    // painter's owner. The Rasteriser goes before the owned painter ends, as it was given that
    // painter's pointer.
    if (d_ && Active())
        d_->raster->FlushLayer();
    if (d_ && d_->ownState && Active())
        painter_->restore();
    d_.reset();
    if (owned_ && owned_->isActive())
        owned_->end();
}

QPainter* QtCanvas::Painter() const
{
    // Whoever draws with the painter itself comes after what the canvas drew.
    if (d_ && Active())
        d_->raster->FlushLayer();
    return painter_;
}

bool QtCanvas::Active() const { return painter_ && painter_->isActive(); }

void QtCanvas::MoveTo(int x, int y)
{
    Canvas::MoveTo(x, y);
    d_->raster->RestartDash();
}
void QtCanvas::LineTo(int x, int y)
{
    if (Active()) {
        const VectorUnitsGuard guard;
        d_->raster->Line(penPos_, {x, y}, pen_);
    }
    penPos_ = {x, y};
}
void QtCanvas::Lines(const TPoint* pairs, size_t segmentCount)
{
    // Besides having nothing to draw, a count of zero would make the index of the last point below
    // wrap around.
    if (segmentCount == 0)
        return;
    if (Active()) {
        const VectorUnitsGuard guard;
        d_->raster->Lines(pairs, segmentCount, pen_);
    } else {
        d_->raster->RestartDash();
    }
    // The pen ends on the last point of the last pair: three segments are six points, so index 5.
    penPos_ = pairs[2 * segmentCount - 1];
}
void QtCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (!Active())
        return;
    const VectorUnitsGuard guard;
    d_->raster->Rectangle(left, top, right, bottom, pen_, brush_);
}
void QtCanvas::Rectangles(const TRect* rects, size_t count)
{
    if (!Active())
        return;
    const VectorUnitsGuard guard;
    d_->raster->Rectangles(rects, count, pen_, brush_);
}
void QtCanvas::FillRect(const TRect& r)
{
    if (!Active())
        return;
    const VectorUnitsGuard guard;
    d_->raster->FillRect(r, brush_);
}
void QtCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (!Active())
        return;
    const VectorUnitsGuard guard;
    d_->raster->Ellipse(left, top, right, bottom, pen_, brush_);
}
void QtCanvas::TextOut(int x, int y, std::string_view text)
{
    if (!Active() || text.empty())
        return;
    const VectorUnitsGuard guard;
    d_->raster->FlushLayer();
    const QString s = DecodeText(text);
    d_->EnsureFont(font_, DpiY());
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setFont(d_->qfont);
    painter_->setPen(QPen(ToQColor(font_.color)));
    painter_->setBrush(Qt::NoBrush);
    // Orientation counts tenths of a degree counter-clockwise, while Qt turns clockwise, hence the
    // minus: 900 becomes rotate(-90) and the text runs upwards. The turn is around (x, y), the top
    // left corner of the cell. drawText() expects the baseline, so both branches go down by the
    // ascent.
    if (font_.orientation % 3600 == 0) {
        painter_->drawText(QPoint(x, y + d_->ascent), s);
    } else {
        painter_->save();
        painter_->translate(x, y);
        painter_->rotate(-font_.orientation / 10.0);
        painter_->drawText(QPoint(0, d_->ascent), s);
        painter_->restore();
    }
}

int QtCanvas::TextWidth(std::string_view text)
{
    if (text.empty())
        return 0;
    const VectorUnitsGuard guard;
    // Uses the same cached font as TextOut(), so the measured width belongs to the text that is
    // drawn.
    d_->EnsureFont(font_, DpiY());
    return d_->metrics->horizontalAdvance(DecodeText(text));
}

int QtCanvas::TextHeight(std::string_view)
{
    const VectorUnitsGuard guard;
    d_->EnsureFont(font_, DpiY());
    // The height depends on the font alone, so an empty text has it too; line spacing is not
    // included.
    return d_->ascent + d_->descent;
}

void QtCanvas::Draw(int x, int y, const QImage& picture)
{
    if (!Active() || picture.isNull())
        return;
    const VectorUnitsGuard guard;
    d_->raster->FlushLayer();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(QPoint(x, y), picture);
}

void QtCanvas::StretchDraw(const TRect& r, const QImage& picture)
{
    if (!Active() || picture.isNull() || r.Width() <= 0 || r.Height() <= 0)
        return;
    const VectorUnitsGuard guard;
    d_->raster->FlushLayer();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), picture);
}

void QtCanvas::SetClipRect(const TRect& r)
{
    if (!Active())
        return;
    // What was drawn before must still get the old clip, so the layer goes out before the clip
    // changes.
    d_->raster->FlushLayer();
    painter_->setClipRect(QRect(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())));
}

void QtCanvas::ClearClip()
{
    if (Active()) {
        d_->raster->FlushLayer();
        painter_->setClipping(false);
    }
}

void QtCanvas::SetHatchScale(double scale)
{
    Canvas::SetHatchScale(scale);
    if (d_)
        d_->raster->SetHatchScale(scale);
}

// Without a device, or with one that reports no resolution, 96 dpi is assumed.
int QtCanvas::DpiX() const { return device_ && device_->logicalDpiX() > 0 ? device_->logicalDpiX() : 96; }

int QtCanvas::DpiY() const { return device_ && device_->logicalDpiY() > 0 ? device_->logicalDpiY() : 96; }

QFont ToQFont(const TFont& font, int dpi)
{
    QFont f(DecodeText(font.name));
    f.setStyleStrategy(QFont::NoAntialias);
    // Unhinted outlines: the metrics then come from the font file alone.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Text is laid out glyph by glyph, without pair kerning.
    f.setKerning(false);
    f.setBold((font.style & fsBold) != 0);
    f.setItalic((font.style & fsItalic) != 0);
    f.setUnderline((font.style & fsUnderline) != 0);
    f.setStrikeOut((font.style & fsStrikeOut) != 0);
    // The strategy is repeated because setStyleHint() also sets it, and its default would switch
    // anti-aliasing back on.
    if (font.pitch == fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter, QFont::NoAntialias);
    }
    constexpr int64_t kMaxPixels = 32767;
    // Held in 64 bits, so that negating even the lowest 32-bit height cannot overflow.
    const int64_t h = font.height;
    int64_t px = 0;
    // A negative height is the character height itself: -11 gives 11 pixels. Zero scales with the
    // device: at 600 dpi, 11 * 600 / 96 = 68.75 gives 69.
    if (h < 0) {
        px = -h;
    } else if (h == 0) {
        // The default font: 11 pixels on a 96 dpi screen, the same size on other devices.
        px = std::llround(11.0 * (dpi > 0 ? dpi : 96) / 96.0);
    } else {
        // A cell height: the largest character height whose cell fits into it.
        const qreal ratio = CellHeight(f, 100) / 100.0;
        // Only an estimate from the cell at 100 pixels. With an ascent of 0.905 and a descent of
        // 0.212 per pixel that cell is 91 + 22 = 113, so a height of 13 gives 13 / 1.13 = 11.
        px = ratio > 0 ? std::clamp<int64_t>(int64_t(double(h) / ratio), 1, kMaxPixels) : h;
        // Rounding can put the estimate off, so the size is moved until it is the largest that
        // fits. In the example 11 fits with 10 + 3 = 13, and 12 would need 11 + 3 = 14. If not
        // even one pixel fits, it stays at 1.
        while (px < kMaxPixels && CellHeight(f, int(px) + 1) <= h)
            ++px;
        while (px > 1 && CellHeight(f, int(px)) > h)
            --px;
    }
    // Qt refuses a pixel size of zero, which the default font could round to at a very low
    // resolution.
    f.setPixelSize(int(std::clamp<int64_t>(px, 1, kMaxPixels)));
    return f;
}

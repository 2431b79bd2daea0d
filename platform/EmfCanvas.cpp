#include "platform/EmfCanvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Color.h"
#include "platform/QtCanvas.h"
#include "platform/Rounding.h"
#include "platform/SafeFile.h"
#include "platform/TextCodec.h"

namespace {

// Record types.
enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYLINETO = 6,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_EXTCREATEPEN = 95,
};

constexpr uint32_t kStockObject = 0x80000000u;
constexpr uint32_t kNullPen = kStockObject | 8;
constexpr uint32_t kNullBrush = kStockObject | 5;
constexpr uint32_t kHeaderSize = 108;   // with both header extensions
// The reference device: a 1920 x 1080 screen at 96 dpi.
constexpr int32_t kDeviceW = 1920, kDeviceH = 1080;
// Room in the 16-bit handle table of the header.
constexpr uint32_t kMaxHandles = 60000;

// Hundredths of a millimetre for screen pixels.
int32_t HundredthMm(int px) { return Rnd(px * 2540.0 / 96.0); }

uint32_t PenStyleCode(const TPen& pen)
{
    if (pen.width > 1 && pen.style != psClear && pen.style != psInsideFrame)
        return 0;       // wide pens draw solid
    return pen.style;   // psSolid ... psInsideFrame share the device's codes 0 ... 6
}

uint32_t Rop2Of(TPenMode mode)
{
    switch (mode) {
    case pmCopy: return 13;     // R2_COPYPEN
    case pmNot: return 6;       // R2_NOT
    case pmXor: return 7;       // R2_XORPEN
    case pmNotXor: return 10;   // R2_NOTXORPEN
    case pmNotCopy: return 4;   // R2_NOTCOPYPEN
    }
    return 13;
}

}   // namespace

class EmfCanvas::Record {
public:
    explicit Record(uint32_t type)
    {
        U32(type);
        U32(0);
    }
    Record& U32(uint32_t v)
    {
        char b[4];
        std::memcpy(b, &v, 4);   // the file is little-endian, as is every machine we build for
        data.append(b, 4);
        return *this;
    }
    Record& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    Record& U16(uint16_t v)
    {
        char b[2];
        std::memcpy(b, &v, 2);
        data.append(b, 2);
        return *this;
    }
    Record& U8(uint8_t v)
    {
        data.push_back(static_cast<char>(v));
        return *this;
    }
    Record& F32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return U32(u);
    }
    Record& Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return I32(l).I32(t).I32(r).I32(b); }
    Record& Pad()
    {
        while (data.size() % 4)
            data.push_back(0);
        return *this;
    }
    void PatchU32(size_t at, uint32_t v) { std::memcpy(&data[at], &v, 4); }
    size_t Size() const { return data.size(); }
    std::string data;
};

EmfCanvas::EmfCanvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      probe_(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)), measure_(std::make_unique<QtCanvas>(probe_.get()))
{
    // Header; sizes, counts and handles are filled in by Finish.
    Record h(EMR_HEADER);
    h.Rect(0, 0, width_ - 1, height_ - 1);                              // bounds, device pixels
    h.Rect(0, 0, HundredthMm(width_) - 1, HundredthMm(height_) - 1);    // frame, 0.01 mm
    h.U32(0x464D4520u);                                                 // " EMF"
    h.U32(0x10000u);                                                    // version
    h.U32(0).U32(0).U16(0).U16(0);                                      // bytes, records, handles, reserved
    static constexpr char16_t kDescription[] = u"Kurvex\0Diagramm\0";   // two names, each ending in 0
    const std::u16string description(kDescription, sizeof kDescription / sizeof(char16_t));
    h.U32(uint32_t(description.size())).U32(kHeaderSize);                    // description after the header
    h.U32(0);                                                                // palette entries
    h.I32(kDeviceW).I32(kDeviceH);                                           // device, pixels
    h.I32(Rnd(kDeviceW * 25.4 / 96)).I32(Rnd(kDeviceH * 25.4 / 96));         // device, millimetres
    h.U32(0).U32(0).U32(0);                                                  // no pixel format, no OpenGL
    h.I32(Rnd(kDeviceW * 25400.0 / 96)).I32(Rnd(kDeviceH * 25400.0 / 96));   // device, micrometres
    for (char16_t c : description)
        h.U16(uint16_t(c));
    h.Pad();
    Emit(h);

    Record map(EMR_SETMAPMODE);
    map.U32(1);   // MM_TEXT: one unit is one pixel
    Emit(map);
    Record bk(EMR_SETBKMODE);
    bk.U32(1);   // TRANSPARENT: text and hatches leave the background alone
    Emit(bk);
    Record align(EMR_SETTEXTALIGN);
    align.U32(0);   // TA_LEFT | TA_TOP | TA_NOUPDATECP: (x, y) is the text's top-left corner
    Emit(align);
}

EmfCanvas::~EmfCanvas() = default;

void EmfCanvas::Emit(Record& r)
{
    r.Pad();
    r.PatchU32(4, uint32_t(r.Size()));
    bytes_ += r.data;
    ++records_;
}

// Called before a drawing call selects its objects: one call makes at most three.
void EmfCanvas::EnsureRoom()
{
    if (nextHandle_ + 3 > kMaxHandles)
        ReleaseObjects();
}

uint32_t EmfCanvas::NewHandle()
{
    const uint32_t h = nextHandle_++;
    maxHandle_ = std::max(maxHandle_, h);
    return h;
}

// The handle table is full: select stock objects, delete every object made so far and
// start the table again. The font has no stock counterpart here; it is re-made on use.
void EmfCanvas::ReleaseObjects()
{
    FlushPolyline();
    // A saved state must not hold deleted objects.
    const bool wasClipped = clipped_;
    ClearClip();
    SelectObject(kNullPen);
    SelectObject(kNullBrush);
    SelectObject(kStockObject | 13);   // SYSTEM_FONT
    for (uint32_t handle = 1; handle < nextHandle_; ++handle) {
        Record d(EMR_DELETEOBJECT);
        d.U32(handle);
        Emit(d);
    }
    pens_.clear();
    brushes_.clear();
    fonts_.clear();
    selPen_ = selBrush_ = selFont_ = 0;
    nextHandle_ = 1;
    if (wasClipped)
        SetClipRect(clip_);
}

void EmfCanvas::SelectObject(uint32_t handle)
{
    Record s(EMR_SELECTOBJECT);
    s.U32(handle);
    Emit(s);
}

void EmfCanvas::SelectMode(TPenMode mode)
{
    const int rop = int(Rop2Of(mode));
    if (rop == selRop_)
        return;
    Record r(EMR_SETROP2);
    r.U32(uint32_t(rop));
    Emit(r);
    selRop_ = rop;
}

namespace {

// The handle made for a state before, or a new one that `make` creates for it.
template <class Map, class Make>
uint32_t Cached(Map& map, const typename Map::key_type& key, Make make)
{
    const auto it = map.find(key);
    if (it != map.end())
        return it->second;
    const uint32_t handle = make();
    map.emplace(key, handle);
    return handle;
}

}   // namespace

void EmfCanvas::Choose(uint32_t handle, uint32_t& selected)
{
    if (handle == selected)
        return;
    SelectObject(handle);
    selected = handle;
}

void EmfCanvas::SelectPen()
{
    SelectMode(pen_.mode);
    if (pen_.style == psClear) {
        Choose(kNullPen, selPen_);
        return;
    }
    const auto key = std::make_tuple(PenStyleCode(pen_), std::max(pen_.width, 0), ColorToRGB(pen_.color));
    Choose(Cached(
               pens_, key,
               [&] {
        const uint32_t handle = NewHandle();
        const auto [style, width, color] = key;
        if (width > 1) {
            // A wide pen as the device makes it of a plain one: geometric, solid, round ends;
            // readers honour the width of this form.
            Record p(EMR_EXTCREATEPEN);
            p.U32(handle).U32(0).U32(0).U32(0).U32(0);   // no pattern bitmap
            p.U32(0x00010000u | style).U32(uint32_t(width)).U32(0).U32(color).U32(0).U32(0);
            Emit(p);
        } else {
            Record p(EMR_CREATEPEN);
            p.U32(handle).U32(style).I32(width).I32(0).U32(color);
            Emit(p);
        }
        return handle;
               }),
           selPen_);
}

void EmfCanvas::SelectBrush()
{
    if (brush_.style == bsClear) {
        Choose(kNullBrush, selBrush_);
        return;
    }
    uint32_t style = 0, hatch = 0;   // BS_SOLID
    if (brush_.style != bsSolid) {
        style = 2;                                       // BS_HATCHED
        hatch = uint32_t(brush_.style - bsHorizontal);   // HS_HORIZONTAL ... HS_DIAGCROSS
    }
    const auto key = std::make_tuple(style, ColorToRGB(brush_.color), hatch);
    Choose(Cached(
               brushes_, key,
               [&] {
        const uint32_t handle = NewHandle();
        Record b(EMR_CREATEBRUSHINDIRECT);
        b.U32(handle).U32(style).U32(std::get<1>(key)).U32(hatch);
        Emit(b);
        return handle;
               }),
           selBrush_);
}

void EmfCanvas::SelectFont()
{
    const auto key = std::make_tuple(font_.height, font_.orientation, font_.style, uint8_t(font_.pitch), font_.name);
    Choose(Cached(
               fonts_, key,
               [&] {
        const uint32_t handle = NewHandle();
        Record f(EMR_EXTCREATEFONTINDIRECTW);
        f.U32(handle);
        f.I32(font_.height).I32(0).I32(font_.orientation).I32(font_.orientation);
        f.I32((font_.style & fsBold) ? 700 : 400);
        f.U8((font_.style & fsItalic) ? 1 : 0).U8((font_.style & fsUnderline) ? 1 : 0);
        f.U8((font_.style & fsStrikeOut) ? 1 : 0);
        f.U8(1);               // DEFAULT_CHARSET
        f.U8(0).U8(0).U8(0);   // default precision and quality
        f.U8(font_.pitch == fpFixed ? 1 : font_.pitch == fpVariable ? 2 : 0);
        const std::u16string face = DecodeText(font_.name).left(31).toStdU16String();
        for (size_t i = 0; i < 32; ++i)
            f.U16(i < face.size() ? uint16_t(face[i]) : 0);
        Emit(f);
        return handle;
               }),
           selFont_);
    const int64_t color = ColorToRGB(font_.color);
    if (color != selTextColor_) {
        Record c(EMR_SETTEXTCOLOR);
        c.U32(uint32_t(color));
        Emit(c);
        selTextColor_ = color;
    }
}

void EmfCanvas::FlushPolyline()
{
    if (polyline_.empty())
        return;
    if (polyline_.size() == 1) {
        Record l(EMR_LINETO);
        l.I32(polyline_[0].x).I32(polyline_[0].y);
        Emit(l);
    } else {
        Record p(EMR_POLYLINETO);
        int32_t l = polylineStart_.x, t = polylineStart_.y, r = l, b = t;
        for (const TPoint& q : polyline_) {
            l = std::min(l, q.x), t = std::min(t, q.y), r = std::max(r, q.x), b = std::max(b, q.y);
        }
        p.Rect(l, t, r, b).U32(uint32_t(polyline_.size()));
        for (const TPoint& q : polyline_)
            p.I32(q.x).I32(q.y);
        Emit(p);
    }
    polyline_.clear();
}

void EmfCanvas::MoveTo(int x, int y)
{
    Canvas::MoveTo(x, y);
    if (finished_)
        return;
    FlushPolyline();
    Record m(EMR_MOVETOEX);
    m.I32(x).I32(y);
    Emit(m);
}

void EmfCanvas::LineTo(int x, int y)
{
    if (finished_)
        return;
    EnsureRoom();
    // A run goes on only with the pen it started with.
    if (!polyline_.empty() && !(pen_ == polylinePen_))
        FlushPolyline();
    if (polyline_.empty()) {
        SelectPen();
        polylinePen_ = pen_;
        polylineStart_ = penPos_;
    }
    polyline_.push_back({x, y});
    penPos_ = {x, y};
}

void EmfCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (finished_)
        return;
    EnsureRoom();
    FlushPolyline();
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    SelectPen();
    SelectBrush();
    // Without a pen the device fills one pixel less to the right and below.
    const int grow = pen_.style == psClear ? 1 : 0;
    Record r(EMR_RECTANGLE);
    r.Rect(left, top, right + grow, bottom + grow);
    Emit(r);
}

void EmfCanvas::FillRect(const TRect& rc)
{
    if (finished_ || rc.Right <= rc.Left || rc.Bottom <= rc.Top)
        return;
    EnsureRoom();
    FlushPolyline();
    SelectMode(pmCopy);
    if (selPen_ != kNullPen) {
        SelectObject(kNullPen);
        selPen_ = kNullPen;
    }
    SelectBrush();
    Record r(EMR_RECTANGLE);
    r.Rect(rc.Left, rc.Top, rc.Right + 1, rc.Bottom + 1);
    Emit(r);
}

void EmfCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (finished_)
        return;
    EnsureRoom();
    FlushPolyline();
    SelectPen();
    SelectBrush();
    const int grow = pen_.style == psClear ? 1 : 0;
    Record r(EMR_ELLIPSE);
    r.Rect(std::min(left, right), std::min(top, bottom), std::max(left, right) + grow, std::max(top, bottom) + grow);
    Emit(r);
}

namespace {

// The advance of each UTF-16 unit of text as the screen measures the text's starts:
// dx[i] = width(left(i + 1)) - width(left(i)), in whole pixels; total: the last width.
// Measuring every start would take time growing with the square of the length. Shaping
// reaches only a few neighbours, so the growth of one start to the next is measured on
// a window of the units before it, in the unrounded units of the metrics, summed and
// rounded as the whole-pixel measurement rounds. Where that is not certain (tabs stop at
// positions of the whole line), or the sum does not meet the whole text's width and the
// width of its first half, every start is measured.
std::vector<int32_t> ScreenAdvances(const QString& text, const QFont& font, int& total)
{
    constexpr qsizetype kWindow = 16;
    const QFontMetrics fm(font);
    const qsizetype n = text.size();
    std::vector<int32_t> dx;
    dx.reserve(size_t(n));
    auto everyStart = [&] {
        dx.clear();
        total = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const int before = i == 0 ? 0 : fm.horizontalAdvance(text.left(i));
            const int after = fm.horizontalAdvance(text.left(i + 1));
            dx.push_back(after - before);
            total = after;
        }
        return dx;
    };
    if (text.contains(u'\t'))
        return everyStart();
    const QFontMetricsF fmf(font);
    double width = 0;   // of left(i), unrounded
    int rounded = 0;
    int half = -1;      // the rounded width of left(n / 2)
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype from = std::max<qsizetype>(0, i - kWindow);
        if (from > 0 && text.at(from).isLowSurrogate())
            --from;
        width += fmf.horizontalAdvance(text.mid(from, i + 1 - from))
            - (i > from ? fmf.horizontalAdvance(text.mid(from, i - from)) : 0.0);
        const int next = int(std::floor(width + 0.5));
        dx.push_back(next - rounded);
        rounded = next;
        if (i + 1 == n / 2)
            half = rounded;
    }
    total = rounded;
    if (total != fm.horizontalAdvance(text) || (half >= 0 && half != fm.horizontalAdvance(text.left(n / 2))))
        return everyStart();
    return dx;
}

}   // namespace

void EmfCanvas::TextOut(int x, int y, std::string_view text)
{
    if (finished_ || text.empty())
        return;
    EnsureRoom();
    FlushPolyline();
    SelectFont();
    const QString decoded = DecodeText(text);
    const std::u16string chars = decoded.toStdU16String();
    // Advances as the screen measures them, so that a reader spaces the text as the window.
    int total = 0;
    const std::vector<int32_t> dx = ScreenAdvances(decoded, ToQFont(font_, 96), total);
    const int h = TextHeight(text);

    Record r(EMR_EXTTEXTOUTW);
    r.Rect(x, y, x + total, y + h);   // bounds (unturned)
    r.U32(1);                         // GM_COMPATIBLE
    r.F32(0).F32(0);                  // no scaling
    const uint32_t offString = 76;
    const uint32_t stringBytes = uint32_t((chars.size() * 2 + 3) / 4 * 4);
    r.I32(x).I32(y).U32(uint32_t(chars.size())).U32(offString);
    r.U32(0);                         // options: no clipping, no opaque box
    r.Rect(0, 0, -1, -1);             // no clipping rectangle
    r.U32(offString + stringBytes);   // offDx
    for (char16_t c : chars)
        r.U16(uint16_t(c));
    r.Pad();
    for (int32_t d : dx)
        r.I32(d);
    Emit(r);
}

int EmfCanvas::TextWidth(std::string_view text)
{
    measure_->SetFont(font_);
    return measure_->TextWidth(text);
}

int EmfCanvas::TextHeight(std::string_view text)
{
    measure_->SetFont(font_);
    return measure_->TextHeight(text);
}

void EmfCanvas::StretchBits(const TRect& dest, const QImage& picture)
{
    if (finished_ || picture.isNull() || dest.Width() <= 0 || dest.Height() <= 0)
        return;
    FlushPolyline();
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const uint32_t w = uint32_t(img.width()), h = uint32_t(img.height());
    const uint32_t bitsSize = w * h * 4;
    constexpr uint32_t kFixed = 80, kInfo = 40;
    Record r(EMR_STRETCHDIBITS);
    r.Rect(dest.Left, dest.Top, dest.Right - 1, dest.Bottom - 1);
    r.I32(dest.Left).I32(dest.Top).I32(0).I32(0).I32(int32_t(w)).I32(int32_t(h));
    r.U32(kFixed).U32(kInfo).U32(kFixed + kInfo).U32(bitsSize);
    r.U32(0);             // DIB_RGB_COLORS
    r.U32(0x00CC0020u);   // SRCCOPY
    r.I32(dest.Width()).I32(dest.Height());
    // BITMAPINFOHEADER of a bottom-up 32-bit picture.
    r.U32(kInfo).I32(int32_t(w)).I32(int32_t(h)).U16(1).U16(32).U32(0).U32(bitsSize).I32(3780).I32(3780).U32(0).U32(0);
    r.data.reserve(r.data.size() + bitsSize);
    for (int row = int(h) - 1; row >= 0; --row)
        r.data.append(reinterpret_cast<const char*>(img.constScanLine(row)), w * 4);
    Emit(r);
}

void EmfCanvas::Draw(int x, int y, const QImage& picture)
{
    StretchBits(TRect{x, y, x + picture.width(), y + picture.height()}, picture);
}

void EmfCanvas::StretchDraw(const TRect& r, const QImage& picture) { StretchBits(r, picture); }

// The clip lives in a saved device state, so that clearing it is restoring that state:
// readers follow this more faithfully than a reset to "no region". The restore also
// brings back the objects selected when the state was saved.
void EmfCanvas::SetClipRect(const TRect& r)
{
    if (finished_)
        return;
    FlushPolyline();
    if (clipped_)
        ClearClip();
    Record save(EMR_SAVEDC);
    Emit(save);
    saved_ = {selPen_, selBrush_, selFont_, selTextColor_, selRop_};
    Record c(EMR_INTERSECTCLIPRECT);
    c.Rect(r.Left, r.Top, r.Right, r.Bottom);   // right and bottom edges excluded, as ours
    Emit(c);
    clipped_ = true;
    clip_ = r;
}

void EmfCanvas::ClearClip()
{
    if (finished_ || !clipped_)
        return;
    FlushPolyline();
    Record c(EMR_RESTOREDC);
    c.I32(-1);
    Emit(c);
    std::tie(selPen_, selBrush_, selFont_, selTextColor_, selRop_) = saved_;
    clipped_ = false;
}

const std::string& EmfCanvas::Finish()
{
    if (finished_)
        return bytes_;
    FlushPolyline();
    ClearClip();
    Record e(EMR_EOF);
    e.U32(0).U32(16).U32(20);   // no palette; the size of this record
    Emit(e);
    finished_ = true;
    auto patch = [&](size_t at, uint32_t v) { std::memcpy(&bytes_[at], &v, 4); };
    patch(48, uint32_t(bytes_.size()));
    patch(52, records_);
    const uint16_t handles = uint16_t(maxHandle_ + 1);
    std::memcpy(&bytes_[56], &handles, 2);
    return bytes_;
}

void EmfCanvas::SaveToFile(const std::string& fileName) { WriteFileAtomically(fileName, Finish()); }

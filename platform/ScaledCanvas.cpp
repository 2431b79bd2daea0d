/*
 * Turns calls made in logical or device coordinates into calls on the target canvas. The pen,
 * brush and font are held here and reach the target, in converted form, only when something is
 * drawn, so its own tools change with nearly every call. Lines go through AddSegment, which sorts
 * them into three shared lists, and DrawSegments, which paints and empties those lists; a list
 * left filled would show up in the next drawing. Grown dashed pens are cut into solid pieces
 * first, with dashPhase_ carrying the pattern from one segment to the next.
 */
#include "platform/ScaledCanvas.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/PixelRules.h"
#include "platform/Rounding.h"

using pixel_rules::Box;

namespace {

// Limits a coordinate to half the int range, so that the difference of two results still fits:
// 1073741823 - (-1073741824) is just the largest int.
int Clamped(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

}   // namespace

// Collects the pixel boxes of an outline drawn by the logical pixel rules, as device blocks.
struct ScaledCanvas::BlockTarget {
    ScaledCanvas& c;
    const TPen& pen;
    const TBrush& brush;
    // Spans -2^29 to 2^29 - 1 both ways, wide enough that ordinary coordinates lie inside it.
    QRect view{-(1 << 29), -(1 << 29), 1 << 30, 1 << 30};
    const QRect& View() const { return view; }
    TRect Block(const Box& b) const
    {
        return TRect{c.Map(Clamped(b.l)), c.Map(Clamped(b.t)), c.Map(Clamped(b.r)), c.Map(Clamped(b.b))};
    }
    // Outline pieces are only gathered here and appear with Flush, whereas BrushFill paints at
    // once.
    void Run(const Box& b) { c.boxes_.push_back(Block(b)); }
    void PenFill(const Box& b) { c.boxes_.push_back(Block(b)); }
    void BrushFill(const Box& b) { c.BrushBox(Block(b), pen, brush); }
    void Flush() { c.DrawSegments(pen, 1); }
};

// A factor that is zero, negative or not a number counts as 1. The hatch scale multiplies the one
// found, so canvases can be nested, and the target's current tools are taken over as the starting
// ones.
ScaledCanvas::ScaledCanvas(Canvas& target, double factor, Kind kind)
    : target_(&target), factor_(factor > 0 ? factor : 1), geometry_(kind == Kind::Picture), oldHatchScale_(target.HatchScale())
{
    target_->SetHatchScale(oldHatchScale_ * factor_);
    pen_ = target.Pen();
    brush_ = target.Brush();
    font_ = target.Font();
}

// Needs the target still alive. Only the hatch scale is put back; pen, brush, font and clip stay
// as last set.
ScaledCanvas::~ScaledCanvas()
{
    if (target_)
        target_->SetHatchScale(oldHatchScale_);
}

// Rounds halves upwards, for negative values too, so neighbouring blocks share an edge without gap
// or overlap. At factor 1.5 the coordinates 0, 1, 2, 3 land on 0, 2, 3, 5, giving blocks 2, 1 and
// 2 pixels wide.
int ScaledCanvas::Map(int p) const
{
    if (!geometry_ || factor_ == 1)
        return p;
    return Clamped(int64_t(std::floor(p * factor_ + 0.5)));
}

TRect ScaledCanvas::Map(const TRect& r) const { return TRect{Map(r.Left), Map(r.Top), Map(r.Right), Map(r.Bottom)}; }

// Width 0 counts as 1, and a small factor never makes a pen vanish.
int ScaledCanvas::DeviceWidth(int width) const { return std::max(1, Rnd(std::max(1, width) * factor_)); }

// When a thin pen stays one device pixel wide this is false, and the target gets the styled pen
// itself.
bool ScaledCanvas::DashedHere(const TPen& pen) const
{
    return pen.width <= 1 && pixel_rules::PatternOf(pen.style) != nullptr && DeviceWidth(1) > 1;
}

TPen ScaledCanvas::DevicePen(const TPen& pen, bool outlineBox) const
{
    if (pen.style == psClear)
        return pen;
    const int w = DeviceWidth(pen.width);
    TPen out{pen.color, w, pen.style, pen.mode};
    // An outline box is the grown outline's outer edge already; a thin outline lies on the
    // shape's edge pixels, and grown it stays inside them.
    if (geometry_ && w > 1 && (outlineBox || pen.width <= 1 || pen.style == psInsideFrame))
        out.style = psInsideFrame;
    else if (w > 1 && pixel_rules::PatternOf(pen.style))
        out.style = psSolid;
    return out;
}

TFont ScaledCanvas::DeviceFont(const TFont& f) const
{
    TFont out = f;
    if (!geometry_)
        return out;
    // The default font (height 0) is 11 pixels on the screen.
    out.height = f.height == 0 ? -Rnd(11 * factor_) : Rnd(f.height * factor_);
    // Height 0 would select the default font, so a height that rounds to nothing becomes 1 with
    // its sign kept.
    if (out.height == 0)
        out.height = f.height < 0 ? -1 : 1;
    return out;
}

void ScaledCanvas::AddSegment(TPoint a, TPoint b, int logicalWidth)
{
    // Also drops dashes so short that both ends round to the same point.
    if (a == b)
        return;
    const int w = std::max(1, logicalWidth);
    if (!geometry_) {
        const int W = DeviceWidth(w);
        // The coordinates are final here, so the box is built from the grown width; in Picture
        // mode it is built from the logical width and its edges are mapped afterwards.
        Box box{};
        if (pixel_rules::WideAxisBox(a, b, W, box)) {
            boxes_.push_back(TRect{Clamped(box.l), Clamped(box.t), Clamped(box.r), Clamped(box.b)});
        } else {
            auto& out = W == 1 ? thin_ : wide_;
            out.push_back(a);
            out.push_back(b);
        }
        return;
    }
    Box box{};
    if (pixel_rules::WideAxisBox(a, b, w, box)) {
        boxes_.push_back(TRect{Map(Clamped(box.l)), Map(Clamped(box.t)), Map(Clamped(box.r)), Map(Clamped(box.b))});
        return;
    }
    if (w > 1) {
        // Through the middle of the blocks of its end pixels, as thick as the pen grown.
        auto centre = [&](TPoint p) { return TPoint{(Map(p.x) + Map(p.x + 1)) / 2, (Map(p.y) + Map(p.y + 1)) / 2}; };
        wide_.push_back(centre(a));
        wide_.push_back(centre(b));
        return;
    }
    // A thin sloped line: thin device lines side by side across the minor axis, each
    // stepping at the device's resolution, together as thick as a block.
    const bool xMajor = std::abs(int64_t(b.x) - a.x) >= std::abs(int64_t(b.y) - a.y);
    auto major = [&](int from, int to, bool start) {
        // Walking backwards the device line starts in the last device pixel of the block.
        const int p = start ? from : to;
        return to >= from ? Map(p) : Map(p + 1) - 1;
    };
    const int copies = DeviceWidth(1);
    for (int k = 0; k < copies; ++k) {
        if (xMajor) {
            thin_.push_back(TPoint{major(a.x, b.x, true), Map(a.y) + k});
            thin_.push_back(TPoint{major(a.x, b.x, false), Map(b.y) + k});
        } else {
            thin_.push_back(TPoint{Map(a.x) + k, major(a.y, b.y, true)});
            thin_.push_back(TPoint{Map(b.x) + k, major(a.y, b.y, false)});
        }
    }
}

// The width matters only for wide sloped lines; boxes and thin lines already have their thickness.
// Boxes are painted first, then thin, then wide lines, whatever order they were added in.
void ScaledCanvas::DrawSegments(const TPen& pen, int logicalWidth)
{
    if (!boxes_.empty()) {
        // The boxes are the line itself, so they are filled in the pen's colour without an
        // outline, but still in the pen's mode.
        target_->SetPen(TPen{pen.color, 1, psClear, pen.mode});
        target_->SetBrush(TBrush{pen.color, bsSolid});
        target_->Rectangles(boxes_.data(), boxes_.size());
        boxes_.clear();
    }
    if (!thin_.empty()) {
        target_->SetPen(TPen{pen.color, 1, psSolid, pen.mode});
        target_->Lines(thin_.data(), thin_.size() / 2);
        thin_.clear();
    }
    if (!wide_.empty()) {
        target_->SetPen(TPen{pen.color, DeviceWidth(logicalWidth), psSolid, pen.mode});
        target_->Lines(wide_.data(), wide_.size() / 2);
        wide_.clear();
    }
}

// Requires a style that has a pattern, which callers check with DashedHere. A segment without
// steps leaves the phase alone.
void ScaledCanvas::DashedSegment(TPoint a, TPoint b, const TPen& pen)
{
    const pixel_rules::DashPattern& pattern = *pixel_rules::PatternOf(pen.style);
    const int64_t steps = pixel_rules::SegmentSteps(a, b);
    if (steps == 0)
        return;
    // The pattern counts logical pixels; on a page already in device pixels it grows.
    const double unit = geometry_ ? 1.0 : factor_;
    const double period = pixel_rules::PatternLength(pattern) * unit;
    auto at = [&](double i) {
        return TPoint{a.x + Rnd((int64_t(b.x) - a.x) * i / double(steps)),
                      a.y + Rnd((int64_t(b.y) - a.y) * i / double(steps))};
    };
    double i = 0;
    while (i < double(steps)) {
        // Finds the run that covers this position. With runs 3 and 1 and unit 2, position 7 passes
        // the first run, which ends at 6, and lies in the second with 1 step left.
        const double pos = std::fmod(dashPhase_ + i, period);
        double acc = 0;
        int s = 0;
        while (s + 1 < pattern.count && pos >= acc + pattern.runs[size_t(s)] * unit) {
            acc += pattern.runs[size_t(s)] * unit;
            ++s;
        }
        // The lower bound keeps the loop advancing when rounding leaves nothing of the run.
        const double len = std::max(acc + pattern.runs[size_t(s)] * unit - pos, 1e-6);
        const double end = std::min(i + len, double(steps));
        // Runs with an even index are drawn, the odd ones are gaps.
        if (s % 2 == 0)
            AddSegment(at(i), at(end), 1);
        i = end;
    }
    dashPhase_ = std::fmod(dashPhase_ + double(steps), period);
    DrawSegments(pen, 1);
}

void ScaledCanvas::BrushBox(const TRect& r, const TPen& pen, const TBrush& brush)
{
    if (brush.style == bsClear || r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    target_->SetPen(TPen{pen.color, 1, psClear, pen.mode});
    target_->SetBrush(brush);
    target_->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

// Starts the dash pattern anew; LineTo does not, so dashes run on round the corners of a connected
// line.
void ScaledCanvas::MoveTo(int x, int y)
{
    Canvas::MoveTo(x, y);
    dashPhase_ = 0;
}

void ScaledCanvas::LineTo(int x, int y)
{
    // The pen position moves even when a clear pen draws nothing.
    const TPoint from = penPos_;
    penPos_ = {x, y};
    if (pen_.style == psClear)
        return;
    if (DashedHere(pen_)) {
        DashedSegment(from, penPos_, pen_);
        return;
    }
    AddSegment(from, penPos_, pen_.width);
    DrawSegments(pen_, pen_.width);
}

void ScaledCanvas::Lines(const TPoint* pairs, size_t segmentCount)
{
    if (segmentCount == 0)
        return;
    // Expects two points per segment; the pen ends at the last of them.
    penPos_ = pairs[2 * segmentCount - 1];
    if (pen_.style == psClear) {
        dashPhase_ = 0;
        return;
    }
    if (DashedHere(pen_)) {
        // Each segment of a batch starts the pattern anew, as the devices draw them.
        for (size_t i = 0; i < segmentCount; ++i) {
            dashPhase_ = 0;
            DashedSegment(pairs[2 * i], pairs[2 * i + 1], pen_);
        }
        return;
    }
    // All segments are collected before a single DrawSegments, so the target gets them in batches.
    boxes_.reserve(segmentCount);
    for (size_t i = 0; i < segmentCount; ++i)
        AddSegment(pairs[2 * i], pairs[2 * i + 1], pen_.width);
    DrawSegments(pen_, pen_.width);
}

void ScaledCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right <= left || bottom <= top)
        return;
    if (pen_.style == psClear) {
        // Without an outline the brush covers the whole rectangle, including the edge pixels a pen
        // would take.
        BrushBox(Map(TRect{left, top, right, bottom}), pen_, brush_);
        return;
    }
    if (DashedHere(pen_)) {
        if (geometry_) {
            BlockTarget out{*this, pen_, brush_};
            pixel_rules::RectangleBody(out, left, top, right, bottom, pen_, brush_);
        } else {
            // The fill comes first and leaves out the one-pixel border, which the dashes then
            // cover. Right and bottom are exclusive, hence the corners at right - 1 and bottom -
            // 1.
            BrushBox(TRect{left + 1, top + 1, right - 1, bottom - 1}, pen_, brush_);
            // Once round the border, the pattern running on.
            const TPoint corners[5] = {
                {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
            dashPhase_ = 0;
            for (int k = 0; k < 4; ++k)
                DashedSegment(corners[k], corners[k + 1], pen_);
            dashPhase_ = 0;
        }
        return;
    }
    TRect outer{left, top, right, bottom};
    if (geometry_) {
        const int w = std::max(1, pen_.width);
        // Finds the outer edge of an outline centred on the edge pixels. With width 3, left 10 and
        // right 20 become 9 and 21; width 1 changes nothing. A wide psInsideFrame pen already ends
        // at the given edges.
        if (pen_.style != psInsideFrame || w == 1) {
            const int lo = w / 2;
            outer = TRect{left - lo, top - lo, right - 1 - lo + w, bottom - 1 - lo + w};
        }
        outer = Map(outer);
    }
    // In Strokes mode the rectangle goes on unchanged and only the pen is grown.
    target_->SetPen(DevicePen(pen_, true));
    target_->SetBrush(brush_);
    target_->Rectangle(outer.Left, outer.Top, outer.Right, outer.Bottom);
}

void ScaledCanvas::Rectangles(const TRect* rects, size_t count)
{
    if (count == 0)
        return;
    if (DashedHere(pen_)) {
        // Dashes have to be walked one rectangle at a time, so there is no batch here.
        for (size_t i = 0; i < count; ++i)
            Rectangle(rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom);
        return;
    }
    if (!geometry_) {
        target_->SetPen(DevicePen(pen_, false));
        target_->SetBrush(brush_);
        target_->Rectangles(rects, count);
        return;
    }
    const int w = std::max(1, pen_.width);
    // Same growth as in Rectangle; a clear pen has no outline to make room for.
    const bool grow = pen_.style != psClear && !(pen_.style == psInsideFrame && w > 1);
    const int lo = w / 2;
    // Borrows the list of AddSegment as scratch space; it must be empty again at the end, or
    // DrawSegments would paint these rectangles as lines.
    boxes_.clear();
    boxes_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TRect r = rects[i];
        if (r.Left > r.Right)
            std::swap(r.Left, r.Right);
        if (r.Top > r.Bottom)
            std::swap(r.Top, r.Bottom);
        if (r.Right <= r.Left || r.Bottom <= r.Top)
            continue;
        if (grow)
            r = TRect{r.Left - lo, r.Top - lo, r.Right - 1 - lo + w, r.Bottom - 1 - lo + w};
        boxes_.push_back(Map(r));
    }
    target_->SetPen(DevicePen(pen_, true));
    target_->SetBrush(brush_);
    target_->Rectangles(boxes_.data(), boxes_.size());
    boxes_.clear();
}

void ScaledCanvas::FillRect(const TRect& r)
{
    target_->SetBrush(brush_);
    target_->FillRect(Map(r));
}

// Dashes are not walked along the curve: a patterned pen that grows beyond one device pixel gives
// a solid outline.
void ScaledCanvas::Ellipse(int left, int top, int right, int bottom)
{
    const TRect r = Map(TRect{left, top, right, bottom});
    target_->SetPen(pen_.style == psClear ? pen_ : DevicePen(pen_, false));
    target_->SetBrush(brush_);
    target_->Ellipse(r.Left, r.Top, r.Right, r.Bottom);
}

void ScaledCanvas::TextOut(int x, int y, std::string_view text)
{
    target_->SetFont(DeviceFont(font_));
    target_->TextOut(Map(x), Map(y), text);
}

int ScaledCanvas::TextWidth(std::string_view text)
{
    // Measures with the unscaled font, so the result is in the caller's units; TextOut sets the
    // scaled one again before drawing.
    target_->SetFont(font_);
    return target_->TextWidth(text);
}

int ScaledCanvas::TextHeight(std::string_view text)
{
    target_->SetFont(font_);
    return target_->TextHeight(text);
}

void ScaledCanvas::Draw(int x, int y, const QImage& picture)
{
    if (!geometry_) {
        target_->Draw(x, y, picture);
        return;
    }
    // The picture's own pixel ratio counts: 64 pixels at ratio 2 are 32 logical ones, and at
    // factor 2 they fill 64 device pixels again.
    const QSize size = picture.deviceIndependentSize().toSize();
    target_->StretchDraw(Map(TRect{x, y, x + size.width(), y + size.height()}), picture);
}

void ScaledCanvas::StretchDraw(const TRect& r, const QImage& picture) { target_->StretchDraw(Map(r), picture); }

// Clip edges are mapped like shape edges, so they fall on block borders.
void ScaledCanvas::SetClipRect(const TRect& r) { target_->SetClipRect(Map(r)); }

void ScaledCanvas::ClearClip() { target_->ClearClip(); }

// The target's own resolution, not multiplied by the factor.
int ScaledCanvas::DpiX() const { return target_->DpiX(); }

int ScaledCanvas::DpiY() const { return target_->DpiY(); }

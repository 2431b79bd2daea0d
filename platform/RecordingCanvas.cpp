/*
 * Keeps a log of drawing calls in place of painting. Each drawing method has Make snapshot the
 * pen, brush, font, pen position and hatch scale into a Call and appends it to calls_, so later
 * state changes leave earlier entries as they were. MoveTo and LineTo also advance the pen
 * position. Measuring text records nothing; CallsOf and Lines read the log back in call order
 * without changing it.
 */
#include "platform/RecordingCanvas.h"

#include <QImage>
#include <cstdlib>

#include "platform/TextCodec.h"

namespace {

constexpr int kDefaultHeight = -11;

// Characters of a byte text: code points of valid UTF-8, else one per byte (Windows-1252).
size_t CharCount(std::string_view text)
{
    // One invalid sequence switches the whole text to counting bytes, its valid multi-byte
    // characters included.
    if (!IsValidUtf8(text))
        return text.size();
    size_t n = 0;
    // Continuation bytes (10xxxxxx) are skipped, so the two bytes C3 A9 count as one character.
    for (unsigned char b : text)
        if ((b & 0xC0) != 0x80)
            ++n;
    return n;
}

// Height 0 asks for the default font, as it does on the real canvas.
int EffectiveHeight(const TFont& font) { return font.height == 0 ? kDefaultHeight : font.height; }

std::string Coords(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) {
        if (!s.empty())
            s += ',';
        s += std::to_string(v);
    }
    return s;
}

const char* OpName(RecordingCanvas::Op op)
{
    using Op = RecordingCanvas::Op;
    switch (op) {
    case Op::MoveTo: return "MoveTo";
    case Op::LineTo: return "LineTo";
    case Op::Rectangle: return "Rectangle";
    case Op::FillRect: return "FillRect";
    case Op::Ellipse: return "Ellipse";
    case Op::TextOut: return "TextOut";
    case Op::Draw: return "Draw";
    case Op::StretchDraw: return "StretchDraw";
    case Op::SetClipRect: return "SetClipRect";
    case Op::ClearClip: return "ClearClip";
    }
    // Reached only by a value outside the enumerators; without a default label the compiler can
    // warn when a new Op has no name here.
    return "?";
}

}   // namespace

RecordingCanvas::Call RecordingCanvas::Make(Op op, int a, int b, int c, int d) const
{
    // The values are matched by position, so their order must follow the fields of Call; {} is the
    // empty text. The pen position goes into from for every kind of call.
    Call call{op, a, b, c, d, {}, pen_, brush_, font_, penPos_, hatchScale_};
    return call;
}

void RecordingCanvas::MoveTo(int x, int y)
{
    calls_.push_back(Make(Op::MoveTo, x, y));
    penPos_ = {x, y};
}

void RecordingCanvas::LineTo(int x, int y)
{
    // Recorded before penPos_ moves: after MoveTo(10,5), LineTo(20,5) stores from = (10,5). The
    // other way round, each segment would start at its own end.
    calls_.push_back(Make(Op::LineTo, x, y));
    penPos_ = {x, y};
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom)
{
    calls_.push_back(Make(Op::Rectangle, left, top, right, bottom));
}

void RecordingCanvas::FillRect(const TRect& r)
{
    calls_.push_back(Make(Op::FillRect, r.Left, r.Top, r.Right, r.Bottom));
}

void RecordingCanvas::Ellipse(int left, int top, int right, int bottom)
{
    calls_.push_back(Make(Op::Ellipse, left, top, right, bottom));
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text)
{
    Call call = Make(Op::TextOut, x, y);
    // The view may not outlive the call, so the entry owns a copy.
    call.text = std::string(text);
    calls_.push_back(std::move(call));
}

int RecordingCanvas::TextWidth(std::string_view text)
{
    const int h = EffectiveHeight(font_);
    // Integer division: height 12 gives 13 / 2 = 6, so three characters are 18 wide.
    const int charWidth = h == kDefaultHeight ? 6 : (std::abs(h) + 1) / 2;
    return static_cast<int>(CharCount(text)) * charWidth;
}

int RecordingCanvas::TextHeight(std::string_view)
{
    const int h = EffectiveHeight(font_);
    return h == kDefaultHeight ? 13 : std::abs(h) + 2;
}

void RecordingCanvas::Draw(int x, int y, const QImage& picture)
{
    // Here c and d hold the picture's size, not a right and bottom edge; its pixels are not kept.
    calls_.push_back(Make(Op::Draw, x, y, picture.width(), picture.height()));
}

void RecordingCanvas::StretchDraw(const TRect& r, const QImage&)
{
    calls_.push_back(Make(Op::StretchDraw, r.Left, r.Top, r.Right, r.Bottom));
}

void RecordingCanvas::SetClipRect(const TRect& r)
{
    // The clip is only logged: calls outside it are still recorded in full.
    calls_.push_back(Make(Op::SetClipRect, r.Left, r.Top, r.Right, r.Bottom));
}

void RecordingCanvas::ClearClip() { calls_.push_back(Make(Op::ClearClip)); }

std::vector<RecordingCanvas::Call> RecordingCanvas::CallsOf(Op op) const
{
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.op == op)
            out.push_back(c);
    return out;
}

std::vector<std::string> RecordingCanvas::Lines() const
{
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const Call& c : calls_) {
        std::string s = OpName(c.op);
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "literal" + temporary.
        s += '(';
        switch (c.op) {
        case Op::MoveTo: s += Coords({c.a, c.b}); break;
        case Op::LineTo:
            s += Coords({c.from.x, c.from.y});
            s += ")->(";
            s += Coords({c.a, c.b});
            break;
        case Op::TextOut:
            s += Coords({c.a, c.b});
            s += ",'";
            // The text goes in unescaped, so an apostrophe within it looks like the closing one.
            s += c.text;
            s += '\'';
            break;
        case Op::Draw:
            s += Coords({c.a, c.b});
            s += ',';
            s += std::to_string(c.c);
            s += 'x';
            s += std::to_string(c.d);
            break;
        case Op::ClearClip: break;
        default: s += Coords({c.a, c.b, c.c, c.d}); break;
        }
        s += ')';
        out.push_back(std::move(s));
    }
    return out;
}

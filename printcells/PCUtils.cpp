/*
 * Measures, wraps, shortens and draws the contents and borders of cells on a Canvas, and converts
 * lengths and size lists. The text drawing functions share one path: inset the rectangle, measure
 * with the canvas's current font, shrink that font if asked or needed, align, and draw under a
 * clip that is cleared at the end. Font, pen and brush are state of the canvas, so they must be
 * set before drawing, and a call may leave them changed: of the text drawing functions,
 * DrawTextRotated alone puts the font back.
 */
#include "printcells/PCUtils.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/QtCanvas.h"
#include "platform/Rounding.h"
#include "platform/TextCodec.h"

namespace {

// a / b, or no result for a zero divisor.
bool Divide(long double a, long double b, long double& r)
{
    if (b == 0)
        return false;
    r = a / b;
    return true;
}

// One line of a text as the canvas draws it: tabs expanded to stops of eight characters.
std::string ExpandTabs(std::string_view line)
{
    std::string out;
    for (char c : line) {
        if (c == '\t') {
            // Adds at least one blank: a tab after "ab" fills up to eight, and a tab right at a
            // stop moves on by a full eight.
            do
                out += ' ';
            while (out.size() % 8 != 0);
        } else {
            out += c;
        }
    }
    return out;
}

// The lines of text within width: broken at line ends, and with wordWrap before a word
// that would pass the right edge (a word longer than the width stands on its own line).
std::vector<std::string> BreakLines(Canvas& canvas, std::string_view text, int width, bool wordWrap)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    // The <= lets an empty text give one empty line, and a text that ends in a line break an empty
    // last line.
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        const std::string_view para =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        const std::string expanded = ExpandTabs(para);
        if (!wordWrap || canvas.TextWidth(expanded) <= width) {
            lines.push_back(expanded);
        } else {
            std::string line;
            size_t i = 0;
            while (i < expanded.size()) {
                size_t wordEnd = expanded.find(' ', i);
                if (wordEnd == std::string::npos)
                    wordEnd = expanded.size();
                const std::string word = expanded.substr(i, wordEnd - i);
                // Two blanks in a row give an empty word that still adds its blank, so "a  b"
                // keeps both when it fits.
                const std::string candidate = line.empty() ? word : line + " " + word;
                // The first word is taken whatever its width; otherwise an empty line would be put
                // out before it.
                if (!line.empty() && canvas.TextWidth(candidate) > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = wordEnd + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string_view::npos)
            break;
        // CR LF is one break, so the LF is skipped here; otherwise it would add an empty line.
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        pos = end + 1;
    }
    return lines;
}

// The lines as they will be drawn, with the widest line's width and the height of all. It holds
// for the font set while measuring and must be taken again after a font change.
struct Measured {
    std::vector<std::string> lines;
    int width = 0, height = 0;
};

Measured Measure(Canvas& canvas, std::string_view text, int width, bool wordWrap)
{
    Measured m;
    m.lines = BreakLines(canvas, text, width, wordWrap);
    // A fixed sample gives every line the same height, empty ones too. DrawTextInRect steps by the
    // same sample, and the two must agree.
    const int lineHeight = canvas.TextHeight("Wg");
    for (const std::string& l : m.lines)
        m.width = std::max(m.width, canvas.TextWidth(l));
    m.height = lineHeight * static_cast<int>(m.lines.size());
    return m;
}

// The next smaller font height; false once rounding keeps it where it is.
bool ShrinkFont(Canvas& canvas)
{
    TFont f = canvas.Font();
    // Works for heights of either sign: 20 becomes 18, and -20 becomes -18. The comparison below
    // ends the callers' loops.
    const int smaller = Rnd(f.height * 0.9L);
    if (smaller == f.height)
        return false;
    f.height = smaller;
    canvas.SetFont(f);
    return true;
}

// Takes half a blank's width off both ends along the text and about a twelfth of the line height
// across it; for turned text the two change axes. The callers inset once, before they shrink the
// font, so the margin belongs to the starting size.
void Inset(Canvas& canvas, TRect& r, bool turned)
{
    const int hx = canvas.TextWidth(" ") / 2;
    // Both divisions drop the remainder: a height of 20 gives 3, then 1.
    const int hy = (canvas.TextHeight(" ") / 6) / 2;
    if (turned) {
        r.Top += hx;
        r.Bottom -= hx;
        r.Left += hy;
        r.Right -= hy;
    } else {
        r.Left += hx;
        r.Right -= hx;
        r.Top += hy;
        r.Bottom -= hy;
    }
}

double ScreenDpi()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            return s->logicalDotsPerInchY();
    // Used when there is no GUI application or no screen to ask.
    return 96.0;
}

}   // namespace

// A percentage is a fraction of pageExtent, which is in pixels: 0.5 of 3000 is 1500 pixels, and 1
// inch at 300 dpi is 300 / 3000 = 0.1. Conversions between absolute and relative units therefore
// pass through pixels.
float ConvertMeasure(TMeasurement from, TMeasurement to, int dpi, int pageExtent, float value)
{
    // From here on the units differ, which is why the last else of each case need not name its
    // unit.
    if (from == to)
        return value;
    const long double v = value, d = dpi, e = pageExtent, cm = 2.54L;
    long double r = 0;
    bool ok = true;
    switch (from) {
    case mtPixels:
        if (to == mtCentimeters) {
            ok = Divide(v, d, r);
            r *= cm;
        } else if (to == mtInches)
            ok = Divide(v, d, r);
        else
            ok = Divide(v, e, r);
        break;
    case mtCentimeters:
        if (to == mtPixels)
            r = v / cm * d;
        else if (to == mtInches)
            r = v / cm;
        else
            ok = Divide(v / cm * d, e, r);
        break;
    case mtInches:
        if (to == mtPixels)
            r = v * d;
        else if (to == mtCentimeters)
            r = v * cm;
        else
            ok = Divide(v * d, e, r);
        break;
    case mtPercentage:
        if (to == mtPixels)
            r = v * e;
        else if (to == mtCentimeters) {
            ok = Divide(v * e, d, r);
            r *= cm;
        } else
            ok = Divide(v * e, d, r);
        break;
    }
    // A zero dpi or page extent that would be a divisor gives 0 instead of infinity.
    return ok ? static_cast<float>(r) : 0.0f;
}

// A value of 0 or more is a size; a negative one is a repeat count for the size after it. The list
// 10, -3, 20, 5 yields 10, 20, 20, 20, 5. The cursor carries the rest of a run from call to call,
// so it must stay with one list that does not change meanwhile.
bool NextSize(const TSizeList& list, TSizeCursor& cursor, float& size)
{
    if (cursor.Index >= list.size())
        return false;
    if (list[cursor.Index] >= 0) {
        size = list[cursor.Index];
        cursor.Remaining = 0;
        ++cursor.Index;
        return true;
    }
    // Of several counts in a row the last one holds: -2, -3, 20 yields 20 three times.
    while (cursor.Index + 1 < list.size() && list[cursor.Index + 1] < 0)
        ++cursor.Index;
    // A count with no size after it ends the list.
    if (cursor.Index + 1 >= list.size())
        return false;
    // Zero means that a run begins here. The lower bound of 1 keeps a count that rounds to 0 from
    // making the decrement below go negative.
    if (cursor.Remaining == 0)
        cursor.Remaining = std::max(1, Rnd(std::fabs(static_cast<long double>(list[cursor.Index]))));
    size = list[cursor.Index + 1];
    // The run is used up, so the cursor steps over both the count and its size.
    if (--cursor.Remaining == 0)
        cursor.Index += 2;
    return true;
}

// Walks with a cursor of its own, so a walk the caller has under way is not disturbed. Repeats
// count singly: the list 10, -3, 20, 5 gives 5.
int CountSizeList(const TSizeList& list)
{
    TSizeCursor cursor;
    float size = 0;
    int n = 0;
    while (NextSize(list, cursor, size))
        ++n;
    return n;
}

void ApplyBrushData(Canvas& canvas, const BrushData& brush)
{
    // Replaces the pen as well, so pen data has to be applied after the brush.
    canvas.SetPen(TPen{clBlack, 1, psSolid, pmCopy});
    canvas.SetBrush(TBrush{brush.Color, static_cast<TBrushStyle>(brush.Style)});
}

void ApplyFontData(Canvas& canvas, const FontData& font, int heightPixels)
{
    // Starting from the current font keeps what is not set here, such as the orientation.
    TFont f = canvas.Font();
    f.height = heightPixels;
    f.pitch = static_cast<TFontPitch>(font.Pitch);
    f.style = font.Style;
    f.name = font.Name;
    f.color = font.Color;
    canvas.SetFont(f);
}

void ApplyPenData(Canvas& canvas, const PenData& pen)
{
    TPen p = canvas.Pen();
    p.color = pen.Color;
    p.width = pen.Width;
    p.style = static_cast<TPenStyle>(pen.Style);
    canvas.SetPen(p);
}

// Draws a line as a filled rectangle around it. For a vertical line at x = 100 with pen width 4, h
// is 2 and the sides lie at 97 and 103. Both ends pass the line by h + 1 = 3 as well, which covers
// the corner where borders meet. The canvas keeps the one-pixel pen and the brush, so the pen must
// be applied again before the next line.
void DrawSolidBar(Canvas& canvas, int x, int y, bool vertical, int length)
{
    TPen pen = canvas.Pen();
    const int h = pen.width / 2;
    const int l = length + 1;
    canvas.SetBrush(TBrush{pen.color, bsSolid});
    pen.style = psSolid;
    pen.width = 1;
    canvas.SetPen(pen);
    if (vertical)
        canvas.Rectangle(x - h - 1, y - h - 1, x + h + 1, y + l + h);
    else
        canvas.Rectangle(x - h - 1, y - h - 1, x + l + h, y + h + 1);
}

namespace {

void DrawBorderLine(Canvas& canvas, int x, int y, int length, bool vertical)
{
    switch (canvas.Pen().style) {
    case psSolid: DrawSolidBar(canvas, x, y, vertical, length); return;
    case psClear: return;
    // Patterned pens draw a real line, as a filled bar would lose the pattern.
    default:
        canvas.MoveTo(x, y);
        if (vertical)
            canvas.LineTo(x, y + length);
        else
            canvas.LineTo(x + length, y);
    }
}

// Pulls an end of a border back where a thinner visible line meets it, so the wider line does not
// stick out there. With own width 5, a width of 2 before, no line after, from 100 to 200, the
// start is 100 + (5 - 2 + 1) / 2 = 102 and the length 98. Against an equal, wider or clear
// neighbour the end stays.
void BorderSpan(const PenData& own, const PenData& before, const PenData& after, int from, int to, int& start,
                int& length)
{
    start = from;
    if (before.Style != psClear && own.Width > before.Width)
        start += (own.Width - before.Width + 1) / 2;
    int end = to;
    if (after.Style != psClear && own.Width > after.Width)
        end -= (own.Width - after.Width + 1) / 2;
    length = end - start;
}

}   // namespace

void DrawHorzLine(Canvas& canvas, int x, int y, int length) { DrawBorderLine(canvas, x, y, length, false); }
void DrawVertLine(Canvas& canvas, int x, int y, int length) { DrawBorderLine(canvas, x, y, length, true); }

void HorzBorderSpan(const PenData& own, const PenData& leftSide, const PenData& rightSide, const TRect& rect,
                    int& start, int& length)
{
    BorderSpan(own, leftSide, rightSide, rect.Left, rect.Right, start, length);
}

void VertBorderSpan(const PenData& own, const PenData& topSide, const PenData& bottomSide, const TRect& rect,
                    int& start, int& length)
{
    BorderSpan(own, topSide, bottomSide, rect.Top, rect.Bottom, start, length);
}

void DrawTextInRect(Canvas& canvas, std::string_view text, TRect rect, bool shrinkToFit, bool wordWrap, uint8_t layout,
                    uint8_t alignment)
{
    if (text.empty())
        return;
    Inset(canvas, rect, false);
    const int w = rect.Width(), h = rect.Height();
    Measured m = Measure(canvas, text, w, wordWrap);
    // Each new font wraps the text afresh. The loop ends when the text fits or the height no
    // longer changes; what is still too large is clipped.
    if (shrinkToFit)
        while ((m.width > w || m.height > h) && ShrinkFont(canvas))
            m = Measure(canvas, text, w, wordWrap);
    // These offsets place the block of lines as a whole: with h = 100 and a block of 40, dy is 30
    // centred and 60 at the bottom. They go negative for a block that is too large.
    int dx = 0, dy = 0;
    if (layout == tlCenter)
        dy = (h - m.height) / 2;
    else if (layout == tlBottom)
        dy = h - m.height;
    if (alignment == taRightJustify)
        dx = w - m.width;
    else if (alignment == taCenter)
        dx = (w - m.width) / 2;
    canvas.SetClipRect(rect);
    const int lineHeight = canvas.TextHeight("Wg");
    int y = rect.Top + dy;
    for (const std::string& line : m.lines) {
        const int lw = canvas.TextWidth(line);
        int x = rect.Left + dx;
        // Places the line within the block. With w = 100, a block of 80 and a line of 50, right
        // alignment gives 20 + 30 = 50, so the line ends at the edge.
        if (alignment == taRightJustify)
            x += m.width - lw;
        else if (alignment == taCenter)
            x += (m.width - lw) / 2;
        canvas.TextOut(x, y, line);
        y += lineHeight;
    }
    canvas.ClearClip();
}

namespace {

// The byte length of the first n characters of a UTF-8 text (bytes of any other text).
size_t CharacterBytes(std::string_view text, size_t n, bool utf8)
{
    if (!utf8)
        return std::min(n, text.size());
    size_t i = 0;
    for (size_t c = 0; c < n && i < text.size(); ++c) {
        ++i;
        // Continuation bytes belong to the character before them, so a cut does not split a
        // sequence: one character of "äb" is two bytes.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

size_t CharacterCount(std::string_view text, bool utf8)
{
    if (!utf8)
        return text.size();
    size_t n = 0;
    // Counts the bytes that begin a character, matching the steps of CharacterBytes.
    for (char ch : text)
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// The exponent of a number text such as "1,23E-17" ("E-17"); empty when there is none.
std::string_view ExponentPart(std::string_view text)
{
    // The digit required before the letter rules out words: "Size" has no exponent.
    const size_t e = text.find_last_of("Ee");
    if (e == std::string_view::npos || e == 0 || !std::isdigit(static_cast<unsigned char>(text[e - 1])))
        return {};
    size_t i = e + 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // "5E" and "5E-" have no digits after the letter and are no exponent.
    if (i == text.size())
        return {};
    for (size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k])))
            return {};
    // The part before the letter must look like a number too, so "Type 2E5" is cut like any other
    // text.
    for (size_t k = 0; k < e; ++k) {
        const char ch = text[k];
        if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != ',' && ch != '.' && ch != '-' && ch != '+' && ch != ' ')
            return {};
    }
    return text.substr(e);
}

}   // namespace

std::string CutTextToWidth(Canvas& canvas, std::string_view text, int width)
{
    if (canvas.TextWidth(text) <= width)
        return std::string(text);
    const bool utf8 = IsValidUtf8(text);
    // The mark of the cut: an ellipsis, in the code the text is written in.
    const std::string mark = utf8 ? "\u2026" : "\x85";
    // A number keeps its exponent: "1,2345…E-17" is still about the right size.
    const std::string_view exponent = ExponentPart(text);
    const std::string_view body = text.substr(0, text.size() - exponent.size());
    const std::string tail = mark + std::string(exponent);
    // The longest beginning that fits with the mark.
    size_t lo = 0, hi = CharacterCount(body, utf8);
    // At each step lo characters are known to fit, or lo is 0, and more than hi do not. Rounding
    // mid up is needed for progress: with lo = 3 and hi = 4, rounding down would test 3 again and
    // again.
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        const std::string candidate = std::string(body.substr(0, CharacterBytes(body, mid, utf8))) + tail;
        if (canvas.TextWidth(candidate) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // With lo = 0 the mark and exponent are returned even if they are wider than width, so a
    // caller that must stay inside has to clip.
    return std::string(body.substr(0, CharacterBytes(body, lo, utf8))) + tail;
}

void DrawTextFitted(Canvas& canvas, std::string_view text, TRect rect, int minPixels, uint8_t layout, uint8_t alignment)
{
    if (text.empty())
        return;
    Inset(canvas, rect, false);
    const int w = rect.Width(), h = rect.Height();
    int width = canvas.TextWidth(text), height = canvas.TextHeight("Wg");
    while (width > w || height > h) {
        TFont f = canvas.Font();
        const int smaller = Rnd(f.height * 0.9L);
        // Tested before the font is set, so it keeps the last height that is not below minPixels.
        // The absolute value allows for negative heights.
        if (smaller == f.height || std::abs(smaller) < minPixels)
            break;
        f.height = smaller;
        canvas.SetFont(f);
        width = canvas.TextWidth(text);
        height = canvas.TextHeight("Wg");
    }
    std::string shown(text);
    // Shortening cures the width; a text that is still too high is left to the clip.
    if (width > w) {
        shown = CutTextToWidth(canvas, text, w);
        width = canvas.TextWidth(shown);
        // What shows is the text's beginning, however the cell aligns.
        alignment = taLeftJustify;
    }
    int x = rect.Left, y = rect.Top;
    if (alignment == taRightJustify)
        x += w - width;
    else if (alignment == taCenter)
        x += (w - width) / 2;
    if (layout == tlCenter)
        y += (h - height) / 2;
    else if (layout == tlBottom)
        y += h - height;
    canvas.SetClipRect(rect);
    canvas.TextOut(x, y, shown);
    canvas.ClearClip();
}

void DrawTextRotated(Canvas& canvas, std::string_view text, TRect rect, bool shrinkToFit, uint8_t layout,
                     uint8_t alignment)
{
    if (text.empty())
        return;
    const TFont original = canvas.Font();
    TFont turned = original;
    turned.orientation = 900;
    // Set before the inset and the measuring, so that both use the turned font. The text then runs
    // upward: its width tx is compared with the rectangle's height, its height ty with the width.
    canvas.SetFont(turned);
    Inset(canvas, rect, true);
    const int w = rect.Width(), h = rect.Height();
    int tx = canvas.TextWidth(text), ty = canvas.TextHeight(text);
    if (shrinkToFit)
        while ((h < tx || w < ty) && ShrinkFont(canvas)) {
            tx = canvas.TextWidth(text);
            ty = canvas.TextHeight(text);
        }
    int x = rect.Left, y = rect.Bottom;
    if (alignment == taRightJustify)
        x += w - ty;
    else if (alignment == taCenter)
        x += (w - ty) / 2;
    // Drawing starts at the bottom edge. With h = 200 and tx = 120, the top layout moves the start
    // up by 80, so the text ends at the top edge; centring moves it by 40.
    if (layout == tlTop)
        y -= h - tx;
    else if (layout == tlCenter)
        y -= (h - tx) / 2;
    canvas.SetClipRect(rect);
    canvas.TextOut(x, y, text);
    canvas.ClearClip();
    // Takes back both the turn and any shrinking.
    canvas.SetFont(original);
}

void DrawPictureInRect(Canvas& canvas, const QImage* picture, TRect rect, uint8_t layout, uint8_t alignment,
                       bool stretch)
{
    if (!picture || picture->isNull())
        return;
    const int w = rect.Width(), h = rect.Height();
    // A picture too large in one direction is fitted to the whole rectangle, whose proportions it
    // then takes. A smaller one keeps its size unless stretch is set.
    if (stretch || picture->width() > w || picture->height() > h) {
        canvas.StretchDraw(rect, *picture);
        return;
    }
    int x = rect.Left, y = rect.Top;
    if (alignment == taRightJustify)
        x += w - picture->width();
    else if (alignment == taCenter)
        x += (w - picture->width()) / 2;
    if (layout == tlCenter)
        y += (h - picture->height()) / 2;
    else if (layout == tlBottom)
        y += h - picture->height();
    canvas.Draw(x, y, *picture);
}

void DrawRichTextInRect(Canvas& canvas, const QTextDocument* richText, TRect rect)
{
    if (!richText)
        return;
    // A twentieth of an inch, 15 pixels at 300 dpi; the same number is used vertically.
    const int inset = canvas.DpiX() / 20;
    rect.Left += inset;
    rect.Right -= inset;
    rect.Top += inset;
    rect.Bottom -= inset;
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // The document is laid out in screen units; the page gets it scaled to its resolution.
    const double scale = canvas.DpiY() / ScreenDpi();
    // Setting the text width changes the document, so the layout is done on a copy and the
    // caller's stays as it is.
    std::unique_ptr<QTextDocument> doc(richText->clone());
    // At 600 dpi against 96 the scale is 6.25, so a rectangle 1250 pixels wide is laid out 200
    // units wide. The lines then break as they would on the screen.
    doc->setTextWidth(rect.Width() / scale);
    const QRectF clip(0, 0, rect.Width() / scale, rect.Height() / scale);
    auto paint = [&](QPainter& p, QPointF origin) {
        p.save();
        p.translate(origin);
        p.scale(scale, scale);
        doc->drawContents(&p, clip);
        p.restore();
    };
    // A Qt canvas with a painter gets the text drawn directly; any other gets it as an image.
    if (auto* qt = dynamic_cast<QtCanvas*>(&canvas); qt && qt->Painter()) {
        paint(*qt->Painter(), QPointF(rect.Left, rect.Top));
        return;
    }
    QImage image(rect.Width(), rect.Height(), QImage::Format_ARGB32_Premultiplied);
    // The transparent ground lets what is already drawn in the cell show through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(p, QPointF(0, 0));
    // Ends the painting before the image is read.
    p.end();
    canvas.StretchDraw(rect, image);
}

std::string LeftStr(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

std::string RightStr(std::string_view text, size_t n)
{
    // The comparison comes first because text.size() - n would wrap around for a larger n.
    return std::string(n >= text.size() ? text : text.substr(text.size() - n));
}

// Not symmetric: an empty a matches any b, while an empty b matches an empty a alone.
bool EmptyOrSame(std::string_view a, std::string_view b) { return a.empty() || a == b; }

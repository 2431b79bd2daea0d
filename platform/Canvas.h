#pragma once
// The drawing surface every chart and printing routine draws on. It knows nothing of
// what it draws on: a window, an image, a printer page, an SVG/PDF/EMF file or a test
// recorder. Conventions: Rectangle(L,T,R,B) outlines with the pen and fills with the
// brush the pixels L <= x < R, T <= y < B; LineTo does not paint its end pixel;
// TextOut(x,y,text) puts the top-left corner of the text at (x,y).
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/EnumNames.h"

class QImage;

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
// Member names as files and tools spell them ("psDash", "bsClear").
inline constexpr const char* kPenStyleNames[] = {"psSolid",      "psDash",  "psDot",        "psDashDot",
                                                 "psDashDotDot", "psClear", "psInsideFrame"};
inline constexpr const char* kBrushStyleNames[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                                   "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
static_assert(std::size(kPenStyleNames) == psInsideFrame + 1 && std::size(kBrushStyleNames) == bsDiagCross + 1);
// "" for a value that is no member.
constexpr const char* PenStyleName(TPenStyle style) { return NameOf(kPenStyleNames, style); }
constexpr const char* BrushStyleName(TBrushStyle style) { return NameOf(kBrushStyleNames, style); }
constexpr bool PenStyleFromName(std::string_view name, TPenStyle& out) { return FromName(kPenStyleNames, name, out); }
constexpr bool BrushStyleFromName(std::string_view name, TBrushStyle& out)
{
    return FromName(kBrushStyleNames, name, out);
}
// pmCopy paints the pen colour, pmNot inverts what is below, pmXor / pmNotXor combine,
// pmNotCopy paints the inverse of the pen (and brush) colour.
enum TPenMode : uint8_t { pmCopy, pmNot, pmXor, pmNotXor, pmNotCopy };

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

struct TPoint {
    int x = 0, y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(TPoint p) const { return p.x >= Left && p.x < Right && p.y >= Top && p.y < Bottom; }
    bool operator==(const TRect&) const = default;
};

struct TPen {
    TColor color = clBlack;
    int width = 1;
    TPenStyle style = psSolid;
    TPenMode mode = pmCopy;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor color = clWhite;
    TBrushStyle style = bsSolid;
    bool operator==(const TBrush&) const = default;
};

struct TFont {
    std::string name = "Arial";   // served by Liberation Sans, its metric twin
    // As the platform counts it: negative = character height in pixels without
    // internal leading, positive = cell height including it.
    int height = -11;
    uint8_t style = 0;   // TFontStyle bits
    TFontPitch pitch = fpDefault;
    TColor color = clBlack;
    int orientation = 0;   // tenths of a degree, counter-clockwise (900 reads upwards)
    bool operator==(const TFont&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // Drawing state. Setting it is cheap; backends pick it up when they draw.
    const TPen& Pen() const { return pen_; }
    const TBrush& Brush() const { return brush_; }
    const TFont& Font() const { return font_; }
    virtual void SetPen(const TPen& pen) { pen_ = pen; }
    virtual void SetBrush(const TBrush& brush) { brush_ = brush; }
    virtual void SetFont(const TFont& font) { font_ = font; }
    TPoint PenPos() const { return penPos_; }

    virtual void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // A line from the pen position to (x, y) without its end pixel; the pen moves there.
    virtual void LineTo(int x, int y) = 0;
    // Outline with the pen (unless psClear), fill with the brush (unless bsClear).
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // Fills the rectangle with the brush, no outline.
    virtual void FillRect(const TRect& r) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Text with its top-left corner at (x, y) in the font colour, transparent background.
    // Texts are byte strings: UTF-8 where valid, else Windows-1252.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;
    // Draws a picture unscaled with its top-left corner at (x, y), or stretched to r.
    virtual void Draw(int x, int y, const QImage& picture) = 0;
    virtual void StretchDraw(const TRect& r, const QImage& picture) = 0;

    // Batched forms, for long runs of the same pen and brush. The default
    // implementations issue the single calls; backends may do better, pixel for pixel the same.
    // Each segment is MoveTo(a) LineTo(b).
    virtual void Lines(const TPoint* pairs, size_t segmentCount);
    virtual void Rectangles(const TRect* rects, size_t count);

    // Clipping to a rectangle; ClearClip removes it.
    virtual void SetClipRect(const TRect& r) = 0;
    virtual void ClearClip() = 0;

    // Device resolution in pixels per inch (96 on screen).
    virtual int DpiX() const { return 96; }
    virtual int DpiY() const { return 96; }

protected:
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
};

// Saves pen, brush and font of a canvas and restores them when it goes out of scope.
class CanvasStateSaver {
public:
    explicit CanvasStateSaver(Canvas& c) : c_(c), pen_(c.Pen()), brush_(c.Brush()), font_(c.Font()) {}
    ~CanvasStateSaver()
    {
        c_.SetPen(pen_);
        c_.SetBrush(brush_);
        c_.SetFont(font_);
    }
    CanvasStateSaver(const CanvasStateSaver&) = delete;
    CanvasStateSaver& operator=(const CanvasStateSaver&) = delete;

private:
    Canvas& c_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
};

#pragma once
// Helpers of the cell layout: units of measure, size lists, and the primitives that
// print one cell (background, text, turned text, picture, formatted text, borders).
// Everything draws on a Canvas in printer pixels: printer, PDF, preview or recorder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"

class QImage;
class QTextDocument;

// A percentage is a fraction 0 … 1 of the page extent in pixels minus 1.
enum TMeasurement : uint8_t { mtPixels = 0, mtCentimeters = 1, mtInches = 2, mtPercentage = 3 };

struct BrushData {
    TColor Color = clWhite;
    uint8_t Style = bsClear;   // TBrushStyle
    bool operator==(const BrushData&) const = default;
};

struct FontData {
    // In the layout's unit; in mtPercentage a fraction of the cell's height. Negative:
    // character height without internal leading.
    float Height = 0;
    uint8_t Pitch = fpDefault;
    uint8_t Style = 0;            // TFontStyle bits
    std::string Name = "Arial";   // at most 31 characters
    TColor Color = clBlack;
    bool operator==(const FontData&) const = default;
};

struct PenData {
    TColor Color = clBlack;
    int32_t Width = 1;         // always printer pixels
    uint8_t Style = psClear;   // TPenStyle
    bool operator==(const PenData&) const = default;
};

enum : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };   // horizontal alignment
enum : uint8_t { tlTop = 0, tlCenter = 1, tlBottom = 2 };                 // vertical layout

constexpr size_t kMaxFontNameLength = 31;

// Dpi and pageExtent (pixels minus 1) belong to the axis of the value. Computed in
// extended precision, returned as float. A zero divisor gives 0.
float ConvertMeasure(TMeasurement from, TMeasurement to, int dpi, int pageExtent, float value);

// A size list: a value >= 0 is one size; -n followed by s is n sizes s (n = |value|
// rounded, halves to even, at least 1). Of negatives in a row only the last counts; a
// negative at the end is ignored. (2; -3; 1,5; 4) = 2, 1,5, 1,5, 1,5, 4.
using TSizeList = std::vector<float>;
struct TSizeCursor {
    size_t Index = 0;
    int Remaining = 0;
};
int CountSizeList(const TSizeList& list);
// The next size of the list; false at its end.
bool NextSize(const TSizeList& list, TSizeCursor& cursor, float& size);

void ApplyBrushData(Canvas& canvas, const BrushData& brush);
void ApplyFontData(Canvas& canvas, const FontData& font, int heightPixels);
void ApplyPenData(Canvas& canvas, const PenData& pen);

// A solid border line of the current pen's width, drawn as a filled rectangle.
void DrawSolidBar(Canvas& canvas, int x, int y, bool vertical, int length);
// Border lines with the current pen: solid ones as bars, styled ones as lines, clear ones not at all.
void DrawHorzLine(Canvas& canvas, int x, int y, int length);
void DrawVertLine(Canvas& canvas, int x, int y, int length);
// Where the top or bottom border (own) of rect starts and how long it runs, so that a
// thicker line does not cover the thinner neighbours at its ends.
void HorzBorderSpan(const PenData& own, const PenData& leftSide, const PenData& rightSide, const TRect& rect,
                    int& start, int& length);
void VertBorderSpan(const PenData& own, const PenData& topSide, const PenData& bottomSide, const TRect& rect,
                    int& start, int& length);

// Text inside rect with the canvas font, inset by half a blank; lines break at line ends
// and, with wordWrap, between words. shrinkToFit makes the font smaller until it fits or
// cannot shrink further.
void DrawTextInRect(Canvas& canvas, std::string_view text, TRect rect, bool shrinkToFit, bool wordWrap, uint8_t layout,
                    uint8_t alignment);
// One line of text inside rect, inset like DrawTextInRect. A text that does not fit is drawn
// in a smaller font, down to a character height of minPixels; one that still does not fit is
// cut at the right and ends in an ellipsis, written from the left edge, so that what shows
// is always the text's beginning (a number keeps its exponent: "1,2345…E-17").
void DrawTextFitted(Canvas& canvas, std::string_view text, TRect rect, int minPixels, uint8_t layout,
                    uint8_t alignment);
// text, or as much of its beginning as fits width with the canvas font, followed by an
// ellipsis (and the exponent of a number text).
std::string CutTextToWidth(Canvas& canvas, std::string_view text, int width);
// Text turned by 90 degrees, reading upwards.
void DrawTextRotated(Canvas& canvas, std::string_view text, TRect rect, bool shrinkToFit, uint8_t layout,
                     uint8_t alignment);
void DrawPictureInRect(Canvas& canvas, const QImage* picture, TRect rect, uint8_t layout, uint8_t alignment,
                       bool stretch);
// Qt rich text inside rect, inset by a twentieth of an inch.
void DrawRichTextInRect(Canvas& canvas, const QTextDocument* richText, TRect rect);

// The first n characters (bytes) of text; the last n (all when shorter).
std::string LeftStr(std::string_view text, size_t n);
std::string RightStr(std::string_view text, size_t n);
// Equal, or a is empty.
bool EmptyOrSame(std::string_view a, std::string_view b);

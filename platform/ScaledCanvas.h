#pragma once
// A picture at a scale: the routines draw as they always do, and this canvas hands their
// drawing on to a target that has more device pixels, pens, dots and hatches growing with it.
//
// Two uses:
// - Kind::Picture at factor f: the picture is laid out in logical pixels and the target has f device pixels
//   per logical pixel (a screen's device pixel ratio, a picture of a higher resolution).
//   Every logical pixel a shape paints becomes the block of device pixels it covers
//   (floor(p * f + 0.5) ... floor((p + 1) * f + 0.5)), so that at a whole factor a picture
//   reduced by f is the logical picture again wherever no text is drawn. Sloped lines
//   are drawn at the device's resolution, f device pixels thick; styled pens keep their
//   dashes f times as long; text is drawn at f times its size and measured as the logical
//   canvas measures it, so that the layout stays what it is at factor 1.
// - Kind::Strokes at factor s: the coordinates are device pixels already (a page laid out at its print
//   scale); only pen widths, dash lengths and hatches grow by s.
#include <cstdint>
#include <vector>

#include "platform/Canvas.h"

class ScaledCanvas : public Canvas {
public:
    enum class Kind { Picture, Strokes };
    ScaledCanvas(Canvas& target, double factor, Kind kind);
    ~ScaledCanvas() override;
    ScaledCanvas(const ScaledCanvas&) = delete;
    ScaledCanvas& operator=(const ScaledCanvas&) = delete;

    double Factor() const { return factor_; }
    // The device pixel where logical coordinate p lands (the left or top edge of its block).
    int Map(int p) const;
    TRect Map(const TRect& r) const;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Lines(const TPoint* pairs, size_t segmentCount) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Rectangles(const TRect* rects, size_t count) override;
    void FillRect(const TRect& r) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void Draw(int x, int y, const QImage& picture) override;
    void StretchDraw(const TRect& r, const QImage& picture) override;
    void SetClipRect(const TRect& r) override;
    void ClearClip() override;
    int DpiX() const override;
    int DpiY() const override;

private:

    // The device's width of a pen of the given logical width.
    int DeviceWidth(int width) const;
    // Whether a pen's dashes are drawn here: a styled thin pen that becomes wide.
    bool DashedHere(const TPen& pen) const;
    // Collects the device shapes of one segment drawn with a solid pen of the given
    // width: boxes along rows and columns, thin sloped lines, wide sloped lines.
    void AddSegment(TPoint a, TPoint b, int logicalWidth);
    // Draws what AddSegment collected in the pen's colour and mode.
    void DrawSegments(const TPen& pen, int logicalWidth);
    // One segment of a styled thin pen, its dashes drawn as solid pieces; the phase runs on.
    void DashedSegment(TPoint a, TPoint b, const TPen& pen);
    // A device pixel box in the brush, painted in the pen's mode.
    void BrushBox(const TRect& r, const TPen& pen, const TBrush& brush);
    // The device pen of a solid outline of the given pen; outlineBox: the device rectangle
    // given with it is the outline's outer edge.
    TPen DevicePen(const TPen& pen, bool outlineBox) const;
    TFont DeviceFont(const TFont& f) const;
    struct BlockTarget;

    Canvas* target_;
    double factor_;
    bool geometry_;   // coordinates are logical (Picture) rather than device pixels (Strokes)
    double oldHatchScale_ = 1;
    double dashPhase_ = 0;   // in steps along the line: logical pixels (Picture) or device pixels
    std::vector<TRect> boxes_;
    std::vector<TPoint> thin_, wide_;
};

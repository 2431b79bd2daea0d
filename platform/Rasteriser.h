#pragma once
// The pixel rules of the Qt canvas, for lines, rectangles and ellipses (text and pictures
// are the canvas's own):
// Pixel conventions on raster devices (images, windows):
// - A thin (width 1) line paints the pixels a Bresenham walk from the start visits, without
//   the end pixel; where the exact line passes half-way between two pixels, the one nearer
//   the start's row (or column) is taken.
// - Styled thin pens repeat these on/off runs, counted in pixels along the longer axis:
//   dash 18/6, dot 3/3, dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3. The pattern carries on
//   over connected LineTo calls and restarts at MoveTo.
// - Wider pens draw solid, whatever their style: the dash styles belong to thin pens.
//   A wide line is w pixels thick, w / 2 of them above (left of) the thin line, the rest
//   on it and below (right of) it.
// - A Rectangle outline is its 1-pixel border widened the same way; psInsideFrame keeps a
//   wide outline inside L..R-1 x T..B-1. Without a pen the brush fills the whole area.
//   Reversed corners are put in order first.
// - In the inverting and combining pen modes every pixel of a Rectangle is painted once
//   (outline and fill do not overlap), so they work on outline and fill alike.
// - An Ellipse is inscribed in the same area; in those modes its outline and fill may share
//   a few pixels.
// - Text has the top-left corner of its cell at (x, y); turned text turns about that point.
// Vector devices (SVG, PDF, printers) get the same pixel squares for rectangles and for
// horizontal and vertical lines; sloped lines become real lines through the pixel centres.
// pmNot, which they cannot do, paints the inverse of the pen and brush colours there.
#include <memory>

#include <QColor>

#include "platform/Canvas.h"

class QPainter;
class QPaintDevice;

QColor ToQColor(TColor c);

// Draws through a painter that the caller keeps open. Shapes of one batch may be kept
// back in a layer: FlushLayer before anything else reaches the painter.
class Rasteriser {
public:
    Rasteriser(QPainter* painter, QPaintDevice* device);
    ~Rasteriser();
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    // Whether the painter writes pixels (images, windows) rather than vector output.
    bool Raster() const;
    // A new path starts: the dash pattern of a styled pen begins anew.
    void RestartDash();

    void Line(TPoint from, TPoint to, const TPen& pen);
    // Segments pairs[2i] -> pairs[2i+1].
    void Lines(const TPoint* pairs, size_t segmentCount, const TPen& pen);
    void Rectangle(int left, int top, int right, int bottom, const TPen& pen, const TBrush& brush);
    void Rectangles(const TRect* rects, size_t count, const TPen& pen, const TBrush& brush);
    void FillRect(const TRect& r, const TBrush& brush);
    void Ellipse(int left, int top, int right, int bottom, const TPen& pen, const TBrush& brush);

    void FlushLayer();
    // Hatch brushes at this many times their thickness and spacing (1: the device's own).
    void SetHatchScale(double scale);

private:
    struct State;
    std::unique_ptr<State> s_;
};

/*
 * Breaks batches into single calls in array order; segment 3, for example, runs from pairs[6] to
 * pairs[7].
 */
#include "platform/Canvas.h"

void Canvas::Lines(const TPoint* pairs, size_t segmentCount)
{
    for (size_t i = 0; i < segmentCount; ++i) {
        MoveTo(pairs[2 * i].x, pairs[2 * i].y);
        LineTo(pairs[2 * i + 1].x, pairs[2 * i + 1].y);
    }
}

void Canvas::Rectangles(const TRect* rects, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        Rectangle(rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom);
}

#pragma once
// Painting of the drawing objects at the pixels the layout computed. With markedOnly
// false the objects in view are drawn; with markedOnly true only the marks of the objects
// in view whose series is marked, in the inverse of the series' fill colour. Marks are
// drawn over a copy of the picture, so copying the picture again removes them.
// Each routine restores the canvas's pen, brush and font at its end.
#include "chart/view/KVX_PlotView.h"
#include "platform/Canvas.h"

// 2D in list order; 3D from the last line to the first unless the Z axis is inverted.
void DrawLines(const TKVX_PlotView& view, Canvas& canvas, bool markedOnly);
// Order as for the lines.
void DrawDots(const TKVX_PlotView& view, Canvas& canvas, bool markedOnly);
// 2D only, in list order; draws nothing in 3D.
void DrawBeams(const TKVX_PlotView& view, Canvas& canvas, bool markedOnly);

// The pens and brushes the objects of a series are drawn with (the series dialog's
// previews use them too). A bar's pen width may differ from the series' (flat bars).
TPen SerieLinePen(const TKVX_Serie& s);
TBrush SerieLineBrush(const TKVX_Serie& s);
TPen SerieDotPen(const TKVX_Serie& s);
TBrush SerieDotBrush(const TKVX_Serie& s);
TPen SerieBeamPen(const TKVX_Serie& s, int penWidth);
TBrush SerieBeamBrush(const TKVX_Serie& s);

// The edge length a dot of this series is drawn with (scaled when printing).
int DrawnDotWidth(const TKVX_PlotView& view, int dotWidth);

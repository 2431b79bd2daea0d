#pragma once
// Picking: which object lies under a click, and the marking of its series.
// Works in value coordinates; the pixels of the objects are not consulted.
#include "chart/view/KVX_PlotView.h"

// Value of a pixel column or row of the plot of the current dimension. They divide by
// the plot size less one pixel, so they are not the exact inverse of ValueToPoint.
double PointToValueX(const TKVX_PlotView& view, int px);
double PointToValueY(const TKVX_PlotView& view, int py);

// The flat plot rectangle, borders included; used in 3D as well.
bool InPlotRect(const TKVX_PlotView& view, int x, int y);

// Whether a mouse press at (x, y) runs HitTest: clicking enabled, inside the plot
// rectangle and the right button not held (rightButtonHeld: the right button is among
// the buttons down at the press, whichever button was pressed).
bool HitTestWanted(const TKVX_PlotView& view, bool canClickObjects, bool rightButtonHeld, int x, int y);

// Looks for the object under (x, y) with 3 pixels of tolerance: bars, then lines, then
// dots, each in creation order; only the first hit counts. With the left button held
// and without Ctrl all marks are cleared first and the hit series is marked; with Ctrl
// its mark is toggled; other buttons change no marks. Returns true when marks changed
// or an object was found: the caller then raises its marked-series callback.
// The caller also clears its LayoutDirty and PictureDirty flags and repaints, so that
// the stored picture is copied and only the marks are drawn anew.
bool HitTest(TKVX_PlotView& view, bool leftButton, bool ctrl, int x, int y);

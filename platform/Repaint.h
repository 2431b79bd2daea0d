#pragma once
// Painting a widget at once, inside a long operation (a progress text in a loop).
class QRect;
class QWidget;

// Paints the part r of w before returning; the caller's loop then runs on at full speed.
void RepaintNow(QWidget& w, const QRect& r);

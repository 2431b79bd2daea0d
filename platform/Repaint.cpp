/*
 * Repaints synchronously, so the guard is still alive while the paint event runs.
 */
#include "platform/Repaint.h"

#include <QWidget>

#include "platform/VectorUnits.h"

void RepaintNow(QWidget& w, const QRect& r)
{
    const VectorUnitsGuard guard;
    w.repaint(r);
}

/*
 * Carries one flag from press to release, which clears it whatever the outcome.
 */
#include "platform/MouseClick.h"

#include <QMouseEvent>
#include <QWidget>

// A press of another button cancels a pending left click.
void TClickTracker::Press(const QMouseEvent* e) { pressed_ = e->button() == Qt::LeftButton; }

bool TClickTracker::Release(const QWidget& w, const QMouseEvent* e)
{
    const bool click = pressed_ && e->button() == Qt::LeftButton && w.rect().contains(e->position().toPoint());
    pressed_ = false;
    return click;
}

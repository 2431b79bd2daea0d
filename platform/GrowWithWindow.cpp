/*
 * Stretches one control as its window grows and shifts the siblings below it. The constructor
 * records the present places and installs an event filter; each resize of the window then runs
 * Apply. Apply computes from the recorded places, so repeated resizes do not add up.
 */
#include "platform/GrowWithWindow.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// A label a few pixels left of the grower still belongs to its column (the "i" before an
// edit field below a chart).
constexpr int kColumnSlack = 8;

}   // namespace

TGrowWithWindow::TGrowWithWindow(QWidget& window, QWidget& grower)
    : QObject(&window), window_(window), grower_(&grower), storedSize_(window.size()),
      storedGrower_(grower.geometry())
{
    if (QWidget* parent = grower.parentWidget()) {
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget == &grower || widget->isWindow())
                continue;
            const QRect r = widget->geometry();
            // QRect::bottom() is top + height - 1: with top 10 and height 20 it is 29, so a
            // control starting at 29 already counts as below.
            if (r.top() >= storedGrower_.bottom() && r.left() >= storedGrower_.left() - kColumnSlack)
                below_.push_back({widget, r});
        }
    }
    window.installEventFilter(this);
}

void TGrowWithWindow::Apply()
{
    if (!grower_)
        return;
    const int dx = std::max(0, window_.width() - storedSize_.width());
    const int dy = std::max(0, window_.height() - storedSize_.height());
    grower_->setGeometry(storedGrower_.adjusted(0, 0, dx, dy));
    for (const Moved& m : below_)
        if (m.widget)
            m.widget->setGeometry(m.stored.translated(0, dy));
}

bool TGrowWithWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Resize)
        Apply();
    // Passed on so that the window still handles its own resize.
    return QObject::eventFilter(watched, event);
}

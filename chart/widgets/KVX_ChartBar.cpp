/*
 * Shared behaviour of a bar widget: it follows the size of its parent through an event filter and
 * passes mouse input on to handlers, each of which may be unset.
 */
#include "chart/widgets/KVX_ChartBar.h"

#include <QEvent>
#include <QMouseEvent>

namespace {

QPoint Pos(const QMouseEvent* e) { return e->position().toPoint(); }

}   // namespace

void ForwardMouse(const TKVX_MouseEvent& handler, QWidget* sender, const QMouseEvent* e)
{
    if (handler)
        handler(sender, MouseButtonOf(*e), ShiftStateOf(*e), Pos(e).x(), Pos(e).y());
}

void ForwardMouse(const TKVX_MouseMoveEvent& handler, QWidget* sender, const QMouseEvent* e)
{
    if (handler)
        handler(sender, ShiftStateOf(*e), Pos(e).x(), Pos(e).y());
}

// Moves the filter from the old parent to the new one and aligns at once, since the new parent may
// not be resized soon. An unchanged parent is left alone.
void TKVX_ChartBar::WatchOwner()
{
    if (owner_ == bar_->parentWidget())
        return;
    if (owner_)
        owner_->removeEventFilter(bar_);
    owner_ = bar_->parentWidget();
    if (owner_) {
        owner_->installEventFilter(bar_);
        AlignToOwner();
    }
}

void TKVX_ChartBar::BarEvent(const QEvent* e)
{
    if (e->type() == QEvent::ParentChange)
        WatchOwner();
}

void TKVX_ChartBar::OwnerEvent(const QObject* watched, const QEvent* e)
{
    if (watched == owner_ && e->type() == QEvent::Resize)
        AlignToOwner();
}

void TKVX_ChartBar::MousePressed(const QMouseEvent* e)
{
    click_.Press(e);
    ForwardMouse(OnMouseDown, bar_, e);
}

// OnMouseUp comes before OnClick. The release is reported to click_ even without an OnClick
// handler.
void TKVX_ChartBar::MouseReleased(const QMouseEvent* e)
{
    ForwardMouse(OnMouseUp, bar_, e);
    const bool click = click_.Release(*bar_, e);
    if (click && OnClick)
        OnClick(bar_);
}

void TKVX_ChartBar::MouseMoved(const QMouseEvent* e) { ForwardMouse(OnMouseMove, bar_, e); }

void TKVX_ChartBar::MouseDoubleClicked(const QMouseEvent* e)
{
    if (OnDblClick)
        OnDblClick(bar_);
    // Qt sends a double click in place of the second press, so OnMouseDown is raised here too,
    // after OnDblClick.
    MousePressed(e);
    click_.DoubleClicked();
}

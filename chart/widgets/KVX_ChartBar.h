#pragma once
// What the chart's toolbar and status bar share: each lies along one edge of its owner,
// follows the owner's size, and passes its mouse on to whoever listens.
#include <QPointer>
#include <QWidget>

#include <functional>

#include "chart/view/KVX_PartEvents.h"
#include "platform/MouseClick.h"
#include "platform/MouseInput.h"

class QEvent;
class QMouseEvent;

// Call the handler, when one is set, with the event's button, shift state and position.
void ForwardMouse(const TKVX_MouseEvent& handler, QWidget* sender, const QMouseEvent* e);
void ForwardMouse(const TKVX_MouseMoveEvent& handler, QWidget* sender, const QMouseEvent* e);

// Mixed into a bar widget, which hands its event(), eventFilter() and mouse events on
// to the protected members below.
class TKVX_ChartBar {
public:
    virtual ~TKVX_ChartBar() = default;
    TKVX_ChartBar(const TKVX_ChartBar&) = delete;
    TKVX_ChartBar& operator=(const TKVX_ChartBar&) = delete;

    // Follows its owner's size by itself (also when placed into another owner);
    // an owner may call this to place it at once.
    virtual void AlignToOwner() = 0;

    // A click is a left press released over the bar.
    TKVX_NotifyEvent OnClick, OnDblClick;
    TKVX_MouseEvent OnMouseDown, OnMouseUp;
    TKVX_MouseMoveEvent OnMouseMove;

protected:
    explicit TKVX_ChartBar(QWidget* bar) : bar_(bar) {}

    QWidget* Owner() const { return owner_; }
    // Watches the bar's current parent for resizes and places the bar on it.
    void WatchOwner();
    // From the bar's event(): a new parent is watched.
    void BarEvent(const QEvent* e);
    // From the bar's eventFilter(): a resize of the owner places the bar again.
    void OwnerEvent(const QObject* watched, const QEvent* e);

    void MousePressed(const QMouseEvent* e);
    void MouseReleased(const QMouseEvent* e);
    void MouseMoved(const QMouseEvent* e);
    void MouseDoubleClicked(const QMouseEvent* e);

private:
    QWidget* bar_;
    QPointer<QWidget> owner_;
    TClickTracker click_;
};

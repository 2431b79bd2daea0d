/*
 * Translates a single mouse event into the components' own button and shift-state types, keeping
 * nothing between calls.
 */
#include "platform/MouseInput.h"

#include <QMouseEvent>

TMouseButton MouseButtonOf(const QMouseEvent& e)
{
    switch (e.button()) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    // Qt::NoButton, which a move event reports, ends up here too.
    default: return mbMiddle;
    }
}

TShiftState ShiftStateOf(const QMouseEvent& e)
{
    const Qt::KeyboardModifiers keys = e.modifiers();
    // On a release this no longer holds the button that went up, so a left release lacks ssLeft.
    const Qt::MouseButtons held = e.buttons();
    TShiftState s;
    s.Set(ssShift, keys.testFlag(Qt::ShiftModifier));
    s.Set(ssAlt, keys.testFlag(Qt::AltModifier));
    s.Set(ssCtrl, keys.testFlag(Qt::ControlModifier));
    s.Set(ssLeft, held.testFlag(Qt::LeftButton));
    s.Set(ssRight, held.testFlag(Qt::RightButton));
    s.Set(ssMiddle, held.testFlag(Qt::MiddleButton));
    s.Set(ssDouble, e.type() == QEvent::MouseButtonDblClick);
    return s;
}

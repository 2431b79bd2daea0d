/*
 * Checks how Qt mouse events are turned into clicks and into the suite's own button and shift
 * values. TClickTracker is driven in event order, a press, perhaps a double-click, then a release
 * tested against the widget's area. MouseButtonOf and ShiftStateOf are called on single events
 * built by hand, so no event loop is needed.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>

#include "platform/MouseClick.h"
#include "platform/MouseInput.h"

namespace {

QMouseEvent Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    // Qt reports the buttons still down after the event, so a release of the only button carries
    // none, while a press includes its own button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    return QMouseEvent(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
}

TEST(ClickTrackerTest, ALeftPressReleasedInsideIsAClick)
{
    QWidget w;
    w.resize(20, 10);
    // The widget is 20 by 10, so {19, 9} is its last pixel and x = 20 the first position outside.
    // The press is at {5, 5} in every case; what varies is the button, the place of release and a
    // double-click in between.
    const struct {
        const char* name;
        Qt::MouseButton press, release;
        QPoint releaseAt;
        bool doubleClick;
        bool click;
    } cases[] = {
        {"left inside", Qt::LeftButton, Qt::LeftButton, {19, 9}, false, true},
        {"released outside", Qt::LeftButton, Qt::LeftButton, {20, 5}, false, false},
        {"right button", Qt::RightButton, Qt::RightButton, {5, 5}, false, false},
        {"right released after a left press", Qt::LeftButton, Qt::RightButton, {5, 5}, false, false},
        {"release of a double-click", Qt::LeftButton, Qt::LeftButton, {5, 5}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TClickTracker tracker;
        const QMouseEvent press = Mouse(QEvent::MouseButtonPress, {5, 5}, c.press);
        tracker.Press(&press);
        // Cancels the pending click, so the release that ends a double-click does not count as
        // another one.
        if (c.doubleClick)
            tracker.DoubleClicked();
        const QMouseEvent release = Mouse(QEvent::MouseButtonRelease, c.releaseAt, c.release);
        EXPECT_EQ(tracker.Release(w, &release), c.click);
        // A release without a new press is never a click.
        EXPECT_FALSE(tracker.Release(w, &release));
    }
}

TEST(MouseInputTest, ButtonAndShiftStateAreTheSuitesOwn)
{
    // The shift state combines the held buttons with the modifier keys, and a double-click event
    // adds ssDouble. The release row holds no button, so only the keys remain. The back button is
    // reported as mbMiddle but puts nothing in the set.
    const struct {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers keys;
        TMouseButton expectedButton;
        TShiftState expectedShift;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, mbLeft, {ssLeft}},
        {QEvent::MouseButtonPress,
         Qt::RightButton,
         Qt::RightButton | Qt::LeftButton,
         Qt::ControlModifier,
         mbRight,
         {ssRight, ssLeft, ssCtrl}},
        {QEvent::MouseButtonRelease,
         Qt::MiddleButton,
         Qt::NoButton,
         Qt::ShiftModifier | Qt::AltModifier,
         mbMiddle,
         {ssShift, ssAlt}},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, mbLeft, {ssLeft, ssDouble}},
        {QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, Qt::NoModifier, mbMiddle, {}},
    };
    for (const auto& c : cases) {
        const QMouseEvent e(c.type, QPointF(1, 1), QPointF(1, 1), c.button, c.held, c.keys);
        EXPECT_EQ(MouseButtonOf(e), c.expectedButton) << int(c.button);
        // Compared as bits, which makes the order of the set's elements in the table irrelevant.
        EXPECT_EQ(ShiftStateOf(e).ToBits(), c.expectedShift.ToBits()) << int(c.button);
    }
}

}   // namespace

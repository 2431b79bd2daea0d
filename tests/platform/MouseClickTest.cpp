#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>

#include "platform/MouseClick.h"

namespace {

QMouseEvent Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    return QMouseEvent(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
}

TEST(ClickTrackerTest, ALeftPressReleasedInsideIsAClick)
{
    QWidget w;
    w.resize(20, 10);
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
        if (c.doubleClick)
            tracker.DoubleClicked();
        const QMouseEvent release = Mouse(QEvent::MouseButtonRelease, c.releaseAt, c.release);
        EXPECT_EQ(tracker.Release(w, &release), c.click);
        // A release without a new press is never a click.
        EXPECT_FALSE(tracker.Release(w, &release));
    }
}

} // namespace

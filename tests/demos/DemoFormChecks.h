#pragma once
// Checks both demo windows share: their controls as the stored description places them,
// the focus order, and the end button.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <vector>

struct DemoControl {
    QWidget* widget;
    const char* name;
    QRect geometry;
    const char* caption;
};

// Every control's name, place and caption; with a parent, also that it sits on it.
// Use under ASSERT_NO_FATAL_FAILURE: a missing control stops the test.
inline void ExpectControls(std::initializer_list<DemoControl> controls, const QWidget* parent = nullptr)
{
    for (const DemoControl& c : controls) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(c.widget->objectName(), c.name);
        if (parent) {
            EXPECT_EQ(c.widget->parentWidget(), parent);
        }
        EXPECT_EQ(c.widget->geometry(), c.geometry);
        QString caption;
        if (auto* b = qobject_cast<QPushButton*>(c.widget))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c.widget))
            caption = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(c.widget))
            caption = e->text();
        EXPECT_EQ(caption.toStdString(), c.caption);
    }
}

// The widgets of `expected` in the order the focus chain from `start` meets them,
// following at most `steps` links.
inline std::vector<QWidget*> FocusOrder(QWidget* start, const std::vector<QWidget*>& expected, int steps)
{
    std::vector<QWidget*> order;
    QWidget* w = start;
    for (int guard = 0; guard < steps && order.size() < expected.size(); ++guard, w = w->nextInFocusChain()) {
        if (std::find(expected.begin(), expected.end(), w) != expected.end())
            order.push_back(w);
    }
    return order;
}

template <class Form>
void ExpectEndClosesTheWindow()
{
    Form form;
    form.show();
    ASSERT_TRUE(form.isVisible());
    form.EndBut->click();
    EXPECT_FALSE(form.isVisible());
}

#pragma once
// Checks of a program window whose chart grows with it.
#include <gtest/gtest.h>

#include <QRect>
#include <QSize>
#include <QToolButton>
#include <QWidget>

#include <map>

#include "chart/widgets/KVX_Toolbar.h"
#include "chart/widgets/Kurvex.h"

// Every button the chart shows in its toolbar is on the bar itself, none behind "»".
inline void ExpectWholeToolbarShown(TKurvex& chart)
{
    const TKVX_Toolbar& bar = chart.Toolbar();
    EXPECT_FALSE(bar.OverflowButton()->isVisible());
    for (int b = 0; b < TKVX_Toolbar::kButtonCount; ++b) {
        const auto button = static_cast<TKVX_ToolbarButton>(b);
        if (chart.ToolbarButtons().Contains(button)) {
            EXPECT_TRUE(bar.Button(button)->isVisible()) << "button " << b;
        }
    }
}

// The window's own controls (not the chart's parts) and where they stand.
inline std::map<QWidget*, QRect> ControlPlaces(QWidget& window)
{
    std::map<QWidget*, QRect> places;
    for (QObject* child : window.children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            places[w] = w->geometry();
    return places;
}

// Enlarges the shown window by (dx, dy): the chart takes the room, the controls below it
// move down with its bottom edge, nothing else moves, and no control comes to lie over
// the chart that did not lie under it before. Back at its stored size, everything is as
// it was.
inline void ExpectTheChartTakesTheRoom(QWidget& window, TKurvex& chart, int dx, int dy)
{
    const QSize stored = window.size();
    const QRect chartStored = chart.geometry();
    const std::map<QWidget*, QRect> before = ControlPlaces(window);

    window.resize(stored + QSize(dx, dy));
    EXPECT_EQ(chart.geometry(), chartStored.adjusted(0, 0, dx, dy));
    for (const auto& [w, r] : before) {
        if (w == &chart)
            continue;
        const QRect now = w->geometry();
        EXPECT_EQ(now.size(), r.size()) << w->objectName().toStdString();
        EXPECT_TRUE(now == r || now == r.translated(0, dy)) << w->objectName().toStdString();
        if (!chartStored.intersects(r)) {
            EXPECT_FALSE(chart.geometry().intersects(now)) << w->objectName().toStdString();
        }
        if (now != r) {
            EXPECT_GE(r.top(), chartStored.bottom()) << w->objectName().toStdString();
        }
    }
    ExpectWholeToolbarShown(chart);

    window.resize(stored);
    EXPECT_EQ(chart.geometry(), chartStored);
    EXPECT_EQ(ControlPlaces(window), before);
    // Smaller than stored: the stored layout, cut by the window's edge.
    window.resize(stored - QSize(100, 100));
    EXPECT_EQ(chart.geometry(), chartStored);
    window.resize(stored);
}

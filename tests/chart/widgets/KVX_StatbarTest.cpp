/*
 * Tests the status bar below a chart: the text and width of its four panels, its tooltips, its
 * repainting and the mouse events it passes on. Memory figures become a German text that goes into
 * the last panel, with the decimal separator of the current regional settings. The layout tests
 * give the bar an owner and resize that owner, while the others use the bar alone or send it
 * events directly. The regional settings and the tooltip text exist once per program, so tests
 * that touch them depend on the order of their steps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QWidget>

#include <string>

#include "chart/widgets/KVX_Statbar.h"
#include "platform/RegionalSettings.h"

namespace {

// 64 bits wide, so that products such as 8 * KiB * KiB * KiB, which is 2 to the power of 33, do
// not overflow.
constexpr uint64_t KiB = 1024;

struct MemoryCase {
    const char* name;
    // Filled in the order total and free physical memory, then total and free page memory. 427 of
    // 1000 gives "Phys: 42,7%".
    MemoryStatus status;
    const char* text;
};

class StatusbarMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(StatusbarMemory, ShowsFreeSharesWithOneDecimal)
{
    // The same text is expected from the panel and from the static function, which needs no bar.
    TKVX_Statusbar bar;
    bar.UpdateMemoryStatus(GetParam().status);
    EXPECT_EQ(bar.PanelText(3), GetParam().text);
    EXPECT_EQ(TKVX_Statusbar::MemoryStatusText(GetParam().status), GetParam().text);
}

// A total of 0 gives "0,0%" instead of a division by zero. Whole numbers keep their decimal, as in
// "100,0%".
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusbarMemory,
    ::testing::Values(
        MemoryCase{
            "Typical", {1000 * KiB, 427 * KiB, 1000 * KiB, 810 * KiB}, "Restspeicher - Phys: 42,7% / Page: 81,0%"},
        MemoryCase{"NoPagingFile", {1000 * KiB, 427 * KiB, 0, 0}, "Restspeicher - Phys: 42,7% / Page: 0,0%"},
        MemoryCase{"AllFree",
                   {8 * KiB * KiB * KiB, 8 * KiB* KiB* KiB, 2 * KiB, 2 * KiB},
                   "Restspeicher - Phys: 100,0% / Page: 100,0%"},
        // Rounded to one decimal: 2/3 of the memory free.
        MemoryCase{"Rounded", {3 * KiB, 2 * KiB, 3 * KiB, 1 * KiB}, "Restspeicher - Phys: 66,7% / Page: 33,3%"},
        MemoryCase{"NothingFree", {16 * KiB * KiB, 0, 16 * KiB* KiB, 0}, "Restspeicher - Phys: 0,0% / Page: 0,0%"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Statusbar, MemoryTextUsesTheUsersDecimalSeparator)
{
    RegionalSettings dot = RegionalSettings::German();
    dot.decimalSeparator = '.';
    RegionalSettings::SetCurrent(dot);
    const std::string text = TKVX_Statusbar::MemoryStatusText({1000 * KiB, 427 * KiB, 1000 * KiB, 810 * KiB});
    // The settings are put back before the check, so that even a failing comparison leaves the
    // German format to the tests that follow.
    RegionalSettings::SetCurrent(RegionalSettings::German());
    EXPECT_EQ(text, "Restspeicher - Phys: 42.7% / Page: 81.0%");
}

TEST(Statusbar, ReadsTheMachinesMemoryIntoTheLastPanel)
{
    TKVX_Statusbar bar;
    bar.UpdateMemoryStatus();
    // The real figures differ from machine to machine, so only the fixed parts of the text are
    // compared. rfind with position 0 finds a match only at the very start.
    EXPECT_EQ(bar.PanelText(3).rfind("Restspeicher - Phys: ", 0), 0u) << bar.PanelText(3);
    EXPECT_NE(bar.PanelText(3).find("% / Page: "), std::string::npos);
}

TEST(Statusbar, FourPanelsOfFixedWidthAlongTheBottomOfItsOwner)
{
    QWidget owner;
    owner.resize(500, 200);
    // The owner is the Qt parent and deletes the bar.
    auto* bar = new TKVX_Statusbar(&owner);
    owner.show();
    EXPECT_EQ(bar->geometry(), QRect(0, 180, 500, 20));
    EXPECT_EQ(bar->PanelRect(0), QRect(0, 0, 90, 20));
    EXPECT_EQ(bar->PanelRect(1), QRect(90, 0, 90, 20));
    EXPECT_EQ(bar->PanelRect(2), QRect(180, 0, 150, 20));
    // The first three panels take 90 + 90 + 150 = 330 pixels and the last one gets the rest: 170
    // of 500, and 310 once the owner is 640 wide.
    EXPECT_EQ(bar->PanelRect(3), QRect(330, 0, 170, 20));
    for (int i = 0; i < TKVX_Statusbar::kPanelCount; ++i)
        EXPECT_EQ(bar->PanelText(i), "");

    // Resizing the owner is enough. The bar follows without a call of its own and keeps its height
    // of 20 at the new lower edge.
    owner.resize(640, 300);
    EXPECT_EQ(bar->geometry(), QRect(0, 280, 640, 20));
    EXPECT_EQ(bar->PanelRect(3).width(), 310);
}

TEST(Statusbar, APanelTooNarrowForItsTextShowsItWholeAsTooltip)
{
    QWidget owner;
    owner.resize(377, 200);   // the chart of a small program window: "Restspe"
    auto* bar = new TKVX_Statusbar(&owner);
    owner.show();
    bar->UpdateMemoryStatus();
    const QRect last = bar->PanelRect(3);
    // 377 - 330 leaves 47 pixels for the last panel. If the text did fit, the tooltip check below
    // would prove nothing.
    ASSERT_LT(last.width(), QFontMetrics(bar->font()).horizontalAdvance(bar->PanelToolTip(3)));

    // An empty panel has no tooltip.
    const QPoint first = bar->PanelRect(0).center();
    // The empty panel is asked first, while no tooltip is up. QToolTip holds one text for all
    // widgets, so the other order could find the text of the last panel here.
    QHelpEvent empty(QEvent::ToolTip, first, bar->mapToGlobal(first));
    QApplication::sendEvent(bar, &empty);
    EXPECT_TRUE(QToolTip::text().isEmpty());

    QHelpEvent over(QEvent::ToolTip, last.center(), bar->mapToGlobal(last.center()));
    QApplication::sendEvent(bar, &over);
    EXPECT_EQ(QToolTip::text().toStdString(), bar->PanelText(3));
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the bar still paints itself.
        return false;
    }
};

TEST(Statusbar, AProgressTextIsPaintedBeforeTheCallerGoesOn)
{
    QWidget owner;
    owner.resize(500, 100);
    auto* bar = new TKVX_Statusbar(&owner);
    owner.show();
    QApplication::processEvents();   // the window becomes exposed
    // Installed once the window has been painted, so its first paints are not counted. The counter
    // is destroyed before the owner, and Qt then removes the filter by itself.
    PaintCounter counter;
    bar->installEventFilter(&counter);

    // No event loop runs between the steps of a rebuild.
    bar->SetPanelText(2, "Linien werden erzeugt 50%");
    // A count of 1 straight after the call means that the bar was painted inside SetPanelText. A
    // queued update would still leave 0 here.
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(bar->PanelText(2), "Linien werden erzeugt 50%");
    bar->SetPanelText(2, "");
    EXPECT_EQ(counter.paints, 2);
    EXPECT_EQ(bar->PanelText(2), "");
}

TEST(Statusbar, ClicksOnTheBarReachTheOwner)
{
    TKVX_Statusbar bar;
    bar.resize(400, 20);
    std::string log;
    bar.OnMouseDown = [&](QWidget* sender, TMouseButton, TShiftState, int x, int y) {
        EXPECT_EQ(sender, &bar);
        log += "down " + std::to_string(x) + "," + std::to_string(y) + ";";
    };
    bar.OnClick = [&](QWidget*) { log += "click;"; };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 7), QPointF(100, 7), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The buttons given with a release are those still held afterwards, hence none.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 7), QPointF(100, 7), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    QApplication::sendEvent(&bar, &release);
    // One string for both handlers also fixes their order, and a second call of either would show
    // up in it.
    EXPECT_EQ(log, "down 100,7;click;");
}

}   // namespace

// The chart by keyboard alone: Tab reaches it, its shortcuts press the toolbar's buttons
// while it has the focus (and only then), the context-menu key and Umschalt+F10 open the
// menu of all toolbar functions, and the tooltips name the keys.
#include "chart/widgets/Kurvex.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>

#include "chart/widgets/KVX_Toolbar.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"

namespace {

using Request = ScriptedDialogs::Request;

// Puts a line edit and a chart into one real window, so the focus can be either beside the chart
// or in its drawing area, and sends keys to one or the other. What a key did is read from the log
// of scripted dialogs or from the menu the chart has opened. The window has to be active before
// focus means anything, so SetUp() waits for that and then starts from the line edit. The tooltip
// test at the end needs no window and works on a toolbar of its own.
class KurvexKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentScriptedDialogs()->Clear();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        layout->addWidget(field);
        chart = new TKurvex(window.get());
        chart->setMinimumSize(620, 320);
        layout->addWidget(chart);
        chart->Loaded();
        chart->SetRowCount(3);
        chart->SetColCount(3);
        window->show();
        window->activateWindow();
        // Widgets report the focus only in an active window; failing here stops the test before
        // its focus checks mislead.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
    }
    // The log is reached through a global accessor and outlives the fixture, so it is emptied for
    // whichever test runs next.
    void TearDown() override { CurrentScriptedDialogs()->Clear(); }

    // The keyboard focus belongs to the drawing area, not to the chart widget around it.
    QWidget* Area() { return &chart->GraphicArea(); }
    const std::vector<ScriptedDialogs::Shown>& Shown() { return CurrentScriptedDialogs()->Log(); }

    // Owns the field and the chart as their Qt parent; the two raw pointers below are only for
    // access and must not be deleted.
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    TKurvex* chart = nullptr;
};

TEST_F(KurvexKeyboardTest, TabReachesTheChart)
{
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(Area()->hasFocus());
    // Shown by a dotted frame just inside the edge, on the window only.
    const QImage shown = Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int black = 0;
    // Runs along pixel row 1, where the frame's upper edge lies, leaving out the outermost
    // columns.
    for (int x = 1; x < shown.width() - 1; ++x)
        black += (shown.pixel(x, 1) & 0xFFFFFF) == 0 ? 1 : 0;
    EXPECT_GT(black, shown.width() / 4);
    EXPECT_LT(black, shown.width() - 2);   // dotted
    // The stored picture at the frame's row has to match the shown pixel one step further in,
    // which the frame does not cover: the frame was added on the window only.
    EXPECT_EQ(chart->GraphicArea().Picture().pixel(shown.width() / 2, 1) & 0xFFFFFF,
              shown.pixel(shown.width() / 2 + 1, 2) & 0xFFFFFF);   // not in the picture
    // Without the focus the window has to be the stored picture again, pixel for pixel.
    field->setFocus();
    const QImage unfocused = Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(unfocused, chart->GraphicArea().Picture().convertToFormat(QImage::Format_RGB32));
}

TEST_F(KurvexKeyboardTest, EveryShortcutReachesItsFunctionWhileTheChartHasTheFocus)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Request request;
        const char* dialog;   // for RunModal: the dialog's object name
    };
    // The file requests carry no dialog name to compare, hence the null entries; the modal ones
    // are told apart by theirs.
    const Case cases[] = {
        {Qt::Key_O, Qt::ControlModifier, Request::OpenFile, nullptr},
        {Qt::Key_S, Qt::ControlModifier, Request::SaveFile, nullptr},
        {Qt::Key_P, Qt::ControlModifier, Request::RunModal, "KVX_PrintAreaDlg"},
        {Qt::Key_E, Qt::ControlModifier, Request::RunModal, "KVX_CopyToClipboardDlg"},
        {Qt::Key_T, Qt::ControlModifier, Request::RunModal, "KVX_ValuesEditDlg"},
        {Qt::Key_F2, Qt::NoModifier, Request::RunModal, "TKVX_SeriesEditRuntimeDlg"},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, Request::RunModal, "TKVX_GraphicAreaEditDlg"},
    };
    // The series dialog edits the marked series.
    chart->Series().Items(0).SetMarked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        // Elsewhere in the window the keys are the window's.
        CurrentScriptedDialogs()->Clear();
        // The negative check comes first, on an empty log, so the entry found later can only stem
        // from the key sent to the area.
        field->setFocus();
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_TRUE(Shown().empty());

        Area()->setFocus();
        QTest::keyClick(Area(), c.key, c.modifiers);
        // Has to be fatal, as the next line reads the first entry.
        ASSERT_FALSE(Shown().empty());
        EXPECT_EQ(Shown()[0].request, c.request);
        if (c.dialog) {
            EXPECT_EQ(Shown()[0].dialogName, c.dialog);
        }
    }
}

TEST_F(KurvexKeyboardTest, AShortcutOfAHiddenOrDisabledButtonDoesNothing)
{
    // This is a copy; leaving a button out takes effect only when the set is handed back to the
    // chart.
    TKVX_ToolbarButtons buttons = chart->ToolbarButtons();
    buttons.Exclude(tbButtonSave);
    chart->SetToolbarButtons(buttons);
    Area()->setFocus();
    QTest::keyClick(Area(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Shown().empty());
    // The load button is still in the set, but with the whole toolbar hidden its key is silent
    // too.
    chart->SetToolbarVisible(false);
    QTest::keyClick(Area(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(KurvexKeyboardTest, TheMenuKeyListsEveryToolbarFunctionWithItsGlyphAndPressesIt)
{
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "context-menu key" : "Umschalt+F10");
        Area()->setFocus();
        if (way == 0)
            QTest::keyClick(Area(), Qt::Key_Menu);
        else
            QTest::keyClick(Area(), Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = chart->KeyboardMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        const QList<QAction*> actions = menu->actions();
        int listed = 0;
        // Relies on the enum running without gaps from the load button to the about button;
        // buttons not shown are skipped and the rest counted.
        for (int m = tbButtonLoad; m <= tbButtonAbout; ++m) {
            const auto b = static_cast<TKVX_ToolbarButton>(m);
            if (!chart->Toolbar().ButtonShown(b))
                continue;
            // As the entry reads on screen: "Einstellungen & Daten laden", no mnemonic eaten.
            const auto it = std::find_if(actions.begin(), actions.end(), [&](QAction* a) {
                // Unless it is set separately, iconText() is the entry's text without mnemonic
                // marks, so a lone "&" would be missing here and the comparison would fail.
                return a->iconText().toStdString() == chart->Toolbar().Hint(b);
            });
            ASSERT_NE(it, actions.end()) << chart->Toolbar().Hint(b);
            EXPECT_FALSE((*it)->icon().isNull());
            EXPECT_EQ((*it)->shortcut(), TKVX_Toolbar::Shortcut(b));
            ++listed;
        }
        // Equal counts mean the menu has no entry beyond the buttons shown.
        EXPECT_EQ(actions.size(), listed);
        // Closed again, so that in the second round isVisible() proves the other key opened it.
        menu->hide();
    }
    // A type chosen from the menu is the button's press.
    Area()->setFocus();
    QTest::keyClick(Area(), Qt::Key_Menu);
    for (QAction* a : chart->KeyboardMenu()->actions())
        if (a->iconText() == QStringLiteral("Balkendiagramm"))
            a->trigger();
    EXPECT_EQ(chart->GraphicType(), gtBeams);
    EXPECT_TRUE(chart->Toolbar().ButtonDown(tbButtonBeams));
}

TEST(ToolbarShortcuts, TheTooltipsNameTheKeys)
{
    TKVX_Toolbar bar;
    // Hint() gives the bare text; the tooltip adds the key in brackets where the function has one.
    // The bar chart button has none, so its tooltip equals its hint.
    EXPECT_EQ(bar.Button(tbButtonLoad)->toolTip().toStdString(), "Einstellungen & Daten laden (Strg+O)");
    EXPECT_EQ(bar.Button(tbButtonEditArea)->toolTip().toStdString(),
              "Achseneinstellungen etc. editieren (Strg+Umschalt+A)");
    EXPECT_EQ(bar.Button(tbButtonEditSeries)->toolTip().toStdString(), "Serien editieren (F2)");
    EXPECT_EQ(bar.Button(tbButtonBeams)->toolTip().toStdString(), "Balkendiagramm");
    EXPECT_EQ(bar.Hint(tbButtonLoad), "Einstellungen & Daten laden");
    // A screen reader names every button by its hint.
    for (int m = tbButtonLoad; m <= tbButtonAbout; ++m) {
        const auto b = static_cast<TKVX_ToolbarButton>(m);
        if (bar.ButtonShown(b)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar.Button(b));
            ASSERT_NE(face, nullptr);
            // The accessible name is the hint alone, without the key from the tooltip.
            EXPECT_EQ(face->text(QAccessible::Name).toStdString(), bar.Hint(b));
        }
    }
}

}   // namespace

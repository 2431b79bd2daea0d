// The chart's values dialog flow: events around it, what OK and cancel take over, and
// when editing is allowed.
#include "chart/widgets/Kurvex.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "chart/dialogs/KVX_ValuesEdit.h"
#include "chart/dialogs/KVX_ValuesGrid.h"
#include "chart/widgets/KVX_Host.h"
#include "chart/widgets/KVX_Toolbar.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"

namespace {

// Plays the user inside the modal values dialog and checks what the chart holds once EditValues()
// has returned. A test that has to act in the dialog pushes a lambda beforehand, which then works
// on the open dialog through its child widgets and its grid model. The fixture notes the before
// and after events in order and counts progress calls, so a count of zero stands for "nothing was
// rebuilt".
ScriptedDialogs& Shown() { return *CurrentScriptedDialogs(); }

// The button is looked up by object name and used unchecked, so the name has to exist in the
// dialog.
void Press(QDialog& dlg, const char* button) { QTest::mouseClick(dlg.findChild<QPushButton*>(button), Qt::LeftButton); }

// Selecting everything first lets the first key replace the old text; otherwise "300" would be
// added to the 59 already in the field.
void TypeInto(QDialog& dlg, const char* field, const char* text)
{
    QLineEdit* edit = dlg.findChild<QLineEdit*>(field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class KurvexEditValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Shown().Clear();
        chart = std::make_unique<TKurvex>();
        chart->Loaded();
        chart->SetColCount(2);
        chart->SetCell(1, 0, "4");
        chart->Redraw();
        // The handlers are attached only after the Redraw() above, so the progress of the
        // fixture's own build is not counted.
        chart->OnBeforeEditValues = [this](TKurvex*) { events.push_back("before"); };
        chart->OnAfterEditValues = [this](TKurvex*) { events.push_back("after"); };
        chart->OnProgress = [this](TKurvex*, const std::string&) { ++progress; };
        // Drops whatever the preparation logged, so a test sees only its own dialogs.
        Shown().Clear();
    }

    // Declared before the chart and therefore destroyed after it, so the chart never outlives a
    // host it was given.
    TKVX_Host host;
    std::unique_ptr<TKurvex> chart;
    std::vector<std::string> events;
    int progress = 0;   // a rebuild reports its progress
};

}   // namespace

TEST_F(KurvexEditValuesTest, OkWithoutAChangeRebuildsNothingButTakesTheSeparator)
{
    bool editable = false;
    std::string title;
    Shown().PushModal([&](QDialog& dlg) {
        auto& values = static_cast<TKVX_ValuesEditDlg&>(dlg);
        editable = values.EditMode();
        title = values.windowTitle().toStdString();
        EXPECT_EQ(values.TableCopy().GetCell(1, 0), "4");
        // The field shows the separator as its character code: 59 is the semicolon.
        EXPECT_EQ(values.findChild<QLineEdit*>("EditDivCharOrd")->text().toStdString(), "59");
        TypeInto(dlg, "EditDivCharOrd", "300");   // the low byte: 44
        Press(dlg, "ButtonOK");
    });
    chart->EditValues();
    EXPECT_TRUE(editable);
    EXPECT_EQ(title, "Wertetabelle editieren");
    // 300 - 256 = 44, the code of the comma. The separator is taken over although no cell was
    // changed.
    EXPECT_EQ(chart->DivChar(), ',');
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
}

TEST_F(KurvexEditValuesTest, OkWithChangedCellsTakesTheTableAndRebuilds)
{
    Shown().PushModal([](QDialog& dlg) {
        auto& values = static_cast<TKVX_ValuesEditDlg&>(dlg);
        QSpinBox* rows = dlg.findChild<QSpinBox*>("SpinEditRowCount");
        rows->selectAll();
        QTest::keyClicks(rows, "2");
        // The new row has to exist before the cells of row 1 can be filled below.
        QTest::keyClick(rows, Qt::Key_Return);   // the count is finished
        // The model's index takes the row first, GetCell() and SetCell() the column first. Here
        // row 1 gets "7" in column 0 and "8" in column 1.
        values.GridModel().setData(values.GridModel().index(1, 0), QStringLiteral("7"));
        values.GridModel().setData(values.GridModel().index(1, 1), QStringLiteral("8"));
        Press(dlg, "ButtonOK");
    });
    chart->EditValues();
    EXPECT_EQ(chart->Values().RowCount(), 2);
    EXPECT_EQ(chart->Values().GetCell(1, 1), "8");
    // No header row is switched on, so both rows count as series.
    EXPECT_EQ(chart->Series().SeriesCount(), 2);
    EXPECT_GT(progress, 0);
    EXPECT_EQ(chart->DivChar(), ';');
}

TEST_F(KurvexEditValuesTest, CancelTakesNothingAndStillRaisesTheAfterEvent)
{
    Shown().PushModal([](QDialog& dlg) {
        TypeInto(dlg, "EditDivCharOrd", "124");
        auto& values = static_cast<TKVX_ValuesEditDlg&>(dlg);
        values.GridModel().setData(values.GridModel().index(0, 0), QStringLiteral("9"));
        Press(dlg, "ButtonCancel");
    });
    chart->EditValues();
    // The fixture never fills this cell; "0" is what it held before the dialog opened, and the
    // typed "9" is lost.
    EXPECT_EQ(chart->Values().GetCell(0, 0), "0");
    EXPECT_EQ(chart->DivChar(), ';');
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
}

// OK with an empty code field reports an error, yet the message blocks only the separator: the
// cell changed in the same dialog still arrives.
TEST_F(KurvexEditValuesTest, AnEmptyCodeFieldKeepsTheSeparatorButNotTheTableAway)
{
    Shown().PushModal([](QDialog& dlg) {
        QLineEdit* ord = dlg.findChild<QLineEdit*>("EditDivCharOrd");
        ord->selectAll();
        QTest::keyClick(ord, Qt::Key_Delete);
        auto& values = static_cast<TKVX_ValuesEditDlg&>(dlg);
        values.GridModel().setData(values.GridModel().index(0, 0), QStringLiteral("9"));
        Press(dlg, "ButtonOK");
    });
    chart->EditValues();
    EXPECT_EQ(chart->Values().GetCell(0, 0), "9");
    EXPECT_EQ(chart->DivChar(), ';');
    EXPECT_EQ(Shown().Texts(), std::vector<std::string>{"'' ist kein gültiger Integerwert"});
}

TEST_F(KurvexEditValuesTest, EditingIsAllowedInDesignModeAlwaysAndInRunModeByCanEditValues)
{
    bool editable = false;
    // Only looks at the mode and presses nothing, so the same script can be pushed for all four
    // combinations.
    const ScriptedDialogs::ModalScript look = [&](QDialog& dlg) {
        editable = static_cast<TKVX_ValuesEditDlg&>(dlg).EditMode();
    };
    chart->SetHost(&host);
    for (const bool designing : {false, true})
        for (const bool canEdit : {false, true}) {
            SCOPED_TRACE(testing::Message() << "designing " << designing << ", CanEditValues " << canEdit);
            host.SetDesigning(designing);
            chart->SetCanEditValues(canEdit);
            Shown().PushModal(look);
            chart->EditValues();
            // Of the four combinations only "not designing, CanEditValues off" opens the dialog
            // read-only.
            EXPECT_EQ(editable, designing || canEdit);
        }
    chart->SetHost(nullptr);
}

TEST_F(KurvexEditValuesTest, TheToolbarButtonOpensTheValuesDialog)
{
    TKVX_Toolbar& bar = chart->Toolbar();
    ASSERT_TRUE(bar.ButtonEnabled(tbButtonEditValues));
    bar.Button(tbButtonEditValues)->click();
    // Exactly one entry can be expected because SetUp() emptied the log last. No script is pushed
    // here; the request is logged all the same, with the window title as its text.
    ASSERT_EQ(Shown().Log().size(), 1u);
    EXPECT_EQ(Shown().Log()[0].request, ScriptedDialogs::Request::RunModal);
    EXPECT_EQ(Shown().Log()[0].text, "Wertetabelle editieren");
    // The same pair of events as for a direct EditValues() call.
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
}

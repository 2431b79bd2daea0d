// The values dialog and its init-value dialog as the user handles them: typed counts,
// buttons, the separator fields, the demos, import and export, and OK with the check.
#include "chart/dialogs/KVX_ValuesEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "chart/dialogs/KVX_InitValues.h"
#include "chart/dialogs/KVX_PrintValues.h"
#include "chart/dialogs/KVX_ValuesGrid.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Fill.h"

namespace {

// Finds a control by its object name and type. A name that is not there is recorded as a failure
// with that name, but the test runs on and the caller gets null.
template <class W>
W* Child(const QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "no control " << name;
    return w;
}

// Turns the table into rows of texts, so that a comparison can be written as the grid looks.
// GetCell takes the column first while the result is indexed by row: rows[1][0] is GetCell(0, 1).
Table Cells(const TKVX_StringArray& t)
{
    Table rows(size_t(t.RowCount()), std::vector<std::string>(size_t(t.ColCount())));
    for (int32_t r = 0; r < t.RowCount(); ++r)
        for (int32_t c = 0; c < t.ColCount(); ++c)
            rows[size_t(r)][size_t(c)] = t.GetCell(c, r);
    return rows;
}

// Typing replaces what the field holds; leaving it is its loss of focus.
void Type(QWidget* field, const QString& text)
{
    // Selected text is replaced by the first key. Without this, typing "3" into a field that holds
    // "2" would give "23" or "32", depending on the cursor.
    if (auto* spin = qobject_cast<QSpinBox*>(field))
        spin->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    // An empty text has no key to replace the selection with, so Delete has to remove it;
    // otherwise the field would keep its old content.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar ch : text) {
        // QTest can type a plain char for ASCII. Other characters, such as "ä" with code 228, go
        // to the field as a key press that carries only the text.
        if (ch.unicode() < 128) {
            QTest::keyClick(field, char(ch.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
    }
}

// Enter: the count typed so far is finished.
void Finish(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }

// The event goes straight to the field, so its leave handling runs even when the window is not
// active. The application's real focus does not move.
void Leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

ScriptedDialogs& Shown() { return *CurrentScriptedDialogs(); }

// Each test starts with a new dialog and an empty log. Tests that run through a list of cases
// replace dlg themselves, so that no case inherits the table or the controls of the one before.
class ValuesEditTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        // Many expectations read Log()[0] or count the entries, which works only if nothing is
        // left from an earlier test.
        Shown().Clear();
        dlg = std::make_unique<TKVX_ValuesEditDlg>();
    }
    // The rows and the two header flags go into the dialog's own table copy while it is still
    // hidden; show() comes last. Tests that change a check box afterwards therefore have a table
    // flag and a box that differ.
    void Open(const Table& rows, bool firstRowHeader = false, bool firstColHeader = false)
    {
        Fill(dlg->TableCopy(), rows);
        dlg->TableCopy().SetFirstRowHeader(firstRowHeader);
        dlg->TableCopy().SetFirstColHeader(firstColHeader);
        dlg->show();
    }
    // The control is looked up in the present dlg on each call. Once a test replaces dlg, pointers
    // fetched earlier belong to a deleted dialog and have to be fetched again.
    template <class W>
    W* C(const char* name)
    {
        return Child<W>(*dlg, name);
    }
    // The click is handled before this returns, including a modal dialog that it opens. Reactions
    // to such a dialog must therefore be pushed before the click, and the expectations can follow
    // right after it.
    void Click(const char* button) { QTest::mouseClick(C<QPushButton>(button), Qt::LeftButton); }
    std::string Text(const char* edit) { return C<QLineEdit>(edit)->text().toStdString(); }
    Table Grid() { return Cells(dlg->TableCopy()); }
    // Takes the column first, like GetCell, whereas the model's index() takes the row first. It
    // sets the current cell without a mouse click.
    void SelectCell(int col, int row)
    {
        QTableView* grid = C<QTableView>("ValuesGrid");
        grid->setCurrentIndex(grid->model()->index(row, col));
    }

    std::unique_ptr<TKVX_ValuesEditDlg> dlg;
};

}   // namespace

// ---- modes ----

TEST_F(ValuesEditTest, ViewOnlyModeHidesImportExportDisablesTheEditingControlsAndKeepsTheCheck)
{
    // The "x" is no value, which the check behind OK needs further down.
    Open({{"1", "x"}});
    dlg->SetEditMode(false);
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Wertetabelle anzeigen (KEIN EDIT)");
    EXPECT_FALSE(C<QWidget>("PanelImportExport")->isVisible());
    for (const char* name :
         {"ButtonInsertRow", "ButtonDelRow", "ButtonInsertCol", "ButtonDelCol", "RadioButtonWertereihen",
          "RadioButtonWertespalten", "CheckBoxFirstRowHeader", "CheckBoxFirstColHeader", "SpinEditRowCount",
          "SpinEditColCount", "ButtonZufallswerte", "ButtonSinusDemo"})
        EXPECT_FALSE(C<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(C<QWidget>("ButtonOK")->isEnabled());
    EXPECT_TRUE(C<QWidget>("ButtonCancel")->isEnabled());
    // No reaction is pushed for the print dialog; its request is logged all the same, which shows
    // that printing stays possible without editing.
    Click("ButtonPrint");
    ASSERT_EQ(Shown().Log().size(), 1u);
    EXPECT_EQ(Shown().Log()[0].text, "Wertetabelle drucken");
    // Makes the init dialog the first entry when OK is clicked.
    Shown().Clear();
    EXPECT_FALSE(dlg->GridModel().flags(dlg->GridModel().index(0, 0)) & Qt::ItemIsEditable);

    // OK still checks the table: the invalid cell brings the init dialog.
    Click("ButtonOK");
    // With no reaction pushed the init dialog is not confirmed, so the values dialog stays open.
    ASSERT_EQ(Shown().Log().size(), 1u);
    EXPECT_EQ(Shown().Log()[0].request, ScriptedDialogs::Request::RunModal);
    EXPECT_EQ(Shown().Log()[0].text, "Fehlerhafte Werte in Tabelle");
    EXPECT_TRUE(dlg->isVisible());

    // The mode can also be switched back while the dialog is visible, and the hidden panel and
    // disabled buttons return.
    dlg->SetEditMode(true);
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Wertetabelle editieren");
    EXPECT_TRUE(C<QWidget>("PanelImportExport")->isVisible());
    EXPECT_TRUE(C<QWidget>("ButtonSinusDemo")->isEnabled());
}

// ---- OK and the init values ----

TEST_F(ValuesEditTest, EnlargedGridAndInitValueZeroFillsEveryEmptyValueCell)
{
    Open({{"1", "2"}});
    // Typing alone does not resize the table. The Enter that follows does, and it appends empty
    // cells below the old ones.
    Type(C<QSpinBox>("SpinEditRowCount"), "3");
    Finish(C<QSpinBox>("SpinEditRowCount"));
    EXPECT_EQ(Grid(), (Table{{"1", "2"}, {"", ""}, {"", ""}}));
    // The init dialog is confirmed as it comes up, with its own "0". The reaction has to be queued
    // first because the dialog opens and closes within the click on OK.
    Shown().PushModal([](QDialog& init) { QTest::mouseClick(Child<QPushButton>(init, "BitBtnOK"), Qt::LeftButton); });
    Click("ButtonOK");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    // Only the four empty cells took the init value; "1" and "2" are untouched.
    EXPECT_EQ(Grid(), (Table{{"1", "2"}, {"0", "0"}, {"0", "0"}}));
}

TEST_F(ValuesEditTest, HeaderTextsCountOnlyWithoutTheirFlagAndTheCursorLandsOnTheFirstInvalidCellByColumns)
{
    // A header flag takes its row or column out of the check. The position is zero-based and
    // matters only where asks is true.
    struct Case {
        bool rowHeader, colHeader;
        bool asks;
        int col, row;   // where the cursor lands when it asks
    } cases[] = {
        {true, true, false, 0, 0},
        {false, true, true, 1, 0},   // row 0 holds names: 'A' in column 1 comes first
        {true, false, true, 0, 1},   // column 0 holds names: 'x' in row 1
        {false, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "headers " << c.rowHeader << c.colHeader);
        Shown().Clear();
        dlg = std::make_unique<TKVX_ValuesEditDlg>();
        Open({{"", "A", "B"}, {"x", "1", "2"}, {"y", "3", "4"}});
        C<QCheckBox>("CheckBoxFirstRowHeader")->setChecked(c.rowHeader);
        C<QCheckBox>("CheckBoxFirstColHeader")->setChecked(c.colHeader);
        // With both flags off the empty corner would be the first invalid cell. Once it holds "5",
        // 'A' at column 1, row 0 and 'x' at column 0, row 1 are left: a search by rows would stop
        // at 'A', one by columns stops at 'x'.
        if (!c.rowHeader && !c.colHeader)
            dlg->TableCopy().SetCell(0, 0, "5");   // so that (0, 1) is the first by columns
        Shown().PushModal([](QDialog&) {});        // closed by its close box
        Click("ButtonOK");
        // A log entry means that the init dialog came up. When it was not needed, OK closes the
        // values dialog at once.
        EXPECT_EQ(!Shown().Log().empty(), c.asks);
        EXPECT_EQ(dlg->isVisible(), c.asks);
        if (c.asks) {
            EXPECT_EQ(Text("EditCurrentCol"), std::to_string(c.col));
            EXPECT_EQ(Text("EditCurrentRow"), std::to_string(c.row));
        }
    }
}

TEST_F(ValuesEditTest, CancellingTheInitDialogReturnsToTheUnchangedGrid)
{
    // Two cells are invalid, one with text and one empty. After the cancel neither may have been
    // filled.
    Open({{"1", "a"}, {"", "2"}});
    Shown().PushModal(
        [](QDialog& init) { QTest::mouseClick(Child<QPushButton>(init, "BitBtnAbort"), Qt::LeftButton); });
    Click("ButtonOK");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Grid(), (Table{{"1", "a"}, {"", "2"}}));
}

TEST(InitValuesDlg, OnlyAValueCellTextIsAcceptedAsInitValue)
{
    // A value has a decimal comma with a digit before it and no trailing blank. So "-2,5" passes,
    // while "1.5", ",5" and "5 " do not.
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"5 ", false}, {",5", false}, {"1.5", false}, {"abc", false},
                 {"", false},   {"0", true},   {"-2,5", true}, {"17", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Shown().Clear();
        // A new dialog for each case, because a refused text is expected to leave the starting
        // value "0" in place.
        TKVX_InitValuesDlg init;
        // Shown first, since the test tells acceptance from refusal by whether the dialog is still
        // visible.
        init.show();
        Type(Child<QLineEdit>(init, "EditInitValue"), QString::fromUtf8(c.text));
        QTest::mouseClick(Child<QPushButton>(init, "BitBtnOK"), Qt::LeftButton);
        EXPECT_EQ(init.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(Shown().Texts().empty());
            // The accepted text comes back exactly as typed, not reformatted.
            EXPECT_EQ(init.InitValue(), c.text);
        } else {
            EXPECT_EQ(Shown().Texts(), std::vector<std::string>{"Der Initialisierungswert ist ungültig !"});
            EXPECT_EQ(init.InitValue(), "0");
        }
    }
}

// ---- sizes, insert and delete ----

TEST_F(ValuesEditTest, CountFieldsBelowOneAreRefusedAndAnEmptyFieldMeansOne)
{
    Open({{"1", "2"}, {"3", "4"}});
    QSpinBox* rows = C<QSpinBox>("SpinEditRowCount");
    // A typed 0 brings the message and becomes 1, not the former 2. The table follows the
    // corrected count and loses the row "3", "4".
    Type(rows, "0");
    Finish(rows);
    EXPECT_EQ(Shown().Texts(), std::vector<std::string>{"Unzulässiger Wert !"});
    EXPECT_EQ(rows->value(), 1);
    EXPECT_EQ(Grid(), (Table{{"1", "2"}}));

    Shown().Clear();
    QSpinBox* cols = C<QSpinBox>("SpinEditColCount");
    // Clearing the field is treated differently from a typed 0: it waits until the field is left,
    // then counts as 1 and shows no message.
    Type(cols, "");
    EXPECT_EQ(Grid(), (Table{{"1", "2"}}));   // not before the field is left
    Leave(cols);
    EXPECT_EQ(Grid(), (Table{{"1"}}));
    EXPECT_EQ(cols->value(), 1);
    // A spin box can show an empty text while it has a value, so the text is checked besides
    // value().
    EXPECT_EQ(cols->text().toStdString(), "1");
    EXPECT_TRUE(Shown().Texts().empty());
}

TEST_F(ValuesEditTest, InsertAndDeleteWorkAtTheCurrentCellAndNeverBelowOneRowOrColumn)
{
    Open({{"a", "b"}, {"c", "d"}});
    // The current cell is "d". The new row goes in before row 1 and the new column before column
    // 1, so "d" is pushed down and to the right.
    SelectCell(1, 1);
    Click("ButtonInsertRow");
    EXPECT_EQ(Grid(), (Table{{"a", "b"}, {"", ""}, {"c", "d"}}));
    EXPECT_EQ(C<QSpinBox>("SpinEditRowCount")->value(), 3);
    Click("ButtonInsertCol");
    EXPECT_EQ(Grid(), (Table{{"a", "", "b"}, {"", "", ""}, {"c", "", "d"}}));
    EXPECT_EQ(C<QSpinBox>("SpinEditColCount")->value(), 3);
    // Row 0 holds "a", "", "b", and column 0 then holds "" and "c". Removing both leaves the
    // inserted empty cells and "d".
    SelectCell(0, 0);
    Click("ButtonDelRow");
    Click("ButtonDelCol");
    EXPECT_EQ(Grid(), (Table{{"", ""}, {"", "d"}}));
    EXPECT_EQ(C<QSpinBox>("SpinEditRowCount")->value(), 2);

    // The only row and the only column stay.
    dlg = std::make_unique<TKVX_ValuesEditDlg>();
    // One cell is the smallest table. Both deletes are ignored, and the count fields stay at 1 as
    // well.
    Open({{"7"}});
    Click("ButtonDelRow");
    Click("ButtonDelCol");
    EXPECT_EQ(Grid(), (Table{{"7"}}));
    EXPECT_EQ(C<QSpinBox>("SpinEditRowCount")->value(), 1);
    EXPECT_EQ(C<QSpinBox>("SpinEditColCount")->value(), 1);
}

// ---- the count fields ----

namespace {

void ClickUpArrow(QSpinBox* spin)
{
    // Fusion puts the up arrow in the top right corner.
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() - 4, 4));
}

// An angle of 120 is one notch of a usual mouse wheel, which moves the spin box by one step.
void WheelUp(QSpinBox* spin)
{
    const QPointF at(spin->width() / 2.0, spin->height() / 2.0);
    QWheelEvent wheel(at, spin->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(spin, &wheel);
}

// An in-cell editor is a child inside the grid and takes the focus while it is open. A grid that
// has the focus itself does not count, because a widget is not its own ancestor.
bool EditorOpen(QTableView* grid)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && grid->isAncestorOf(focus);
}

}   // namespace

TEST_F(ValuesEditTest, EveryWayOfChangingACountReachesTheGridOkAndPrinting)
{
    // Each case acts on a count of 2 and names the rows expected afterwards, such as 3 for one
    // step up and 4 for two.
    struct Case {
        const char* how;
        std::function<void(QSpinBox*)> act;
        int rows;
    };
    // Typed counts need Enter or leaving the field; arrow, keys and wheel take effect without
    // either.
    const Case cases[] = {
        {"typed and Enter", [](QSpinBox* s) { Type(s, "4"); Finish(s); }, 4},
        {"typed and left", [](QSpinBox* s) { Type(s, "5"); Leave(s); }, 5},
        {"arrow button", [](QSpinBox* s) { ClickUpArrow(s); }, 3},
        {"Up key", [](QSpinBox* s) { QTest::keyClick(s, Qt::Key_Up); }, 3},
        {"two Up keys", [](QSpinBox* s) { QTest::keyClick(s, Qt::Key_Up); QTest::keyClick(s, Qt::Key_Up); }, 4},
        {"Down key", [](QSpinBox* s) { QTest::keyClick(s, Qt::Key_Down); }, 1},
        {"mouse wheel", [](QSpinBox* s) { WheelUp(s); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Shown().Clear();
        dlg = std::make_unique<TKVX_ValuesEditDlg>();
        Open({{"1", "2"}, {"3", "4"}});
        QSpinBox* rows = C<QSpinBox>("SpinEditRowCount");
        c.act(rows);
        EXPECT_EQ(rows->value(), c.rows);
        // The field, the table and the grid's model are asked separately, since a count could
        // reach one and miss another.
        EXPECT_EQ(dlg->TableCopy().RowCount(), c.rows);
        EXPECT_EQ(C<QTableView>("ValuesGrid")->model()->rowCount(), c.rows);

        // No table has -1 rows, so the value also shows if the print dialog never opened.
        int printed = -1;
        Shown().PushModal(
            [&](QDialog& d) { printed = static_cast<TKVX_PrintValuesDlg&>(d).SourceTable().RowCount(); });
        Click("ButtonPrint");
        EXPECT_EQ(printed, c.rows);

        // Counts of 3 to 5 add empty cells, which OK asks about. With 1 row left no cell is
        // invalid, and no dialog comes that could use up a reaction.
        if (c.rows > 2)   // new empty cells: the init dialog fills them
            Shown().PushModal(
                [](QDialog& init) { QTest::mouseClick(Child<QPushButton>(init, "BitBtnOK"), Qt::LeftButton); });
        Click("ButtonOK");
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(dlg->TableCopy().RowCount(), c.rows);
        // Row 0 is the one row that survives every case, the Down key included.
        EXPECT_EQ(dlg->TableCopy().GetCell(1, 0), "2");
    }
}

TEST_F(ValuesEditTest, ClearingACountKeepsTheFocusInTheFieldAndOpensNoEditor)
{
    Open({{"a", "b", "c", "d"}, {"e", "f", "g", "h"}, {"i", "j", "k", "l"}});
    dlg->activateWindow();
    // Keyboard focus exists only in an active window, so without this the focus checks below would
    // mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QTableView* grid = C<QTableView>("ValuesGrid");
    // Row 1, column 3: the current cell lies in a row that disappears when the count becomes 1.
    // The grid then has to move its current cell, which must not pull the focus over or open an
    // editor.
    const QModelIndex cell = grid->model()->index(1, 3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QSpinBox* rows = C<QSpinBox>("SpinEditRowCount");
    // Near the left edge the click hits the text and not the arrows, which would change the count.
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(8, rows->height() / 2));
    ASSERT_TRUE(rows->hasFocus());
    // The count "3" has one digit, so one Backspace behind it empties the field.
    QTest::keyClick(rows, Qt::Key_End);
    QTest::keyClick(rows, Qt::Key_Backspace);
    EXPECT_EQ(dlg->TableCopy().RowCount(), 3);   // unfinished: nothing yet
    EXPECT_TRUE(rows->hasFocus());
    EXPECT_FALSE(EditorOpen(grid));

    Finish(rows);   // the empty count means one row
    EXPECT_EQ(dlg->TableCopy().RowCount(), 1);
    EXPECT_EQ(rows->value(), 1);
    EXPECT_TRUE(rows->hasFocus());
    EXPECT_FALSE(EditorOpen(grid));
    // The result is 2 and not 12 or 21: after Enter the shown "1" is replaced by the next digit.
    QTest::keyClick(rows, '2');
    Finish(rows);
    EXPECT_EQ(rows->value(), 2);
    // The second row comes back empty, because "e" to "h" were dropped when the count was 1.
    EXPECT_EQ(Grid(), (Table{{"a", "b", "c", "d"}, {"", "", "", ""}}));   // the digit went to the field
    EXPECT_TRUE(Shown().Texts().empty());
}

TEST_F(ValuesEditTest, ACountTakesEffectWhenFinishedAndOneBeyondMemoryIsRefusedBeforeAnythingChanges)
{
    Open({{"1", "2"}, {"3", "4"}, {"5", "6"}});
    QSpinBox* rows = C<QSpinBox>("SpinEditRowCount");
    rows->selectAll();
    // On the way to 10 the field briefly holds 1. Applied at once, that would delete rows 1 and 2,
    // and the "6" checked below would be lost.
    QTest::keyClick(rows, '1');
    EXPECT_EQ(Grid(), (Table{{"1", "2"}, {"3", "4"}, {"5", "6"}}));   // "1" is not yet the count
    QTest::keyClick(rows, '0');
    Finish(rows);
    ASSERT_EQ(dlg->TableCopy().RowCount(), 10);
    EXPECT_EQ(dlg->TableCopy().GetCell(1, 2), "6");

    struct Case {
        const char* field;
        int kept;
    };
    for (const Case& c : {Case{"SpinEditRowCount", 10}, Case{"SpinEditColCount", 2}}) {
        SCOPED_TRACE(c.field);
        Shown().Clear();
        QSpinBox* spin = C<QSpinBox>(c.field);
        // The largest 32-bit count is accepted by the field itself and only then refused for lack
        // of memory.
        Type(spin, "2147483647");
        Finish(spin);
        EXPECT_EQ(Shown().Texts(), std::vector<std::string>{"Nicht genügend Arbeitsspeicher für diesen Vorgang"});
        EXPECT_EQ(spin->value(), c.kept);
        // Both sizes and a cell are compared for either field, so a refusal that came after a
        // partial resize would be noticed.
        EXPECT_EQ(dlg->TableCopy().RowCount(), 10);
        EXPECT_EQ(dlg->TableCopy().ColCount(), 2);
        EXPECT_EQ(dlg->TableCopy().GetCell(1, 2), "6");
    }
}

TEST_F(ValuesEditTest, TheGridHasTheFocusAtFirstAndASixDigitColumnNumberShowsWhole)
{
    TKVX_StringArray& t = dlg->TableCopy();
    // The sizes are set directly because the content does not matter. With 123457 columns the last
    // index is 123456, the six digits to be shown.
    t.SetRowCount(1);
    t.SetColCount(123457);
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QTableView* grid = C<QTableView>("ValuesGrid");
    // On the grid itself, at its first cell, and no editor opened by itself.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
    EXPECT_TRUE(grid->viewport()->findChildren<QLineEdit*>().isEmpty());

    SelectCell(123456, 0);
    for (const char* name : {"EditCurrentCol", "EditCurrentRow"}) {
        SCOPED_TRACE(name);
        QLineEdit* edit = C<QLineEdit>(name);
        // The width needed depends on the style. With a frame of 2 pixels, for instance, the field
        // must be at least 8 pixels wider than the text: 2 * 2 for the frame and 4 for the
        // margins.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        // A line edit keeps two pixels on either side of its text inside the frame.
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(QStringLiteral("123456")) + 2 * frame + 4);
    }
    EXPECT_EQ(Text("EditCurrentCol"), "123456");
}

TEST_F(ValuesEditTest, SelectingACellShowsItsRowAndColumn)
{
    Open({{"1", "2", "3"}, {"4", "5", "6"}});
    // Column and row differ, so swapped fields would show.
    SelectCell(2, 1);
    EXPECT_EQ(Text("EditCurrentRow"), "1");
    EXPECT_EQ(Text("EditCurrentCol"), "2");
}

// ---- demos ----

TEST_F(ValuesEditTest, SineDemoFillsOneHundredRowsOfTwentyColumnsAndPrintingTakesThemAll)
{
    Open({{"1"}});
    // Ticked before the demo runs. The table's own flag stays false after it, and the box is taken
    // over when printing starts.
    C<QCheckBox>("CheckBoxFirstRowHeader")->setChecked(true);
    Click("ButtonSinusDemo");
    EXPECT_EQ(C<QSpinBox>("SpinEditRowCount")->value(), 100);
    EXPECT_EQ(C<QSpinBox>("SpinEditColCount")->value(), 20);
    // A reference to the dialog's table, not a snapshot, so it also shows later changes.
    const TKVX_StringArray& t = dlg->TableCopy();
    ASSERT_EQ(t.RowCount(), 100);
    ASSERT_EQ(t.ColCount(), 20);
    EXPECT_EQ(t.GetCell(0, 0), "1");
    EXPECT_EQ(t.GetCell(5, 0), "2");
    // Row 25 is a quarter of the 100 rows. The cosine of pi/2 in double precision is not exactly
    // zero, and the cell shows that remainder with a decimal comma.
    EXPECT_EQ(t.GetCell(0, 25), "6,12323399573677E-17");
    EXPECT_EQ(t.GetCell(10, 50), "-1");
    EXPECT_FALSE(t.FirstRowHeader());   // the check boxes are not taken over by the demo

    // "Drucken ..." hands the print dialog the whole grid with the boxes' flags.
    int rows = 0, cols = 0;
    bool header = false;
    std::string last;
    // The values are read inside the reaction, while the print dialog exists, and compared after
    // the click.
    Shown().PushModal([&](QDialog& d) {
        TKVX_StringArray& source = static_cast<TKVX_PrintValuesDlg&>(d).SourceTable();
        rows = source.RowCount();
        cols = source.ColCount();
        header = source.FirstRowHeader();
        last = source.GetCell(19, 99);
    });
    Click("ButtonPrint");
    EXPECT_EQ(rows, 100);
    EXPECT_EQ(cols, 20);
    EXPECT_TRUE(header);
    EXPECT_EQ(last, t.GetCell(19, 99));
}

TEST_F(ValuesEditTest, RandomValuesFollowTheOrientation)
{
    Open({{"1", "1", "1", "1"}, {"1", "1", "1", "1"}, {"1", "1", "1", "1"}});
    Click("ButtonZufallswerte");
    const TKVX_StringArray& t = dlg->TableCopy();
    // With the values in rows, row 0 holds the running numbers 0 to 3 and the random values start
    // in row 1.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(t.GetCell(c, 0), std::to_string(c));
    for (int r = 1; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const double v = t.CellValue(c, r);
            EXPECT_TRUE(v >= -100 && v <= 109.9) << v;
            // The values come in steps of a tenth. The comparison allows for the tiny rounding
            // error that multiplying by 10 can leave.
            EXPECT_DOUBLE_EQ(std::round(v * 10), v * 10);
        }
    EXPECT_EQ(t.ValueOrientation(), voRows);

    // Now column 0 holds the running numbers 0 to 2, and the random values are whole numbers from
    // -10 to 10.
    QTest::mouseClick(C<QRadioButton>("RadioButtonWertespalten"), Qt::LeftButton);
    EXPECT_FALSE(C<QRadioButton>("RadioButtonWertereihen")->isChecked());
    Click("ButtonZufallswerte");
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(t.GetCell(0, r), std::to_string(r));
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c < 4; ++c) {
            const double v = t.CellValue(c, r);
            EXPECT_TRUE(v >= -10 && v <= 10 && v == std::round(v)) << v;
        }
    EXPECT_EQ(t.ValueOrientation(), voCols);
}

// ---- separator ----

TEST_F(ValuesEditTest, SeparatorCodeAndCharacterFollowEachOtherWhenLeft)
{
    Open({{"1"}});
    QLineEdit* ord = C<QLineEdit>("EditDivCharOrd");
    QLineEdit* ch = C<QLineEdit>("EditDivChar");
    // Both codes give the comma: 44 is its code, and 300 is cut to one byte, 300 - 256 = 44.
    for (const char* code : {"44", "300"}) {
        Type(ord, QString::fromLatin1(code));
        Leave(ord);
        EXPECT_EQ(ch->text().toStdString(), ",") << code;
    }
    Type(ch, QStringLiteral("|"));
    Leave(ch);
    EXPECT_EQ(ord->text().toStdString(), "124");
    // The code is that of a single byte, 228 for "ä", and not one of the two bytes it has in
    // UTF-8.
    Type(ch, QString::fromUtf8("ä"));
    Leave(ch);
    EXPECT_EQ(ord->text().toStdString(), "228");
    // An emptied character field has no code to offer, so the code field keeps 228.
    Type(ch, QString());
    Leave(ch);
    EXPECT_EQ(ord->text().toStdString(), "228");

    // A code field without a number: the conversion error, the character stays.
    Type(ord, QString());
    Leave(ord);
    EXPECT_EQ(Shown().Texts(), std::vector<std::string>{"'' ist kein gültiger Integerwert"});
    // Still empty from the step above; the failed conversion did not put a character in.
    EXPECT_EQ(ch->text().toStdString(), "");
}

// ---- import and export ----

TEST_F(ValuesEditTest, ImportShowsTheFileAndABadFileKeepsTheGrid)
{
    const std::string good = Path("gut.kxd");
    WriteFileAtomically(good, "a;b;c\r\n1;2;3\r\n");
    const std::string bad = Path("schlecht.kxd");
    // The rows have two and three cells, which the loader refuses.
    WriteFileAtomically(bad, "1;2\r\n1;2;3\r\n");

    // The table's flags and the boxes are set to opposite values, so the end of the test can tell
    // which of them the import showed.
    Open({{"9"}}, true, false);
    C<QCheckBox>("CheckBoxFirstRowHeader")->setChecked(false);
    C<QCheckBox>("CheckBoxFirstColHeader")->setChecked(true);
    dlg->SetFileName("vorher.kxd");
    // The bad file goes first, while the grid still holds the "9" that must survive it.
    Shown().PushFile(bad);
    Click("BitBtnImport");
    ASSERT_GE(Shown().Log().size(), 1u);
    const FileDialogOptions& o = Shown().Log()[0].file;
    EXPECT_EQ(o.fileName, "vorher.kxd");
    EXPECT_EQ(o.filter, "Datafiles (*.KXD)|*.KXD|CSV-Dateien (*.csv)|*.csv");
    EXPECT_EQ(o.defaultExt, "kxd");
    EXPECT_TRUE(o.overwritePrompt && o.hideReadOnly && o.createPrompt);
    const std::vector<std::string> texts = Shown().Texts();
    ASSERT_GE(texts.size(), 2u);   // the loader's own message first
    EXPECT_EQ(texts.back(), "Fehler beim Dateiimport !");
    EXPECT_EQ(Grid(), (Table{{"9"}}));
    // The chosen name is kept even though the import failed.
    EXPECT_EQ(dlg->FileName(), bad);

    Shown().Clear();
    Shown().PushFile(good);
    Click("BitBtnImport");
    EXPECT_TRUE(Shown().Texts().empty());
    EXPECT_EQ(Grid(), (Table{{"a", "b", "c"}, {"1", "2", "3"}}));
    EXPECT_EQ(C<QSpinBox>("SpinEditColCount")->value(), 3);
    EXPECT_EQ(C<QSpinBox>("SpinEditRowCount")->value(), 2);
    // No ControlsToTable before the import: the boxes show the flags the copy held.
    EXPECT_TRUE(C<QCheckBox>("CheckBoxFirstRowHeader")->isChecked());
    EXPECT_FALSE(C<QCheckBox>("CheckBoxFirstColHeader")->isChecked());
}

TEST_F(ValuesEditTest, ExportWritesTheGridWithTheSeparatorOfTheCodeField)
{
    Open({{"1", "2"}, {"3", "4"}});
    // Code 124 is '|', which then stands between the cells of the written file.
    Type(C<QLineEdit>("EditDivCharOrd"), QStringLiteral("124"));
    const std::string file = Path("export.kxd");
    Shown().PushFile(file);
    Click("ButtonExport");
    EXPECT_EQ(Read(file), "1|2\r\n3|4\r\n");
    EXPECT_EQ(dlg->FileName(), file);
    EXPECT_TRUE(Shown().Texts().empty());

    // Cancelled: nothing written, the name stays.
    Shown().Clear();
    // No file name is pushed this time, which the scripted dialog answers as a cancel.
    Click("ButtonExport");
    EXPECT_EQ(dlg->FileName(), file);
}

// ---- the grid at the sizes users have ----

TEST_F(ValuesEditTest, GridEditsTheCopyDirectlyAndShowsUndecodableBytesAsTheOldCodePage)
{
    // The byte E4 followed by "r" is not valid UTF-8, so the model falls back to the single-byte
    // code page to show it.
    Open({{"1", "M\xE4rz"}});
    TKVX_ValuesGridModel& m = dlg->GridModel();
    EXPECT_EQ(m.data(m.index(0, 1)).toString().toStdString(), "März");
    // An untouched cell keeps its bytes; a typed one is stored as typed.
    EXPECT_TRUE(m.setData(m.index(0, 1), QString::fromUtf8("März")));
    EXPECT_EQ(dlg->TableCopy().GetCell(1, 0), "M\xE4rz");
    EXPECT_TRUE(m.setData(m.index(0, 0), QStringLiteral("2,5")));
    EXPECT_EQ(dlg->TableCopy().GetCell(0, 0), "2,5");
}

// The print values dialog on the recording printer (A4, 600 dpi), driven through its controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <string>
#include <vector>

#include "chart/dialogs/KVX_PrintValues.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/RecordingPrinter.h"
#include "tests/support/SharedPrinterFaults.h"

namespace {

// A cols x rows table whose cells read "c,r", with the given header flags and orientation.
void FillTable(TKVX_StringArray& t, int cols, int rows, bool rowHeader, bool colHeader, TKVX_ValueOrientation o)
{
    // The header flags only mark the first row or column as headings. The cells are filled in the
    // same way whatever the flags say.
    t.SetColCount(cols);
    t.SetRowCount(rows);
    t.SetFirstRowHeader(rowHeader);
    t.SetFirstColHeader(colHeader);
    t.SetValueOrientation(o);
    // Each text names its source cell, so a shifted or swapped table shows up at once: column 2 of
    // row 1 reads "2,1".
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            t.SetCell(c, r, std::to_string(c) + "," + std::to_string(r));
}

// Collects the column headings of a print table. It starts at column 1 because cell (0, 0) is the
// corner above the row headings.
std::vector<std::string> Row0(const TKVX_StringArray& t)
{
    std::vector<std::string> v;
    for (int c = 1; c < t.ColCount(); ++c)
        v.emplace_back(t.GetCell(c, 0));
    return v;
}

// The counterpart for the row headings: column 0 without the corner cell.
std::vector<std::string> Col0(const TKVX_StringArray& t)
{
    std::vector<std::string> v;
    for (int r = 1; r < t.RowCount(); ++r)
        v.emplace_back(t.GetCell(0, r));
    return v;
}

// gcc 12 misreads the inlined move of the answer variant as a use of uninitialised bytes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void PushModal(ScriptedDialogs& dialogs, ScriptedDialogs::ModalScript script) { dialogs.PushModal(std::move(script)); }
#pragma GCC diagnostic pop

// Sets a spin edit as a user does: by its arrow keys.
void SpinTo(QSpinBox* spin, int value)
{
    spin->setFocus();
    // The value must lie within the range of the spin edit. At its limit the arrow key changes
    // nothing more, and the loop would never end.
    while (spin->value() < value)
        QTest::keyClick(spin, Qt::Key_Up);
    while (spin->value() > value)
        QTest::keyClick(spin, Qt::Key_Down);
}

// One cell as it stood when a page was printed.
struct SeenCell {
    // Name and text are copies, so a recorded page stays as it was even when the layout is filled
    // again for the next one.
    std::string name, text;
    bool framed = false;
};
using SeenPage = std::vector<SeenCell>;

// Drives the dialog through controls found by object name and watches it from two sides: the jobs
// that reach the recording printer, and the cells of the layout as they stand just before each
// print.
class PrintValuesDlgTest : public ::testing::Test {
protected:
    // Also called by hand in the middle of a test to get a fresh dialog. It does not empty the
    // recorded pages, so such a test must not count them from zero.
    void SetUp() override
    {
        if (ScriptedDialogs* d = CurrentScriptedDialogs())
            d->Clear();
        dlg = std::make_unique<TKVX_PrintValuesDlg>(nullptr, &printer);
        // Runs once for each printed job, copies included: three pages in two copies leave six
        // entries, in printing order.
        dlg->CellLayout().BeforePrint = [this](TPrnCells& layout) {
            SeenPage page;
            for (size_t i = 0; i < layout.CellCount(); ++i) {
                const TCell& c = layout.CellAt(i);
                bool framed = false;
                // One visible border is enough to count as framed. Only a cell whose borders are
                // all psClear is frameless.
                for (const PenData& b : c.Borders)
                    framed = framed || b.Style != psClear;
                page.push_back({c.Name(), c.Text(), framed});
            }
            pages.push_back(page);
        };
    }
    // The scripted dialogs are shared between tests, so an answer left in the queue here would be
    // given to a dialog of the next test.
    void TearDown() override
    {
        if (ScriptedDialogs* d = CurrentScriptedDialogs())
            d->Clear();
    }
    template <class T>
    T* W(const char* name) const
    {
        // A missing control is reported by name before null is returned. Callers use the result
        // unchecked, so this message is what tells which name is wrong.
        T* w = dlg->findChild<T*>(name);
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    // Handles the pending events once, so that the tests read the figures of a dialog that is
    // already shown.
    void Show()
    {
        dlg->show();
        QCoreApplication::processEvents();
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> t;
        for (const auto& j : printer.Jobs())
            t.push_back(j.title);
        return t;
    }

    // Must outlive the dialog, which is built with its address, hence the declaration before dlg.
    RecordingPrinter printer;
    std::unique_ptr<TKVX_PrintValuesDlg> dlg;
    std::vector<SeenPage> pages;
};

TEST_F(PrintValuesDlgTest, ControlsStartWithTheirRangesAndDefaults)
{
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Wertetabelle drucken");
    EXPECT_EQ(dlg->size(), QSize(386, 383));
    struct Case {
        QSpinBox* spin;
        int lo, hi, value;
    };
    // The columns are minimum, maximum and start value. Borders and cell sizes are in millimetres
    // while the layout works in centimetres: a border of 10 counts as 1 cm in the page usage test
    // below.
    const Case cases[] = {
        {W<QSpinBox>("SpinEditCopies"), 1, 99, 1},
        {W<QSpinBox>("SpinEditLeftBorder"), 5, 50, 10},
        {W<QSpinBox>("SpinEditRightBorder"), 5, 50, 10},
        {W<QSpinBox>("SpinEditTopBorder"), 5, 50, 10},
        {W<QSpinBox>("SpinEditBottomBorder"), 5, 50, 10},
        {W<QSpinBox>("SpinEditTopCellHeaderHeight"), 3, 20, 7},
        {W<QSpinBox>("SpinEditLeftCellHeaderWidth"), 10, 100, 20},
        {W<QSpinBox>("SpinEditDatacellHeight"), 3, 20, 5},
        {W<QSpinBox>("SpinEditDataCellWidth"), 5, 30, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin->objectName().toStdString());
        EXPECT_EQ(c.spin->minimum(), c.lo);
        EXPECT_EQ(c.spin->maximum(), c.hi);
        EXPECT_EQ(c.spin->value(), c.value);
        // typing changes nothing; the arrows do
        c.spin->setFocus();
        // A "7" accepted as input would change the start value in every case but that of the top
        // cell header height, which is 7 already.
        QTest::keyClicks(c.spin, "7");
        EXPECT_EQ(c.spin->value(), c.value);
    }
    // These fields only show computed figures. Without a focus policy the Tab key passes over them
    // too.
    for (QLineEdit* e :
         {W<QLineEdit>("EditRowCount"), W<QLineEdit>("EditColCount"), W<QLineEdit>("EditRowsPerPage"),
          W<QLineEdit>("EditColsPerPage"), W<QLineEdit>("EditAusdehnung"), W<QLineEdit>("EditGesamtSeiten")}) {
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_FALSE(e->isEnabled());
        EXPECT_EQ(e->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_TRUE(W<QRadioButton>("RadioButtonHochformat")->isChecked());
    EXPECT_TRUE(W<QRadioButton>("RadioButtonNormal")->isChecked());
    EXPECT_FALSE(W<QCheckBox>("CheckBoxSpiegeln")->isChecked());
    EXPECT_EQ(W<QPushButton>("ButtonPrinterSetup")->text().toStdString(), "Drucker einrichten ...");
    EXPECT_EQ(W<QPushButton>("ButtonPreview")->text().toStdString(), "Vorschau ...");
    EXPECT_EQ(W<QPushButton>("BitBtnAbort")->text().toStdString(), "Abbruch");
}

TEST_F(PrintValuesDlgTest, HeadingsFollowOrientationTypeAndMirror)
{
    // The expected headings leave out the corner, as Row0 and Col0 do. The data check at (1, 1)
    // shows where the data begins in the source.
    struct Case {
        const char* what;
        int cols, rows;
        bool rowHeader, colHeader;
        TKVX_ValueOrientation o;
        bool xy, mirror;
        std::vector<std::string> colHeads, rowHeads;
        std::string firstData;   // P(1, 1)
    };
    // With XY the values of the X row become the column headings: under a header row that is row
    // 1, so they read "1,1", "2,1", "3,1" and the data starts at "1,2". Without headers the names
    // are generated, counting from 0. voCols only exchanges "Serie" and "Wert", while the mirror
    // really turns the table: 4 x 3 gets three columns and four rows.
    const Case cases[] = {
        {"voRows",
         4,
         3,
         false,
         false,
         voRows,
         false,
         false,
         {"Wert 0", "Wert 1", "Wert 2", "Wert 3"},
         {"Serie 0", "Serie 1", "Serie 2"},
         "0,0"},
        {"voCols keeps the layout",
         4,
         3,
         false,
         false,
         voCols,
         false,
         false,
         {"Serie 0", "Serie 1", "Serie 2", "Serie 3"},
         {"Wert 0", "Wert 1", "Wert 2"},
         "0,0"},
        {"XY with headers", 4, 4, true, true, voRows, true, false, {"1,1", "2,1", "3,1"}, {"0,2", "0,3"}, "1,2"},
        {"mirrored",
         4,
         3,
         false,
         false,
         voRows,
         false,
         true,
         {"Serie 0", "Serie 1", "Serie 2"},
         {"Wert 0", "Wert 1", "Wert 2", "Wert 3"},
         "0,0"},
        {"headers, voRows", 3, 3, true, true, voRows, false, false, {"1,0", "2,0"}, {"0,1", "0,2"}, "1,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillTable(dlg->SourceTable(), c.cols, c.rows, c.rowHeader, c.colHeader, c.o);
        // The dialog is kept from case to case, so a control is clicked only where its state
        // differs. The case after the XY one has to switch back to normal.
        if (c.xy != W<QRadioButton>("RadioButtonXY")->isChecked())
            QTest::mouseClick(c.xy ? W<QRadioButton>("RadioButtonXY") : W<QRadioButton>("RadioButtonNormal"),
                              Qt::LeftButton);
        // A click toggles the check box, so clicking it without this test would undo a state that
        // is already right.
        if (c.mirror != W<QCheckBox>("CheckBoxSpiegeln")->isChecked())
            QTest::mouseClick(W<QCheckBox>("CheckBoxSpiegeln"), Qt::LeftButton);
        // Called directly because the source was filled behind the dialog's back, and the first
        // cases click no control that could start a rebuild.
        dlg->BuildPrintTable();
        EXPECT_EQ(Row0(dlg->PrintTable()), c.colHeads);
        EXPECT_EQ(Col0(dlg->PrintTable()), c.rowHeads);
        EXPECT_EQ(dlg->PrintTable().GetCell(1, 1), c.firstData);
        // the source stays as given, so building again gives the same table
        EXPECT_EQ(dlg->SourceTable().ValueOrientation(), c.o);
    }
}

TEST_F(PrintValuesDlgTest, PageUsageWithTheDefaults)
{
    // Filled before Show(), as the figures are read right after it.
    FillTable(dlg->SourceTable(), 12, 60, false, false, voRows);
    Show();
    const double pw = dlg->CellLayout().PageWidth(), ph = dlg->CellLayout().PageHeight();
    // The 2 stands for the top and bottom border of 1 cm each, the bracket for the height that
    // headings and spacing take, and 0.5 for a data row of 5 mm. On A4 this is (29.7 - 2 - 4) /
    // 0.5 = 47.4, so 47 rows.
    const int rows = static_cast<int>(std::trunc((ph - 2 - (1 + 2 + 0.7 + 0.3)) / 0.5));
    // The same for the width, with 1.5 cm for a column: (21 - 2 - 3.3) / 1.5 = 10.5, so 10
    // columns. A column that fits only in part is not counted.
    const int cols = static_cast<int>(std::trunc((pw - 2 - (1 + 2 + 0.3)) / 1.5));
    EXPECT_EQ(W<QLineEdit>("EditRowsPerPage")->text().toInt(), rows);
    EXPECT_EQ(W<QLineEdit>("EditColsPerPage")->text().toInt(), cols);
    // Rounds up, as a partly filled page is a page too: 60 rows at 47 give (60 + 46) / 47 = 2
    // pages down, and 12 columns at 10 give 2 across, four in all.
    const int down = (60 + rows - 1) / rows, across = (12 + cols - 1) / cols;
    EXPECT_EQ(W<QLineEdit>("EditRowCount")->text().toStdString(), "60");
    EXPECT_EQ(W<QLineEdit>("EditColCount")->text().toStdString(), "12");
    EXPECT_EQ(W<QLineEdit>("EditAusdehnung")->text().toStdString(),
              "Z: " + std::to_string(down) + " / S: " + std::to_string(across));
    EXPECT_EQ(W<QLineEdit>("EditGesamtSeiten")->text().toInt(), down * across);
    EXPECT_EQ(W<QLabel>("LabelHinweis")->text().toStdString(), "");

    // XY takes the X row, the mirror swaps the figures
    QTest::mouseClick(W<QRadioButton>("RadioButtonXY"), Qt::LeftButton);
    // One of the 60 rows now serves as the heading, which leaves 59 rows of data.
    EXPECT_EQ(W<QLineEdit>("EditRowCount")->text().toStdString(), "59");
    QTest::mouseClick(W<QCheckBox>("CheckBoxSpiegeln"), Qt::LeftButton);
    EXPECT_EQ(W<QLineEdit>("EditRowCount")->text().toStdString(), "12");
    EXPECT_EQ(W<QLineEdit>("EditColCount")->text().toStdString(), "59");

    // landscape: the page turns, and so do the figures
    QTest::mouseClick(W<QRadioButton>("RadioButtonQuerformat"), Qt::LeftButton);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    // The width is read anew from the layout, since the page has turned: the longer side now holds
    // the columns.
    EXPECT_EQ(W<QLineEdit>("EditColsPerPage")->text().toInt(),
              static_cast<int>(std::trunc((dlg->CellLayout().PageWidth() - 2 - 3.3) / 1.5)));
}

TEST_F(PrintValuesDlgTest, TwentyFiveRowsAtTenAPageAcrossFirstWithCopies)
{
    FillTable(dlg->SourceTable(), 2, 25, false, false, voRows);
    Show();
    // Leaves room for exactly ten rows: 29.7 cm less 5 cm of borders and 4 cm for headings and
    // spacing is 20.7 cm, and 20.7 / 1.9 = 10.9.
    SpinTo(W<QSpinBox>("SpinEditTopBorder"), 25);
    SpinTo(W<QSpinBox>("SpinEditBottomBorder"), 25);
    SpinTo(W<QSpinBox>("SpinEditDatacellHeight"), 19);
    // All the counts below rest on ten rows a page, so the test stops here if that does not hold.
    ASSERT_EQ(W<QLineEdit>("EditRowsPerPage")->text().toStdString(), "10");
    SpinTo(W<QSpinBox>("SpinEditCopies"), 2);
    QTest::mouseClick(W<QPushButton>("BitBtnOK"), Qt::LeftButton);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    // 25 rows at ten a page make three pages, and each page is printed in both copies before the
    // next one starts.
    EXPECT_EQ(Titles(),
              (std::vector<std::string>{"Wertetabelle - Seite Z:1 S:1", "Wertetabelle - Seite Z:1 S:1",
                                        "Wertetabelle - Seite Z:2 S:1", "Wertetabelle - Seite Z:2 S:1",
                                        "Wertetabelle - Seite Z:3 S:1", "Wertetabelle - Seite Z:3 S:1"}));
    // Every page of every copy is a job of its own, opened and ended separately.
    for (const auto& job : printer.Jobs()) {
        EXPECT_TRUE(job.ended);
        EXPECT_EQ(job.pages.size(), 1u);
    }
    ASSERT_EQ(pages.size(), 6u);
    // Entries 0 and 1 are the copies of page 1, 2 and 3 those of page 2, so entry 4 is the first
    // copy of page 3.
    const SeenPage& third = pages[4];
    EXPECT_EQ(third[0].name, "Header");
    EXPECT_EQ(third[0].text, "Wertetabelle      Seite Z:3 S:1");
    // Page 3 holds rows 21 to 25, so five of its ten row headings are in use. The rest must have
    // neither text nor frame, and a mixture of the two counts as other.
    int filled = 0, emptyFrameless = 0, other = 0;
    for (const SeenCell& c : third) {
        // rfind with position 0 matches only at the start of the name, so this picks out the row
        // headings.
        if (c.name.rfind("LeftCellHeaderR", 0) != 0)
            continue;
        if (!c.text.empty() && c.framed)
            ++filled;
        else if (c.text.empty() && !c.framed)
            ++emptyFrameless;
        else
            ++other;
    }
    EXPECT_EQ(filled, 5);
    EXPECT_EQ(emptyFrameless, 5);
    EXPECT_EQ(other, 0);
    // row 25 of the table is row 5 of the third page
    for (const SeenCell& c : third) {
        // The names count from 1 on each page and the series from 0 over the whole table: row 5 of
        // page 3 is 2 * 10 + 5 = 25, which is "Serie 24".
        if (c.name == "LeftCellHeaderR5") {
            EXPECT_EQ(c.text, "Serie 24");
        }
        // Column 2 of the page is source column 1, hence "1,24".
        if (c.name == "CellsR5C2") {
            EXPECT_EQ(c.text, "1,24");
        }
        if (c.name == "CellsR6C1") {
            EXPECT_EQ(c.text, "");
            EXPECT_FALSE(c.framed);
        }
    }
    // the pages go through the printing code: the second copy paints what the first did
    EXPECT_EQ(printer.Jobs()[4].pages[0].lines, printer.Jobs()[5].pages[0].lines);
}

TEST_F(PrintValuesDlgTest, PagesGoAcrossBeforeDown)
{
    FillTable(dlg->SourceTable(), 30, 80, false, false, voRows);
    Show();
    // Split at the blanks, "Z: 2 / S: 3" gives "Z:", "2", "/", "S:" and "3", so the figures are
    // the parts 1 and 4.
    const int down = W<QLineEdit>("EditAusdehnung")->text().split(' ')[1].toInt();
    const int across = W<QLineEdit>("EditAusdehnung")->text().split(' ')[4].toInt();
    // With fewer than two pages either way the order could not be told from the titles.
    ASSERT_GE(down, 2);
    ASSERT_GE(across, 2);
    dlg->ButtonOKClick();
    ASSERT_EQ(static_cast<int>(printer.Jobs().size()), down * across);
    // The second job is the next page to the right. The first page of the second row follows after
    // as many jobs as there are pages across: with 3 across that is job 3, counted from 0.
    EXPECT_EQ(printer.Jobs()[1].title, "Wertetabelle - Seite Z:1 S:2");
    EXPECT_EQ(printer.Jobs()[static_cast<size_t>(across)].title, "Wertetabelle - Seite Z:2 S:1");
}

TEST_F(PrintValuesDlgTest, NoRoomForDataShowsNoPagesAndPrintsNothing)
{
    FillTable(dlg->SourceTable(), 5, 5, false, false, voRows);
    Show();
    // Borders of 5 cm on both sides and a row heading of 10 cm use up 20 of the 21 cm of an A4
    // page, which leaves no room for a data column of 1.5 cm.
    SpinTo(W<QSpinBox>("SpinEditLeftBorder"), 50);
    SpinTo(W<QSpinBox>("SpinEditRightBorder"), 50);
    SpinTo(W<QSpinBox>("SpinEditLeftCellHeaderWidth"), 100);
    EXPECT_EQ(W<QLineEdit>("EditColsPerPage")->text().toStdString(), "0");
    EXPECT_EQ(W<QLineEdit>("EditGesamtSeiten")->text().toStdString(), "0");
    // The five rows still fit on one page down, so only the columns drop to 0, and the total is 1
    // * 0 = 0.
    EXPECT_EQ(W<QLineEdit>("EditAusdehnung")->text().toStdString(), "Z: 1 / S: 0");
    EXPECT_NE(W<QLabel>("LabelHinweis")->text().toStdString().find("keine Datenspalte"), std::string::npos);
    QTest::mouseClick(W<QPushButton>("BitBtnOK"), Qt::LeftButton);
    // OK prints nothing and opens no message either. The hint label in the dialog has already
    // given the reason.
    EXPECT_TRUE(printer.Jobs().empty());
    EXPECT_TRUE(CurrentScriptedDialogs()->Texts().empty());

    // Taking the left border back to 10 mm frees 4 cm, enough for a data column, so the hint has
    // to vanish.
    SpinTo(W<QSpinBox>("SpinEditLeftBorder"), 10);
    EXPECT_EQ(W<QLabel>("LabelHinweis")->text().toStdString(), "");
}

TEST_F(PrintValuesDlgTest, OneRowAndOneColumnPerPageAreLaidOut)
{
    // 7,5 x 6,8 cm: with the defaults exactly one data column and one data row fit
    printer.SetPagePixels(1773, 1607);
    // In width 7.5 - 2 - 3.3 leaves 2.2 cm, enough for one column of 1.5 cm. In height 6.8 - 2 - 4
    // leaves 0.8 cm, enough for one row of 0.5 cm.
    FillTable(dlg->SourceTable(), 2, 2, false, false, voRows);
    Show();
    ASSERT_EQ(W<QLineEdit>("EditRowsPerPage")->text().toStdString(), "1");
    ASSERT_EQ(W<QLineEdit>("EditColsPerPage")->text().toStdString(), "1");
    dlg->ButtonOKClick();
    EXPECT_TRUE(CurrentScriptedDialogs()->Texts().empty());
    // Two rows and two columns at one a page give four pages, the last of them holding the bottom
    // right cell.
    ASSERT_EQ(pages.size(), 4u);
    const SeenPage& last = pages[3];
    std::vector<std::string> names, texts;
    for (const SeenCell& c : last) {
        names.push_back(c.name);
        texts.push_back(c.text);
    }
    // A data area of a single cell is called plain "Cells", without the row and column numbers
    // that larger areas carry, as in "CellsR5C2". The headings keep their number even when there
    // is just one.
    EXPECT_EQ(names, (std::vector<std::string>{"Header", "TopCellHeaderC1", "LeftCellHeaderR1", "Cells"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"Wertetabelle      Seite Z:2 S:2", "Wert 1", "Serie 1", "1,1"}));
}

TEST_F(PrintValuesDlgTest, TablesWithoutDataPrintNothing)
{
    // The only row is taken as the heading, so no data row is left and the page count is 0.
    FillTable(dlg->SourceTable(), 3, 1, true, false, voRows);   // only a header row
    Show();
    dlg->ButtonOKClick();
    EXPECT_TRUE(printer.Jobs().empty());
    EXPECT_EQ(W<QLineEdit>("EditGesamtSeiten")->text().toStdString(), "0");
}

TEST_F(PrintValuesDlgTest, PrinterSetupFollowsAndLeadsTheOrientation)
{
    FillTable(dlg->SourceTable(), 3, 3, false, false, voRows);
    Show();
    // Kept to show at the end that the page figures, and not just the radio button, have returned
    // to portrait.
    const QString portraitCols = W<QLineEdit>("EditColsPerPage")->text();
    // Tests both directions in one call: the landscape chosen in the dialog must have arrived, and
    // the portrait set here must find its way back.
    printer.OnSetup = [](RecordingPrinter& p) {
        EXPECT_EQ(p.Orientation(), poLandscape);   // the dialog's choice reaches the set-up
        p.SetOrientation(poPortrait);
    };
    QTest::mouseClick(W<QRadioButton>("RadioButtonQuerformat"), Qt::LeftButton);
    QTest::mouseClick(W<QPushButton>("ButtonPrinterSetup"), Qt::LeftButton);
    EXPECT_EQ(printer.SetupCount(), 1);
    EXPECT_TRUE(W<QRadioButton>("RadioButtonHochformat")->isChecked());
    EXPECT_EQ(W<QLineEdit>("EditColsPerPage")->text(), portraitCols);
}

TEST_F(PrintValuesDlgTest, ThePreviewOfAHugeTableOpensAtOnceSaysHowManyPagesAndShowsThePageAsked)
{
    // 4 million cells: 8600 pages here, each drawn only when it is shown.
    TKVX_StringArray& t = dlg->SourceTable();
    // At 10 columns and 47 rows a page this makes 200 pages across and 43 down, 8600 in all. Just
    // one cell is filled, the one on the last page.
    t.SetColCount(2000);
    t.SetRowCount(2000);
    t.SetCell(1999, 1999, "letzte");
    Show();
    const std::string total = W<QLineEdit>("EditGesamtSeiten")->text().toStdString();
    ASSERT_EQ(total, "8600");
    SpinTo(W<QSpinBox>("SpinEditCopies"), 3);   // copies are not previewed
    std::string title, count;
    int last = 0;
    bool inked = false;
    // The script runs in place of the user while the preview is open, and it notes what it sees in
    // the locals above. They are checked after the click has returned.
    PushModal(*CurrentScriptedDialogs(), [&](QDialog& preview) {
        preview.show();
        title = preview.windowTitle().toStdString();
        count = preview.findChild<QLabel*>("PreviewPageCount")->text().toStdString();
        QWidget* page = preview.findChild<QWidget*>("PreviewPage");
        // The End key jumps to the last page without passing through the 8599 before it.
        QTest::keyClick(page, Qt::Key_End);
        last = preview.findChild<QSpinBox*>("PreviewPageNumber")->value();
        const QImage shown = page->grab().toImage();
        // Looks along the middle of the page for a black pixel. The last page still has 2000 - 42
        // * 47 = 26 of its 47 rows, so the line crosses the rules between cells there, while a
        // page left undrawn would show none.
        for (int x = 0; x < shown.width() && !inked; ++x)
            inked = shown.pixelColor(x, shown.height() / 2) == QColor(Qt::black);   // a ruled cell
    });
    QTest::mouseClick(W<QPushButton>("ButtonPreview"), Qt::LeftButton);
    EXPECT_EQ(title, "Vorschau: Wertetabelle");
    EXPECT_EQ(count, "von 8600 Seiten");
    EXPECT_EQ(last, 8600);
    EXPECT_TRUE(inked);
    EXPECT_TRUE(printer.Jobs().empty());
    // The question asked before printing more than 50 pages belongs to OK and must not come up for
    // a preview.
    EXPECT_TRUE(CurrentScriptedDialogs()->Texts().empty());
}

TEST_F(PrintValuesDlgTest, OkAboveFiftyPagesAsksNamingPagesAndJobsAndPrintsOnlyOnYes)
{
    Show();
    // Read from a dialog that is shown just for this, so that the row counts below hit the limit
    // exactly.
    const int perPage = W<QLineEdit>("EditRowsPerPage")->text().toInt();   // 47 on this printer
    ASSERT_GT(perPage, 1);
    struct Case {
        int rows;
        bool asks;
    };
    // One data column: 50 pages print at once, 51 ask first.
    for (const Case c : {Case{50 * perPage, false}, Case{50 * perPage + 1, true}}) {
        SCOPED_TRACE(c.rows);
        printer.Reset();
        // The second case needs a new dialog, because the first one was closed by its OK. Printer
        // and script queue start empty again as well.
        SetUp();
        FillTable(dlg->SourceTable(), 2, c.rows, false, false, voRows);
        Show();
        const int total = W<QLineEdit>("EditGesamtSeiten")->text().toInt();
        ASSERT_EQ(total, c.asks ? 51 : 50);
        SpinTo(W<QSpinBox>("SpinEditCopies"), 2);
        ScriptedDialogs& shown = *CurrentScriptedDialogs();
        // Queued for the 50 pages too: if the dialog asked there by mistake, this No would stop
        // the print and the job count would show it.
        shown.Push(MsgResult::No);
        QTest::mouseClick(W<QPushButton>("BitBtnOK"), Qt::LeftButton);
        if (!c.asks) {
            EXPECT_TRUE(shown.Texts().empty());
            // The limit counts pages, not jobs: 50 pages in two copies are 100 jobs and still go
            // out without a question.
            EXPECT_EQ(printer.Jobs().size(), 100u);
            EXPECT_FALSE(dlg->isVisible());
            continue;
        }
        ASSERT_EQ(shown.Log().size(), 1u);
        EXPECT_EQ(shown.Log()[0].buttons, MsgButtons::YesNo);
        // The text names both figures, 51 pages and 51 * 2 = 102 jobs, so the user sees what the
        // copies add.
        EXPECT_EQ(shown.Log()[0].text, "Die Wertetabelle wird auf 51 Seiten gedruckt, in 102 Druckaufträgen "
                                       "(einer je Seite und Kopie). Jetzt drucken?");
        EXPECT_TRUE(printer.Jobs().empty());
        EXPECT_TRUE(dlg->isVisible());   // no: back to the settings

        // Empties log and queue, so that the next OK is answered by the Yes alone.
        shown.Clear();
        shown.Push(MsgResult::Yes);
        QTest::mouseClick(W<QPushButton>("BitBtnOK"), Qt::LeftButton);
        EXPECT_EQ(printer.Jobs().size(), 102u);
        EXPECT_FALSE(dlg->isVisible());
    }
}

TEST_F(PrintValuesDlgTest, PrintingShowsItsProgressAndAbbrechenStopsIt)
{
    // At 47 rows a page these are 54 pages, enough for the question, which the Yes below answers.
    FillTable(dlg->SourceTable(), 2, 2501, false, false, voRows);
    Show();
    const int total = W<QLineEdit>("EditGesamtSeiten")->text().toInt();
    ASSERT_GT(total, 50);
    CurrentScriptedDialogs()->Push(MsgResult::Yes);
    std::string button;
    int seen = -1;
    // Has to be set before the click, as the click returns only when printing is over. The timer
    // fires as soon as the print handles events, and by then the progress dialog must exist.
    QTimer::singleShot(0, dlg.get(), [&] {
        auto* progress = dlg->findChild<QProgressDialog*>("PrintProgress");
        // An ASSERT in here leaves only the lambda. The test goes on, and seen keeps its -1.
        ASSERT_NE(progress, nullptr);
        seen = progress->maximum();
        QPushButton* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        button = cancel->text().toStdString();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QTest::mouseClick(W<QPushButton>("BitBtnOK"), Qt::LeftButton);
    EXPECT_EQ(seen, total);
    EXPECT_EQ(button, "Abbrechen");
    EXPECT_EQ(printer.Jobs().size(), 1u);   // the job under way is finished, no further one starts
    EXPECT_TRUE(printer.Jobs()[0].ended);
}

TEST_F(PrintValuesDlgTest, ALongNumberIsPrintedSmallerAndCutOnlyAtTheRightWithTheCutShown)
{
    TKVX_StringArray& t = dlg->SourceTable();
    FillTable(t, 3, 1, false, false, voRows);
    // Three lengths for the same column of 15 mm: one that fits, one with many decimals and one
    // with an exponent.
    t.SetCell(0, 0, "1,5");
    t.SetCell(1, 0, "0,284282721234567");
    t.SetCell(2, 0, "-1,23456789012345E-17");
    Show();
    dlg->ButtonOKClick();
    ASSERT_EQ(printer.Jobs().size(), 1u);
    std::vector<RecordingCanvas::Call> texts;
    // Keeps the text output alone, since the page's calls may hold other drawing as well.
    for (const RecordingCanvas::Call& c : printer.Jobs()[0].pages[0].calls)
        if (c.op == RecordingCanvas::Op::TextOut)
            texts.push_back(c);
    // Searches by the beginning, because the end of a long number may have been cut. Without a
    // match it reports a failure and returns an empty call, so the checks that follow still have
    // something to read.
    auto drawn = [&](const std::string& start) {
        for (const RecordingCanvas::Call& c : texts)
            if (c.text.rfind(start, 0) == 0)
                return c;
        ADD_FAILURE() << "nothing printed starting with " << start;
        return RecordingCanvas::Call{};
    };
    // 0,33 cm and 0,2 cm at 600 dpi
    const int full = -static_cast<int>(std::lround(0.33 / 2.54 * 600));
    // Rounded, the two limits are 78 and 47 pixels. Font heights are negative here, so full is -78
    // and the smaller limit is negated where it is compared.
    const int smallest = static_cast<int>(std::lround(0.2 / 2.54 * 600));
    EXPECT_EQ(drawn("1,5").text, "1,5");
    EXPECT_EQ(drawn("1,5").font.height, full);

    const RecordingCanvas::Call cut = drawn("0,2842");
    const std::string ellipsis = "\u2026";
    // Guards the subtraction below: a text shorter than the ellipsis, which takes three bytes in
    // UTF-8, would make the unsigned length wrap around.
    ASSERT_GT(cut.text.size(), ellipsis.size());
    EXPECT_EQ(cut.text.substr(cut.text.size() - ellipsis.size()), ellipsis);
    const std::string kept = cut.text.substr(0, cut.text.size() - ellipsis.size());
    EXPECT_EQ(std::string("0,284282721234567").rfind(kept, 0), 0u);   // the beginning of the number
    EXPECT_GE(kept.size(), 8u);
    // With negative heights the larger number is the smaller font. The height must lie above -78
    // and at or below -47.
    EXPECT_GT(cut.font.height, full);   // smaller, but readable
    EXPECT_LE(cut.font.height, -smallest);

    const RecordingCanvas::Call exponent = drawn("-1,23");
    // The last seven bytes are the three of the ellipsis and the four of "E-17". The exponent
    // stays because without it the number would seem to be about -1,23.
    EXPECT_EQ(exponent.text.substr(exponent.text.size() - 7), ellipsis + "E-17");
}

TEST_F(PrintValuesDlgTest, TheExtentShowsWholeForSixDigitPageCounts)
{
    TKVX_StringArray& t = dlg->SourceTable();
    t.SetRowCount(2);
    // 1111111 columns at 10 a page are 111111.1 pages, rounded up to 111112.
    t.SetColCount(1111111);   // 111 112 pages across
    Show();
    QLineEdit* extent = W<QLineEdit>("EditAusdehnung");
    ASSERT_EQ(extent->text().toStdString(), "Z: 1 / S: 111112");
    const int frame = extent->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, extent);
    // The text needs its own width, the frame on both sides and 4 pixels to spare. Any less and
    // the last digits would be cut off.
    EXPECT_GE(extent->width(), extent->fontMetrics().horizontalAdvance(extent->text()) + 2 * frame + 4);
    // still inside its group and the dialog's stored size
    EXPECT_LE(extent->geometry().right(), extent->parentWidget()->contentsRect().right());
    EXPECT_EQ(dlg->size(), QSize(386, 383));
}

TEST(PrintValuesDlgEntryTest, ExecutePrintsACopyOfTheTableWhenConfirmed)
{
    ScriptedDialogs* dialogs = CurrentScriptedDialogs();
    ASSERT_NE(dialogs, nullptr);
    dialogs->Clear();
    TKVX_StringArray table;
    FillTable(table, 3, 2, false, false, voCols);
    RecordingPrinter printer;

    // No script is queued, so nobody presses OK and Execute has to report that nothing was
    // confirmed.
    EXPECT_FALSE(TKVX_PrintValuesDlg::Execute(table, nullptr, &printer));   // closed unanswered
    EXPECT_TRUE(printer.Jobs().empty());

    PushModal(*dialogs, [](QDialog& d) {
        auto* ok = d.findChild<QPushButton*>("BitBtnOK");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Three columns and two rows fit on one page, hence the single job.
    EXPECT_TRUE(TKVX_PrintValuesDlg::Execute(table, nullptr, &printer));
    EXPECT_EQ(printer.Jobs().size(), 1u);
    // voCols is what FillTable set, so neither the dialog nor the print has changed the table
    // passed in.
    EXPECT_EQ(table.ValueOrientation(), voCols);   // the caller's table is untouched
    dialogs->Clear();
}

// Without a print queue the first page's job fails to start; after the set-up's
// "In PDF-Datei drucken" the table prints without a restart.
TEST(PrintValuesDlgEntryTest, AFailedStartLeavesTheSharedPrinterReadyForAPrintToAFile)
{
    ScriptedDialogs* dialogs = CurrentScriptedDialogs();
    ASSERT_NE(dialogs, nullptr);
    dialogs->Clear();
    TKVX_StringArray table;
    FillTable(table, 3, 2, false, false, voCols);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("werte.pdf"));
    // Held until the end of the test, so the second attempt runs with it still in place. What
    // makes the difference is the switch to a file.
    const SharedPrinterWithoutQueue noQueue;
    auto clickOk = [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("BitBtnOK"), Qt::LeftButton); };

    PushModal(*dialogs, clickOk);
    // No printer is passed here, so the dialog takes the shared one. The test checks the message
    // and not the return value.
    TKVX_PrintValuesDlg::Execute(table);
    ASSERT_EQ(dialogs->Texts().size(), 1u);
    EXPECT_NE(dialogs->Texts()[0].find("konnte nicht gestartet werden."), std::string::npos) << dialogs->Texts()[0];

    dialogs->Clear();
    // Stands for the user's choice in the set-up and names the target file. It acts on the same
    // shared printer whose start has just failed.
    ASSERT_TRUE(SharedPrinterWithoutQueue::PrintToFile(file));
    PushModal(*dialogs, clickOk);
    EXPECT_TRUE(TKVX_PrintValuesDlg::Execute(table));
    EXPECT_TRUE(dialogs->Texts().empty());
    // The file must really hold the one page of the table, not merely exist.
    EXPECT_EQ(PdfFilePages(file), 1);
    dialogs->Clear();
}

}   // namespace

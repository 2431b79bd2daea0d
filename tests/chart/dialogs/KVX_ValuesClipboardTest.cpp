// Spreadsheet ways in the values dialog as a user takes them: a block from a spreadsheet
// pasted with Strg+V, cells copied with Strg+C, emptied with Entf, and CSV files through
// the import and export buttons.
#include "chart/dialogs/KVX_ValuesClipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart/dialogs/KVX_ValuesEdit.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

using Table = std::vector<std::vector<std::string>>;   // rows of cells

ScriptedDialogs& Shown() { return *CurrentScriptedDialogs(); }

// A block as a spreadsheet puts it on the clipboard: 3 rows of 4 cells, decimal points, one NA.
const char* const kSpreadsheetBlock = "1.5\t2\t-0.25\tNA\n3\t4.75\t5\t6\n7\t8\t9.5\t1e-3\n";

class ValuesClipboardTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        Shown().Clear();
        dlg = std::make_unique<TKVX_ValuesEditDlg>();
    }
    void TearDown() override
    {
        dlg.reset();
        QApplication::clipboard()->clear();
        Shown().Clear();
    }
    void Open(const Table& rows)
    {
        TKVX_StringArray& t = dlg->TableCopy();
        t.SetRowCount(int32_t(rows.size()));
        t.SetColCount(int32_t(rows[0].size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                t.SetCell(int32_t(c), int32_t(r), rows[r][c]);
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    QTableView* Grid() { return dlg->findChild<QTableView*>(QStringLiteral("ValuesGrid")); }
    Table Cells()
    {
        const TKVX_StringArray& t = dlg->TableCopy();
        Table rows(size_t(t.RowCount()), std::vector<std::string>(size_t(t.ColCount())));
        for (int32_t r = 0; r < t.RowCount(); ++r)
            for (int32_t c = 0; c < t.ColCount(); ++c)
                rows[size_t(r)][size_t(c)] = t.GetCell(c, r);
        return rows;
    }
    int Count(const char* spin) { return dlg->findChild<QSpinBox*>(QString::fromLatin1(spin))->value(); }
    // Clicks a cell, which opens its editor as the grid always does, and gives the editor.
    QLineEdit* ClickCell(int col, int row)
    {
        QTableView* grid = Grid();
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        // The grid has had an editor open since it took the focus: the clicked cell's is
        // the one with the focus now, the other is on its way out.
        auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (focused && grid->viewport()->isAncestorOf(focused))
            return focused;
        return grid->viewport()->findChild<QLineEdit*>();
    }
    void SelectBlock(int fromCol, int fromRow, int toCol, int toRow)
    {
        QTableView* grid = Grid();
        grid->selectionModel()->select(
            QItemSelection(grid->model()->index(fromRow, fromCol), grid->model()->index(toRow, toCol)),
            QItemSelectionModel::ClearAndSelect);
    }
    // The key as the user presses it: on whatever has the focus.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    std::unique_ptr<TKVX_ValuesEditDlg> dlg;
};

}   // namespace

TEST_F(ValuesClipboardTest, ASpreadsheetBlockIsPastedAtTheCurrentCellAndGrowsTheGrid)
{
    Open({{"a", "b"}, {"c", "d"}});
    QApplication::clipboard()->setText(QString::fromUtf8(kSpreadsheetBlock));
    QLineEdit* editor = ClickCell(1, 1);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cells(), (Table{{"a", "b", "", "", ""},
                              {"c", "1,5", "2", "-0,25", ""},
                              {"", "3", "4,75", "5", "6"},
                              {"", "7", "8", "9,5", "1e-3"}}));
    EXPECT_EQ(Count("SpinEditRowCount"), 4);
    EXPECT_EQ(Count("SpinEditColCount"), 5);
    // The grid shows the pasted texts, the editor's text did not take any of it.
    EXPECT_EQ(Grid()->model()->index(3, 4).data().toString(), QStringLiteral("1e-3"));
    EXPECT_TRUE(Shown().Texts().empty());
    // For a look at it: KVX_SCREENSHOT_DIR=<folder> keeps the dialog as the user sees it.
    if (const char* folder = std::getenv("KVX_SCREENSHOT_DIR"))
        dlg->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/eingefuegt.png"));
}

// A program that offers CSV only: its separator and decimal mark are detected.
TEST_F(ValuesClipboardTest, ClipboardCsvWithoutPlainTextIsPastedToo)
{
    Open({{"x", "y"}});
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QStringLiteral("text/csv"), QByteArray("\"Art\",\"Wert\"\r\n\"alba\",5.1\r\n"));
    QApplication::clipboard()->setMimeData(mime.release());
    ClickCell(0, 0);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cells(), (Table{{"Art", "Wert"}, {"alba", "5,1"}}));
}

// A spreadsheet's column with an empty cell comes as an empty line: it is a row.
TEST_F(ValuesClipboardTest, AnEmptyCellOfAPastedColumnKeepsItsRow)
{
    Open({{"x"}});
    QApplication::clipboard()->setText(QStringLiteral("1.5\n\n3\n\n"));
    ClickCell(0, 0);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cells(), (Table{{"1,5"}, {""}, {"3"}, {""}}));
}

TEST_F(ValuesClipboardTest, AnUnreadableClipboardChangesNothing)
{
    Open({{"1", "2"}, {"3", "4"}});
    // A quote that never closes.
    QApplication::clipboard()->setText(QStringLiteral("5\t\"6\n7\t8\n"));
    ClickCell(0, 0);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cells(), (Table{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(Count("SpinEditRowCount"), 2);
    ASSERT_EQ(Shown().Log().size(), 1u);
    EXPECT_EQ(Shown().Log()[0].text, "Die Zwischenablage enthält keine Tabelle, die eingefügt werden kann.");
    EXPECT_EQ(Shown().Log()[0].detail, "Zeile 1, Feld 2: Das Anführungszeichen wird nicht geschlossen.");

    // Lines of different length from a program that drops empty cells at the end.
    Shown().Clear();
    QApplication::clipboard()->setText(QStringLiteral("5\t6\t7\n8\t9\n"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cells(), (Table{{"1", "2"}, {"3", "4"}}));
    ASSERT_EQ(Shown().Log().size(), 1u);
    EXPECT_EQ(Shown().Log()[0].detail, "Zeile 2, Feld 3: Das Feld fehlt. Die Zeile hat 2 Felder, Zeile 1 hat 3.");
}

TEST_F(ValuesClipboardTest, CopiedCellsGoAsTabsForSpreadsheetsAndAsCsvWithPoints)
{
    Open({{"Art", "Länge", "x"}, {"alba", "5,1", "y"}, {"sagt \"ja\"", "-1,5e-3", "z"}});
    ClickCell(0, 0);
    SelectBlock(0, 0, 1, 2);
    Press(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text().toStdString(), "Art\tLänge\nalba\t5,1\n\"sagt \"\"ja\"\"\"\t-1,5e-3\n");
    EXPECT_EQ(mime->data(QStringLiteral("text/csv")).toStdString(),
              "Art,Länge\r\nalba,5.1\r\n\"sagt \"\"ja\"\"\",-1.5e-3\r\n");

    // Pasted back elsewhere, the same texts.
    ClickCell(2, 0);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cells(), (Table{{"Art", "Länge", "Art", "Länge"},
                              {"alba", "5,1", "alba", "5,1"},
                              {"sagt \"ja\"", "-1,5e-3", "sagt \"ja\"", "-1,5e-3"}}));
}

TEST_F(ValuesClipboardTest, DeleteEmptiesTheSelectedCells)
{
    Open({{"1", "2", "3"}, {"4", "5", "6"}});
    ClickCell(1, 0);
    SelectBlock(1, 0, 2, 1);
    Press(Qt::Key_Delete);
    EXPECT_EQ(Cells(), (Table{{"1", "", ""}, {"4", "", ""}}));
}

TEST_F(ValuesClipboardTest, ViewOnlyCopiesButNeverPastesOrDeletes)
{
    Open({{"1", "2"}, {"3", "4"}});
    dlg->SetEditMode(false);
    QApplication::clipboard()->setText(QStringLiteral("7\t8\n"));
    Grid()->setFocus();
    SelectBlock(0, 0, 1, 1);
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_Delete);
    EXPECT_EQ(Cells(), (Table{{"1", "2"}, {"3", "4"}}));
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "1\t2\n3\t4\n");
}

TEST_F(ValuesClipboardTest, ImportAndExportOfferCsv)
{
    Open({{"9"}});
    const std::string in = Path("blumen.csv");
    WriteFileAtomically(in, "Art,Länge\r\nalba,5.1\r\nrubra,NA\r\n");
    Shown().PushFile(in, 2);
    QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("BitBtnImport")), Qt::LeftButton);
    EXPECT_EQ(Shown().Log()[0].file.filter, "Datafiles (*.KXD)|*.KXD|CSV-Dateien (*.csv)|*.csv");
    EXPECT_EQ(Cells(), (Table{{"Art", "Länge"}, {"alba", "5,1"}, {"rubra", ""}}));
    EXPECT_EQ(Count("SpinEditRowCount"), 3);
    EXPECT_EQ(dlg->FileName(), in);

    // The CSV filter chosen, the dialog's data file extension is replaced.
    Shown().Clear();
    Shown().PushFile(Path("aus.kxd"), 2);
    QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("ButtonExport")), Qt::LeftButton);
    EXPECT_EQ(Read(Path("aus.csv")), "Art,Länge\r\nalba,5.1\r\nrubra,\r\n");
    EXPECT_FALSE(FileExists(Path("aus.kxd")));
    EXPECT_EQ(dlg->FileName(), Path("aus.csv"));

    // A bad CSV file: its message, the import's, and the grid as it was.
    Shown().Clear();
    WriteFileAtomically(Path("krumm.csv"), "a,b\n1\n");
    Shown().PushFile(Path("krumm.csv"));
    QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("BitBtnImport")), Qt::LeftButton);
    EXPECT_EQ(Shown().Texts(), (std::vector<std::string>{"Fehler in der CSV-Datei " + Path("krumm.csv")
                                                             + ": Zeile 2, Feld 2: Das Feld fehlt. Die Zeile hat 1 "
                                                               "Feld, Zeile 1 hat 2.",
                                                         "Fehler beim Dateiimport !"}));
    EXPECT_EQ(Cells(), (Table{{"Art", "Länge"}, {"alba", "5,1"}, {"rubra", ""}}));
}

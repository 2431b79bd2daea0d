/*
 * Gives the values grid copy, paste and delete for blocks of cells. An event filter on the whole
 * application asks Handled() whether a key belongs to the grid or to its open cell editor; if it
 * is the grid's, the editor is committed and closed before the action runs. Block() supplies the
 * cell range for copying and deleting, while pasting starts at the current cell and may enlarge
 * the table. Bulk changes go straight into the table, after which the model's signal tells the
 * view.
 */
#include "chart/dialogs/KVX_ValuesClipboard.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>

#include <algorithm>
#include <climits>
#include <memory>

#include "chart/dialogs/KVX_ValuesGrid.h"
#include "chart/model/KVX_CsvCells.h"
#include "chart/model/KVX_StringArray.h"
#include "platform/CsvReader.h"
#include "platform/StringUtil.h"
#include "platform/TextCodec.h"
#include "platform/UiAction.h"

namespace {

const char* const kCsvMime = "text/csv";

// The cell editor the grid has open, if any.
QLineEdit* OpenEditor(const QTableView& grid)
{
    // The focus may be in a line edit elsewhere in the application; only one inside the grid's
    // viewport counts as a cell editor.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor && grid.viewport()->isAncestorOf(editor) ? editor : nullptr;
}

}   // namespace

// The order of the two filters matters: IsCsvChoice() takes filter index 2, counted from 1, as the
// CSV choice.
const char* const kValuesFileFilter = "Datafiles (*.KXD)|*.KXD|CSV-Dateien (*.csv)|*.csv";

// Either sign is enough, so a name with a CSV ending counts even while the other filter is
// selected.
bool IsCsvChoice(const FileDialogResult& chosen) { return chosen.filterIndex == 2 || IsCsvFileName(chosen.fileName); }

// Swaps only a .kxd ending, in any case: "werte.KXD" becomes "werte.csv", while "werte.txt" stays
// as it is. A name that is nothing but ".kxd" is left alone by the length test.
std::string CsvExportName(const FileDialogResult& chosen)
{
    const std::string& name = chosen.fileName;
    if (!IsCsvFileName(name) && name.size() > 4 && SameText(std::string_view(name).substr(name.size() - 4), ".kxd"))
        return name.substr(0, name.size() - 4) + ".csv";
    return name;
}

// Grid, model and table are held by reference and must outlive this object.
TKVX_ValuesClipboard::TKVX_ValuesClipboard(QTableView& grid, TKVX_ValuesGridModel& model, TKVX_StringArray& table,
                                           std::function<void()> resized, QObject* parent)
    : QObject(parent), grid_(grid), model_(model), table_(table), resized_(std::move(resized))
{
    // The keys reach the cell editor first, which is open nearly always.
    qApp->installEventFilter(this);
}

// Gives the smallest rectangle around the selection, gaps included: cells at column 1, row 2 and
// column 3, row 5 yield columns 1 to 3 and rows 2 to 5. Without a selection it is the current
// cell, or the top left one.
bool TKVX_ValuesClipboard::Block(int& fromCol, int& fromRow, int& toCol, int& toRow) const
{
    const QModelIndexList selected = grid_.selectionModel() ? grid_.selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty()) {
        const QModelIndex current = grid_.currentIndex();
        fromCol = toCol = current.isValid() ? current.column() : 0;
        fromRow = toRow = current.isValid() ? current.row() : 0;
    } else {
        // Start values beyond any real index, so the first selected cell sets all four bounds.
        fromCol = fromRow = INT_MAX;
        toCol = toRow = -1;
        for (const QModelIndex& i : selected) {
            fromCol = std::min(fromCol, i.column());
            toCol = std::max(toCol, i.column());
            fromRow = std::min(fromRow, i.row());
            toRow = std::max(toRow, i.row());
        }
    }
    // False when the range does not lie in the table; in an empty table even cell 0, 0 fails, as 0
    // < 0 does not hold.
    return fromCol < table_.ColCount() && fromRow < table_.RowCount() && toCol < table_.ColCount()
        && toRow < table_.RowCount();
}

void TKVX_ValuesClipboard::Copy() const
{
    int c0, r0, c1, r1;
    if (!Block(c0, r0, c1, r1))
        return;
    // Tab-separated with the cells as they stand for spreadsheets of this locale; CSV with
    // the decimal point for other programs.
    auto mime = std::make_unique<QMimeData>();
    mime->setText(DecodeText(TableCsvText(table_, c0, r0, c1, r1, '\t', false, "\n")));
    // Written as UTF-8 because PasteMime() decodes this format as UTF-8.
    mime->setData(kCsvMime, DecodeText(TableCsvText(table_, c0, r0, c1, r1, ',', true)).toUtf8());
    // The clipboard takes ownership of the data, hence the release().
    QApplication::clipboard()->setMimeData(mime.release());
}

bool TKVX_ValuesClipboard::Paste()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    return mime && PasteMime(*mime);
}

// Works in a fixed order: parse, check the size, save the cells to be overwritten, grow, write,
// then notify. Returns false with the table unchanged when the grid is not editable or the data is
// unusable.
bool TKVX_ValuesClipboard::PasteMime(const QMimeData& mime)
{
    if (!model_.Editable())
        return false;
    CsvOptions options;
    options.countLine = false;
    options.emptyLines = true;
    std::string text;
    // Plain text goes first; CSV data is used only when the text is missing or empty.
    if (mime.hasText() && !mime.text().isEmpty()) {
        text = EncodeText(mime.text());
        options.separator = '\t';   // what spreadsheets put there
    } else if (mime.hasFormat(kCsvMime)) {
        text = EncodeText(QString::fromUtf8(mime.data(kCsvMime)));
    } else {
        return false;
    }
    const CsvResult csv = ReadCsv(text, options);
    const QModelIndex current = grid_.currentIndex();
    const int col = current.isValid() ? current.column() : 0;
    const int row = current.isValid() ? current.row() : 0;
    // Compared by subtraction, so the check itself can't overflow: starting at row 10, at most
    // INT32_MAX - 10 rows are accepted, and row + rows below stays in range.
    if (!csv.ok || csv.rows > static_cast<size_t>(INT32_MAX - row) || csv.cols > static_cast<size_t>(INT32_MAX - col)) {
        CurrentDialogs().Information("Die Zwischenablage enthält keine Tabelle, die eingefügt werden kann.",
                                     csv.ok ? "Die Tabelle ist zu groß." : csv.error);
        return false;
    }

    // Everything is known to fit before the first cell changes; should memory run out on
    // the way, the grid gets its old size and texts back.
    const int32_t oldRows = table_.RowCount(), oldCols = table_.ColCount();
    const int32_t rows = static_cast<int32_t>(csv.rows), cols = static_cast<int32_t>(csv.cols);
    // Only cells that already exist need saving. Pasting 3 rows at row index 4 of a 5-row table
    // overwrites just one old row, so keptRows is min(3, 1) = 1.
    const int32_t keptRows = std::min(rows, oldRows - row), keptCols = std::min(cols, oldCols - col);
    std::vector<std::string> before;
    before.reserve(static_cast<size_t>(std::max(keptRows, 0)) * static_cast<size_t>(std::max(keptCols, 0)));
    for (int32_t r = 0; r < keptRows; ++r)
        for (int32_t c = 0; c < keptCols; ++c)
            before.emplace_back(table_.GetCell(col + c, row + r));
    try {
        // The table only grows, never shrinks: in that example it becomes 7 rows, while a paste
        // that fits keeps the old size.
        model_.SetRowCount(std::max(oldRows, row + rows));
        model_.SetColCount(std::max(oldCols, col + cols));
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < cols; ++c)
                table_.SetCell(col + c, row + r, csv.Cell(static_cast<size_t>(r), static_cast<size_t>(c)));
    } catch (...) {
        // The saved texts go back in the same row-by-row order in which they were read; shrinking
        // afterwards drops the added rows and columns. The exception is passed on, so the caller
        // still learns of the failure.
        size_t i = 0;
        for (int32_t r = 0; r < keptRows; ++r)
            for (int32_t c = 0; c < keptCols; ++c)
                table_.SetCell(col + c, row + r, before[i++]);
        model_.SetRowCount(oldRows);
        model_.SetColCount(oldCols);
        model_.Reload();
        throw;
    }
    // One signal for the whole pasted area; the last row and column are inclusive, hence the - 1.
    emit model_.dataChanged(model_.index(row, col), model_.index(row + rows - 1, col + cols - 1),
                            {Qt::DisplayRole, Qt::EditRole});
    if (resized_ && (table_.RowCount() != oldRows || table_.ColCount() != oldCols))
        resized_();
    // Leaves the pasted area selected, so a following copy or delete applies to exactly that
    // block.
    grid_.selectionModel()->select(QItemSelection(model_.index(row, col), model_.index(row + rows - 1, col + cols - 1)),
                                   QItemSelectionModel::ClearAndSelect);
    return true;
}

void TKVX_ValuesClipboard::DeleteSelected()
{
    if (!model_.Editable())
        return;
    int c0, r0, c1, r1;
    if (!Block(c0, r0, c1, r1))
        return;
    // Only cells really selected are emptied, unlike Copy(), which takes the whole surrounding
    // rectangle.
    const QModelIndexList selected = grid_.selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        model_.SetCell(c0, r0, std::string());
        return;
    }
    for (const QModelIndex& i : selected)
        table_.SetCell(i.column(), i.row(), std::string_view());
    // The rectangle from Block() encloses all emptied cells, so a single signal covers a scattered
    // selection too.
    emit model_.dataChanged(model_.index(r0, c0), model_.index(r1, c1), {Qt::DisplayRole, Qt::EditRole});
}

// Only decides and changes nothing, because it is asked for the shortcut override and again for
// the key press that follows.
TKVX_ValuesClipboard::Key TKVX_ValuesClipboard::Handled(QObject* watched, QEvent* event) const
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return Key::None;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events of all widgets, so those outside the grid are dropped here.
    if (!widget || !(widget == &grid_ || grid_.isAncestorOf(widget)) || !grid_.isVisible())
        return Key::None;
    auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndexList selected = grid_.selectionModel() ? grid_.selectionModel()->selectedIndexes() : QModelIndexList();
    // With more than one cell selected the key goes to the grid, even if an editor is open.
    const bool block = selected.size() > 1;
    QLineEdit* editor = OpenEditor(grid_);
    // Tested before Editable(), so copying also works in a read-only grid.
    if (key->matches(QKeySequence::Copy)) {
        // Part of a cell's text selected in its editor: the editor copies that part.
        const bool part = editor && editor->hasSelectedText() && editor->selectedText() != editor->text();
        return block || !part ? Key::Copy : Key::None;
    }
    if (!model_.Editable())
        return Key::None;
    if (key->matches(QKeySequence::Paste)) {
        // A single value goes into the open editor as typed text; a table into the grid.
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        const QString text = mime ? mime->text() : QString();
        // Trimmed because a single copied cell often ends in a line break: "12,5\n" still counts
        // as one value, while "1\t2" is a table.
        const bool table = text.trimmed().contains(QLatin1Char('\t')) || text.trimmed().contains(QLatin1Char('\n'))
            || (mime && text.isEmpty() && mime->hasFormat(kCsvMime));
        return block || table || !editor ? Key::Paste : Key::None;
    }
    // With an open editor and no block, Delete stays with the editor and removes characters there.
    if (key->matches(QKeySequence::Delete))
        return block || !editor ? Key::Delete : Key::None;
    return Key::None;
}

bool TKVX_ValuesClipboard::eventFilter(QObject* watched, QEvent* event)
{
    const Key key = Handled(watched, event);
    if (key == Key::None)
        return false;
    // Accepting the shortcut override makes Qt deliver the key as a normal key press instead of
    // triggering a shortcut.
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;   // the key press follows, and comes here
    if (QLineEdit* editor = OpenEditor(grid_)) {
        // What was typed so far counts, then the editor closes over the changed cells.
        QAbstractItemDelegate* delegate = grid_.itemDelegateForIndex(grid_.currentIndex());
        // Commit comes before close, otherwise the typed text would be lost; both come before the
        // action, so Copy() already sees the new text.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    RunUiAction([&] {
        switch (key) {
        case Key::Copy: Copy(); break;
        case Key::Paste: Paste(); break;
        case Key::Delete: DeleteSelected(); break;
        case Key::None: break;
        }
    });
    return true;
}

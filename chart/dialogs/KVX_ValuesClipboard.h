#pragma once
// Spreadsheet ways in the values dialog's grid: Ctrl+V pastes a table from the clipboard
// (tab-separated text as spreadsheets put it there, or text/csv) from the current cell
// on, growing the grid where needed; Ctrl+C copies the selected cells as tab-separated
// text and as CSV; Delete empties the selected cells. Also the CSV choice of the import
// and export file dialogs.
#include <QObject>

#include <functional>
#include <optional>
#include <string>

#include "platform/Dialogs.h"

class QMimeData;
class QTableView;
class TKVX_StringArray;
class TKVX_ValuesGridModel;

class TKVX_ValuesClipboard : public QObject {
public:
    // All must outlive this object; resized runs after a paste grew the grid.
    TKVX_ValuesClipboard(QTableView& grid, TKVX_ValuesGridModel& model, TKVX_StringArray& table,
                         std::function<void()> resized, QObject* parent);

    // The selected cells (their bounding block; the current cell when none is selected).
    void Copy() const;
    // The clipboard's table at the current cell. One step: when the clipboard holds no
    // readable table, its message is shown and nothing changes; false then.
    bool Paste();
    bool PasteMime(const QMimeData& mime);
    void DeleteSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Key { None, Copy, Paste, Delete };
    // Which of the keys the grid takes over from a cell's editor.
    Key Handled(QObject* watched, QEvent* event) const;
    bool Block(int& fromCol, int& fromRow, int& toCol, int& toRow) const;

    QTableView& grid_;
    TKVX_ValuesGridModel& model_;
    TKVX_StringArray& table_;
    std::function<void()> resized_;
};

// The file dialogs' filter: the data file, then CSV.
extern const char* const kValuesFileFilter;
// Whether a chosen file is CSV: its name ends in ".csv" or the CSV filter was chosen.
bool IsCsvChoice(const FileDialogResult& chosen);
// The name a CSV export writes: with the CSV filter chosen, ".csv" in place of the data
// file's extension that the dialog added.
std::string CsvExportName(const FileDialogResult& chosen);

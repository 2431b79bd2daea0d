#pragma once
// The values dialog: shows a chart's value table in a grid and lets the user resize it,
// insert and delete rows and columns, set headers and orientation, fill it with demo
// values, import and export the data file. It works on its own copy of the table; the
// chart decides after OK whether to take the copy over.
#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

#include "chart/model/KVX_StringArray.h"

class QSpinBox;
class TKVX_ValuesGridModel;
class TKVX_ValuesClipboard;

namespace Ui {
class TKVX_ValuesEditDlg;
}

class TKVX_ValuesEditDlg : public QDialog {
public:
    explicit TKVX_ValuesEditDlg(QWidget* parent = nullptr);
    ~TKVX_ValuesEditDlg() override;

    // The dialog's own table; the grid shows and edits it directly.
    TKVX_StringArray& TableCopy() { return tableCopy_; }
    const TKVX_StringArray& TableCopy() const { return tableCopy_; }

    // The name the import and export dialogs offer; they store the chosen one here.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& v) { fileName_ = v; }

    // Editing allowed (grid editable, sizes, headers, demos, import/export) or view only.
    bool EditMode() const { return editMode_; }
    void SetEditMode(bool value);

    // The separator fields: character and its decimal code.
    void SetDivChar(char c);
    // The number in the code field (throws EConvertError when it holds none).
    int32_t DivCharOrd() const;
    QString DivCharOrdText() const;

    // Sizes, header flags, orientation and cells from the table to the controls and back.
    void TableToControls();
    void ControlsToTable();

    // What the print values dialog is handed: the table as the controls show it.
    void FillPrintSource(TKVX_StringArray& source) const;

    TKVX_ValuesGridModel& GridModel() { return *model_; }
    // Copy, paste and delete of the grid's cells (Strg+C, Strg+V, Entf).
    TKVX_ValuesClipboard& Clipboard() { return *clipboard_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ValuesGridSelectCell(int col, int row);
    void CountChange(QSpinBox* spin, bool rows, int value);
    // Whether a table of cols x rows can be had in memory.
    static bool TableFits(int64_t cols, int64_t rows);
    void ResizeGrid(int32_t cols, int32_t rows);
    void FinishCounts();
    void RadioButtonWertereihenSpaltenClick();
    void ButtonInsertRowClick();
    void ButtonDelRowClick();
    void ButtonInsertColClick();
    void ButtonDelColClick();
    void ButtonTestwertClick();
    void ButtonSinusDemoClick();
    void ButtonImportClick();
    void ButtonExportClick();
    void ButtonPrintClick();
    void EditDivCharExit();
    void EditDivCharOrdExit();
    // True when the dialog may close with OK.
    bool ButtonOKClick();

    int32_t CurrentCol() const;
    int32_t CurrentRow() const;
    void MoveCurrentCell(int32_t col, int32_t row);
    // The count fields, without running their change handlers.
    void ShowCounts(int32_t rows, int32_t cols);

    std::unique_ptr<Ui::TKVX_ValuesEditDlg> ui_;
    TKVX_StringArray tableCopy_;
    TKVX_ValuesGridModel* model_ = nullptr;
    TKVX_ValuesClipboard* clipboard_ = nullptr;   // a child of the dialog
    std::string fileName_;
    bool editMode_ = true;
    bool showingCounts_ = false;
};

/*
 * Edits a private copy of a value table through a grid and keeps the count fields, header boxes
 * and orientation buttons in step with it. Cell edits and resizes reach the copy at once through
 * the grid's model, while header flags and orientation stay in the controls until ControlsToTable
 * writes them. Demo fills and imports write to the copy directly and then reload the model. The
 * showingCounts_ flag tells counts set by the code from counts entered by the user. OK closes the
 * dialog only once the copy passes its value check.
 */
#include "chart/dialogs/KVX_ValuesEdit.h"

#include "ui_KVX_ValuesEdit.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>
#include <numbers>

#include "chart/dialogs/KVX_InitValues.h"
#include "chart/dialogs/KVX_PrintValues.h"
#include "chart/dialogs/KVX_SpinEdit.h"
#include "chart/dialogs/KVX_ValuesClipboard.h"
#include "chart/dialogs/KVX_ValuesGrid.h"
#include "chart/model/KVX_CsvCells.h"
#include "platform/UiAction.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/System.h"
#include "platform/TextCodec.h"

namespace {

const char* const kInvalidCount = "Unzulässiger Wert !";
const char* const kImportFailed = "Fehler beim Dateiimport !";

FileDialogOptions DataFileOptions(const std::string& fileName)
{
    FileDialogOptions o;
    o.filter = kValuesFileFilter;
    o.defaultExt = "kxd";
    o.fileName = fileName;
    o.overwritePrompt = true;
    o.hideReadOnly = true;
    o.createPrompt = true;
    return o;
}

}   // namespace

TKVX_ValuesEditDlg::TKVX_ValuesEditDlg(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TKVX_ValuesEditDlg>())
{
    ui_->setupUi(this);
    // The stored size, wider where this system's fonts need more room for the texts.
    setFixedSize(QSize(443, 390).expandedTo(sizeHint()));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    model_ = new TKVX_ValuesGridModel(tableCopy_, this);
    QTableView* grid = ui_->ValuesGrid;
    grid->setModel(model_);
    // Fixed section sizes: the view never measures the cells of a big table.
    grid->horizontalHeader()->setDefaultSectionSize(64);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    clipboard_ = new TKVX_ValuesClipboard(*grid, *model_, tableCopy_, [this] {
        ShowCounts(tableCopy_.RowCount(), tableCopy_.ColCount());
    }, this);
    // This has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would stay with the old one.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
        if (current.isValid())
            ValuesGridSelectCell(current.column(), current.row());
    });

    auto on = [this](QAbstractButton* button, void (TKVX_ValuesEditDlg::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { RunUiAction([&] { (this->*handler)(); }); });
    };
    on(ui_->ButtonInsertRow, &TKVX_ValuesEditDlg::ButtonInsertRowClick);
    on(ui_->ButtonDelRow, &TKVX_ValuesEditDlg::ButtonDelRowClick);
    on(ui_->ButtonInsertCol, &TKVX_ValuesEditDlg::ButtonInsertColClick);
    on(ui_->ButtonDelCol, &TKVX_ValuesEditDlg::ButtonDelColClick);
    on(ui_->RadioButtonWertereihen, &TKVX_ValuesEditDlg::RadioButtonWertereihenSpaltenClick);
    on(ui_->RadioButtonWertespalten, &TKVX_ValuesEditDlg::RadioButtonWertereihenSpaltenClick);
    on(ui_->ButtonZufallswerte, &TKVX_ValuesEditDlg::ButtonTestwertClick);
    on(ui_->ButtonSinusDemo, &TKVX_ValuesEditDlg::ButtonSinusDemoClick);
    on(ui_->BitBtnImport, &TKVX_ValuesEditDlg::ButtonImportClick);
    on(ui_->ButtonExport, &TKVX_ValuesEditDlg::ButtonExportClick);
    on(ui_->ButtonPrint, &TKVX_ValuesEditDlg::ButtonPrintClick);
    // Wired apart from the other buttons because its handler returns whether to close. close
    // starts as false and accept runs outside the action, so a handler that does not finish leaves
    // the dialog open.
    connect(ui_->ButtonOK, &QPushButton::clicked, this, [this] {
        bool close = false;
        RunUiAction([&] { close = ButtonOKClick(); });
        if (close)
            accept();
    });
    connect(ui_->ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A count takes effect when it is finished (Enter, leaving the field) or stepped
    // (arrows, Up/Down, wheel), never half-typed: "1" on the way to "10000000" must not
    // cut the table to one row. An emptied field that is finished means 1.
    for (TKVX_SpinEdit* spin : {ui_->SpinEditRowCount, ui_->SpinEditColCount}) {
        const bool rows = spin == ui_->SpinEditRowCount;
        spin->setKeyboardTracking(false);
        spin->SetBlankValue(1);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this,
                [this, spin, rows](int value) { RunUiAction([&] { CountChange(spin, rows, value); }); });
        spin->installEventFilter(this);
    }
    // "Leaving" a field is its loss of focus, also when its text is incomplete.
    for (QWidget* w : {static_cast<QWidget*>(ui_->EditDivChar), static_cast<QWidget*>(ui_->EditDivCharOrd)})
        w->installEventFilter(this);
    // Room for a six-digit row or column number.
    for (QLineEdit* e : {ui_->EditCurrentRow, ui_->EditCurrentCol}) {
        QStyleOptionFrame option;
        option.initFrom(e);
        const QSize text(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000")), e->fontMetrics().height());
        e->setMinimumWidth(e->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, e).width());
    }

    SetDivChar(';');
    SetEditMode(true);
}

TKVX_ValuesEditDlg::~TKVX_ValuesEditDlg()
{
    // The table goes before the base: no view may read it on the way out.
    ui_->ValuesGrid->setModel(nullptr);
    // Deleting the model here, while tableCopy_ still exists, also takes it off the dialog's list
    // of children, so the base destructor does not delete it again.
    delete model_;
}

// View-only mode is enforced twice: the model refuses edits, and the view no longer tries to open
// an editor. The inputs are disabled but keep showing their values; the import and export panel is
// hidden.
void TKVX_ValuesEditDlg::SetEditMode(bool value)
{
    model_->SetEditable(value);
    ui_->ValuesGrid->setEditTriggers(value ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    setWindowTitle(QString::fromUtf8(value ? "Wertetabelle editieren" : "Wertetabelle anzeigen (KEIN EDIT)"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->ButtonInsertRow, ui_->ButtonDelRow, ui_->ButtonInsertCol, ui_->ButtonDelCol,
             ui_->RadioButtonWertereihen, ui_->RadioButtonWertespalten, ui_->CheckBoxFirstRowHeader,
             ui_->CheckBoxFirstColHeader, ui_->SpinEditRowCount, ui_->SpinEditColCount, ui_->ButtonZufallswerte,
             ui_->ButtonSinusDemo})
        w->setEnabled(value);
    ui_->PanelImportExport->setVisible(value);
    editMode_ = value;
}

void TKVX_ValuesEditDlg::SetDivChar(char c)
{
    // Through unsigned char a code above 127 stays positive: byte 0xE4 is shown as 228, not as
    // -28.
    const auto code = static_cast<unsigned char>(c);
    ui_->EditDivChar->setText(DecodeText(std::string(1, c)));
    ui_->EditDivCharOrd->setText(QString::number(code));
}

int32_t TKVX_ValuesEditDlg::DivCharOrd() const { return StrToInt(EncodeText(DivCharOrdText())); }

QString TKVX_ValuesEditDlg::DivCharOrdText() const { return ui_->EditDivCharOrd->text(); }

// A changed spin box emits valueChanged at once, which would run CountChange as if the user had
// entered a count. The flag makes that handler return early, so it has to cover both setValue
// calls.
void TKVX_ValuesEditDlg::ShowCounts(int32_t rows, int32_t cols)
{
    showingCounts_ = true;
    ui_->SpinEditRowCount->setValue(rows);
    ui_->SpinEditColCount->setValue(cols);
    showingCounts_ = false;
}

void TKVX_ValuesEditDlg::TableToControls()
{
    ShowCounts(tableCopy_.RowCount(), tableCopy_.ColCount());
    ui_->CheckBoxFirstRowHeader->setChecked(tableCopy_.FirstRowHeader());
    ui_->CheckBoxFirstColHeader->setChecked(tableCopy_.FirstColHeader());
    ui_->RadioButtonWertereihen->setChecked(tableCopy_.ValueOrientation() == voRows);
    ui_->RadioButtonWertespalten->setChecked(tableCopy_.ValueOrientation() == voCols);
    model_->Reload();
}

void TKVX_ValuesEditDlg::ControlsToTable()
{
    // Size and cells are the grid's already: it edits the copy itself.
    tableCopy_.SetFirstRowHeader(ui_->CheckBoxFirstRowHeader->isChecked());
    tableCopy_.SetFirstColHeader(ui_->CheckBoxFirstColHeader->isChecked());
    tableCopy_.SetValueOrientation(ui_->RadioButtonWertereihen->isChecked() ? voRows : voCols);
}

// source gets its size before its cells, so each SetCell meets an existing cell. Header flags and
// orientation come from the controls because the copy may hold an older state until
// ControlsToTable runs, and this method leaves the copy alone.
void TKVX_ValuesEditDlg::FillPrintSource(TKVX_StringArray& source) const
{
    // The grid's size: the fields show it once a count is finished.
    const int32_t rows = tableCopy_.RowCount();
    const int32_t cols = tableCopy_.ColCount();
    source.SetRowCount(rows);
    source.SetColCount(cols);
    source.SetFirstColHeader(ui_->CheckBoxFirstColHeader->isChecked());
    source.SetFirstRowHeader(ui_->CheckBoxFirstRowHeader->isChecked());
    source.SetValueOrientation(ui_->RadioButtonWertereihen->isChecked() ? voRows : voCols);
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r)
            source.SetCell(c, r, tableCopy_.GetCell(c, r));
}

void TKVX_ValuesEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. Reloading then would drop the user's current cell.
    if (!event->spontaneous()) {
        RunUiAction([this] { TableToControls(); });
        // The grid is what the dialog is about; a button with the focus would take Enter.
        // It starts on its first cell without opening an editor there: the user's first key
        // or click does that.
        QTableView* grid = ui_->ValuesGrid;
        const QAbstractItemView::EditTriggers triggers = grid->editTriggers();
        grid->setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
        // The model reset in TableToControls clears the current cell. With CurrentChanged still
        // among the triggers, setting a new one would open its editor.
        if (!grid->currentIndex().isValid())
            grid->setCurrentIndex(model_->index(0, 0));
        grid->setFocus(Qt::OtherFocusReason);
        grid->setEditTriggers(triggers);
    }
}

bool TKVX_ValuesEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a count field finishes the count; it is not OK for the whole dialog.
    if (event->type() == QEvent::KeyPress && (watched == ui_->SpinEditRowCount || watched == ui_->SpinEditColCount)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* spin = static_cast<QSpinBox*>(watched);
            // Turns the typed text into the value; if that changes it, valueChanged runs
            // CountChange before the key is swallowed. Returning true keeps Enter from reaching
            // the dialog's default button.
            spin->interpretText();
            spin->selectAll();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        RunUiAction([&] {
            if (watched == ui_->EditDivChar)
                EditDivCharExit();
            else if (watched == ui_->EditDivCharOrd)
                EditDivCharOrdExit();
        });
    }
    return QDialog::eventFilter(watched, event);
}

// ---- grid, sizes and orientation ----

int32_t TKVX_ValuesEditDlg::CurrentCol() const
{
    const QModelIndex i = ui_->ValuesGrid->currentIndex();
    return i.isValid() ? i.column() : 0;
}

int32_t TKVX_ValuesEditDlg::CurrentRow() const
{
    const QModelIndex i = ui_->ValuesGrid->currentIndex();
    return i.isValid() ? i.row() : 0;
}

void TKVX_ValuesEditDlg::MoveCurrentCell(int32_t col, int32_t row)
{
    const QModelIndex i = model_->index(row, col);
    ui_->ValuesGrid->setCurrentIndex(i);
    ui_->ValuesGrid->scrollTo(i);
    // The fields are also set directly, because currentChanged does not fire when the cell at this
    // position is already current.
    ValuesGridSelectCell(col, row);
}

void TKVX_ValuesEditDlg::ValuesGridSelectCell(int col, int row)
{
    ui_->EditCurrentRow->setText(QString::number(row));
    ui_->EditCurrentCol->setText(QString::number(col));
}

bool TKVX_ValuesEditDlg::TableFits(int64_t cols, int64_t rows)
{
    // The dialog's copy and, after OK, the chart's own: both must fit beside what runs.
    return TKVX_StringArray::FitsInMemory(cols, rows, 2);
}

// Turns a finished count into a resize of the copy. The other dimension comes from the table, not
// from its field, which may still hold unfinished text. A value of 0 shows the message and goes on
// as 1.
void TKVX_ValuesEditDlg::CountChange(QSpinBox* spin, bool rows, int value)
{
    if (showingCounts_)
        return;
    int32_t n = value;
    if (n < 1) {
        CurrentDialogs().ShowMessage(kInvalidCount);
        n = 1;
    }
    const int32_t cols = rows ? tableCopy_.ColCount() : n;
    const int32_t rowCount = rows ? n : tableCopy_.RowCount();
    if (!TableFits(cols, rowCount)) {
        // Refused before anything changes: the field shows the grid's count again.
        CurrentDialogs().ShowMessage(OutOfMemoryText());
        // Back to the present count, so the ResizeGrid call at the end finds equal sizes and the
        // model returns without a change.
        n = rows ? tableCopy_.RowCount() : tableCopy_.ColCount();
    }
    if (spin->value() != n) {
        showingCounts_ = true;
        spin->setValue(n);
        showingCounts_ = false;
    }
    ResizeGrid(rows ? tableCopy_.ColCount() : n, rows ? n : tableCopy_.RowCount());
}

// interpretText emits valueChanged synchronously when the number changed, so CountChange has run
// by the time this returns. Call it before reading the table's size or cells.
void TKVX_ValuesEditDlg::FinishCounts()
{
    // A count still being typed is finished by what the user does next with the table.
    ui_->SpinEditRowCount->interpretText();
    ui_->SpinEditColCount->interpretText();
}

void TKVX_ValuesEditDlg::ResizeGrid(int32_t cols, int32_t rows)
{
    // A current cell that the resize removes moves; that move must neither open an editor
    // nor take the focus from where the user is typing.
    QTableView* grid = ui_->ValuesGrid;
    // Remembered before the resize, since removing the row or column of the current cell can move
    // the focus elsewhere.
    QWidget* focus = QApplication::focusWidget();
    const QAbstractItemView::EditTriggers triggers = grid->editTriggers();
    grid->setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
    model_->SetColCount(cols);
    model_->SetRowCount(rows);
    grid->setEditTriggers(triggers);
    if (focus && QApplication::focusWidget() != focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// Both radio buttons are connected here. The second line reads what the first one set, so with
// Wertereihen checked, Wertespalten becomes unchecked and Wertereihen stays checked.
void TKVX_ValuesEditDlg::RadioButtonWertereihenSpaltenClick()
{
    ui_->RadioButtonWertespalten->setChecked(!ui_->RadioButtonWertereihen->isChecked());
    ui_->RadioButtonWertereihen->setChecked(!ui_->RadioButtonWertespalten->isChecked());
}

// The position is read before the insert, because the view's current cell moves along with its
// row. With row 3 current, the new empty row becomes 3 and the old one 4; moving back to 3 selects
// the new row.
void TKVX_ValuesEditDlg::ButtonInsertRowClick()
{
    const int32_t col = CurrentCol(), row = CurrentRow();
    model_->InsertRow(row);
    ShowCounts(tableCopy_.RowCount(), tableCopy_.ColCount());
    MoveCurrentCell(col, row);
}

void TKVX_ValuesEditDlg::ButtonInsertColClick()
{
    const int32_t col = CurrentCol(), row = CurrentRow();
    model_->InsertCol(col);
    ShowCounts(tableCopy_.RowCount(), tableCopy_.ColCount());
    MoveCurrentCell(col, row);
}

// Deleting the last of 5 rows, row 4, leaves rows 0 to 3, so the current cell goes to 3. The model
// refuses to delete the only row; the position then stays at 0.
void TKVX_ValuesEditDlg::ButtonDelRowClick()
{
    const int32_t col = CurrentCol(), row = CurrentRow();
    model_->DeleteRow(row);
    ShowCounts(tableCopy_.RowCount(), tableCopy_.ColCount());
    MoveCurrentCell(col, std::min(row, tableCopy_.RowCount() - 1));
}

void TKVX_ValuesEditDlg::ButtonDelColClick()
{
    const int32_t col = CurrentCol(), row = CurrentRow();
    model_->DeleteCol(col);
    ShowCounts(tableCopy_.RowCount(), tableCopy_.ColCount());
    MoveCurrentCell(std::min(col, tableCopy_.ColCount() - 1), row);
}

// ---- demo values ----

void TKVX_ValuesEditDlg::ButtonTestwertClick()
{
    BusyCursor busy;
    Random& random = GlobalRandom();
    random.Randomize();
    model_->SetRowCount(ui_->SpinEditRowCount->value());
    model_->SetColCount(ui_->SpinEditColCount->value());
    // With series in rows, row 0 gets the column numbers 0, 1, 2 and so on, and the other cells
    // get tenths: a draw of 1234 gives (1234 - 1000) / 10 = 23.4. With series in columns, column 0
    // gets the row numbers and the rest whole numbers: a draw of 3 gives -7.
    const bool inRows = ui_->RadioButtonWertereihen->isChecked();
    for (int32_t c = 0; c < tableCopy_.ColCount(); ++c)
        for (int32_t r = 0; r < tableCopy_.RowCount(); ++r) {
            std::string text;
            if (inRows)
                text = r == 0 ? IntToStr(c) : FloatToStr((random.Next(2100) - 1000) / 10.0);
            else
                text = c == 0 ? IntToStr(r) : FloatToStr(random.Next(21) - 10);
            tableCopy_.SetCell(c, r, text);
        }
    // Stores the orientation the values were just laid out for. The cells went straight into the
    // copy without a signal to the view, hence the reload after it.
    ControlsToTable();
    model_->Reload();
}

void TKVX_ValuesEditDlg::ButtonSinusDemoClick()
{
    model_->SetRowCount(100);
    model_->SetColCount(20);
    ShowCounts(100, 20);
    // One full sine wave across the 20 columns plus one cosine wave down the 100 rows: column 5,
    // row 0 gives sin(pi/2) + cos(0) = 2.
    for (int32_t c = 0; c < 20; ++c)
        for (int32_t r = 0; r < 100; ++r)
            tableCopy_.SetCell(
                c, r,
                FloatToStr(std::sin(c / 20.0 * 2 * std::numbers::pi) + std::cos(r / 100.0 * 2 * std::numbers::pi)));
    model_->Reload();
}

// ---- data file ----

void TKVX_ValuesEditDlg::ButtonExportClick()
{
    const std::optional<FileDialogResult> chosen = CurrentDialogs().SaveFile(DataFileOptions(fileName_));
    if (!chosen)
        return;
    // Both formats are written from the copy, so the header flags and orientation are brought over
    // first, once a file is chosen.
    ControlsToTable();
    if (IsCsvChoice(*chosen)) {
        fileName_ = CsvExportName(*chosen);
        SaveTableAsCsv(tableCopy_, fileName_);
        return;
    }
    fileName_ = chosen->fileName;
    // Only the low byte of the code serves as separator: 300 & 0xFF is 44, a comma. The CSV branch
    // does not read the code field.
    tableCopy_.SaveToFile(fileName_, static_cast<char>(DivCharOrd() & 0xFF));
}

void TKVX_ValuesEditDlg::ButtonImportClick()
{
    const std::optional<FileDialogResult> chosen = CurrentDialogs().OpenFile(DataFileOptions(fileName_));
    if (!chosen)
        return;
    fileName_ = chosen->fileName;
    if (IsCsvChoice(*chosen)) {
        // Both loaders return true on failure, so only a successful load goes on to
        // TableToControls.
        if (LoadCsvIntoTable(tableCopy_, fileName_, CsvOptions{})) {
            CurrentDialogs().ShowMessage(kImportFailed);
            return;
        }
        TableToControls();
        return;
    }
    // The code is converted before the file is loaded, so a field without a number throws while
    // the copy is still unchanged.
    const char divChar = static_cast<char>(DivCharOrd() & 0xFF);
    if (tableCopy_.LoadFromFile(fileName_, divChar)) {
        CurrentDialogs().ShowMessage(kImportFailed);
        return;
    }
    TableToControls();
}

void TKVX_ValuesEditDlg::ButtonPrintClick()
{
    FinishCounts();
    TKVX_StringArray source;
    FillPrintSource(source);
    TKVX_PrintValuesDlg::Execute(source);
}

// ---- separator ----

void TKVX_ValuesEditDlg::EditDivCharOrdExit()
{
    const int32_t code = DivCharOrd() & 0xFF;
    ui_->EditDivChar->setText(DecodeText(std::string(1, static_cast<char>(code))));
}

void TKVX_ValuesEditDlg::EditDivCharExit()
{
    const QString text = ui_->EditDivChar->text();
    if (text.isEmpty())
        return;
    // Only the first character counts. Below 256 its Unicode value is the code, so ; gives 59 and
    // ä gives 228; any other character gives the first byte of its encoded form.
    const char16_t ch = text.at(0).unicode();
    const std::string bytes = EncodeText(text.left(1));
    // A character of the single-byte code page gives its code there.
    const int code = ch < 256 ? ch : static_cast<unsigned char>(bytes.front());
    ui_->EditDivCharOrd->setText(QString::number(code));
}

// ---- OK ----

bool TKVX_ValuesEditDlg::ButtonOKClick()
{
    // Pending counts and header flags go into the copy before the check, so that it judges the
    // table as the controls show it.
    FinishCounts();
    ControlsToTable();
    if (tableCopy_.CheckValues())
        return true;
    MoveCurrentCell(tableCopy_.ErrorCol(), tableCopy_.ErrorRow());
    QApplication::beep();
    TKVX_InitValuesDlg init(this);
    if (CurrentDialogs().RunModal(init) != QDialog::Accepted)
        return false;
    const std::string value = init.InitValue();
    // Every invalid value cell at once (column by column is what the check reports one
    // by one); the grid follows the copy.
    for (int32_t r = tableCopy_.FirstValueRow(); r < tableCopy_.RowCount(); ++r)
        for (int32_t c = tableCopy_.FirstValueCol(); c < tableCopy_.ColCount(); ++c)
            if (!TKVX_StringArray::IsValidNumberText(tableCopy_.GetCell(c, r)))
                tableCopy_.SetCell(c, r, value);
    // Repeats until CheckValues reports nothing more, which covers a cell it rejects although
    // IsValidNumberText accepts it. Each pass overwrites only the reported cell, so value has to
    // pass the check itself.
    while (!tableCopy_.CheckValues())
        tableCopy_.SetCell(tableCopy_.ErrorCol(), tableCopy_.ErrorRow(), value);
    return true;
}

/*
 * Prints a table of values as a grid spread over as many pages as it needs, with the headers
 * repeated on each page. The source table is turned into a print table whose row 0 and column 0
 * are headers; margins and cell sizes give the rows and columns per page, and from both follows
 * the number of pages down and across. Preview and printout share this path and the routine that
 * lays out one page. The print table must be built and the orientation set before pages are
 * counted, and counted before one is laid out.
 */
#include "chart/dialogs/KVX_PrintValues.h"

#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/ProgramApplication.h"
#include "platform/PrintPreview.h"
#include "platform/QtPrinter.h"
#include "platform/System.h"
#include "ui_KVX_PrintValues.h"

namespace {

// The spin edits change only by their arrows.
void ArrowsOnly(QSpinBox* spin)
{
    // Only the inner line edit becomes read-only; doing this to the spin box itself would also
    // stop its arrows.
    if (QLineEdit* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
}

int PagesFor(int count, int perPage)
{
    // A page that holds nothing gives no pages, which also keeps the division below from dividing
    // by zero.
    if (perPage < 1 || count < 1)
        return 0;
    // Rounds up: 100 rows at 47 per page give (100 + 46) / 47 = 3 pages, 94 rows give 2.
    return (count + perPage - 1) / perPage;
}

// Rows or columns per page; a page without room holds none.
int PerPage(double available, double size)
{
    if (size <= 0)
        return 0;
    // Cells that would be cut by the page edge do not count: 15.7 cm at 2 cm each hold 7. Margins
    // larger than the page make the space negative, which becomes 0.
    return std::max(0, static_cast<int>(std::trunc(available / size)));
}

// The name SplitCellEx gives the cell in row r, column c of a grid of rows x cols.
std::string GridName(const std::string& base, int r, int c, int rows, int cols)
{
    // A direction with a single cell adds no index: row 2, column 3 of a 4 x 5 grid is
    // "CellsR2C3", in a 1 x 5 grid "CellsC3". LayoutPage finds its cells by these names, so they
    // must match those made by the split.
    std::string name = base;
    if (rows > 1)
        name += "R" + std::to_string(r);
    if (cols > 1)
        name += "C" + std::to_string(c);
    return name;
}

void Borders(TPrnCells& layout) { layout.SetBorders(bdAll, clBlack, psSolid, 1); }

std::string JobTitle(int i, int j)
{
    return "Wertetabelle - Seite Z:" + std::to_string(i) + " S:" + std::to_string(j);
}

// The smallest character height in cm a cell text shrinks to (the cells' own is 0,33 cm).
constexpr float kMinCharHeight = 0.2f;

// Above this many pages OK asks first: each page is a print job of its own.
constexpr int64_t kPagesWithoutAsking = 50;

}   // namespace

TKVX_PrintValuesDlg::TKVX_PrintValuesDlg(QWidget* parent, Printer* printer)
    : QDialog(parent), ui_(std::make_unique<Ui::TKVX_PrintValuesDlg>()),
      ownPrinter_(printer ? nullptr : std::make_unique<QtPrinter>()), printer_(printer ? *printer : *ownPrinter_),
      cellLayout_(std::make_unique<TPrnCells>(printer_))
{
    ui_->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    // PageGeometry works in centimetres and takes the page size from this layout, so the unit must
    // be set before the first calculation.
    cellLayout_->SetMeasurement(mtCentimeters);
    const QList<QSpinBox*> spins = findChildren<QSpinBox*>();
    for (QSpinBox* s : spins)
        ArrowsOnly(s);

    auto rows = [this] { RecalcRowsPerPage(); };
    auto cols = [this] { RecalcColsPerPage(); };
    for (QSpinBox* s : {ui_->SpinEditLeftBorder, ui_->SpinEditRightBorder, ui_->SpinEditLeftCellHeaderWidth,
                        ui_->SpinEditDataCellWidth})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, cols);
    for (QSpinBox* s : {ui_->SpinEditTopBorder, ui_->SpinEditBottomBorder, ui_->SpinEditTopCellHeaderHeight,
                        ui_->SpinEditDatacellHeight})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, rows);
    connect(ui_->CheckBoxSpiegeln, &QCheckBox::toggled, this, [this] { Recalc(); });
    // toggled fires when the button goes on and when it goes off, so this one connection notices
    // the change in both directions.
    connect(ui_->RadioButtonNormal, &QRadioButton::toggled, this, [this] { Recalc(); });
    // clicked reacts to the user alone; the setChecked calls after a printer set-up do not come
    // through here.
    connect(ui_->RadioButtonHochformat, &QRadioButton::clicked, this, [this] { RadioGroupSeitenformatClick(); });
    connect(ui_->RadioButtonQuerformat, &QRadioButton::clicked, this, [this] { RadioGroupSeitenformatClick(); });
    connect(ui_->ButtonPrinterSetup, &QPushButton::clicked, this, [this] {
        DeliverGuarded([this] {
            ButtonPrinterSetupClick();
            return true;
        });
    });
    connect(ui_->ButtonPreview, &QPushButton::clicked, this, [this] {
        DeliverGuarded([this] {
            ButtonPreviewClick();
            return true;
        });
    });
    connect(ui_->BitBtnOK, &QPushButton::clicked, this, [this] {
        // Stays true unless BitBtnOKClick returns false, which it does when the user declines the
        // question about many pages; the dialog then stays open.
        bool close = true;
        DeliverGuarded([&] {
            close = BitBtnOKClick();
            return true;
        });
        if (close)
            accept();
    });
    connect(ui_->BitBtnAbort, &QPushButton::clicked, this, &QDialog::reject);
}

TKVX_PrintValuesDlg::~TKVX_PrintValuesDlg() = default;

bool TKVX_PrintValuesDlg::Execute(const TKVX_StringArray& table, QWidget* parent, Printer* printer)
{
    TKVX_PrintValuesDlg dlg(parent, printer);
    // The table has to be in place before the dialog runs, as showing it already calculates the
    // page figures. A true result means OK was confirmed, not that pages came out: a table without
    // data closes the same way.
    dlg.SourceTable().Assign(table);
    return CurrentDialogs().RunModal(dlg) == QDialog::Accepted;
}

void TKVX_PrintValuesDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Activate();
}

void TKVX_PrintValuesDlg::Activate()
{
    // The figures are those of the orientation the dialog will print in.
    if (!printer_.Printing())
        printer_.SetOrientation(ui_->RadioButtonQuerformat->isChecked() ? poLandscape : poPortrait);
    Recalc();
    ShowPageUsage();
}

TKVX_PrintValuesDlg::Geometry TKVX_PrintValuesDlg::PageGeometry(const TPrnCells& layout) const
{
    Geometry g;
    // The spin edits count millimetres; dividing by 10.0 gives the centimetres of the layout and
    // keeps the fraction.
    g.L = ui_->SpinEditLeftBorder->value() / 10.0;
    g.R = ui_->SpinEditRightBorder->value() / 10.0;
    g.T = ui_->SpinEditTopBorder->value() / 10.0;
    g.B = ui_->SpinEditBottomBorder->value() / 10.0;
    g.HH = ui_->SpinEditTopCellHeaderHeight->value() / 10.0;
    g.HW = ui_->SpinEditLeftCellHeaderWidth->value() / 10.0;
    g.DH = ui_->SpinEditDatacellHeight->value() / 10.0;
    g.DW = ui_->SpinEditDataCellWidth->value() / 10.0;
    g.PW = layout.PageWidth();
    g.PH = layout.PageHeight();
    // The left and the top margin each count twice, as the page has always been laid out.
    g.CW = g.PW - g.R - g.L;
    // The data starts right of the row headers with a gap of 0.3. With page width 21, both margins
    // 1 and a header width of 2, CW is 19, X0 is 3.3 and AW is 15.7, which holds 7 columns of 2.
    g.X0 = g.L + g.HW + 0.3;
    // The 2 cm below the top margin make room for the page title, a cell 1 cm high; the column
    // headers follow, then the same gap of 0.3.
    g.Y0 = g.T + 2 + g.HH + 0.3;
    g.AW = g.CW - g.X0;
    g.AH = (g.PH - g.B - g.T) - g.Y0;
    g.rowsPP = PerPage(g.AH, g.DH);
    g.colsPP = PerPage(g.AW, g.DW);
    return g;
}


void TKVX_PrintValuesDlg::RecalcRowsPerPage()
{
    // The field must be written before ShowPageUsage, which takes the rows per page from its text
    // and not from the geometry. The column counterpart works the same way.
    ui_->EditRowsPerPage->setText(QString::number(PageGeometry(*cellLayout_).rowsPP));
    ShowPageUsage();
}

void TKVX_PrintValuesDlg::RecalcColsPerPage()
{
    ui_->EditColsPerPage->setText(QString::number(PageGeometry(*cellLayout_).colsPP));
    ShowPageUsage();
}

void TKVX_PrintValuesDlg::Recalc()
{
    RecalcRowsPerPage();
    RecalcColsPerPage();
}

TKVX_PrintValuesDlg::PageUsage TKVX_PrintValuesDlg::CurrentPageUsage() const
{
    const TKVX_StringArray& s = sourceTable_;
    PageUsage u;
    // Header rows and columns are not data; they are repeated on each page and take no part in the
    // page count.
    u.rows = s.FirstRowHeader() ? s.RowCount() - 1 : s.RowCount();
    u.cols = s.FirstColHeader() ? s.ColCount() - 1 : s.ColCount();
    // In this mode the first series becomes the header of the others, so one column or row less is
    // data. A table of 11 rows and 3 columns with a header row and series in columns counts 10
    // rows and 2 columns.
    if (ui_->RadioButtonXY->isChecked()) {
        if (s.ValueOrientation() == voCols)
            u.cols -= 1;
        else
            u.rows -= 1;
    }
    // Swapped after the deductions, because those refer to the directions of the source table.
    if (ui_->CheckBoxSpiegeln->isChecked())
        std::swap(u.rows, u.cols);
    // An empty table or one with headers alone would otherwise count as -1.
    u.rows = std::max(0, u.rows);
    u.cols = std::max(0, u.cols);
    u.rowsPerPage = ui_->EditRowsPerPage->text().toInt();
    u.colsPerPage = ui_->EditColsPerPage->text().toInt();
    u.pagesDown = PagesFor(u.rows, u.rowsPerPage);
    u.pagesAcross = PagesFor(u.cols, u.colsPerPage);
    u.ausdehnung = "Z: " + std::to_string(u.pagesDown) + " / S: " + std::to_string(u.pagesAcross);
    u.gesamtSeiten = u.pagesDown * u.pagesAcross;
    return u;
}

void TKVX_PrintValuesDlg::ShowPageUsage()
{
    const PageUsage u = CurrentPageUsage();
    ui_->EditRowCount->setText(QString::number(u.rows));
    ui_->EditColCount->setText(QString::number(u.cols));
    ui_->EditAusdehnung->setText(QString::fromStdString(u.ausdehnung));
    ui_->EditGesamtSeiten->setText(QString::number(u.gesamtSeiten));
    QString hint;
    if (u.rowsPerPage < 1 && u.colsPerPage < 1)
        hint = QString::fromUtf8("Bei diesen Rändern und Zellgrößen passen weder eine Datenzeile noch eine "
                                 "Datenspalte auf die Seite; es wird nichts gedruckt.");
    else if (u.rowsPerPage < 1)
        hint = QString::fromUtf8("Bei diesen Rändern und Zellgrößen passt keine Datenzeile auf die Seite; "
                                 "es wird nichts gedruckt.");
    else if (u.colsPerPage < 1)
        hint = QString::fromUtf8("Bei diesen Rändern und Zellgrößen passt keine Datenspalte auf die Seite; "
                                 "es wird nichts gedruckt.");
    // Set in every case, so the empty text removes an earlier hint once something fits again.
    ui_->LabelHinweis->setText(hint);
}

void TKVX_PrintValuesDlg::TransposeTable(TKVX_StringArray& table)
{
    TKVX_StringArray old;
    // The table is resized below, so its cells are read from a copy.
    old.Assign(table);
    table.SetRowCount(old.ColCount());
    table.SetColCount(old.RowCount());
    // The header flags and the orientation turn along with the cells, so that the header row
    // becomes a header column and series stay series.
    table.SetFirstColHeader(old.FirstRowHeader());
    table.SetFirstRowHeader(old.FirstColHeader());
    table.SetValueOrientation(old.ValueOrientation() == voRows ? voCols : voRows);
    for (int32_t r = 0; r < old.RowCount(); ++r)
        for (int32_t c = 0; c < old.ColCount(); ++c)
            table.SetCell(r, c, old.GetCell(c, r));
}

void TKVX_PrintValuesDlg::BuildPrintTable()
{
    // On a copy: the source stays as the caller gave it, so a preview and the printout
    // that follows it build the same table.
    TKVX_StringArray s;
    s.Assign(sourceTable_);
    TKVX_StringArray& p = printTable_;
    // A table with its series in columns is turned first, so the code below deals with series in
    // rows alone; the result is turned back at the end.
    const bool turned = s.ValueOrientation() == voCols;
    if (turned)
        TransposeTable(s);
    const int32_t fvc = s.FirstValueCol(), fvr = s.FirstValueRow();
    if (!ui_->RadioButtonXY->isChecked()) {
        // One header row and one header column are added to the values, whether the source has
        // headers or not. With 5 x 4 cells and first values at row 1, column 1, the result is
        // again 5 x 4; with first values at 0 it is 6 x 5. Missing headers become "Wert 0", "Serie
        // 0" and so on.
        p.SetRowCount(s.RowCount() + 1 - fvr);
        p.SetColCount(s.ColCount() + 1 - fvc);
        for (int32_t c = 1; c < p.ColCount(); ++c)
            p.SetCell(c, 0,
                      s.FirstRowHeader() ? std::string(s.GetCell(c - 1 + fvc, 0)) : "Wert " + std::to_string(c - 1));
        for (int32_t r = 1; r < p.RowCount(); ++r)
            p.SetCell(0, r,
                      s.FirstColHeader() ? std::string(s.GetCell(0, r - 1 + fvr)) : "Serie " + std::to_string(r - 1));
        for (int32_t r = 1; r < p.RowCount(); ++r)
            for (int32_t c = 1; c < p.ColCount(); ++c)
                p.SetCell(c, r, s.GetCell(fvc + c - 1, fvr + r - 1));
    } else {
        // No row is added here, as the first series itself moves into header row 0. Five rows with
        // the first values in row 1 give 4: the header and three series. The maximum keeps a table
        // without series from getting a negative size.
        p.SetRowCount(std::max(0, s.RowCount() - fvr));
        p.SetColCount(s.ColCount() + 1 - fvc);
        if (p.RowCount() > 0)
            for (int32_t c = 1; c < p.ColCount(); ++c)
                p.SetCell(c, 0, s.GetCell(c - 1 + fvc, fvr));
        // Row 1 of the result is the second series of the source, hence fvr + r; the first one's
        // own name is not printed.
        for (int32_t r = 1; r < p.RowCount(); ++r)
            p.SetCell(0, r, s.FirstColHeader() ? std::string(s.GetCell(0, fvr + r)) : "Serie " + std::to_string(r - 1));
        for (int32_t f = fvr + 1; f < s.RowCount(); ++f)
            for (int32_t i = fvc; i < s.ColCount(); ++i)
                p.SetCell(i - fvc + 1, f - fvr, s.GetCell(i, f));
    }
    // A table without cells has no corner that could be written.
    if (p.RowCount() > 0 && p.ColCount() > 0)
        p.SetCell(0, 0, "");
    if (turned)
        TransposeTable(p);
    // Works on top of the turning back above, so a table with series in columns ends up with them
    // in rows, as if it had been turned once.
    if (ui_->CheckBoxSpiegeln->isChecked())
        TransposeTable(p);
}

void TKVX_PrintValuesDlg::LayoutPage(TPrnCells& layout, const Geometry& g, int i, int j) const
{
    const TKVX_StringArray& p = printTable_;
    const int nr = p.RowCount() - 1, nc = p.ColCount() - 1;
    // Pages count from 1, and so do data rows and columns, as index 0 holds the headers. With 47
    // rows per page, page 3 starts at row 95.
    const int firstRow = (i - 1) * g.rowsPP + 1, firstCol = (j - 1) * g.colsPP + 1;
    // The last page may be only partly filled: of 100 rows, page 3 has min(47, 100 - 95 + 1) = 6
    // left.
    const int rowsThis = std::min(g.rowsPP, nr - firstRow + 1);
    const int colsThis = std::min(g.colsPP, nc - firstCol + 1);

    layout.Clear();
    layout.SetMeasurement(mtCentimeters);
    layout.SetFont("Arial", clBlack, -0.33f, 0);
    // A text too long for its cell is printed smaller, down to a size still readable, and
    // below that cut at the right with the cut shown: cutting it at the left would leave
    // digits that read as another number.
    layout.Defaults.ShrinkToFit = true;
    layout.Defaults.WordWrap = false;
    layout.Defaults.MinFontHeight = kMinCharHeight;

    TCell& header =
        layout.AddCell("Header", static_cast<float>(g.L), static_cast<float>(g.T), static_cast<float>(g.CW), 1);
    // Borders names no cell, so it has to come right after the AddCell or SelectByName of the cell
    // it is meant for.
    Borders(layout);
    header.SetText("Wertetabelle      Seite Z:" + std::to_string(i) + " S:" + std::to_string(j));

    // A single header cell is named as a cell of a longer row would be, not like its parent.
    layout.AddCell("TopCellHeader", static_cast<float>(g.X0), static_cast<float>(g.T + 2),
                   static_cast<float>(g.colsPP * g.DW + g.L + 3), static_cast<float>(g.HH));
    Borders(layout);
    layout.SelectByName("TopCellHeader");
    // For one column GridName adds no index, so the base itself carries the "C1". With three
    // columns the plain base yields "TopCellHeaderC1" to "TopCellHeaderC3".
    const std::string topBase = g.colsPP == 1 ? "TopCellHeaderC1" : "TopCellHeader";
    layout.SplitCellCols(topBase, {static_cast<float>(-g.colsPP), static_cast<float>(g.DW)});
    // The split is made for a full page, but only columns that have data get a border and a text.
    // The names depend on the full number, so GridName is given colsPP and not colsThis.
    for (int n = 1; n <= colsThis; ++n) {
        TCell* c = layout.SelectByName(GridName(topBase, 1, n, 1, g.colsPP));
        Borders(layout);
        c->SetText(std::string(p.GetCell(firstCol + n - 1, 0)));
        c->Alignment = taCenter;
    }

    // The row headers follow the same scheme turned by 90 degrees, with "R1" in the base when a
    // page holds a single row.
    layout.AddCell("LeftCellHeader", static_cast<float>(g.L), static_cast<float>(g.Y0), static_cast<float>(g.HW),
                   static_cast<float>(g.rowsPP * g.DH + g.T + 3));
    Borders(layout);
    const std::string leftBase = g.rowsPP == 1 ? "LeftCellHeaderR1" : "LeftCellHeader";
    layout.SplitCellRows(leftBase, {static_cast<float>(-g.rowsPP), static_cast<float>(g.DH)});
    for (int n = 1; n <= rowsThis; ++n) {
        TCell* c = layout.SelectByName(GridName(leftBase, n, 1, g.rowsPP, 1));
        Borders(layout);
        c->SetText(std::string(p.GetCell(0, firstRow + n - 1)));
        c->Alignment = taLeftJustify;
    }

    layout.AddCell("Values", static_cast<float>(g.X0), static_cast<float>(g.Y0), static_cast<float>(g.AW),
                   static_cast<float>(g.AH));
    Borders(layout);
    layout.SelectByName("Values");
    layout.SplitCell("Cells", {static_cast<float>(-g.colsPP), static_cast<float>(g.DW)},
                     {static_cast<float>(-g.rowsPP), static_cast<float>(g.DH)});
    for (int r = 1; r <= rowsThis; ++r)
        for (int c = 1; c <= colsThis; ++c) {
            TCell* cell = layout.SelectByName(GridName("Cells", r, c, g.rowsPP, g.colsPP));
            Borders(layout);
            // Moves from the position on the page to the one in the table: with firstCol 8, the
            // second cell of a row shows column 9.
            cell->SetText(std::string(p.GetCell(firstCol + c - 1, firstRow + r - 1)));
            cell->Alignment = taRightJustify;
        }
}

int TKVX_PrintValuesDlg::PrintPages(TPrnCells& layout, int copies, const std::function<bool(int)>& printed)
{
    // The geometry is read from this layout, so it has to be empty and in centimetres before the
    // pages are counted. The print table must already be built.
    layout.Clear();
    layout.SetMeasurement(mtCentimeters);
    const Pages pages = PrintPagesOf(layout);
    int jobs = 0;
    for (int i = 1; i <= pages.down; ++i)
        for (int j = 1; j <= pages.across; ++j) {
            LayoutPage(layout, pages.g, i, j);
            // Each copy is a job of its own, printed from the same laid out page, so all copies of
            // a page come out before the next page.
            for (int k = 0; k < copies; ++k) {
                layout.Print(JobTitle(i, j));
                ++jobs;
                // Asked after each job with the number done so far. False ends everything, and the
                // job just printed is included in the result.
                if (printed && !printed(jobs)) {
                    layout.Clear();
                    return jobs;
                }
            }
            layout.Clear();
        }
    return jobs;
}

void TKVX_PrintValuesDlg::ButtonOKClick()
{
    BusyCursor busy;
    BuildPrintTable();
    // Fewer than two rows or columns means headers without data, so nothing is printed.
    if (printTable_.RowCount() < 2 || printTable_.ColCount() < 2)
        return;
    printer_.SetOrientation(ui_->RadioButtonQuerformat->isChecked() ? poLandscape : poPortrait);
    PrintPages(*cellLayout_, ui_->SpinEditCopies->value());
}

bool TKVX_PrintValuesDlg::BitBtnOKClick()
{
    BuildPrintTable();
    printer_.SetOrientation(ui_->RadioButtonQuerformat->isChecked() ? poLandscape : poPortrait);
    const Pages pages = PrintPagesOf(*cellLayout_);
    // Widened before multiplying, since the product of two int page counts may not fit into an
    // int.
    const int64_t count = int64_t(pages.down) * pages.across;
    // Nothing to print also counts as done, so the dialog closes without a message.
    if (count < 1)
        return true;
    const int copies = ui_->SpinEditCopies->value();
    const int64_t jobs = count * copies;
    // The limit applies to pages without their copies: 50 pages print at once, 51 ask first.
    if (count > kPagesWithoutAsking
        && !CurrentDialogs().AskYesNo("Die Wertetabelle wird auf " + std::to_string(count) + " Seiten gedruckt, in "
                                      + std::to_string(jobs)
                                      + " Druckaufträgen (einer je Seite und Kopie). Jetzt drucken?"))
        return false;
    // Starts after the question, so the user does not answer it under a busy cursor.
    BusyCursor busy;
    PrintProgress progress(static_cast<int>(std::min<int64_t>(jobs, INT32_MAX)), "Wertetabelle drucken", this);
    // The answer of Step goes straight to PrintPages, so a false from the progress window stops
    // the printing after the current job.
    PrintPages(*cellLayout_, copies, [&progress](int done) { return progress.Step(done); });
    return true;
}

void TKVX_PrintValuesDlg::RadioGroupSeitenformatClick()
{
    printer_.SetOrientation(ui_->RadioButtonQuerformat->isChecked() ? poLandscape : poPortrait);
    Recalc();
}

void TKVX_PrintValuesDlg::ButtonPrinterSetupClick()
{
    // The set-up opens with the orientation chosen here. Whatever the printer reports afterwards
    // is taken into the radio buttons, without looking at the result of the set-up.
    printer_.SetOrientation(ui_->RadioButtonQuerformat->isChecked() ? poLandscape : poPortrait);
    printer_.Setup();
    const bool landscape = printer_.Orientation() == poLandscape;
    ui_->RadioButtonQuerformat->setChecked(landscape);
    ui_->RadioButtonHochformat->setChecked(!landscape);
    // The set-up may have changed the paper too.
    Recalc();
}

TKVX_PrintValuesDlg::Pages TKVX_PrintValuesDlg::PrintPagesOf(const TPrnCells& layout) const
{
    Pages pages;
    // Filled before the early return, so the geometry is valid even for a table without data.
    pages.g = PageGeometry(layout);
    if (printTable_.RowCount() < 2 || printTable_.ColCount() < 2)
        return pages;
    pages.down = PagesFor(printTable_.RowCount() - 1, pages.g.rowsPP);
    pages.across = PagesFor(printTable_.ColCount() - 1, pages.g.colsPP);
    return pages;
}

void TKVX_PrintValuesDlg::ButtonPreviewClick()
{
    BuildPrintTable();
    printer_.SetOrientation(ui_->RadioButtonQuerformat->isChecked() ? poLandscape : poPortrait);
    const Pages pages = PrintPagesOf(*cellLayout_);
    const int64_t count = int64_t(pages.down) * pages.across;
    // Each page is laid out when it is shown, on the preview's page, with the numbers of rows
    // and columns of the printer's.
    ShowPrintPreview(
        printer_, static_cast<int>(std::min<int64_t>(count, INT32_MAX)),
        [this, pages](int page, Printer& target) {
            // A layout of its own, because cellLayout_ is tied to the real printer. The geometry
            // still comes from that one, so the preview breaks the table at the same rows and
            // columns as the printout.
            TPrnCells layout(target);
            // The preview counts pages from 0, row by row: with 3 pages across, page 4 becomes Z:2
            // S:2, the same order in which PrintPages prints.
            const int i = page / pages.across + 1, j = page % pages.across + 1;
            LayoutPage(layout, pages.g, i, j);
            layout.Print(JobTitle(i, j));
        },
        "Vorschau: Wertetabelle", this);
}

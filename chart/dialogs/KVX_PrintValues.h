#pragma once
// "Wertetabelle drucken": prints a value table as a ruled table over as many pages as it
// needs, one print job per page and copy, laid out with the cell layout component.
#include <QDialog>
#include <memory>
#include <string>

#include "chart/model/KVX_StringArray.h"
#include "printcells/PrnCells.h"

class Printer;
class QPrinter;

namespace Ui {
class TKVX_PrintValuesDlg;
}

class TKVX_PrintValuesDlg : public QDialog {
    Q_OBJECT
public:
    // printer: where OK prints; the shared Qt printer when none is given. Not owned.
    explicit TKVX_PrintValuesDlg(QWidget* parent = nullptr, Printer* printer = nullptr);
    ~TKVX_PrintValuesDlg() override;

    // The entry the values dialog uses: a dialog on a copy of table, shown modally
    // through the current Dialogs. True when the user printed.
    static bool Execute(const TKVX_StringArray& table, QWidget* parent = nullptr, Printer* printer = nullptr);

    TKVX_StringArray& SourceTable() { return sourceTable_; }
    const TKVX_StringArray& PrintTable() const { return printTable_; }
    TPrnCells& CellLayout() { return *cellLayout_; }

    // Centimetres left for data cells across and down the page of the current printer.
    void RecalcRowsPerPage();
    void RecalcColsPerPage();
    void Recalc();
    void ShowPageUsage();
    // What showing the dialog does: the printer takes the chosen orientation, the figures follow.
    void Activate();

    // The figures the dialog shows.
    struct PageUsage {
        int rows = 0, cols = 0, rowsPerPage = 0, colsPerPage = 0, pagesDown = 0, pagesAcross = 0;
        std::string ausdehnung;
        int gesamtSeiten = 0;
    };
    PageUsage CurrentPageUsage() const;

    void BuildPrintTable();
    static void TransposeTable(TKVX_StringArray& table);

    // Prints every page, copies times each as its own job, across first; nothing when
    // the table or the page has no room for data.
    void ButtonOKClick();
    void ButtonPrinterSetupClick();
    void RadioGroupSeitenformatClick();
    // Qt's print preview of all pages, drawn by the printing code.
    void ButtonPreviewClick();
    // Lays out and prints all pages on layout's printer, each page copies times.
    // Returns the number of print jobs.
    int PrintPages(TPrnCells& layout, int copies);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Geometry;
    Geometry PageGeometry(const TPrnCells& layout) const;
    void LayoutPage(TPrnCells& layout, const Geometry& g, int i, int j);
    void PaintPreview(QPrinter* printer);

    std::unique_ptr<Ui::TKVX_PrintValuesDlg> ui_;
    std::unique_ptr<Printer> ownPrinter_;
    Printer& printer_;
    TKVX_StringArray sourceTable_;
    TKVX_StringArray printTable_;
    std::unique_ptr<TPrnCells> cellLayout_;
};

#pragma once
// "Wertetabelle drucken": prints a value table as a ruled table over as many pages as it
// needs, one print job per page and copy, laid out with the cell layout component.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "chart/model/KVX_StringArray.h"
#include "printcells/PrnCells.h"

class Printer;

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
    // What OK does for the user: the same printing, after a question when there are more
    // than 50 pages, with a progress window that can stop it. False when the user chose
    // not to print (the dialog stays open).
    bool BitBtnOKClick();
    void ButtonPrinterSetupClick();
    void RadioGroupSeitenformatClick();
    // The preview of the pages as OK would print them, each drawn when it is shown.
    void ButtonPreviewClick();
    // Lays out and prints all pages on layout's printer, each page copies times; after
    // each job printed(jobs so far) may stop the run by answering false. Returns the
    // number of print jobs.
    int PrintPages(TPrnCells& layout, int copies, const std::function<bool(int)>& printed = {});

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Geometry {
        double L = 0, R = 0, T = 0, B = 0, HH = 0, HW = 0, DH = 0, DW = 0;
        double PW = 0, PH = 0;
        double CW = 0, X0 = 0, Y0 = 0, AW = 0, AH = 0;
        int rowsPP = 0, colsPP = 0;
    };
    Geometry PageGeometry(const TPrnCells& layout) const;
    // The pages of the print table on layout's printer.
    struct Pages {
        Geometry g;
        int down = 0, across = 0;
    };
    Pages PrintPagesOf(const TPrnCells& layout) const;
    void LayoutPage(TPrnCells& layout, const Geometry& g, int i, int j) const;

    std::unique_ptr<Ui::TKVX_PrintValuesDlg> ui_;
    std::unique_ptr<Printer> ownPrinter_;
    Printer& printer_;
    TKVX_StringArray sourceTable_;
    TKVX_StringArray printTable_;
    std::unique_ptr<TPrnCells> cellLayout_;
};

#include "chart/io/KVX_PrintDiagram.h"

#include "chart/dialogs/KVX_PrintArea.h"
#include "chart/io/KVX_Export.h"
#include "chart/view/KVX_GraphicArea.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/PrintPreview.h"
#include "platform/QtPrinter.h"
#include "platform/System.h"

namespace {

Printer* installedPrinter = nullptr;

// Leaves the print state however the printing ends: the window's layout and picture
// are made anew.
class PrintStateGuard {
public:
    explicit PrintStateGuard(TKVX_GraphicArea& area) : area_(area) {}
    ~PrintStateGuard()
    {
        area_.SetPrinting(false);
        area_.RepaintRequest();
    }
    PrintStateGuard(const PrintStateGuard&) = delete;
    PrintStateGuard& operator=(const PrintStateGuard&) = delete;

private:
    TKVX_GraphicArea& area_;
};

// The page's canvas with the default font at its size on paper, as the screen shows it
// (a font of 11 printer pixels would be a speck at printer resolution), or with the
// smaller text the layout chose so that the labels leave the plot its room.
Canvas& PageCanvas(Printer& printer, int32_t textHeight = 0)
{
    Canvas& canvas = printer.GetCanvas();
    TFont font;
    font.height = textHeight;
    canvas.SetFont(font);
    return canvas;
}

}   // namespace

Printer& ChartPrinter()
{
    if (installedPrinter)
        return *installedPrinter;
    static QtPrinter shared;
    return shared;
}

void SetChartPrinter(Printer* printer) { installedPrinter = printer; }

void PrintPages(TKVX_GraphicArea& area, Printer& printer, int scale, int copies)
{
    PrintStateGuard guard(area);
    BusyCursor busy;
    area.SetPrinting(true);
    area.SetPrintScale(scale);
    printer.BeginDoc("Kurvex");
    try {
        area.SetPageSize(printer.PageWidth(), printer.PageHeight());
        area.SetLayoutDirty(true);
        area.SetPictureDirty(true);
        area.CalcLayout(&PageCanvas(printer));
        for (int copy = 0; copy < copies; ++copy) {
            if (copy > 0)
                printer.NewPage();
            DrawPrintStages(area, PageCanvas(printer, area.PrintTextHeight()));
        }
        printer.EndDoc();
    } catch (...) {
        printer.Abort();
        throw;
    }
}

void PreviewPages(TKVX_GraphicArea& area, Printer& printer, int scale, int copies)
{
    const int kept = area.PrintScale();
    // Every copy is the same page: each is drawn as its own when it is shown.
    ShowPrintPreview(
        printer, copies, [&](int, Printer& target) { PrintPages(area, target, scale, 1); }, "Vorschau",
        area.window());
    // Only a confirmed print keeps its scale for the next one.
    area.SetPrintScale(kept);
    area.RepaintRequest();
}

void PrintDiagram(TKVX_GraphicArea& area, Printer& printer)
{
    PrintStateGuard guard(area);
    int scale = 100, copies = 1;
    {
        TKVX_PrintAreaDlg dialog(area.window());
        dialog.GraphicWidth = area.width();
        dialog.GraphicHeight = area.height();
        dialog.printer = &printer;
        dialog.SetScale(area.PrintScale());
        dialog.OnPreview = [&area, &printer](int s, int c) { PreviewPages(area, printer, s, c); };
        if (CurrentDialogs().RunModal(dialog) != QDialog::Accepted)
            return;
        scale = dialog.Scale();
        copies = dialog.Copies();
    }
    PrintPages(area, printer, scale, copies);
}

#include "tools/kurvex/Print.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <charconv>
#include <cmath>
#include <exception>

#include "chart/dialogs/KVX_PrintArea.h"
#include "chart/dialogs/KVX_SpinEdit.h"
#include "chart/io/KVX_PrintDiagram.h"
#include "chart/view/KVX_Layout.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/QtPrinter.h"
#include "tools/kurvex/Arguments.h"
#include "tools/kurvex/Inspect.h"
#include "tools/kurvex/Report.h"

namespace {

// What the print dialog showed when the tool confirmed it.
struct DialogFields {
    int pageWidth = 0, pageHeight = 0;
    int printerWidth = 0, printerHeight = 0;
    int graphicWidth = 0, graphicHeight = 0;
    int scale = 0, scaleMax = 0;
};

// Answers the print dialog as the options say, as a user would fill it in; every other
// request goes to the dialogs that were current before.
class PrintDialogAnswer : public Dialogs {
public:
    explicit PrintDialogAnswer(const DiagramPrintOptions& options) : options_(options), inner_(CurrentDialogs())
    {
        SetCurrentDialogs(this);
    }
    ~PrintDialogAnswer() override { SetCurrentDialogs(&inner_); }
    PrintDialogAnswer(const PrintDialogAnswer&) = delete;
    PrintDialogAnswer& operator=(const PrintDialogAnswer&) = delete;

    MsgResult Message(MsgKind kind, const std::string& text, MsgButtons buttons, const std::string& caption) override
    {
        return inner_.Message(kind, text, buttons, caption);
    }
    std::optional<FileDialogResult> OpenFile(const FileDialogOptions& o) override { return inner_.OpenFile(o); }
    std::optional<FileDialogResult> SaveFile(const FileDialogOptions& o) override { return inner_.SaveFile(o); }
    std::optional<TColor> ChooseColor(TColor c) override { return inner_.ChooseColor(c); }
    bool PrinterSetup() override { return inner_.PrinterSetup(); }

    int RunModal(QDialog& dialog) override
    {
        auto* dlg = dynamic_cast<TKVX_PrintAreaDlg*>(&dialog);
        if (!dlg)
            return inner_.RunModal(dialog);
        dlg->setAttribute(Qt::WA_DontShowOnScreen);
        dlg->show();   // FormShow fills the fields
        if (options_.landscape) {
            dlg->RadioGroupFormatItem1->setChecked(true);
            dlg->RadioGroupFormatClick();
        }
        if (options_.scaleMax)
            dlg->ButtonMaxScaleClick();
        else if (options_.scale > 0)
            dlg->SetScale(options_.scale);
        dlg->SpinEditCopies->setValue(options_.copies);
        dlg->BitBtnOKClick();
        fields.pageWidth = dlg->printer->PageWidth();
        fields.pageHeight = dlg->printer->PageHeight();
        fields.printerWidth = dlg->EditPrinterWidth->text().toInt();
        fields.printerHeight = dlg->EditPrinterHeight->text().toInt();
        fields.graphicWidth = dlg->EditGrafikWidth->text().toInt();
        fields.graphicHeight = dlg->EditGrafikHeight->text().toInt();
        fields.scale = dlg->Scale();
        fields.scaleMax = dlg->ScaleMax();
        dlg->hide();
        return dlg->result();
    }

    DialogFields fields;

private:
    const DiagramPrintOptions& options_;
    Dialogs& inner_;
};

// The diagram printed through the chart's own routine onto the PDF printer.
DialogFields Print(TKurvex& chart, QtPrinter& printer, const DiagramPrintOptions& options)
{
    printer.SetPaper(options.paper);
    printer.SetOrientation(poPortrait);   // the dialog's format buttons turn it
    PrintDialogAnswer answer(options);
    PrintDiagram(chart.GraphicArea(), printer);
    return answer.fields;
}

}   // namespace

int ParsePrintNumber(const std::string& option, const std::string& text, int min, int max)
{
    int v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || v < min || v > max)
        throw UsageError(option + " erwartet eine Zahl von " + std::to_string(min) + " bis " + std::to_string(max)
                         + (option == "--scale" ? " oder 'max'" : "") + ", nicht '" + text + "'");
    return v;
}

TPrinterPaper ParsePrintPaper(const std::string& text)
{
    TPrinterPaper paper;
    if (!PaperFromName(text, paper))
        throw UsageError("--paper erwartet A4, A3, A5 oder Letter, nicht '" + text + "'");
    return paper;
}

bool PrintToPdf(TKurvex& chart, const DiagramPrintOptions& options, const std::string& fileName, std::string& failure)
{
    try {
        QtPrinter printer(fileName, options.dpi);
        Print(chart, printer, options);
        if (fileName != "-") {
            printer.Finish();
            return true;
        }
        return WriteOutput(fileName, printer.FinishInMemory(), failure);
    } catch (const std::exception& e) {
        failure = e.what();
        return false;
    }
}

JsonValue DescribePrint(TKurvex& chart, const DiagramPrintOptions& options)
{
    // Printed into a PDF that is never written: only the job's layout is of interest.
    // The copies are pages of the same layout: describing the job lays it out once.
    DiagramPrintOptions once = options;
    once.copies = 1;
    QtPrinter printer("", options.dpi);
    const DialogFields f = Print(chart, printer, once);
    JsonValue p = JsonValue::Object();
    p.Set("pageWidth", JsonValue::Integer(f.pageWidth));
    p.Set("pageHeight", JsonValue::Integer(f.pageHeight));
    p.Set("printerWidth", JsonValue::Integer(f.printerWidth));
    p.Set("printerHeight", JsonValue::Integer(f.printerHeight));
    p.Set("graphicWidth", JsonValue::Integer(f.graphicWidth));
    p.Set("graphicHeight", JsonValue::Integer(f.graphicHeight));
    p.Set("scale", JsonValue::Integer(f.scale));
    p.Set("scaleMax", JsonValue::Integer(f.scaleMax));
    // The job has just ended: the area still holds the layout it printed with.
    p.Set("layout", LayoutJson(chart.GraphicArea().Layout()));
    // The pixel height of the printed text: the default font's on paper, or smaller
    // where labels of that size would squeeze the plot.
    const int32_t textHeight = chart.GraphicArea().PrintTextHeight();
    p.Set("textPixels", JsonValue::Integer(textHeight != 0 ? -textHeight : std::llround(11.0 * printer.DpiY() / 96.0)));
    return p;
}

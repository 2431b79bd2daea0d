/*
 * Drives the print values dialog with no user in front of it: options are put on its controls,
 * then its own OK handler prints. The chart's table goes into the dialog, and the dialog prints on
 * a QtPrinter that outlives it. For a PDF the finished pages go to the named file or to standard
 * output. For JSON a callback on the cell layout describes each job while it is printed. The order
 * matters: table and options first, then the head of the JSON, then OK, then the end of the
 * document. Failures become one reported line and exit code 1.
 */
#include "tools/kurvex/PrintValues.h"

#include <QLabel>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <exception>
#include <iostream>
#include <optional>

#include "chart/dialogs/KVX_PrintValues.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Exception.h"
#include "platform/Printer.h"
#include "platform/QtPrinter.h"
#include "platform/TextCodec.h"
#include "tools/kurvex/Json.h"
#include "tools/kurvex/Report.h"

namespace {

constexpr int kFailed = 1;

// Cell texts are the table's bytes (UTF-8, or Windows-1252 from older files); JSON is UTF-8.
JsonValue Text(const std::string& bytes) { return JsonValue::String(DecodeText(bytes).toStdString()); }

// A border style that is no member shows as the solid line it is drawn with.
const char* BorderStyleName(uint8_t style)
{
    // The byte is cast unchecked, so it may match no pen style. An empty name signals that, and
    // its first character is read, so the pointer must not be null.
    const char* name = PenStyleName(static_cast<TPenStyle>(style));
    return *name ? name : PenStyleName(psSolid);
}

// Joins two sources: position and font height come from the layout in printer pixels, everything
// else from the cell itself.
JsonValue DescribeCell(const TPrnCells& layout, const TCell& cell)
{
    const TPrnCells::PixelRect r = layout.CellRectPixels(cell);
    JsonValue rect = JsonValue::Array();
    // Edges, not a size: left, top, right, bottom. Readers of the JSON depend on this order.
    for (int v : {r.Left, r.Top, r.Right, r.Bottom})
        rect.Add(JsonValue::Integer(v));
    JsonValue borders = JsonValue::Array();
    // The entries carry no side name, so the order of cell.Borders is what tells them apart.
    for (const PenData& b : cell.Borders)
        borders.Add(JsonValue::Object()
                        .Set("style", JsonValue::String(BorderStyleName(b.Style)))
                        .Set("width", JsonValue::Integer(b.Width)));
    return JsonValue::Object()
        .Set("name", Text(cell.Name()))
        .Set("rect", std::move(rect))
        .Set("fontHeight", JsonValue::Integer(r.FontHeight))
        .Set("text", Text(cell.Text()))
        .Set("alignment", JsonValue::Integer(cell.Alignment))
        .Set("layout", JsonValue::Integer(cell.Layout))
        .Set("borders", std::move(borders));
}

// Looks a control up by object name and type. A renamed control or one of another class throws
// here instead of giving a null pointer, and RunPrintValues reports it.
template <class T>
T* Control(TKVX_PrintValuesDlg& dlg, const char* name)
{
    T* w = dlg.findChild<T*>(name);
    if (!w)
        throw Exception(std::string("Das Steuerelement ") + name + " fehlt im Druckdialog.");
    return w;
}

// The dialog's controls as the options say; what is not given keeps the dialog's default.
void ApplyOptions(TKVX_PrintValuesDlg& dlg, const ValuesPrintOptions& o)
{
    Control<QSpinBox>(dlg, "SpinEditCopies")->setValue(o.copies);
    // Only the wanted button is checked; radio buttons with the same parent release each other in
    // Qt.
    Control<QRadioButton>(dlg, o.landscape ? "RadioButtonQuerformat" : "RadioButtonHochformat")->setChecked(true);
    Control<QRadioButton>(dlg, o.xy ? "RadioButtonXY" : "RadioButtonNormal")->setChecked(true);
    Control<QCheckBox>(dlg, "CheckBoxSpiegeln")->setChecked(o.mirror);
    if (o.margins) {
        // Must stay in the order of o.margins: left, right, top, bottom. Margins of 10, 20, 30, 40
        // put 20 on the right and 30 at the top. QSpinBox pulls a value outside its range to the
        // nearest limit.
        const char* names[] = {"SpinEditLeftBorder", "SpinEditRightBorder", "SpinEditTopBorder",
                               "SpinEditBottomBorder"};
        for (size_t k = 0; k < 4; ++k)
            Control<QSpinBox>(dlg, names[k])->setValue((*o.margins)[k]);
    }
    // Tests whether a value was given, not whether it is zero: a given 0 is set like any other
    // number.
    auto set = [&](const char* name, const std::optional<int>& v) {
        if (v)
            Control<QSpinBox>(dlg, name)->setValue(*v);
    };
    set("SpinEditTopCellHeaderHeight", o.headerRowHeight);
    set("SpinEditLeftCellHeaderWidth", o.headerColWidth);
    set("SpinEditDatacellHeight", o.cellHeight);
    set("SpinEditDataCellWidth", o.cellWidth);
    // Comes after the last control is set and before Begin asks for the page usage.
    dlg.Activate();
}

// --layout-json written as the jobs are printed, one job's cells at a time: the document
// is the one a whole tree would give, byte for byte, without holding more than a page.
class LayoutStream {
public:
    // Call once, before the first Job and after the orientation is set, because the page size is
    // read from the printer here.
    void Begin(TKVX_PrintValuesDlg& dlg, const Printer& printer)
    {
        const TKVX_PrintValuesDlg::PageUsage u = dlg.CurrentPageUsage();
        JsonValue head = JsonValue::Object();
        head.Set("pageUsage",
                 JsonValue::Object()
                     .Set("rows", JsonValue::Integer(u.rows))
                     .Set("cols", JsonValue::Integer(u.cols))
                     .Set("rowsPerPage", JsonValue::Integer(u.rowsPerPage))
                     .Set("colsPerPage", JsonValue::Integer(u.colsPerPage))
                     .Set("ausdehnung", JsonValue::String(u.ausdehnung))
                     .Set("gesamtSeiten", JsonValue::Integer(u.gesamtSeiten)));
        head.Set("page",
                 JsonValue::Object()
                     .Set("widthPx", JsonValue::Integer(printer.PageWidth()))
                     .Set("heightPx", JsonValue::Integer(printer.PageHeight()))
                     .Set("dpiX", JsonValue::Integer(printer.DpiX()))
                     .Set("dpiY", JsonValue::Integer(printer.DpiY())));
        head.Set("jobs", JsonValue::Integer(0));
        std::string text = head.Dump();
        // Cuts at the last 0, which is the placeholder because "jobs" is set last and only the
        // closing brace follows it. The brace goes too, and End writes it again. A key added after
        // "jobs" would break this.
        text.resize(text.rfind('0'));   // the place of the jobs' array
        Write(text + "[");
    }
    void Job(TPrnCells& l, const std::string& title)
    {
        JsonValue cells = JsonValue::Array();
        for (size_t i = 0; i < l.CellCount(); ++i)
            cells.Add(DescribeCell(l, l.CellAt(i)));
        const JsonValue job =
            JsonValue::Object().Set("title", Text(title)).Set("cells", std::move(cells));
        // The comma goes before a job, since nobody knows here whether another follows. Two jobs
        // give: job, comma, job.
        Write(std::string(jobs_ == 0 ? "" : ",") + "\n    " + job.Dump(2));
        ++jobs_;
    }
    // False when standard output refused a part.
    bool End()
    {
        // With no job the bracket closes right behind the opening one, as an empty array [].
        Write(jobs_ == 0 ? "]\n}\n" : "\n  ]\n}\n");
        return failure_.empty();
    }
    const std::string& Failure() const { return failure_; }

private:
    void Write(const std::string& text)
    {
        // The first failure stays: later parts are dropped, so nothing follows a gap and the first
        // reason is the one reported.
        std::string why;
        if (failure_.empty() && !WriteStandardOutput(text, why))
            failure_ = StandardOutputFailure(why);
    }

    size_t jobs_ = 0;
    std::string failure_;
};

}   // namespace

int RunPrintValues(TKurvex& chart, const ToolArguments& a, const std::string& output, Reporter& report)
{
    const ValuesPrintOptions& o = a.values;
    try {
        // The PDF printer also gives the page for --layout-json, which writes no file.
        QtPrinter printer(o.layoutJson ? std::string("layout.pdf") : output, o.dpi);
        // Set before the dialog is given the printer, so it meets the chosen paper from the start.
        printer.SetPaper(o.paper);
        TKVX_PrintValuesDlg dlg(nullptr, &printer);
        dlg.SourceTable().Assign(chart.Values());
        ApplyOptions(dlg, o);

        TPrnCells& layout = dlg.CellLayout();
        LayoutStream stream;
        if (o.layoutJson) {
            // The page the dialog's OK prints on, known before: the JSON goes out job by job.
            printer.SetOrientation(o.landscape ? poLandscape : poPortrait);
            stream.Begin(dlg, printer);
            // Holds references to stream and printer, which both live past the OK click. The title
            // is read at each call, so a job gets the one current at that moment.
            layout.DuringPrint = [&](TPrnCells& l) { stream.Job(l, printer.Title()); };
        }
        dlg.ButtonOKClick();

        // Read only after OK, so that a hint set during the printing is seen too.
        const std::string hint = Control<QLabel>(dlg, "LabelHinweis")->text().toStdString();
        if (o.layoutJson) {
            if (!stream.End()) {
                report.Line(ReportKind::Error, stream.Failure());
                return kFailed;
            }
            if (!hint.empty())
                report.Line(ReportKind::Note, "Hinweis: " + hint);
            return 0;
        }
        // Tested before either way of finishing, so a run without pages delivers no PDF. The
        // dialog's hint, if there is one, replaces the general reason.
        if (printer.PageCount() == 0) {
            report.Line(ReportKind::Error, (hint.empty() ? "Die Wertetabelle hat keine Daten zum Drucken." : hint)
                                               + " Die Datei " + output + " wurde nicht geschrieben.");
            return kFailed;
        }
        if (output != "-") {
            printer.Finish();
        } else {
            std::string failure;
            // Reached only for "-": the PDF is completed in memory first, then sent to standard
            // output.
            if (!WriteOutput(output, printer.FinishInMemory(), failure)) {
                report.Line(ReportKind::Error, failure);
                return kFailed;
            }
        }
    } catch (const std::exception& e) {
        report.Line(ReportKind::Error, ExceptionText(e));
        return kFailed;
    }
    return 0;
}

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
#include "tools/kurvex/Json.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUnusable = 2;

// A border style that is no member shows as the solid line it is drawn with.
const char* BorderStyleName(uint8_t style)
{
    const char* name = PenStyleName(static_cast<TPenStyle>(style));
    return *name ? name : PenStyleName(psSolid);
}

JsonValue DescribeCell(const TPrnCells& layout, const TCell& cell)
{
    const TPrnCells::PixelRect r = layout.CellRectPixels(cell);
    JsonValue rect = JsonValue::Array();
    for (int v : {r.Left, r.Top, r.Right, r.Bottom})
        rect.Add(JsonValue::Integer(v));
    JsonValue borders = JsonValue::Array();
    for (const PenData& b : cell.Borders)
        borders.Add(JsonValue::Object()
                        .Set("style", JsonValue::String(BorderStyleName(b.Style)))
                        .Set("width", JsonValue::Integer(b.Width)));
    return JsonValue::Object()
        .Set("name", JsonValue::String(cell.Name()))
        .Set("rect", std::move(rect))
        .Set("fontHeight", JsonValue::Integer(r.FontHeight))
        .Set("text", JsonValue::String(cell.Text()))
        .Set("alignment", JsonValue::Integer(cell.Alignment))
        .Set("layout", JsonValue::Integer(cell.Layout))
        .Set("borders", std::move(borders));
}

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
    Control<QRadioButton>(dlg, o.landscape ? "RadioButtonQuerformat" : "RadioButtonHochformat")->setChecked(true);
    Control<QRadioButton>(dlg, o.xy ? "RadioButtonXY" : "RadioButtonNormal")->setChecked(true);
    Control<QCheckBox>(dlg, "CheckBoxSpiegeln")->setChecked(o.mirror);
    if (o.margins) {
        const char* names[] = {"SpinEditLeftBorder", "SpinEditRightBorder", "SpinEditTopBorder",
                               "SpinEditBottomBorder"};
        for (size_t k = 0; k < 4; ++k)
            Control<QSpinBox>(dlg, names[k])->setValue((*o.margins)[k]);
    }
    auto set = [&](const char* name, const std::optional<int>& v) {
        if (v)
            Control<QSpinBox>(dlg, name)->setValue(*v);
    };
    set("SpinEditTopCellHeaderHeight", o.headerRowHeight);
    set("SpinEditLeftCellHeaderWidth", o.headerColWidth);
    set("SpinEditDatacellHeight", o.cellHeight);
    set("SpinEditDataCellWidth", o.cellWidth);
    dlg.Activate();
}

}   // namespace

int RunPrintValues(const ToolArguments& a, const ReadChartInput& readInput)
{
    const ValuesPrintOptions& o = a.values;
    TKurvex chart;
    std::string why;
    if (!readInput(chart, a, why)) {
        std::cerr << "kurvex: " << why << '\n';
        return kUnusable;
    }
    try {
        // The PDF printer also gives the page for --layout-json, which writes no file.
        QtPrinter printer(o.layoutJson ? std::string("layout.pdf") : a.output, o.dpi);
        printer.SetPaper(o.paper);
        TKVX_PrintValuesDlg dlg(nullptr, &printer);
        dlg.SourceTable().Assign(chart.Values());
        ApplyOptions(dlg, o);

        JsonValue jobs = JsonValue::Array();
        TPrnCells& layout = dlg.CellLayout();
        if (o.layoutJson)
            layout.DuringPrint = [&](TPrnCells& l) {
                JsonValue cells = JsonValue::Array();
                for (size_t i = 0; i < l.CellCount(); ++i)
                    cells.Add(DescribeCell(l, l.CellAt(i)));
                jobs.Add(JsonValue::Object()
                             .Set("title", JsonValue::String(printer.Title()))
                             .Set("cells", std::move(cells)));
            };
        dlg.ButtonOKClick();

        const std::string hint = Control<QLabel>(dlg, "LabelHinweis")->text().toStdString();
        if (o.layoutJson) {
            const TKVX_PrintValuesDlg::PageUsage u = dlg.CurrentPageUsage();
            JsonValue doc = JsonValue::Object();
            doc.Set("pageUsage",
                    JsonValue::Object()
                        .Set("rows", JsonValue::Integer(u.rows))
                        .Set("cols", JsonValue::Integer(u.cols))
                        .Set("rowsPerPage", JsonValue::Integer(u.rowsPerPage))
                        .Set("colsPerPage", JsonValue::Integer(u.colsPerPage))
                        .Set("ausdehnung", JsonValue::String(u.ausdehnung))
                        .Set("gesamtSeiten", JsonValue::Integer(u.gesamtSeiten)));
            doc.Set("page",
                    JsonValue::Object()
                        .Set("widthPx", JsonValue::Integer(printer.PageWidth()))
                        .Set("heightPx", JsonValue::Integer(printer.PageHeight()))
                        .Set("dpiX", JsonValue::Integer(printer.DpiX()))
                        .Set("dpiY", JsonValue::Integer(printer.DpiY())));
            doc.Set("jobs", std::move(jobs));
            std::cout << doc.Dump() << '\n';
            if (!hint.empty())
                std::cerr << "kurvex: Hinweis: " << hint << '\n';
            return 0;
        }
        if (printer.PageCount() == 0) {
            std::cerr << "kurvex: " << (hint.empty() ? "Die Wertetabelle hat keine Daten zum Drucken." : hint)
                      << " Die Datei " << a.output << " wurde nicht geschrieben.\n";
            return kFailed;
        }
        printer.Finish();
    } catch (const std::exception& e) {
        std::cerr << "kurvex: " << ExceptionText(e) << '\n';
        return kFailed;
    }
    return 0;
}

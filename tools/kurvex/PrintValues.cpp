#include "tools/kurvex/PrintValues.h"

#include <QLabel>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <charconv>
#include <exception>
#include <iostream>
#include <optional>

#include "chart/dialogs/KVX_PrintValues.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Exception.h"
#include "platform/Printer.h"
#include "platform/QtPrinter.h"
#include "platform/StringUtil.h"
#include "tools/kurvex/Json.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUnusable = 2;

struct PrintOptions {
    std::string output;
    bool landscape = false;
    int copies = 1;
    std::optional<std::vector<int>> margins;   // L, R, T, B in mm
    std::optional<int> headerRowHeight, headerColWidth, cellHeight, cellWidth;
    bool xy = false, mirror = false;
    TPrinterPaper paper = ppA4;
    int dpi = 600;
    bool layoutJson = false;
};

int ParseInt(const std::string& option, const std::string& text, int lo, int hi)
{
    int v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi)
        throw UsageError(option + " erwartet eine ganze Zahl von " + std::to_string(lo) + " bis " + std::to_string(hi)
                         + ", nicht '" + text + "'");
    return v;
}

// The arguments one by one; "--name=value" gives the value with the name.
class ArgumentCursor {
public:
    explicit ArgumentCursor(const std::vector<std::string>& args) : args_(args) {}
    bool Next()
    {
        if (++index_ >= args_.size())
            return false;
        name_ = args_[index_];
        inline_.reset();
        const size_t eq = name_.find('=');
        if (name_.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_ = name_.substr(eq + 1);
            name_.resize(eq);
        }
        return true;
    }
    const std::string& Name() const { return name_; }
    const std::string& Raw() const { return args_[index_]; }
    std::string Value()
    {
        if (inline_)
            return *inline_;
        if (index_ + 1 >= args_.size())
            throw UsageError(name_ + " erwartet einen Wert");
        return args_[++index_];
    }
    bool Flag() const
    {
        if (inline_)
            throw UsageError(name_ + " hat keinen Wert");
        return true;
    }

private:
    const std::vector<std::string>& args_;
    size_t index_ = static_cast<size_t>(-1);
    std::string name_;
    std::optional<std::string> inline_;
};

// Splits off the options of print-values; the rest (input and how a data file is read)
// goes to the common parser.
PrintOptions ParsePrintOptions(const std::vector<std::string>& args, std::vector<std::string>& rest)
{
    PrintOptions o;
    ArgumentCursor arg(args);
    while (arg.Next()) {
        const std::string& option = arg.Name();
        if (option == "-o" || option == "--output") {
            o.output = arg.Value();
        } else if (option == "--landscape") {
            o.landscape = arg.Flag();
        } else if (option == "--copies") {
            o.copies = ParseInt(option, arg.Value(), 1, 99);
        } else if (option == "--margins") {
            const std::string text = arg.Value();
            std::vector<int> m;
            size_t pos = 0;
            while (true) {
                const size_t comma = text.find(',', pos);
                m.push_back(ParseInt(
                    option, text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos), 5, 50));
                if (comma == std::string::npos)
                    break;
                pos = comma + 1;
            }
            if (m.size() != 4)
                throw UsageError("--margins erwartet LINKS,RECHTS,OBEN,UNTEN in mm, nicht '" + text + "'");
            o.margins = m;
        } else if (option == "--header-row-height") {
            o.headerRowHeight = ParseInt(option, arg.Value(), 3, 20);
        } else if (option == "--header-col-width") {
            o.headerColWidth = ParseInt(option, arg.Value(), 10, 100);
        } else if (option == "--cell-height") {
            o.cellHeight = ParseInt(option, arg.Value(), 3, 20);
        } else if (option == "--cell-width") {
            o.cellWidth = ParseInt(option, arg.Value(), 5, 30);
        } else if (option == "--xy") {
            o.xy = arg.Flag();
        } else if (option == "--mirror") {
            o.mirror = arg.Flag();
        } else if (option == "--paper") {
            const std::string name = arg.Value();
            if (!PaperFromName(name, o.paper))
                throw UsageError("--paper erwartet A4, A3, A5 oder Letter, nicht '" + name + "'");
        } else if (option == "--dpi") {
            o.dpi = ParseInt(option, arg.Value(), 72, 2400);
        } else if (option == "--layout-json") {
            o.layoutJson = arg.Flag();
        } else if (option == "--type" || option == "--dimension" || option == "--size") {
            throw UsageError(option + " gilt nicht für print-values");
        } else {
            rest.push_back(arg.Raw());
        }
    }
    if (o.layoutJson && !o.output.empty())
        throw UsageError("--layout-json schreibt keine Datei: -o fällt weg");
    if (!o.layoutJson && o.output.empty())
        throw UsageError("print-values braucht -o AUSGABE.pdf oder --layout-json");
    if (!o.output.empty() && !Lower(o.output).ends_with(".pdf"))
        throw UsageError("die Ausgabe von print-values ist eine PDF-Datei (.pdf), nicht '" + o.output + "'");
    return o;
}

const char* PenStyleName(uint8_t style)
{
    static const char* const names[] = {"psSolid",      "psDash",  "psDot",        "psDashDot",
                                        "psDashDotDot", "psClear", "psInsideFrame"};
    return style < 7 ? names[style] : "psSolid";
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
                        .Set("style", JsonValue::String(PenStyleName(b.Style)))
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
void ApplyOptions(TKVX_PrintValuesDlg& dlg, const PrintOptions& o)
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

int RunPrintValues(const std::vector<std::string>& args, const ReadChartInput& readInput)
{
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << PrintValuesUsage();
            return 0;
        }
    PrintOptions o;
    ToolArguments a;
    try {
        std::vector<std::string> rest{"inspect"};
        o = ParsePrintOptions(args, rest);
        a = ParseArguments(rest);
    } catch (const UsageError& e) {
        std::cerr << "kurvex: " << e.what() << " (kurvex print-values --help zeigt den Aufruf)\n";
        return kUnusable;
    }

    TKurvex chart;
    std::string why;
    if (!readInput(chart, a, why)) {
        std::cerr << "kurvex: " << why << '\n';
        return kUnusable;
    }
    try {
        // The PDF printer also gives the page for --layout-json, which writes no file.
        QtPrinter printer(o.layoutJson ? std::string("layout.pdf") : o.output, o.dpi);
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
                      << " Die Datei " << o.output << " wurde nicht geschrieben.\n";
            return kFailed;
        }
        printer.Finish();
    } catch (const std::exception& e) {
        std::cerr << "kurvex: " << ExceptionText(e) << '\n';
        return kFailed;
    }
    return 0;
}

const char* PrintValuesUsage()
{
    return "Aufruf: kurvex print-values EINGABE -o AUSGABE.pdf [Optionen]\n"
           "        kurvex print-values EINGABE --layout-json [Optionen]\n"
           "\n"
           "Druckt die Wertetabelle eines Diagramms wie der Dialog \"Wertetabelle drucken\": jede Seite\n"
           "und Kopie ist ein Druckauftrag, alle landen nacheinander in der einen PDF-Datei.\n"
           "\n"
           "Optionen (Längen in mm, ganze Zahlen, Bereiche wie im Dialog):\n"
           "  -o, --output DATEI       die PDF-Datei\n"
           "  --landscape              Querformat (Vorgabe Hochformat)\n"
           "  --copies N               Kopien, 1 bis 99, Vorgabe 1\n"
           "  --margins L,R,O,U        Mindest-Seitenränder links, rechts, oben, unten: 5 bis 50, Vorgabe 10\n"
           "  --header-row-height MM   Höhe Bezeichnerzeile, 3 bis 20, Vorgabe 7\n"
           "  --header-col-width MM    Breite Bezeichnerspalte, 10 bis 100, Vorgabe 20\n"
           "  --cell-height MM         Höhe Datenzelle, 3 bis 20, Vorgabe 5\n"
           "  --cell-width MM          Breite Datenzelle, 5 bis 30, Vorgabe 15\n"
           "  --xy                     XY-Tabelle\n"
           "  --mirror                 Tabelle spiegeln\n"
           "  --paper A4|A3|A5|Letter  Papierformat, Vorgabe A4\n"
           "  --dpi N                  Auflösung, 72 bis 2400, Vorgabe 600\n"
           "  --layout-json            statt der Datei die Seitenauslastung und jede Zelle jedes Auftrags als JSON\n"
           "Nur für Datendateien: --orientation voRows|voCols, --first-row-header, --first-col-header,\n"
           "  --separator Z (wie bei render und inspect)\n"
           "\n"
           "Rückgabewert: 0 bei Erfolg, 1 wenn die Datei nicht geschrieben wurde (auch wenn keine Seite\n"
           "zu drucken war), 2 bei unbrauchbaren Argumenten oder einer unlesbaren Eingabe.\n";
}

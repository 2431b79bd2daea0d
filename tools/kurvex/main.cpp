// kurvex: renders a chart into a picture file or describes it as JSON, without a window.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "chart/io/KVX_Settings.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "tools/kurvex/Arguments.h"
#include "tools/kurvex/Inspect.h"
#include "tools/kurvex/Print.h"
#include "tools/kurvex/PrintValues.h"
#include "tools/kurvex/Render.h"

namespace {

// Nobody answers here: every message is recorded, printed to standard error and
// answered with OK (Yes for questions); file, colour and other dialogs are cancelled.
class ToolDialogs : public Dialogs {
public:
    MsgResult Message(MsgKind, const std::string& text, MsgButtons buttons, const std::string&) override
    {
        Record(text);
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::Yes : MsgResult::Ok;
    }
    std::optional<FileDialogResult> OpenFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<FileDialogResult> SaveFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<TColor> ChooseColor(TColor) override { return std::nullopt; }
    bool PrinterSetup() override { return false; }
    int RunModal(QDialog&) override { return 0; }   // closed at once, as cancelled

    // Also what would reach the programs' top-level handler.
    void Record(const std::string& text)
    {
        messages_.push_back(text);
        std::cerr << "kurvex: Meldung: " << text << '\n';
    }
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

// Qt's own notes (paths, fonts) are no business of the tool's user; real errors still show.
void QtNotes(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << text.toStdString() << '\n';
}

constexpr int kFailed = 1;
constexpr int kUnusable = 2;

int Refuse(const std::string& why)
{
    std::cerr << "kurvex: " << why << '\n';
    return kUnusable;
}

// Runs one step of the chart; a failure is shown like any message and the tool goes on.
template <class Step>
void Guard(ToolDialogs& dialogs, Step&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        dialogs.Record(ExceptionText(e));
    }
}

// Events (the paints that showing and sizing the chart bring) run under the same guard as
// the tool's own steps: a failure in them is a message, never an abort.
class ToolApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            if (auto* dialogs = dynamic_cast<ToolDialogs*>(&CurrentDialogs()))
                dialogs->Record(ExceptionText(e));
            else
                std::cerr << "kurvex: " << ExceptionText(e) << '\n';
            return false;
        }
    }
};

// Reads the input into the chart; false (after its message) when it cannot be read.
bool ReadInput(TKurvex& chart, const ToolArguments& a, ToolDialogs& dialogs, std::string& why)
{
    // Checked without reading: the chart's loader reads the file, once.
    if (FileExists(a.input) && !IsRegularFile(a.input)) {
        why = NotRegularFileText(a.input);
        return false;
    }
    const int fd = FileExists(a.input) ? ::open(a.input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    if (fd < 0) {
        why = "Die Datei " + a.input + " kann nicht gelesen werden";
        return false;
    }
    ::close(fd);

    if (IsSettingsFile(a.input)) {
        Guard(dialogs, [&] { LoadSettings(chart, a.input); });
    } else {
        TKVX_StringArray& values = chart.Values();
        values.SetFirstRowHeader(a.firstRowHeader);
        values.SetFirstColHeader(a.firstColHeader);
        values.SetValueOrientation(a.orientation.value_or(voRows));
        chart.SetDivChar(a.separator.value_or(';'));
        bool error = true;
        Guard(dialogs, [&] { error = values.LoadFromFile(a.input, chart.DivChar()); });
        if (error) {
            why = "Die Datendatei " + a.input + " ist nicht lesbar";
            return false;
        }
        chart.SetDataFileName(a.input);
    }

    // A change of type has checked the table and built its objects already; Redraw would
    // do both once more (and repeat a message about the values).
    const bool typeChanged = a.type && *a.type != chart.GraphicType();
    if (a.type)
        Guard(dialogs, [&] { chart.SetGraphicType(*a.type); });
    if (!IsSettingsFile(a.input) && !typeChanged)
        Guard(dialogs, [&] { chart.Redraw(); });
    if (a.dimension)
        Guard(dialogs, [&] { chart.SetDimension(*a.dimension); });
    return true;
}

int Run(int argc, char** argv);

}   // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QtNotes);
    ToolApplication app(argc, argv);
    // The one handler for whatever no step caught: a line on standard error, never an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "kurvex: " << ExceptionText(e) << '\n';
        return kFailed;
    }
}

namespace {

int Run(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool values = !args.empty() && args[0] == "print-values";
    ToolArguments a;
    try {
        a = ParseArguments(args);
    } catch (const UsageError& e) {
        return Refuse(std::string(e.what())
                      + (values ? " (kurvex print-values --help zeigt den Aufruf)" : " (kurvex --help zeigt den Aufruf)"));
    }
    if (a.command == ToolCommand::Help) {
        std::cout << (a.helpFor == ToolCommand::PrintValues ? PrintValuesUsage() : UsageText());
        return 0;
    }
    if (a.command == ToolCommand::PrintValues) {
        ToolDialogs dialogs;
        SetCurrentDialogs(&dialogs);
        struct DialogsScope {
            ~DialogsScope() { SetCurrentDialogs(nullptr); }
        } dialogsScope;
        return RunPrintValues(a, [&](TKurvex& chart, const ToolArguments& parsed, std::string& why) {
            return ReadInput(chart, parsed, dialogs, why);
        });
    }
    PictureFormat format = PictureFormat::Png;
    if (a.command == ToolCommand::Render && !PictureFormatOf(a.output, format))
        return Refuse("unbekanntes Ausgabeformat '" + a.output + "' (.png, .bmp, .svg, .pdf oder .emf)");

    ToolDialogs dialogs;
    SetCurrentDialogs(&dialogs);
    struct DialogsScope {
        ~DialogsScope() { SetCurrentDialogs(nullptr); }
    } dialogsScope;
    int rc = 0;
    {
        TKurvex chart;
        std::string why;
        if (!ReadInput(chart, a, dialogs, why)) {
            rc = Refuse(why);
        } else {
            PrepareForRendering(chart, a.width, a.height);
            if (a.command == ToolCommand::Inspect) {
                std::string json;
                Guard(dialogs, [&] {
                    JsonValue j = DescribeChart(chart, dialogs.Messages());
                    if (a.print.inspect)
                        j.Set("print", DescribePrint(chart, a.print));
                    json = j.Dump();
                });
                if (json.empty()) {
                    rc = Refuse("Das Diagramm kann nicht beschrieben werden");
                } else {
                    std::cout << json << '\n';
                }
            } else if (a.command == ToolCommand::Print) {
                if (!PrintToPdf(chart, a.print, a.output, why)) {
                    std::cerr << "kurvex: " << why << '\n';
                    rc = kFailed;
                }
            } else if (!RenderDrawingArea(chart, a.output, format, why)) {
                std::cerr << "kurvex: " << why << '\n';
                rc = kFailed;
            }
        }
    }
    return rc;
}

}   // namespace

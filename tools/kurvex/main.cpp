// kurvex: renders a chart into a picture file or describes it as JSON, without a window.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <map>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "chart/io/KVX_Settings.h"
#include "chart/model/KVX_CsvCells.h"
#include "chart/widgets/Kurvex.h"
#include "platform/CsvReader.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "platform/StringUtil.h"
#include "tools/kurvex/Arguments.h"
#include "tools/kurvex/Inspect.h"
#include "tools/kurvex/Print.h"
#include "tools/kurvex/PrintValues.h"
#include "tools/kurvex/Render.h"
#include "tools/kurvex/Report.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUnusable = 2;
constexpr int kRefused = 3;   // the chart did not take the input as asked; nothing written

// Nobody answers here: every message is recorded, reported on standard error and answered
// with OK (Yes for questions); file, colour and other dialogs are cancelled.
class ToolDialogs : public Dialogs {
public:
    explicit ToolDialogs(Reporter& report) : report_(report) {}

    MsgResult Message(MsgKind, const std::string& text, MsgButtons buttons, const std::string&) override
    {
        const bool question = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel;
        Record(text, question);
        return question ? MsgResult::Yes : MsgResult::Ok;
    }
    std::optional<FileDialogResult> OpenFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<FileDialogResult> SaveFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<TColor> ChooseColor(TColor) override { return std::nullopt; }
    bool PrinterSetup() override { return false; }
    int RunModal(QDialog&) override { return 0; }   // closed at once, as cancelled
    // The reason goes on the line after the message.
    MsgResult MessageWithDetail(MsgKind, const std::string& text, const std::string& detail) override
    {
        Record(text, false, detail);
        return MsgResult::Ok;
    }
    // Said, not shown by the chart: "kurvex: Hinweis: …".
    void Note(const std::string& text) { report_.Line(ReportKind::Note, (report_.Json() ? "" : "Hinweis: ") + text); }

    // Also what would reach the programs' top-level handler. While the input is read, a
    // message means the chart did not take it as asked.
    void Record(std::string text, bool question = false, const std::string& detail = {})
    {
        if (!alias_.empty())
            for (size_t at = text.find(alias_); at != std::string::npos; at = text.find(alias_, at + aliasFor_.size()))
                text.replace(at, alias_.size(), aliasFor_);
        const bool refusal = reading_ && !question;
        refusals_ += refusal ? 1 : 0;
        messages_.push_back(text);
        const ReportKind kind = refusal ? ReportKind::Error : question ? ReportKind::Note : ReportKind::Warning;
        report_.ChartMessage(kind, text);
        if (!detail.empty())
            report_.Line(kind, detail);
    }
    const std::vector<std::string>& Messages() const { return messages_; }

    // The messages of reading end here.
    void InputTaken() { reading_ = false; }
    size_t Refusals() const { return refusals_; }
    // Messages name the file as the user knows it.
    void Alias(std::string path, std::string shown)
    {
        alias_ = std::move(path);
        aliasFor_ = std::move(shown);
    }

private:
    Reporter& report_;
    std::vector<std::string> messages_;
    bool reading_ = true;
    size_t refusals_ = 0;
    std::string alias_, aliasFor_;
};

// Where Qt's errors go: with --messages json they are JSON lines too.
Reporter* qtReport = nullptr;

// Qt's own notes (paths, fonts) are no business of the tool's user; real errors still show.
void QtNotes(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    if (qtReport && qtReport->Json())
        qtReport->Line(ReportKind::Error, text.toStdString());
    else
        std::cerr << EscapeForTerminal(text.toStdString()) << '\n';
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
                std::cerr << "kurvex: " << EscapeForTerminal(ExceptionText(e)) << '\n';
            return false;
        }
    }
};

// Standard input as a data file: copied into a file of its own (the table reads files),
// removed again when the chart has read it.
class StandardInputFile {
public:
    StandardInputFile() = default;
    StandardInputFile(const StandardInputFile&) = delete;
    StandardInputFile& operator=(const StandardInputFile&) = delete;
    ~StandardInputFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }

    // False with why when standard input cannot be read or copied.
    bool Copy(std::string& why)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/kurvex-eingabe-XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            why = "Die Standardeingabe kann nicht zwischengespeichert werden: " + ErrnoText(errno);
            return false;
        }
        path_ = name;
        std::vector<char> buffer(1 << 20);
        bool ok = true;
        while (ok) {
            const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                why = "Die Standardeingabe kann nicht gelesen werden: " + ErrnoText(errno);
                ok = false;
            }
            if (n <= 0)
                break;
            for (ssize_t done = 0; ok && done < n;) {
                const ssize_t w = ::write(fd, buffer.data() + done, static_cast<size_t>(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    why = "Die Standardeingabe kann nicht zwischengespeichert werden: " + ErrnoText(errno);
                    ok = false;
                }
                done += w > 0 ? w : 0;
            }
        }
        ::close(fd);
        return ok;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

const char* const kStandardInput = "(Standardeingabe)";

// Reads the input into the chart; false (after its message) when it cannot be read.
bool ReadInput(TKurvex& chart, const ToolArguments& a, ToolDialogs& dialogs, std::string& why)
{
    StandardInputFile standardInput;
    std::string path = a.input;
    if (a.input == "-") {
        if (!standardInput.Copy(why))
            return false;
        path = standardInput.Path();
        dialogs.Alias(path, kStandardInput);
    }
    // Checked without reading: the chart's loader reads the file, once.
    if (FileExists(path) && !IsRegularFile(path)) {
        why = NotRegularFileText(path);
        return false;
    }
    const int fd = FileExists(path) ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    if (fd < 0) {
        why = "Die Datei " + path + " kann nicht gelesen werden";
        return false;
    }
    ::close(fd);

    if (a.decimal && !IsCsvFileName(path)) {
        why = "--decimal gilt nur für CSV-Dateien (.csv)";
        return false;
    }
    if (IsSettingsFile(path)) {
        Guard(dialogs, [&] { LoadSettings(chart, path); });
    } else if (IsCsvFileName(path)) {
        TKVX_StringArray& values = chart.Values();
        values.SetFirstRowHeader(a.firstRowHeader);
        values.SetFirstColHeader(a.firstColHeader);
        values.SetValueOrientation(a.orientation.value_or(voRows));
        CsvOptions options;
        options.separator = a.separator;
        options.decimal = a.decimal.value_or(CsvDecimal::Detect);
        std::string note;
        bool error = true;
        Guard(dialogs, [&] { error = LoadCsvIntoTable(values, path, options, &note); });
        if (!note.empty())
            dialogs.Note(note);
        // The reader's message said why.
        if (error)
            return false;
        chart.SetDataFileName(path);
    } else {
        TKVX_StringArray& values = chart.Values();
        values.SetFirstRowHeader(a.firstRowHeader);
        values.SetFirstColHeader(a.firstColHeader);
        values.SetValueOrientation(a.orientation.value_or(voRows));
        chart.SetDivChar(a.separator.value_or(';'));
        bool error = true;
        Guard(dialogs, [&] { error = values.LoadFromFile(path, chart.DivChar()); });
        // The loader's message said why (a file that cannot be opened was refused above).
        if (error)
            return false;
        chart.SetDataFileName(a.input == "-" ? std::string() : path);
    }

    // A change of type has checked the table and built its objects already; Redraw would
    // do both once more (and repeat a message about the values).
    const bool typeChanged = a.type && *a.type != chart.GraphicType();
    if (a.type)
        Guard(dialogs, [&] { chart.SetGraphicType(*a.type); });
    if (!IsSettingsFile(path) && !typeChanged)
        Guard(dialogs, [&] { chart.Redraw(); });
    if (a.dimension)
        Guard(dialogs, [&] { chart.SetDimension(*a.dimension); });
    return true;
}

// The output of one input: written, described or refused. Returns the exit code.
int RunOne(const ToolArguments& a, const std::string& output, PictureFormat format, Reporter& report)
{
    ToolDialogs dialogs(report);
    SetCurrentDialogs(&dialogs);
    struct DialogsScope {
        ~DialogsScope() { SetCurrentDialogs(nullptr); }
    } dialogsScope;
    TKurvex chart;
    std::string why;
    if (!ReadInput(chart, a, dialogs, why)) {
        if (!why.empty())   // else the chart's message said why
            report.Line(ReportKind::Error, why);
        return kUnusable;
    }
    if (a.command != ToolCommand::PrintValues)
        PrepareForRendering(chart, a.width, a.height);
    dialogs.InputTaken();
    if (dialogs.Refusals() > 0 && a.command != ToolCommand::Inspect && !a.keepGoing) {
        report.Line(ReportKind::Error,
                    std::string("Das Diagramm hat die Eingabe nicht wie verlangt übernommen: ")
                        + (output == "-" ? std::string("nichts geschrieben")
                                         : "die Datei " + output + " wurde nicht geschrieben")
                        + " (--keep-going schreibt, was das Diagramm zeigt)");
        return kRefused;
    }

    switch (a.command) {
    case ToolCommand::Inspect: {
        std::string json;
        Guard(dialogs, [&] {
            JsonValue j = DescribeChart(chart, dialogs.Messages());
            if (a.print.inspect)
                j.Set("print", DescribePrint(chart, a.print));
            json = j.Dump();
        });
        if (json.empty()) {
            report.Line(ReportKind::Error, "Das Diagramm kann nicht beschrieben werden");
            return kUnusable;
        }
        if (!WriteStandardOutput(json + '\n', why)) {
            report.Line(ReportKind::Error, StandardOutputFailure(why));
            return kFailed;
        }
        return 0;
    }
    case ToolCommand::PrintValues: return RunPrintValues(chart, a, output, report);
    case ToolCommand::Print:
        if (!PrintToPdf(chart, a.print, output, why)) {
            report.Line(ReportKind::Error, why);
            return kFailed;
        }
        return 0;
    default:
        if (!RenderDrawingArea(chart, output, format, why)) {
            report.Line(ReportKind::Error, why);
            return kFailed;
        }
        return 0;
    }
}

const char* Extension(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png: return "png";
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Svg: return "svg";
    case PictureFormat::Pdf: return "pdf";
    case PictureFormat::Emf: return "emf";
    }
    return "png";
}

// Several inputs into one folder, one process: a line per file, the worst status.
int RunBatch(ToolArguments a, PictureFormat format, Reporter& report)
{
    report.SetNameFiles(true);
    std::map<std::string, std::string> written;   // output -> the input it is made of
    int worst = 0;
    for (const std::string& input : a.inputs) {
        a.input = input;
        report.SetFile(input);
        std::string name = ExtractFileName(input);
        if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
            name.resize(dot);
        const std::string output = a.outputDir + "/" + name + "." + Extension(format);
        int rc = 0;
        if (const auto seen = written.find(output); seen != written.end()) {
            report.Line(ReportKind::Error, "Die Datei " + output + " ist schon aus " + seen->second
                                               + " entstanden und wird nicht überschrieben");
            rc = kFailed;
        } else {
            written.emplace(output, input);
            rc = RunOne(a, output, format, report);
            if (rc == 0)
                report.Line(ReportKind::Note, output + " geschrieben");
        }
        worst = std::max(worst, rc);
    }
    return worst;
}

// --messages json counts from the first argument: a refused command line says it so too.
bool WantsJsonMessages(const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--messages=json" || (args[i] == "--messages" && i + 1 < args.size() && args[i + 1] == "json"))
            return true;
    return false;
}

int Run(const std::vector<std::string>& args, Reporter& report)
{
    const bool values = !args.empty() && args[0] == "print-values";
    ToolArguments a;
    try {
        a = ParseArguments(args);
    } catch (const UsageError& e) {
        report.Line(ReportKind::Error, std::string(e.what())
                                           + (values ? " (kurvex print-values --help zeigt den Aufruf)"
                                                     : " (kurvex --help zeigt den Aufruf)"));
        return kUnusable;
    }
    if (a.command == ToolCommand::Help) {
        std::string why;
        if (!WriteStandardOutput(a.helpFor == ToolCommand::PrintValues ? PrintValuesUsage() : UsageText(), why)) {
            report.Line(ReportKind::Error, StandardOutputFailure(why));
            return kFailed;
        }
        return 0;
    }
    PictureFormat format = a.format.value_or(PictureFormat::Pdf);
    if (a.command == ToolCommand::Render) {
        format = a.format.value_or(PictureFormat::Png);
        if (!a.format && a.outputDir.empty() && !PictureFormatOf(a.output, format)) {
            report.Line(ReportKind::Error,
                        "unbekanntes Ausgabeformat '" + a.output + "' (.png, .bmp, .svg, .pdf oder .emf)");
            return kUnusable;
        }
    }
    if (!a.outputDir.empty())
        return RunBatch(a, format, report);
    report.SetFile(a.input);
    return RunOne(a, a.output, format, report);
}

}   // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    static Reporter report;   // Qt may still speak while the program ends
    report.SetJson(WantsJsonMessages(args));
    qtReport = &report;
    // The tool needs no window: whatever platform the environment names (one without a
    // display, a list, nothing), the chart is painted offscreen. Qt sees none of the tool's
    // arguments, so that none of them selects another platform either.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A closed pipe is a write error the tool reports, not a signal that ends it unnoticed.
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(QtNotes);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    ToolApplication app(qtArgc, qtArgv);
    // The one handler for whatever no step caught: a line on standard error, never an abort.
    try {
        return Run(args, report);
    } catch (const std::exception& e) {
        report.Line(ReportKind::Error, ExceptionText(e));
        return kFailed;
    }
}

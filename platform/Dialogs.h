#pragma once
// Everything the suite asks the user: message boxes, questions, file, colour and
// printer dialogs. The chart and the programs reach them only through the current
// Dialogs object; the programs install QtDialogs, the tests ScriptedDialogs
// (platform/ScriptedDialogs.h, in the library only tests and benchmarks link).
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Color.h"

class QDialog;
class QPrinter;
class QWidget;

enum class MsgKind { Plain, Warning, Information, Error, Confirmation };
enum class MsgButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct FileDialogOptions {
    std::string title;
    std::string filter;       // "Kurvex-Dateien (*.kxs)|*.kxs|Alle Dateien (*.*)|*.*"
    int filterIndex = 1;      // 1-based, as the filter lists its pairs
    std::string defaultExt;   // without the dot, e.g. "kxs"
    std::string initialDir;
    std::string fileName;   // proposed file name
    bool overwritePrompt = false;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool hideReadOnly = false;
    bool createPrompt = false;   // ask before accepting a name of a file that does not exist
};

struct FileDialogResult {
    std::string fileName;   // full path chosen
    int filterIndex = 1;    // filter pair chosen
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box. Plain: one OK button, no icon. The buttons "&Ja"/"&Nein" for YesNo.
    virtual MsgResult Message(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                              const std::string& caption = {}) = 0;
    virtual std::optional<FileDialogResult> OpenFile(const FileDialogOptions& options) = 0;
    virtual std::optional<FileDialogResult> SaveFile(const FileDialogOptions& options) = 0;
    virtual std::optional<TColor> ChooseColor(TColor initial) = 0;
    // Printer setup; true when the user confirmed.
    virtual bool PrinterSetup() = 0;
    // Runs one of our own dialogs modally and returns its result code (QDialog::Accepted,
    // QDialog::Rejected or what the dialog passed to done()). The caller owns the dialog.
    // By default the dialog's own modal loop.
    virtual int RunModal(QDialog& dialog);
    // A message box with a second text below the first that says why. By default the
    // first text alone.
    virtual MsgResult MessageWithDetail(MsgKind kind, const std::string& text, const std::string& detail)
    {
        (void)detail;
        return Message(kind, text);
    }

    // Shorthands.
    void ShowMessage(const std::string& text) { Message(MsgKind::Plain, text); }
    void Information(const std::string& text) { Message(MsgKind::Information, text); }
    void Information(const std::string& text, const std::string& detail)
    {
        MessageWithDetail(MsgKind::Information, text, detail);
    }
    void Warning(const std::string& text) { Message(MsgKind::Warning, text); }
    void Error(const std::string& text) { Message(MsgKind::Error, text); }
    bool AskYesNo(const std::string& text, MsgKind kind = MsgKind::Confirmation)
    {
        return Message(kind, text, MsgButtons::YesNo) == MsgResult::Yes;
    }
};

// The Dialogs object in use; a QtDialogs when none was installed.
Dialogs& CurrentDialogs();
// Installs d (not owned); nullptr returns to the built-in QtDialogs.
void SetCurrentDialogs(Dialogs* d);

// The Qt name filters (UTF-8) that QtDialogs shows for a filter of description|mask pairs:
// "Texte (*.txt;*.asc)|*.txt;*.asc|Bitmap|*.bmp" -> {"Texte (*.txt *.asc)", "Bitmap (*.bmp)"}.
std::vector<std::string> QtFileFilters(const std::string& filter);

// The process-wide printer that the printer setup configures and printing uses.
QPrinter& SharedPrinter();
// Puts a new Qt printer with the settings of the old one (queue or PDF file, paper,
// orientation, margins, resolution, copies) in the shared printer's place. A Qt printer
// whose job failed to start stays "active" and refuses every change and start after it.
// References to the old printer are no longer valid.
void RenewSharedPrinter();

// Modal Qt dialogs, parented to the active window.
class QtDialogs : public Dialogs {
public:
    MsgResult Message(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                      const std::string& caption = {}) override;
    MsgResult MessageWithDetail(MsgKind kind, const std::string& text, const std::string& detail) override;
    std::optional<FileDialogResult> OpenFile(const FileDialogOptions& options) override;
    std::optional<FileDialogResult> SaveFile(const FileDialogOptions& options) override;
    std::optional<TColor> ChooseColor(TColor initial) override;
    bool PrinterSetup() override;

private:
    MsgResult Show(MsgKind kind, const std::string& text, const std::string& detail, MsgButtons buttons,
                   const std::string& caption);
};

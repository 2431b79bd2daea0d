#pragma once
// The Dialogs of the tests. Only tests and benchmarks link it: no program can install it.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Dialogs.h"

// For tests: records every request and answers from a queue. With an empty queue a
// message box answers its default (Ok, or Yes for questions), file and colour dialogs
// are cancelled, the printer setup is confirmed and RunModal answers Rejected without
// showing the dialog. A queued ModalScript answers RunModal: the dialog is shown
// non-modally, the script drives it as a user would (and may close it with OK or
// Abbruch); a dialog the script leaves open is then closed like its close box does.
class ScriptedDialogs : public Dialogs {
public:
    enum class Request { Message, OpenFile, SaveFile, ChooseColor, PrinterSetup, RunModal };
    using ModalScript = std::function<void(QDialog&)>;
    struct Shown {
        Request request;
        MsgKind kind = MsgKind::Plain;
        MsgButtons buttons = MsgButtons::Ok;
        std::string text;   // message text, or the file dialog's title
        std::string detail;   // the second text of a message with detail
        std::string caption;
        FileDialogOptions file;   // for file dialogs
        TColor color = 0;         // for ChooseColor: the initial colour
        std::string dialogName;   // for RunModal: the dialog's object name (text: its title)
    };
    using Answer = std::variant<MsgResult, std::optional<FileDialogResult>, std::optional<TColor>, bool, ModalScript>;

    MsgResult Message(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                      const std::string& caption = {}) override;
    MsgResult MessageWithDetail(MsgKind kind, const std::string& text, const std::string& detail) override;
    std::optional<FileDialogResult> OpenFile(const FileDialogOptions& options) override;
    std::optional<FileDialogResult> SaveFile(const FileDialogOptions& options) override;
    std::optional<TColor> ChooseColor(TColor initial) override;
    bool PrinterSetup() override;
    int RunModal(QDialog& dialog) override;

    // Out of line: inlined into callers, g++ 12 warns falsely about the variant's move.
    void Push(Answer a);
    void PushModal(ModalScript script);
    void PushFile(const std::string& path, int filterIndex = 1)
    {
        Push(std::optional<FileDialogResult>(FileDialogResult{path, filterIndex}));
    }
    const std::vector<Shown>& Log() const { return log_; }
    // Only the texts of the message boxes, in order.
    std::vector<std::string> Texts() const;
    void Clear()
    {
        log_.clear();
        answers_.clear();
    }

private:
    // Logs an open or save dialog and answers it from the queue.
    std::optional<FileDialogResult> FileDialog(Request request, const FileDialogOptions& options);

    std::deque<Answer> answers_;
    std::vector<Shown> log_;
};

// The installed ScriptedDialogs, or nullptr when the current one is another kind.
ScriptedDialogs* CurrentScriptedDialogs();

/*
 * Answers dialog requests without a user: a request is first written to the log, then takes at
 * most one answer from the front of a first-in, first-out queue. Logging comes first, so a request
 * whose queued answer does not fit is still on record when the exception leaves. Callers hand
 * TakeAnswer a variable that already holds their default, and an empty queue leaves it standing.
 * Answers must therefore be pushed before the code that asks runs, in the order of its requests.
 */
#include "platform/ScriptedDialogs.h"

#include <QDialog>

#include <stdexcept>
#include <utility>

#include "platform/AccessibleNames.h"
#include "platform/TextCodec.h"

namespace {

MsgResult DefaultAnswer(MsgButtons buttons)
{
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::Yes : MsgResult::Ok;
}

bool Offers(MsgButtons buttons, MsgResult r)
{
    switch (buttons) {
    case MsgButtons::Ok: return r == MsgResult::Ok;
    case MsgButtons::YesNo: return r == MsgResult::Yes || r == MsgResult::No;
    case MsgButtons::YesNoCancel: return r == MsgResult::Yes || r == MsgResult::No || r == MsgResult::Cancel;
    case MsgButtons::OkCancel: return r == MsgResult::Ok || r == MsgResult::Cancel;
    }
    // A button set without a case above offers nothing, so a queued answer to it is refused.
    return false;
}

const char* RequestName(ScriptedDialogs::Request r)
{
    switch (r) {
    case ScriptedDialogs::Request::Message: return "Message";
    case ScriptedDialogs::Request::OpenFile: return "OpenFile";
    case ScriptedDialogs::Request::SaveFile: return "SaveFile";
    case ScriptedDialogs::Request::ChooseColor: return "ChooseColor";
    case ScriptedDialogs::Request::PrinterSetup: return "PrinterSetup";
    case ScriptedDialogs::Request::RunModal: return "RunModal";
    }
    return "?";
}


// Returns false and leaves out untouched on an empty queue. T must be the exact alternative that
// was pushed: a bool fits the printer setup, not a message box.
template <class T>
bool TakeAnswer(std::deque<ScriptedDialogs::Answer>& answers, ScriptedDialogs::Request request, T& out)
{
    if (answers.empty())
        return false;
    ScriptedDialogs::Answer a = std::move(answers.front());
    // Popped before the type check, so an answer that does not fit is used up by the throw and the
    // next request meets the one behind it.
    answers.pop_front();
    if (!std::holds_alternative<T>(a))
        throw std::logic_error(std::string("ScriptedDialogs: the queued answer does not fit a ") + RequestName(request)
                               + " request");
    out = std::get<T>(std::move(a));
    return true;
}

}   // namespace

MsgResult ScriptedDialogs::Message(MsgKind kind, const std::string& text, MsgButtons buttons,
                                   const std::string& caption)
{
    Shown s;
    s.request = Request::Message;
    s.kind = kind;
    s.buttons = buttons;
    s.text = text;
    s.caption = caption;
    log_.push_back(std::move(s));
    MsgResult r = DefaultAnswer(buttons);
    // The default is not checked, since TakeAnswer returns false for it. A queued Cancel for a
    // YesNo box throws here.
    if (TakeAnswer(answers_, Request::Message, r) && !Offers(buttons, r))
        throw std::logic_error("ScriptedDialogs: the queued answer is no button of the message box \"" + text + "\"");
    return r;
}

MsgResult ScriptedDialogs::MessageWithDetail(MsgKind kind, const std::string& text, const std::string& detail)
{
    // The size before Message appends is the index of the new entry.
    const size_t at = log_.size();
    const MsgResult r = Message(kind, text);
    log_[at].detail = detail;
    return r;
}

std::optional<FileDialogResult> ScriptedDialogs::FileDialog(Request request, const FileDialogOptions& options)
{
    Shown s;
    s.request = request;
    s.text = options.title;
    s.file = options;
    log_.push_back(std::move(s));
    std::optional<FileDialogResult> r;
    // A queued empty optional and an empty queue both end as a cancelled dialog.
    TakeAnswer(answers_, request, r);
    return r;
}

std::optional<FileDialogResult> ScriptedDialogs::OpenFile(const FileDialogOptions& options)
{
    return FileDialog(Request::OpenFile, options);
}

std::optional<FileDialogResult> ScriptedDialogs::SaveFile(const FileDialogOptions& options)
{
    return FileDialog(Request::SaveFile, options);
}

std::optional<TColor> ScriptedDialogs::ChooseColor(TColor initial)
{
    Shown s;
    s.request = Request::ChooseColor;
    s.color = initial;
    log_.push_back(std::move(s));
    std::optional<TColor> r;
    TakeAnswer(answers_, Request::ChooseColor, r);
    return r;
}

bool ScriptedDialogs::PrinterSetup()
{
    Shown s;
    s.request = Request::PrinterSetup;
    log_.push_back(std::move(s));
    bool r = true;
    TakeAnswer(answers_, Request::PrinterSetup, r);
    return r;
}

void ScriptedDialogs::Push(Answer a) { answers_.push_back(std::move(a)); }

void ScriptedDialogs::PushModal(ModalScript script) { Push(Answer(std::move(script))); }

int ScriptedDialogs::RunModal(QDialog& dialog)
{
    NameControlsFromLabels(&dialog);   // as the real modal path does
    Shown s;
    s.request = Request::RunModal;
    s.text = EncodeText(dialog.windowTitle());
    s.dialogName = EncodeText(dialog.objectName());
    log_.push_back(std::move(s));
    ModalScript script;
    // Clears the result of an earlier run, so that result() below reports what this script or the
    // closing has set.
    dialog.setResult(QDialog::Rejected);
    // An empty script counts as no answer, because calling an empty std::function throws.
    if (!TakeAnswer(answers_, Request::RunModal, script) || !script)
        return QDialog::Rejected;
    dialog.show();
    script(dialog);
    // accept() and reject() hide the dialog, so a script that ended it that way skips this.
    if (dialog.isVisible())
        dialog.close();
    return dialog.result();
}

std::vector<std::string> ScriptedDialogs::Texts() const
{
    std::vector<std::string> texts;
    for (const Shown& s : log_)
        if (s.request == Request::Message)
            texts.push_back(s.text);
    return texts;
}

// Casting the pointer gives nullptr for another kind of Dialogs, where casting the reference would
// throw.
ScriptedDialogs* CurrentScriptedDialogs() { return dynamic_cast<ScriptedDialogs*>(&CurrentDialogs()); }

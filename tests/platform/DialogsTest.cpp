/*
 * Exercises the dialog layer without a user: a scripted object takes answers from a queue and logs
 * what was asked. The tests push answers, issue requests and then read the log, covering defaults
 * for an empty queue, answers of the wrong kind, and real QDialog objects driven by a callback.
 * Further tests cover which dialog object is current and how filter strings are turned into Qt
 * name filters. The current object is global, so the test that replaces it puts the earlier one
 * back.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"

namespace {

// Shared by open and save requests. The filter holds two pairs of description and mask, separated
// by bars.
FileDialogOptions SaveOptions()
{
    FileDialogOptions o;
    o.title = "Diagramm speichern";
    o.filter = "Diagrammdateien (*.kxs)|*.kxs|Alle Dateien (*.*)|*.*";
    o.defaultExt = "kxs";
    o.fileName = "/tmp/Chart.kxs";
    o.overwritePrompt = true;
    return o;
}

}   // namespace

TEST(ScriptedDialogs, EmptyQueueGivesTheDefaults)
{
    ScriptedDialogs d;
    // The default depends on the buttons: Ok where the box has one, otherwise Yes.
    EXPECT_EQ(d.Message(MsgKind::Plain, "a"), MsgResult::Ok);
    EXPECT_EQ(d.Message(MsgKind::Warning, "b", MsgButtons::YesNo), MsgResult::Yes);
    EXPECT_EQ(d.Message(MsgKind::Confirmation, "c", MsgButtons::YesNoCancel), MsgResult::Yes);
    EXPECT_EQ(d.Message(MsgKind::Information, "d", MsgButtons::OkCancel), MsgResult::Ok);
    EXPECT_TRUE(d.AskYesNo("e"));
    // File and colour requests fall back to "nothing chosen", while the printer set-up counts as
    // confirmed.
    EXPECT_EQ(d.OpenFile(SaveOptions()), std::nullopt);
    EXPECT_EQ(d.SaveFile(SaveOptions()), std::nullopt);
    EXPECT_EQ(d.ChooseColor(clRed), std::nullopt);
    EXPECT_TRUE(d.PrinterSetup());
    // Four messages, one yes/no question, two file requests, one colour and one printer request
    // make nine; defaulted requests are logged too.
    EXPECT_EQ(d.Log().size(), 9u);
}

TEST(ScriptedDialogs, AnswersFromTheQueueInOrderAndLogsEveryRequest)
{
    ScriptedDialogs d;
    // The pushes must follow the order of the requests below, since each request takes the front
    // answer.
    d.Push(MsgResult::No);
    d.PushFile("/data/Chart.kxs", 2);
    d.Push(std::optional<TColor>(clLime));
    d.Push(false);
    d.Push(MsgResult::Cancel);

    EXPECT_FALSE(d.AskYesNo("Möchten Sie das Dateisystem trotzdem deaktivieren ?", MsgKind::Warning));
    const auto file = d.SaveFile(SaveOptions());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->fileName, "/data/Chart.kxs");
    EXPECT_EQ(file->filterIndex, 2);
    EXPECT_EQ(d.ChooseColor(clBtnFace), std::optional<TColor>(clLime));
    EXPECT_FALSE(d.PrinterSetup());
    EXPECT_EQ(d.Message(MsgKind::Error, "x", MsgButtons::YesNoCancel, "Titel"), MsgResult::Cancel);
    // The queue is used up: defaults again.
    EXPECT_EQ(d.OpenFile({}), std::nullopt);

    const auto& log = d.Log();
    // Five requests answered from the queue plus the final OpenFile that got the default.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].request, ScriptedDialogs::Request::Message);
    // AskYesNo is logged as an ordinary message with yes and no buttons, keeping the kind it was
    // given.
    EXPECT_EQ(log[0].kind, MsgKind::Warning);
    EXPECT_EQ(log[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(log[0].text, "Möchten Sie das Dateisystem trotzdem deaktivieren ?");
    EXPECT_EQ(log[1].request, ScriptedDialogs::Request::SaveFile);
    // For file requests the log text is the dialog title.
    EXPECT_EQ(log[1].text, "Diagramm speichern");
    EXPECT_EQ(log[1].file.filter, SaveOptions().filter);
    EXPECT_EQ(log[1].file.defaultExt, "kxs");
    EXPECT_TRUE(log[1].file.overwritePrompt);
    EXPECT_EQ(log[2].request, ScriptedDialogs::Request::ChooseColor);
    EXPECT_EQ(log[2].color, clBtnFace);
    EXPECT_EQ(log[3].request, ScriptedDialogs::Request::PrinterSetup);
    EXPECT_EQ(log[4].kind, MsgKind::Error);
    EXPECT_EQ(log[4].caption, "Titel");
    EXPECT_EQ(log[5].request, ScriptedDialogs::Request::OpenFile);

    // Texts lists message texts only: the save title stands in log[1] but is missing here.
    EXPECT_EQ(d.Texts(), (std::vector<std::string>{"Möchten Sie das Dateisystem trotzdem deaktivieren ?", "x"}));
    d.Clear();
    EXPECT_TRUE(d.Log().empty());
    EXPECT_TRUE(d.Texts().empty());
}

TEST(ScriptedDialogs, ShorthandsShowTheirKind)
{
    ScriptedDialogs d;
    d.ShowMessage("p");
    d.Information("i");
    d.Warning("w");
    d.Error("e");
    const MsgKind kinds[] = {MsgKind::Plain, MsgKind::Information, MsgKind::Warning, MsgKind::Error};
    ASSERT_EQ(d.Log().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.Log()[i].kind, kinds[i]);
        EXPECT_EQ(d.Log()[i].buttons, MsgButtons::Ok);
    }
    EXPECT_EQ(d.Texts(), (std::vector<std::string>{"p", "i", "w", "e"}));
}

TEST(ScriptedDialogs, AnswerThatDoesNotFitTheRequestIsAScriptError)
{
    {
        ScriptedDialogs d;
        d.Push(true);
        EXPECT_THROW(d.Message(MsgKind::Plain, "a"), std::logic_error);
        // The request enters the log before its answer is checked, so a failing script still shows
        // what was asked.
        EXPECT_EQ(d.Texts(), std::vector<std::string>{"a"});   // still logged
    }
    {
        ScriptedDialogs d;
        d.Push(MsgResult::Yes);
        EXPECT_THROW(d.OpenFile({}), std::logic_error);
    }
    {
        ScriptedDialogs d;
        d.PushFile("/x");
        EXPECT_THROW(d.ChooseColor(clRed), std::logic_error);
    }
    {
        ScriptedDialogs d;
        d.Push(std::optional<TColor>(clRed));
        EXPECT_THROW(d.PrinterSetup(), std::logic_error);
    }
    {
        // An answer the box has no button for.
        ScriptedDialogs d;
        d.Push(MsgResult::Yes);
        EXPECT_THROW(d.Message(MsgKind::Plain, "ok only"), std::logic_error);
        // The second throw also proves that the unsuitable Yes was removed from the queue; had it
        // stayed in front, AskYesNo would have accepted it.
        d.Push(MsgResult::Cancel);
        EXPECT_THROW(d.AskYesNo("ja oder nein"), std::logic_error);
    }
}

TEST(CurrentDialogs, InstalledObjectElseTheQtDialogs)
{
    // Kept so that later tests find the dialog object that was installed before.
    Dialogs* const before = &CurrentDialogs();
    ScriptedDialogs mine;
    SetCurrentDialogs(&mine);
    EXPECT_EQ(&CurrentDialogs(), &mine);
    EXPECT_EQ(CurrentScriptedDialogs(), &mine);
    CurrentDialogs().Warning("w");
    EXPECT_EQ(mine.Texts(), std::vector<std::string>{"w"});

    // A null pointer selects the Qt dialogs, and it also detaches the local object before it goes
    // out of scope.
    SetCurrentDialogs(nullptr);
    EXPECT_NE(dynamic_cast<QtDialogs*>(&CurrentDialogs()), nullptr);
    EXPECT_EQ(CurrentScriptedDialogs(), nullptr);
    SetCurrentDialogs(before);
}

TEST(QtFileFilters, PairsBecomeQtNameFilters)
{
    EXPECT_EQ(QtFileFilters("Diagrammdateien (*.kxs)|*.kxs|Alle Dateien (*.*)|*.*"),
              (std::vector<std::string>{"Diagrammdateien (*.kxs)", "Alle Dateien (*.*)"}));
    // Several masks, a description without masks, an odd trailing description.
    EXPECT_EQ(QtFileFilters("Texte (*.txt;*.asc)|*.txt;*.asc|Bitmap|*.BMP|Rest"),
              (std::vector<std::string>{"Texte (*.txt *.asc)", "Bitmap (*.BMP)"}));
    // The literal is split because a hex escape takes every hex digit after it, and the "e" of
    // "en" would be read as one.
    EXPECT_EQ(QtFileFilters("Gr\xC3\xB6\xC3\x9F"
                            "en (*.g)|*.g"),
              std::vector<std::string>{"Größen (*.g)"});
    EXPECT_TRUE(QtFileFilters("").empty());
}

TEST(ScriptedDialogs, RunModalShowsTheDialogToItsScript)
{
    ScriptedDialogs d;
    QDialog dialog;
    dialog.setObjectName("TestDlg");
    dialog.setWindowTitle(QString::fromUtf8("Größe wählen"));
    QLineEdit* edit = new QLineEdit(&dialog);

    // Without a script the dialog is answered as closed at once, never shown.
    EXPECT_EQ(d.RunModal(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    struct Case {
        const char* what;
        std::function<void(QDialog&)> close;
        int result;
    };
    const Case cases[] = {
        {"accepted by the script", [](QDialog& dlg) { dlg.accept(); }, QDialog::Accepted},
        {"rejected by the script", [](QDialog& dlg) { dlg.reject(); }, QDialog::Rejected},
        {"own result code", [](QDialog& dlg) { dlg.done(7); }, 7},
        {"left open: closed like the close box", [](QDialog&) {}, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool sawItVisible = false;
        // Runs while RunModal has the dialog on screen. Capturing by reference is fine because
        // RunModal is called within the same pass of the loop.
        d.PushModal([&](QDialog& dlg) {
            sawItVisible = dlg.isVisible();
            QTest::keyClicks(edit, "42");
            c.close(dlg);
        });
        // Queued behind the script to show that RunModal takes one answer only. A yes/no box
        // defaults to Yes, so the No below can only come from here.
        d.Push(MsgResult::No);   // the next request gets the next answer
        EXPECT_EQ(d.RunModal(dialog), c.result);
        EXPECT_TRUE(sawItVisible);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(d.Message(MsgKind::Plain, "weiter", MsgButtons::YesNo), MsgResult::No);
    }
    // Four cases typed "42" into the same field, which keeps its text between the runs.
    EXPECT_EQ(edit->text(), "42424242");

    ASSERT_FALSE(d.Log().empty());
    // The first entry belongs to the call without a script, so that one is logged as well, with
    // window title and object name.
    EXPECT_EQ(d.Log()[0].request, ScriptedDialogs::Request::RunModal);
    EXPECT_EQ(d.Log()[0].text, "Größe wählen");
    EXPECT_EQ(d.Log()[0].dialogName, "TestDlg");

    // A queued answer of another kind is a script error, and a script is none for a message box.
    d.Push(MsgResult::Ok);
    // The rejected Ok is used up here; otherwise the message box below would take it and not
    // throw.
    EXPECT_THROW(d.RunModal(dialog), std::logic_error);
    d.PushModal([](QDialog&) {});
    EXPECT_THROW(d.Message(MsgKind::Plain, "a"), std::logic_error);
}

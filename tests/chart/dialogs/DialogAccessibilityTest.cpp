// Every dialog as a screen reader meets it: each control reachable by Tab has a name.
#include <gtest/gtest.h>

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/dialogs/KVX_CopyToClipboard.h"
#include "chart/dialogs/KVX_DefaultFilePrefix.h"
#include "chart/dialogs/KVX_GraphicAreaEdit.h"
#include "chart/dialogs/KVX_InitValues.h"
#include "chart/dialogs/KVX_PrintArea.h"
#include "chart/dialogs/KVX_PrintValues.h"
#include "chart/dialogs/KVX_SeriesEditRuntime.h"
#include "chart/dialogs/KVX_ValuesEdit.h"
#include "chart/widgets/KVX_AboutBox.h"
#include "platform/AccessibleNames.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/RecordingPrinter.h"

namespace {

// Opens each dialog modally with a scripted step that collects its unnamed controls while it is
// showing. The trace names the dialog in a failure message.
TEST(DialogAccessibility, EveryControlOfEveryDialogHasAnAccessibleName)
{
    // Declared before the list because one entry captures it by reference and hands its address to
    // a dialog.
    RecordingPrinter printer;
    // Holds functions instead of finished dialogs, so each dialog is created in its own pass and
    // destroyed at the end of it.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> dialogs = {
        {"Grafik exportieren", [] { return std::make_unique<TKVX_CopyToClipboardDlg>(); }},
        {"Dateipräfix", [] { return std::make_unique<TKVX_DefaultFilePrefixDlg>(); }},
        {"Achsen und Fläche", [] { return std::make_unique<TKVX_GraphicAreaEditDlg>(); }},
        {"Startwerte", [] { return std::make_unique<TKVX_InitValuesDlg>(); }},
        {"Grafik drucken", [] { return std::make_unique<TKVX_PrintAreaDlg>(); }},
        {"Werte drucken", [&] { return std::make_unique<TKVX_PrintValuesDlg>(nullptr, &printer); }},
        {"Serien", [] { return std::make_unique<TKVX_SeriesEditRuntimeDlg>(); }},
        {"Werte", [] { return std::make_unique<TKVX_ValuesEditDlg>(); }},
        {"Info", [] { return std::make_unique<TKVX_AboutBoxDlg>(); }},
    };
    ScriptedDialogs* scripted = CurrentScriptedDialogs();
    for (const auto& [what, make] : dialogs) {
        SCOPED_TRACE(what);
        scripted->Clear();
        std::unique_ptr<QDialog> dialog = make();
        // Starts with an entry, so the test fails if the scripted step never runs; an empty start
        // would pass unnoticed.
        std::vector<QString> unnamed{QStringLiteral("not shown")};
        scripted->PushModal([&](QDialog& d) { unnamed = UnnamedControls(&d); });
        CurrentDialogs().RunModal(*dialog);
        std::string list;
        for (const QString& u : unnamed)
            list += u.toStdString() + " ";
        EXPECT_TRUE(unnamed.empty()) << list;
    }
}

// Checks the wording of the names as well, on four edits of one dialog.
TEST(DialogAccessibility, ANameIsTheCaptionBesideTheControl)
{
    ScriptedDialogs* scripted = CurrentScriptedDialogs();
    scripted->Clear();
    TKVX_ValuesEditDlg dialog;
    std::vector<std::string> names;
    // The step must be queued before RunModal, which runs it while the dialog is open.
    scripted->PushModal([&](QDialog& d) {
        for (const char* control : {"EditCurrentRow", "EditCurrentCol", "SpinEditRowCount", "SpinEditColCount"})
            names.push_back(d.findChild<QWidget*>(control)->accessibleName().toStdString());
    });
    CurrentDialogs().RunModal(dialog);
    // The names stand in the order of the control list above. If the step never ran, names would
    // be empty and the comparison would fail.
    EXPECT_EQ(names, (std::vector<std::string>{"Zeile", "Spalte", "Zeilen", "Spalten"}));
}

}   // namespace

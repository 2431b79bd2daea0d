/*
 * Ties a chart to a settings file and a data file named after its prefix. Reading asks the host
 * for the settings name, picks the folder by mode and hands the path to LoadSettings, which brings
 * in the data file too; when the settings file is absent, the open dialog takes over. Writing must
 * settle and store the prefix first, because the host derives the file names from it, and then
 * passes both paths to SaveSettings.
 */
#include "chart/io/KVX_DefaultFiles.h"

#include <QDialog>

#include "chart/dialogs/KVX_DefaultFilePrefix.h"
#include "chart/io/KVX_ChartFiles.h"
#include "chart/io/KVX_Settings.h"
#include "platform/Dialogs.h"
#include "platform/SafeFile.h"

// An empty prefix passes; WriteDefaultFiles tests separately for an empty settings name. A single
// dot is accepted, so "v1.2" passes while "v1..2" does not.
bool IsValidFilePrefix(const std::string& prefix)
{
    if (prefix.find("..") != std::string::npos)
        return false;
    for (const char c : prefix) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
        // character; unsigned it is 195 and passes.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127)
            return false;
        switch (c) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|': return false;
        default: break;
        }
    }
    return true;
}

std::string InvalidFilePrefixMessage(const std::string& prefix)
{
    return "Der DefaultFilePrefix '" + prefix
        + "' ist unzulässig - Er darf kein Laufwerk, keinen Pfad, kein '..' "
          "und keines der Zeichen \\ / : * ? \" < > | enthalten !";
}

std::string DefaultSettingsPath(TKVX_ChartFiles& chart, const std::string& name)
{
    // The separator is added only here: CurrentDirectory comes without a final one,
    // ProgramDirectory with it.
    if (chart.Designing())
        return chart.CurrentDirectory() + "/" + name;
    return chart.ProgramDirectory() + name;
}

void ReadDefaultFiles(TKVX_ChartFiles& chart)
{
    if (!chart.UseDefaultFiles())
        return;
    const std::string name = chart.DefaultSettingsFileName();
    const std::string path = DefaultSettingsPath(chart, name);
    // An empty name would open the folder itself.
    if (!name.empty() && FileExists(path)) {
        LoadSettings(chart, path);
        return;
    }
    CurrentDialogs().Warning("Das Standarddiagramm konnte nicht geöffnet werden - Die Datei " + name
                             + " liegt nicht im " + "Programmverzeichnis !");
    LoadWithDialog(chart);
}

void WriteDefaultFiles(TKVX_ChartFiles& chart)
{
    if (!chart.UseDefaultFiles())
        return;
    // A chart being destroyed neither asks for a prefix nor stores one; it is written under the
    // prefix it already has.
    if (!chart.Destroying()) {
        const std::string automatic = chart.AutomaticFilePrefix();
        std::string prefix = chart.DefaultFilePrefix();
        if (chart.AutoSave()) {
            prefix = automatic;
        } else if (prefix.empty()) {
            TKVX_DefaultFilePrefixDlg dialog(chart.DialogParent());
            dialog.SetComponentName(chart.ComponentName());
            dialog.SetAutoPrefix(automatic);
            CurrentDialogs().RunModal(dialog);
            prefix = dialog.Prefix();
        }
        if (!IsValidFilePrefix(prefix)) {
            CurrentDialogs().ShowMessage(InvalidFilePrefixMessage(prefix));
            return;
        }
        chart.StoreDefaultFilePrefixDirect(prefix);
    }
    // (The stored properties themselves are the host's business.)
    if (!IsValidFilePrefix(chart.DefaultFilePrefix())) {
        CurrentDialogs().ShowMessage(InvalidFilePrefixMessage(chart.DefaultFilePrefix()));
        return;
    }
    const std::string settingsName = chart.DefaultSettingsFileName();
    if (settingsName.empty()) {
        CurrentDialogs().Error(
            "Die Standarddateien wurden nicht gespeichert: Es ist kein DefaultFilePrefix festgelegt.");
        return;
    }
    const std::string dir = chart.CurrentDirectory();
    SaveSettings(chart, dir + "/" + settingsName, dir + "/" + chart.DefaultDataFileName());
}

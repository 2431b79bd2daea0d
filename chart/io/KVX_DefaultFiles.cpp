#include "chart/io/KVX_DefaultFiles.h"

#include <QDialog>

#include "chart/dialogs/KVX_DefaultFilePrefix.h"
#include "chart/io/KVX_Settings.h"
#include "chart/widgets/KVX_Host.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/SafeFile.h"

namespace {

std::string CurrentDirectory(const TKurvex& chart)
{
    static const TKVX_Host runMode;
    return (chart.Host() ? chart.Host() : &runMode)->CurrentDirectory();
}

std::string AutomaticPrefix(const TKurvex& chart)
{
    static const TKVX_Host runMode;
    const TKVX_Host& host = chart.Host() ? *chart.Host() : runMode;
    return host.OwnerName(chart) + "_" + chart.objectName().toStdString();
}

}   // namespace

bool IsValidFilePrefix(const std::string& prefix)
{
    if (prefix.find("..") != std::string::npos)
        return false;
    for (const char c : prefix) {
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

std::string DefaultSettingsPath(TKurvex& chart, const std::string& name)
{
    if (chart.Designing())
        return CurrentDirectory(chart) + "/" + name;
    static const TKVX_Host runMode;
    return (chart.Host() ? chart.Host() : &runMode)->ProgramDirectory() + name;
}

void ReadDefaultFiles(TKurvex& chart)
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

void WriteDefaultFiles(TKurvex& chart)
{
    if (!chart.UseDefaultFiles())
        return;
    if (!chart.Destroying()) {
        const std::string automatic = AutomaticPrefix(chart);
        std::string prefix = chart.DefaultFilePrefix();
        if (chart.AutoSave()) {
            prefix = automatic;
        } else if (prefix.empty()) {
            TKVX_DefaultFilePrefixDlg dialog(&chart);
            dialog.SetComponentName(chart.objectName().toStdString());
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
    const std::string dir = CurrentDirectory(chart);
    SaveSettings(chart, dir + "/" + settingsName, dir + "/" + chart.DefaultDataFileName());
}

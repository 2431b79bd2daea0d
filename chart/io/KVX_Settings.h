#pragma once
// The chart's settings file (.kxs, INI text) and the data file that travels with it.
// Reading a settings file also reads its data file; writing one writes the other.
#include <string>

class TKVX_ChartFiles;

// Reads the settings file and the data file named in it (only a file of that name in
// the settings file's folder), then rebuilds the diagram. False when the settings file
// does not exist (after its message). A number or colour that cannot be converted
// throws EConvertError; what was read until then stays applied.
bool LoadSettings(TKVX_ChartFiles& chart, const std::string& fileName);

// Writes the settings into settingsFile (naming the data file without its folder) and
// the value table into dataFile. Both are written to temporary files first and then
// renamed over the old ones; any failure is reported to the user and leaves both old
// files as they were. True when both files were written.
bool SaveSettings(TKVX_ChartFiles& chart, const std::string& settingsFile, const std::string& dataFile);

// The open dialog, then LoadSettings (the toolbar's load button).
void LoadWithDialog(TKVX_ChartFiles& chart);
// Two save dialogs (settings, then data), then SaveSettings (the toolbar's save button).
void SaveWithDialog(TKVX_ChartFiles& chart);

#pragma once
// The default files of a chart: a settings file and a data file named after its
// DefaultFilePrefix, read when the chart has been loaded and written when a designer
// stores it, so that a designed table and its series come along into the program.
#include <string>

class TKVX_ChartFiles;

// A prefix is a bare file-name stem: no drive, folder, "..", or character that a file
// name cannot hold.
bool IsValidFilePrefix(const std::string& prefix);
// The refusal of an unusable prefix.
std::string InvalidFilePrefixMessage(const std::string& prefix);

// Where the default settings file is looked for: the current folder in design mode,
// the program's folder in run mode.
std::string DefaultSettingsPath(TKVX_ChartFiles& chart, const std::string& name);

// The default-file part of Loaded: reads the default settings file with its data file;
// a missing file is reported and the open dialog offered instead. Nothing without
// UseDefaultFiles.
void ReadDefaultFiles(TKVX_ChartFiles& chart);
// The default-file part of WriteState: fixes the prefix (automatically, or by asking)
// and writes both files into the current folder. Nothing without UseDefaultFiles.
void WriteDefaultFiles(TKVX_ChartFiles& chart);

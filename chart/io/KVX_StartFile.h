#pragma once
// The file a program is started with, as a double-click on a settings or data file in
// the file manager passes it.
#include <QStringList>

#include <optional>
#include <string>

class TKVX_ChartFiles;

// The first argument after the program's name that is not an option ("-x", "--x"), as
// the local file name; none when there is no such argument.
std::optional<std::string> StartFileArgument(const QStringList& arguments);

// Loads a settings file (".kxs", in any case) with its data file; a ".csv" file (any case)
// into the table, its separator and decimal mark detected; any other file as a data file
// with the chart's separator; header flags stay the chart's. Then redraws. Failures are
// reported to the user as loading through the toolbar reports them; false then.
bool LoadStartFile(TKVX_ChartFiles& chart, const std::string& fileName);

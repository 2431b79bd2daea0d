/*
 * Picks the first usable command-line argument and loads it by its extension, naming the chart's
 * data file and redrawing only after a successful load.
 */
#include "chart/io/KVX_StartFile.h"

#include <QFile>
#include <QStringList>

#include "chart/io/KVX_Settings.h"
#include "chart/io/KVX_ChartFiles.h"
#include "chart/model/KVX_CsvCells.h"
#include "platform/CsvReader.h"

namespace {

bool IsSettingsFileName(const std::string& fileName)
{
    return QString::fromStdString(fileName).endsWith(QStringLiteral(".kxs"), Qt::CaseInsensitive);
}

}   // namespace

std::optional<std::string> StartFileArgument(const QStringList& arguments)
{
    // Index 0 is the program's own name; a lone "-" is skipped like any option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        return QFile::encodeName(argument).toStdString();
    }
    return std::nullopt;
}

bool LoadStartFile(TKVX_ChartFiles& chart, const std::string& fileName)
{
    // No Redraw here, since LoadSettings rebuilds the diagram itself.
    if (IsSettingsFileName(fileName))
        return LoadSettings(chart, fileName);
    // The four characters of ".csv" are cut below, so "a.CSV" gives "a.kxd".
    if (IsCsvFileName(fileName)) {
        if (LoadCsvIntoTable(chart.Values(), fileName, CsvOptions{}))
            return false;
        // Saving writes the chart's own data file: beside the CSV file, never over it.
        chart.SetDataFileName(fileName.substr(0, fileName.size() - 4) + ".kxd");
        chart.Redraw();
        return true;
    }
    // True from the loader means failure, so the old data file name stays.
    if (chart.Values().LoadFromFile(fileName, chart.DivChar()))
        return false;
    chart.SetDataFileName(fileName);
    chart.Redraw();
    return true;
}

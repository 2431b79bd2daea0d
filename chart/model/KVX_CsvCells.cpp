/*
 * Moves cells between CSV files and the value table in both directions. Loading reads the whole
 * file into a result first and touches the table only once that result is known to be good, so a
 * failed read leaves the old cells alone. Saving builds the full text in memory and then hands it
 * to the file writer in one piece.
 */
#include "chart/model/KVX_CsvCells.h"

#include <climits>

#include "chart/model/KVX_StringArray.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "platform/System.h"

bool LoadCsvIntoTable(TKVX_StringArray& table, const std::string& fileName, const CsvOptions& options,
                      std::string* note)
{
    BusyCursor busy;
    CsvResult csv = ReadCsvFile(fileName, options);
    // The table counts in int32_t, so larger counts are refused here, before the casts in
    // FillTableFromCsv could cut them.
    if (csv.ok && (csv.rows > static_cast<size_t>(INT32_MAX) || csv.cols > static_cast<size_t>(INT32_MAX))) {
        csv.ok = false;
        csv.error = "Die CSV-Datei " + fileName + " ist zu groß für die Wertetabelle.";
    }
    if (!csv.ok) {
        CurrentDialogs().Information(csv.error);
        return true;
    }
    FillTableFromCsv(table, csv);
    if (note && !csv.note.empty())
        *note = "CSV-Datei " + fileName + ": " + csv.note;
    return false;
}

void FillTableFromCsv(TKVX_StringArray& table, const CsvResult& csv)
{
    // The table asks by column and row, the CSV result by row and column, hence the swapped
    // arguments.
    table.ReplaceAll(static_cast<int32_t>(csv.cols), static_cast<int32_t>(csv.rows),
                     [&](size_t col, size_t row) { return csv.Cell(row, col); });
}

std::string TableCsvText(const TKVX_StringArray& table, int32_t fromCol, int32_t fromRow, int32_t toCol,
                         int32_t toRow, char separator, bool pointDecimal, const char* lineEnd)
{
    std::string out;
    for (int32_t r = fromRow; r <= toRow; ++r) {
        for (int32_t c = fromCol; c <= toCol; ++c) {
            if (c > fromCol)
                out.push_back(separator);
            const std::string_view cell = table.GetCell(c, r);
            // Alone on its line an empty cell would be an empty line, which readers skip.
            if (cell.empty() && fromCol == toCol)
                out.append("\"\"");
            else
                out.append(CsvField(pointDecimal ? PointDecimalText(cell) : std::string(cell), separator));
        }
        out.append(lineEnd);
    }
    return out;
}

void SaveTableAsCsv(const TKVX_StringArray& table, const std::string& fileName)
{
    Guarded("Fehler in TStringArray.SaveToFile", [&] {
        BusyCursor busy;
        // With rows but no columns the loops would still write bare line ends, so an empty table
        // gives an empty text.
        WriteFileAtomically(fileName, table.ColCount() == 0 || table.RowCount() == 0
                                          ? std::string()
                                          : TableCsvText(table, 0, 0, table.ColCount() - 1, table.RowCount() - 1, ',',
                                                         true));
    });
}

#pragma once
// The value table and CSV files: reading one into the table, and the table as CSV text
// for other programs (the export and the clipboard).
#include <string>

#include "platform/CsvReader.h"

class TKVX_StringArray;

// Reads a CSV file into the table (size and cells; flags and orientation stay). Returns
// Error, as LoadFromFile does: a missing or bad file is shown to the user and leaves the
// table as it was. A skipped count line goes to note (not shown) when note is given.
bool LoadCsvIntoTable(TKVX_StringArray& table, const std::string& fileName, const CsvOptions& options,
                      std::string* note = nullptr);

// Sets the table to a read result's cells; all or nothing.
void FillTableFromCsv(TKVX_StringArray& table, const CsvResult& csv);

// Cells fromCol ... toCol, fromRow ... toRow (inclusive) as CSV: fields separated by
// separator, lines ended by lineEnd, texts quoted where needed; with pointDecimal the
// numbers get the decimal point.
std::string TableCsvText(const TKVX_StringArray& table, int32_t fromCol, int32_t fromRow, int32_t toCol,
                         int32_t toRow, char separator, bool pointDecimal, const char* lineEnd = "\r\n");

// The whole table as a CSV file for other programs ("," and "."), written safely.
// A write failure throws "Fehler in TStringArray.SaveToFile".
void SaveTableAsCsv(const TKVX_StringArray& table, const std::string& fileName);

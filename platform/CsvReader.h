#pragma once
// CSV files as other programs write them (RFC 4180: quotes, separators and line breaks
// inside quotes, CR LF or LF), turned into the value table's texts: numbers with the
// decimal comma, missing values as empty cells, texts as they stand. The quoting rules
// are libcsv's; what is ours is which separator and decimal mark a file uses.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CsvDecimal { Detect, Point, Comma };

struct CsvOptions {
    // ',', ';', '\t' or ' ' (one or more blanks); none: the one the file uses.
    std::optional<char> separator;
    // Point: every C number is rewritten with the decimal comma; Comma: cells stay as they stand.
    CsvDecimal decimal = CsvDecimal::Detect;
    // A first line shorter than the rest is the line of counts some data sets begin with,
    // and is skipped; without, it is an error like any other short line.
    bool countLine = true;
    // An empty line is a row of one empty cell (a spreadsheet's column with an empty cell),
    // not a line to skip.
    bool emptyLines = false;
};

struct CsvResult {
    bool ok = false;
    // Where and why reading failed: "Zeile 7, Feld 3: ...", lines and fields counted from 1.
    std::string error;
    // Said, not failed: the skipped first line of counts.
    std::string note;
    char separator = ',';
    bool decimalPoint = false;   // the numbers were rewritten from "." to ","
    size_t rows = 0;
    size_t cols = 0;

    // The table's texts, row by row.
    std::string_view Cell(size_t row, size_t col) const
    {
        const size_t i = row * cols + col;
        const size_t from = i == 0 ? 0 : ends[i - 1];
        return std::string_view(bytes).substr(from, ends[i] - from);
    }
    std::string bytes;
    std::vector<size_t> ends;   // end of each cell in bytes, rows * cols of them
};

// Reads CSV text (a file's bytes or the clipboard's table).
CsvResult ReadCsv(std::string_view text, const CsvOptions& options = {});

// Reads a file; a failure's message names it: "Fehler in der CSV-Datei <name>: Zeile 7, Feld 3: ...".
CsvResult ReadCsvFile(const std::string& fileName, const CsvOptions& options = {});

// Whether a file name ends in ".csv", in any case.
bool IsCsvFileName(const std::string& fileName);

// A cell as a CSV field: quoted (quotes doubled) where it holds the separator, a quote,
// a line break or leading or trailing blanks, else as it stands.
std::string CsvField(std::string_view text, char separator);

// A table text in the spelling other programs read: a valid number with the decimal
// comma ("-1,5e-3") gets the decimal point ("-1.5e-3"); anything else stays.
std::string PointDecimalText(std::string_view text);

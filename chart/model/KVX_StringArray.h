#pragma once
// The chart's table of values: a grid of text cells with optional header row and
// header column, its validity test, extremes search and data file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/model/KVX_CellRow.h"
#include "chart/model/KurvexTypes.h"

class TKVX_StringArray {
public:
    using ChangeEvent = std::function<void(TKVX_StringArray* sender)>;

    TKVX_StringArray();   // 1 x 1 holding "0"
    ~TKVX_StringArray();
    TKVX_StringArray(const TKVX_StringArray&) = delete;
    TKVX_StringArray& operator=(const TKVX_StringArray&) = delete;

    // Cells. An index outside the table throws EListError, unchanged by callers. The text
    // GetCell gives is valid until the table changes. SetCell raises std::bad_alloc where
    // memory runs out or the texts of the row would pass 4 GB; the table stays as it was.
    std::string_view GetCell(int32_t col, int32_t row) const;
    void SetCell(int32_t col, int32_t row, std::string_view text);

    int32_t ColCount() const { return colCount_; }
    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
    void SetColCount(int32_t n);
    void SetRowCount(int32_t n);
    void InsertCol(int32_t index);
    void InsertRow(int32_t index);
    void DeleteCol(int32_t index);
    void DeleteRow(int32_t index);
    void Clear();
    // Size and every cell at once: rows x cols texts, cell(col, row), which may be called
    // from several threads at once. All or nothing (a table too big for the memory stays as
    // it was); flags and orientation stay.
    void ReplaceAll(int32_t cols, int32_t rows, const std::function<std::string_view(size_t col, size_t row)>& cell);

    bool FirstRowHeader() const { return firstRowHeader_; }
    bool FirstColHeader() const { return firstColHeader_; }
    TKVX_ValueOrientation ValueOrientation() const { return orientation_; }
    void SetFirstRowHeader(bool v) { firstRowHeader_ = v; }
    void SetFirstColHeader(bool v) { firstColHeader_ = v; }
    void SetValueOrientation(TKVX_ValueOrientation v) { orientation_ = v; }
    int32_t FirstValueCol() const { return firstColHeader_ ? 1 : 0; }
    int32_t FirstValueRow() const { return firstRowHeader_ ? 1 : 0; }

    void Assign(const TKVX_StringArray& source);
    bool IsEqual(const TKVX_StringArray& other) const;

    // The validity rule of a value cell's text.
    static bool IsValidNumberText(std::string_view text);
    // What one cell costs at most, with a short text: its slice, its bytes, its number once
    // read and the slack of a row that grew.
    static constexpr uint64_t kBytesPerCell = 32;
    // Whether `copies` tables of cols x rows cells (counts below 1 as 1) fit into the
    // memory the machine has free now (always, where that is not known); a count beyond
    // the table's range never fits.
    static bool FitsInMemory(int64_t cols, int64_t rows, unsigned copies = 1);
    bool CheckValues();
    void GetErrorPos(int32_t& errorCol, int32_t& errorRow);
    int32_t ErrorCol() const { return errorCol_; }
    int32_t ErrorRow() const { return errorRow_; }
    // The value of a cell with ParseCellNumber (throws EConvertError).
    double CellValue(int32_t col, int32_t row) const;
    // The value ParseCellNumber(GetCell(col, row), decimalSeparator) gives, without the
    // exception: false where it would throw. Index errors throw as GetCell does.
    // The table keeps the numbers of its rows until a row changes, so that the checks,
    // the extremes searches and the builders convert each cell once.
    bool TryCellValue(int32_t col, int32_t row, char decimalSeparator, double& value) const
    {
        // A row read since its last change answers at once.
        if (decimalSeparator == numbersSeparator_ && row >= 0 && row < RowCount()) {
            const RowNumbers& n = numbers_[static_cast<size_t>(row)];
            if (n.Clean() && col >= 0 && col < static_cast<int32_t>(n.values.size())) {
                const double v = n.values[static_cast<size_t>(col)];
                if (std::isnan(v))
                    return false;
                value = v;
                return true;
            }
        }
        return TryCellValueSlow(col, row, decimalSeparator, value);
    }
    // The values of a whole row in the same way, NaN where a text is no number; valid
    // until the table changes. Index errors throw as GetCell does.
    const double* RowValues(int32_t row, char decimalSeparator) const;

    bool FindExtremes(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow, double& min, double& max);
    bool FindExtremesByMinMay(double xFrom, double xTo, double& min, double& max);

    // Return Error (true when something went wrong).
    // Loading: LF, CR and CR LF end a line, a last line without a line end counts; an
    // inconsistent or missing file leaves the table unchanged and is reported to the user.
    bool LoadFromFile(const std::string& fileName, char divChar);
    // Saving writes through a temporary file. A cell that would not read back (separator,
    // CR or LF inside its trimmed text) refuses the save with a message; nothing is written.
    bool SaveToFile(const std::string& fileName, char divChar);
    // The bytes SaveToFile writes: trimmed cells joined by divChar, each row ended by CR LF.
    std::string FileText(char divChar) const;
    // The message of a refused save, naming the cell as (col, row) counted from 0.
    static std::string SaveRefusedMessage(const std::string& fileName, int32_t col, int32_t row);

    ChangeEvent OnChange;
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }

private:
    // The numbers of one row as the texts stood when they were last read: NaN where a
    // text is no number, and the columns whose texts break the validity rule. Columns
    // dirtyLo ... dirtyHi changed since.
    struct RowNumbers {
        std::vector<double> values;
        std::vector<int32_t> invalid;   // ascending
        int32_t dirtyLo = 0;
        int32_t dirtyHi = INT32_MAX;
        bool Clean() const { return dirtyLo > dirtyHi; }
        void Touch(int32_t col)
        {
            dirtyLo = std::min(dirtyLo, col);
            dirtyHi = std::max(dirtyHi, col);
        }
        void TouchAll()
        {
            dirtyLo = 0;
            dirtyHi = INT32_MAX;
        }
    };
    const RowNumbers& Numbers(int32_t row, char decimalSeparator) const;
    bool TryCellValueSlow(int32_t col, int32_t row, char decimalSeparator, double& value) const;
    void RefreshNumbers(int32_t row) const;
    void TouchAllNumbers();

    int32_t errorCol_ = -1;
    int32_t errorRow_ = -1;
    int32_t colCount_ = 0;
    bool firstColHeader_ = false;
    bool firstRowHeader_ = false;
    TKVX_ValueOrientation orientation_ = voRows;
    std::vector<TKVX_CellRow> rows_;
    mutable std::vector<RowNumbers> numbers_;   // one per row
    mutable char numbersSeparator_ = 0;         // the separator numbers_ was read with
};

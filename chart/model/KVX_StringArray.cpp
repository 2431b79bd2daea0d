/*
 * Holds a table of cell texts together with the numbers read from them. rows_ has the texts and
 * numbers_ a parallel cache with one entry per row; changed texts mark their columns, and Numbers
 * reads them again when a value is next asked for. The validity check and the searches for
 * extremes work on this cache, which belongs to one decimal separator at a time. Larger changes
 * are built beside the table and swapped in, or undone on failure, so that both lists keep the
 * same length and every row has colCount_ cells.
 */
#include "chart/model/KVX_StringArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "chart/model/KVX_CellSplit.h"
#include "chart/model/KVX_Chunks.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"
#include "platform/SafeFile.h"
#include "platform/StringUtil.h"
#include "platform/System.h"

namespace {

const char* const kCreateFailed = "Fehler in TStringArray.Create";
const char* const kAssignFailed = "Fehler in TStringArray.Assign";
const char* const kClearFailed = "Fehler in TStringArray.Clear";
const char* const kDeleteColFailed = "Fehler in TStringArray.DeleteCol";
const char* const kDeleteRowFailed = "Fehler in TStringArray.DeleteRow";
const char* const kInsertColFailed = "Fehler in TStringArray.InsertCol";
const char* const kInsertRowFailed = "Fehler in TStringArray.InsertRow";
const char* const kSetColCountFailed = "Fehler in TStringArray.SetColCount";
const char* const kSetRowCountFailed = "Fehler in TStringArray.SetRowCount";
const char* const kFindExtremesFailed = "Fehler in TStringArray.FindExtremes";
const char* const kFindExtremesByMinMayFailed = "Fehler in TStringArray.FindExtremesByMinMay";
const char* const kLoadFailed = "Fehler in TStringArray.LoadFromFile";
const char* const kSaveFailed = "Fehler in TStringArray.SaveToFile";

const char* const kNewCellText = "0";

[[noreturn]] void ThrowListIndexError(int32_t index)
{
    throw EListError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
}

// Marks a cached cell whose text gives no number; readers of the cache test for it with isnan.
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading blanks, optional sign, then digits with an optional exponent or an
// exponent alone; nothing after it.
bool IsPlainNumber(std::string_view s)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    const size_t digitsStart = i;
    while (i < n && IsDigit(s[i]))
        ++i;
    // Without digits in front only an exponent makes a number: "E5" and "-E+3" pass, while "", "+"
    // and "1E" do not.
    const bool hasDigits = i > digitsStart;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        const size_t expStart = i;
        while (i < n && IsDigit(s[i]))
            ++i;
        if (i == expStart)
            return false;
    } else if (!hasDigits) {
        return false;
    }
    // Whatever is left over refuses the text, even a trailing blank as in "12 ".
    return i == n;
}

// Splits a data file into its lines. CR LF, a lone CR and a lone LF each end a line;
// a last line without a line end counts too. The next CR and the next LF are each looked
// for with memchr and looked for again only once passed, so every byte is read once.
std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    // The lines are views into bytes, which must outlive them.
    std::vector<std::string_view> lines;
    const char* const b = bytes.data();
    const size_t n = bytes.size();
    // Returns n for "not found", so the smaller of cr and lf is the next line end, or n when none
    // is left.
    auto next = [&](char c, size_t from) -> size_t {
        if (from >= n)
            return n;
        const void* p = std::memchr(b + from, c, n - from);
        return p ? static_cast<size_t>(static_cast<const char*>(p) - b) : n;
    };
    size_t start = 0;
    size_t cr = next('\r', 0);
    size_t lf = next('\n', 0);
    for (;;) {
        const size_t i = std::min(cr, lf);
        if (i >= n)
            break;
        lines.push_back(bytes.substr(start, i - start));
        start = i + 1;
        // Takes CR LF as one line end. In "a\r\nb" the CR at 1 ends the first line and start moves
        // to 3; the LF at 2 now lies before start and is looked for again below.
        if (i == cr && start < n && b[start] == '\n')
            ++start;
        if (cr < start)
            cr = next('\r', start);
        if (lf < start)
            lf = next('\n', start);
    }
    // A line end at the very end opens no further line: "a\n" gives one line, "a\n\n" two, the
    // second one empty.
    if (start < n)
        lines.push_back(bytes.substr(start));
    return lines;
}

size_t CountByte(std::string_view s, char b) { return static_cast<size_t>(std::count(s.begin(), s.end(), b)); }

}   // namespace

TKVX_StringArray::TKVX_StringArray()
{
    Guarded(kCreateFailed, [&] {
        // The table starts with a single cell "0": the row is made first and then brought to one
        // column.
        SetRowCount(1);
        SetColCount(1);
    });
}

TKVX_StringArray::~TKVX_StringArray() = default;

// ---------------------------------------------------------------------------------------------
// Cells and sizes

std::string_view TKVX_StringArray::GetCell(int32_t col, int32_t row) const
{
    if (row < 0 || row >= RowCount())
        ThrowListIndexError(row);
    const auto& r = rows_[static_cast<size_t>(row)];
    if (col < 0 || col >= static_cast<int32_t>(r.Size()))
        ThrowListIndexError(col);
    return r.Cell(static_cast<size_t>(col));
}

void TKVX_StringArray::SetCell(int32_t col, int32_t row, std::string_view text)
{
    if (row < 0 || row >= RowCount())
        ThrowListIndexError(row);
    auto& r = rows_[static_cast<size_t>(row)];
    if (col < 0 || col >= static_cast<int32_t>(r.Size()))
        ThrowListIndexError(col);
    // The column is marked only once the new text is in place; its number is read at the next
    // query.
    r.Set(static_cast<size_t>(col), text);
    numbers_[static_cast<size_t>(row)].Touch(col);
}

void TKVX_StringArray::SetColCount(int32_t n)
{
    Guarded(kSetColCountFailed, [&] {
        if (n < 0)
            n = 0;
        if (n == colCount_)
            return;
        // Appending or removing at the right end of every row in one go. Shrinking cannot
        // fail; growing that fails in some row takes the rows before it back, so that every
        // row keeps the same length.
        TouchAllNumbers();
        // Counts the rows already changed, so that the handler takes back exactly these. The row
        // that failed is not among them, so Resize must leave a row as it was when it throws.
        size_t done = 0;
        try {
            for (; done < rows_.size(); ++done)
                rows_[done].Resize(static_cast<size_t>(n), kNewCellText);
        } catch (...) {
            for (size_t r = 0; r < done; ++r) {
                rows_[r].Resize(static_cast<size_t>(colCount_), kNewCellText);
                rows_[r].ShrinkToFit();
            }
            throw;
        }
        // Set last, when every row has the new length, because SetRowCount and InsertRow build
        // their rows with colCount_ cells.
        colCount_ = n;
    });
}

void TKVX_StringArray::SetRowCount(int32_t n)
{
    Guarded(kSetRowCountFailed, [&] {
        if (n < 0)
            n = 0;
        const auto target = static_cast<size_t>(n);
        if (target < rows_.size()) {
            rows_.resize(target);
            numbers_.resize(target);
            return;
        }
        const size_t old = rows_.size();
        try {
            // Reserving room in both lists first means that the loop does not move the rows
            // already there.
            rows_.reserve(target);
            numbers_.reserve(target);
            while (rows_.size() < target) {
                rows_.emplace_back(static_cast<size_t>(colCount_), kNewCellText);
                numbers_.emplace_back();
            }
        } catch (...) {
            // All or nothing: the rows appended so far go again.
            rows_.resize(old);
            numbers_.resize(old);
            throw;
        }
    });
}

void TKVX_StringArray::InsertCol(int32_t index)
{
    Guarded(kInsertColFailed, [&] {
        // An index equal to colCount_ is allowed and appends a column at the right.
        if (index < 0 || index > colCount_)
            ThrowListIndexError(index);
        // The columns from index on move one place to the right, so the cached numbers would
        // belong to the wrong cells.
        TouchAllNumbers();
        size_t done = 0;
        try {
            for (; done < rows_.size(); ++done)
                rows_[done].Insert(static_cast<size_t>(index), kNewCellText);
        } catch (...) {
            for (size_t r = 0; r < done; ++r)
                rows_[r].Erase(static_cast<size_t>(index));
            throw;
        }
        ++colCount_;
    });
}

void TKVX_StringArray::InsertRow(int32_t index)
{
    Guarded(kInsertRowFailed, [&] {
        if (index < 0 || index > RowCount())
            ThrowListIndexError(index);
        rows_.insert(rows_.begin() + index, TKVX_CellRow(static_cast<size_t>(colCount_), kNewCellText));
        try {
            // Both lists need the new entry at the same place. If the cache cannot take it, the
            // row goes again; otherwise the rows below would be paired with their neighbours'
            // numbers.
            numbers_.insert(numbers_.begin() + index, RowNumbers{});
        } catch (...) {
            rows_.erase(rows_.begin() + index);
            throw;
        }
    });
}

void TKVX_StringArray::DeleteCol(int32_t index)
{
    Guarded(kDeleteColFailed, [&] {
        if (index < 0 || index >= colCount_)
            ThrowListIndexError(index);
        // Every column right of index moves one place to the left, so the cached numbers no longer
        // match and are read again.
        TouchAllNumbers();
        for (auto& row : rows_)
            row.Erase(static_cast<size_t>(index));
        --colCount_;
    });
}

void TKVX_StringArray::DeleteRow(int32_t index)
{
    Guarded(kDeleteRowFailed, [&] {
        if (index < 0 || index >= RowCount())
            ThrowListIndexError(index);
        // Erasing at the same place in both lists keeps the other rows paired with their numbers,
        // so nothing has to be read again.
        rows_.erase(rows_.begin() + index);
        numbers_.erase(numbers_.begin() + index);
    });
}

void TKVX_StringArray::Clear()
{
    Guarded(kClearFailed, [&] {
        rows_.clear();
        // clear() alone keeps the vectors' capacity; shrink_to_fit asks for that memory back.
        rows_.shrink_to_fit();
        numbers_.clear();
        numbers_.shrink_to_fit();
        colCount_ = 0;
    });
}

// ---------------------------------------------------------------------------------------------
// Copy and compare

void TKVX_StringArray::Assign(const TKVX_StringArray& source)
{
    if (&source == this)
        return;
    Guarded(kAssignFailed, [&] {
        // Copied first and swapped in, so that a failed copy leaves this table as it was.
        std::vector<TKVX_CellRow> rows = source.rows_;
        // The same texts give the same numbers.
        std::vector<RowNumbers> numbers = source.numbers_;
        // From here on nothing can fail: swapping vectors does not throw, and the old contents go
        // when the local variables do.
        rows_.swap(rows);
        numbers_.swap(numbers);
        colCount_ = source.colCount_;
        // Has to come along with the numbers, which were read with this separator. Otherwise
        // Numbers could take them for values read with another one, or read them all again for
        // nothing.
        numbersSeparator_ = source.numbersSeparator_;
        firstRowHeader_ = source.firstRowHeader_;
        firstColHeader_ = source.firstColHeader_;
        orientation_ = source.orientation_;
    });
}

bool TKVX_StringArray::IsEqual(const TKVX_StringArray& other) const
{
    // Sizes and flags are compared first because that is cheap; the texts follow only when these
    // agree. The cached numbers and the error position do not count.
    if (colCount_ != other.colCount_ || RowCount() != other.RowCount() || firstColHeader_ != other.firstColHeader_
        || firstRowHeader_ != other.firstRowHeader_ || orientation_ != other.orientation_)
        return false;
    return rows_ == other.rows_;
}

// ---------------------------------------------------------------------------------------------
// Validity and extremes

bool TKVX_StringArray::IsValidNumberText(std::string_view s)
{
    if (s.find('.') != std::string_view::npos)
        return false;
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos)
        return IsPlainNumber(s);
    // Each side of the first comma must be a number by itself: "1,5" and "1,5E3" pass. ",5" and
    // "1," fail on the empty side, and "1,2,3" fails because its right side still holds a comma.
    return IsPlainNumber(s.substr(0, comma)) && IsPlainNumber(s.substr(comma + 1));
}

// ---------------------------------------------------------------------------------------------
// The numbers of the rows

void TKVX_StringArray::TouchAllNumbers()
{
    for (RowNumbers& n : numbers_)
        n.TouchAll();
}

// Reads the changed columns of a row anew.
void TKVX_StringArray::RefreshNumbers(int32_t row) const
{
    // The method is const but writes the cache, so a mere query may change numbers_.
    RowNumbers& n = numbers_[static_cast<size_t>(row)];
    const auto& texts = rows_[static_cast<size_t>(row)];
    const int32_t count = static_cast<int32_t>(texts.Size());
    // The marked columns form one range with both ends included, cut here to the columns the row
    // really has.
    int32_t lo = std::max(n.dirtyLo, 0);
    int32_t hi = std::min(n.dirtyHi, count - 1);
    // A cache of another length is not patched but read completely. After growing from 3 to 5
    // columns it still has 3 values, so all 5 texts are read.
    if (static_cast<int32_t>(n.values.size()) != count) {
        n.values.resize(static_cast<size_t>(count));
        n.invalid.clear();
        lo = 0;
        hi = count - 1;
    }
    if (lo <= hi) {
        // invalid is sorted by column, so the entries for the range being read lie together
        // between first and last and can be replaced in one piece.
        const auto first = std::lower_bound(n.invalid.begin(), n.invalid.end(), lo);
        const auto last = std::upper_bound(first, n.invalid.end(), hi);
        const char d = numbersSeparator_;
        // Long rows in chunks over threads; the invalid columns of the chunks joined in order.
        const size_t span = static_cast<size_t>(hi) - static_cast<size_t>(lo) + 1;
        const size_t chunks = kvx::ChunkCount(span, size_t{1} << 14);
        // One list per chunk, so that no two threads append to the same vector; in values each
        // thread writes only the columns of its own chunk.
        std::vector<std::vector<int32_t>> found(chunks);
        kvx::ForChunks(span, chunks, [&](size_t from, size_t to, size_t chunk) {
            for (int32_t col = lo + static_cast<int32_t>(from); col < lo + static_cast<int32_t>(to); ++col) {
                const std::string_view text = texts.Cell(static_cast<size_t>(col));
                double v = 0;
                TPlainDecimal plain;
                bool valid = false;
                if (TryParsePlainDecimal(text, d, v, plain)) {
                    // Most texts: digits around at most one separator. The rule knows only ","
                    // as the decimal mark, with digits on both sides.
                    valid = plain.separator ? d == ',' && plain.digitsBefore && plain.digitsAfter : plain.digitsBefore;
                } else {
                    // Other texts take the full rules. Validity and value are decided separately,
                    // so a text refused by the rule still keeps its number if it can be parsed.
                    valid = IsValidNumberText(text);
                    if (!TryParseCellNumber(text, d, v))
                        v = kNoNumber;
                }
                if (!valid)
                    found[chunk].push_back(col);
                n.values[static_cast<size_t>(col)] = v;
            }
        });
        // erase returns the place behind the lower columns that stay, and at moves on past each
        // part inserted. With invalid columns 1, 4 and 8, range 3 to 6 and new finding 5, the 4
        // goes, the 5 takes its place, and the list remains sorted as 1, 5, 8.
        auto at = n.invalid.erase(first, last);
        for (const auto& part : found)
            at = n.invalid.insert(at, part.begin(), part.end()) + static_cast<std::ptrdiff_t>(part.size());
    }
    // An empty range, low end above high end, stands for nothing to read. It is set last, so that
    // a row whose reading throws stays marked for the next query.
    n.dirtyLo = INT32_MAX;
    n.dirtyHi = -1;
}

const TKVX_StringArray::RowNumbers& TKVX_StringArray::Numbers(int32_t row, char decimalSeparator) const
{
    // The cache holds numbers for one separator only. Another one marks every row, but each row is
    // read only when it is asked for; alternating between two separators therefore reads the texts
    // again at every change.
    if (decimalSeparator != numbersSeparator_) {
        for (RowNumbers& n : numbers_)
            n.TouchAll();
        numbersSeparator_ = decimalSeparator;
    }
    const RowNumbers& n = numbers_[static_cast<size_t>(row)];
    if (!n.Clean())
        RefreshNumbers(row);
    return n;
}

bool TKVX_StringArray::TryCellValueSlow(int32_t col, int32_t row, char decimalSeparator, double& value) const
{
    if (row < 0 || row >= RowCount())
        ThrowListIndexError(row);
    if (col < 0 || col >= static_cast<int32_t>(rows_[static_cast<size_t>(row)].Size()))
        ThrowListIndexError(col);
    const double v = Numbers(row, decimalSeparator).values[static_cast<size_t>(col)];
    // Without a number the caller's value stays untouched.
    if (std::isnan(v))
        return false;
    value = v;
    return true;
}

const double* TKVX_StringArray::RowValues(int32_t row, char decimalSeparator) const
{
    if (row < 0 || row >= RowCount())
        ThrowListIndexError(row);
    // The pointer leads into the row's cache. Use it only until the table or the separator
    // changes; cells without a number are NaN in it.
    return Numbers(row, decimalSeparator).values.data();
}

bool TKVX_StringArray::CheckValues()
{
    errorCol_ = -1;
    errorRow_ = -1;
    // The first invalid cell column by column: the smallest column, in it the smallest row.
    const char d = RegionalSettings::Current().decimalSeparator;
    const int32_t c0 = FirstValueCol();
    int32_t bestCol = INT32_MAX, bestRow = -1;
    for (int32_t row = FirstValueRow(); row < RowCount(); ++row) {
        const std::vector<int32_t>& invalid = Numbers(row, d).invalid;
        // The sorted list gives the row's first invalid column from c0 on with one search, and
        // header columns before c0 do not count.
        const auto it = std::lower_bound(invalid.begin(), invalid.end(), c0);
        // The strict comparison keeps the upper row when the column is the same. Invalid cells at
        // column 3, row 1, at column 2, row 4 and at column 2, row 6 give column 2, row 4.
        if (it != invalid.end() && *it < bestCol) {
            bestCol = *it;
            bestRow = row;
        }
    }
    if (bestRow < 0)
        return true;
    errorCol_ = bestCol;
    errorRow_ = bestRow;
    return false;
}

void TKVX_StringArray::GetErrorPos(int32_t& errorCol, int32_t& errorRow)
{
    // Checks anew on each call, so the position fits the present texts; both values are -1 when no
    // cell is invalid.
    CheckValues();
    errorCol = errorCol_;
    errorRow = errorRow_;
}

double TKVX_StringArray::CellValue(int32_t col, int32_t row) const
{
    const char d = RegionalSettings::Current().decimalSeparator;
    double v = 0;
    if (TryCellValue(col, row, d, v))
        return v;
    // Without a cached number the text goes to ParseCellNumber, and its result or exception
    // reaches the caller.
    return ParseCellNumber(GetCell(col, row), d);
}

bool TKVX_StringArray::FindExtremes(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow, double& min,
                                    double& max)
{
    min = 0;
    max = 0;
    // The range must lie within the value cells and must not be reversed. Otherwise the answer is
    // false, with min and max at 0.
    if (fromCol < FirstValueCol() || fromCol > toCol || toCol > colCount_ - 1 || fromRow < FirstValueRow()
        || fromRow > toRow || toRow > RowCount() - 1)
        return false;

    int32_t errorCol = -1, errorRow = -1;
    // Only the first invalid cell of the whole table is considered. If it is at column 2, row 7, a
    // search over columns 2 to 4 and rows 0 to 3 returns false because column 2 is shared. With no
    // invalid cell both are -1, which lies outside any range starting at 0 or later.
    GetErrorPos(errorCol, errorRow);
    // A bad cell sharing only a column or only a row with the range is enough.
    if ((fromCol <= errorCol && errorCol <= toCol) || (fromRow <= errorRow && errorRow <= toRow))
        return false;

    const char d = RegionalSettings::Current().decimalSeparator;
    // Starting from the first cell and not from 0 keeps a 0 that is not in the table out of the
    // result. If this cell is NaN, the loop throws on it at once.
    double lo = RowValues(fromRow, d)[fromCol];
    double hi = lo;
    for (int32_t row = fromRow; row <= toRow; ++row) {
        const double* values = RowValues(row, d);
        for (int32_t col = fromCol; col <= toCol; ++col) {
            const double v = values[col];
            if (std::isnan(v))
                throw Exception(kFindExtremesFailed);
            if (v < lo)
                lo = v;
            if (v > hi)
                hi = v;
        }
    }
    // Written only after the whole range has been read, so min and max are still 0 when a cell
    // throws.
    min = lo;
    max = hi;
    return true;
}

bool TKVX_StringArray::FindExtremesByMinMay(double xFrom, double xTo, double& min, double& max)
{
    min = 0;
    max = 0;
    // The two limits may come in either order.
    if (xFrom > xTo)
        std::swap(xFrom, xTo);
    if (!CheckValues())
        return false;

    int32_t r0 = FirstValueRow();
    int32_t c0 = FirstValueCol();
    // The first value row, or with the other orientation the first value column, holds the x
    // values, so the y values begin one further on.
    if (orientation_ == voRows)
        ++r0;
    else
        ++c0;
    if (c0 > colCount_ - 1 || r0 > RowCount() - 1)
        return false;

    const char d = RegionalSettings::Current().decimalSeparator;
    bool ok = false;
    double lo = 0, hi = 0;
    const auto number = [](double v) {
        if (std::isnan(v))
            throw Exception(kFindExtremesByMinMayFailed);
        return v;
    };
    // Fetched once for the whole search. It stays valid through the RowValues calls below, since
    // they use the same separator and reading another row leaves this row's cache alone.
    const double* xRow = orientation_ == voRows ? RowValues(r0 - 1, d) : nullptr;
    for (int32_t row = r0; row < RowCount(); ++row) {
        const double* values = RowValues(row, d);
        for (int32_t col = c0; col < colCount_; ++col) {
            // With x values in a row, x belongs to the column; otherwise it belongs to the row and
            // stands just left of the first y column.
            const double x = number(xRow ? xRow[col] : values[c0 - 1]);
            // Written as a negation so that a NaN limit, for which every comparison is false, lets
            // no cell through.
            if (!(xFrom <= x && x <= xTo))
                continue;
            const double v = number(values[col]);
            // The first y whose x lies within the limits starts both extremes. With x values 1, 2,
            // 3, y values 5, 9, 4 and limits 2 to 3, the result is 4 and 9. If no x fits, ok stays
            // false and both results are 0.
            if (!ok) {
                ok = true;
                lo = hi = v;
            }
            if (v < lo)
                lo = v;
            if (v > hi)
                hi = v;
        }
    }
    min = lo;
    max = hi;
    return ok;
}

void TKVX_StringArray::ReplaceAll(int32_t cols, int32_t rows,
                                  const std::function<std::string_view(size_t col, size_t row)>& cell)
{
    const size_t nCols = static_cast<size_t>(std::max(cols, 0));
    const size_t nRows = static_cast<size_t>(std::max(rows, 0));
    std::vector<TKVX_CellRow> fresh(nRows);
    // Rows are independent of each other: large tables are filled on several threads.
    kvx::ForChunks(nRows, kvx::ChunkCount(nRows * std::max<size_t>(nCols, 1), size_t{1} << 17),
                   [&](size_t fromRow, size_t toRow, size_t) {
        // A whole row of views is collected before anything is copied, so cell must not reuse one
        // buffer for the texts of a row. It must also bear being called from several threads at
        // once.
        std::vector<std::string_view> texts(nCols);
        for (size_t r = fromRow; r < toRow; ++r) {
            size_t bytes = 0;
            for (size_t c = 0; c < nCols; ++c) {
                texts[c] = cell(c, r);
                bytes += texts[c].size();
            }
            // The first pass over the row gave the total length, so the texts can now be packed
            // without gaps: "12", "" and "7" need 3 bytes and start at 0, 2 and 2.
            char* to = fresh[r].Prepare(nCols, bytes);
            size_t at = 0;
            for (size_t c = 0; c < nCols; ++c) {
                // An empty view may have a null pointer, which memcpy must not be given even for 0
                // bytes.
                if (!texts[c].empty())
                    std::memcpy(to + at, texts[c].data(), texts[c].size());
                fresh[r].Place(c, at, texts[c].size());
                at += texts[c].size();
            }
        }
    });
    // Allocated before the first swap, so that a failure here still leaves the old table whole.
    std::vector<RowNumbers> numbers(nRows);
    rows_.swap(fresh);
    numbers_.swap(numbers);
    colCount_ = static_cast<int32_t>(nCols);
}

// ---------------------------------------------------------------------------------------------
// Data file

bool TKVX_StringArray::LoadFromFile(const std::string& fileName, char divChar)
{
    // The result is true on failure, and the function passed to Guarded below follows the same
    // sense.
    bool error = false;
    std::string why;   // the first line that breaks the file's shape
    if (!FileExists(fileName)) {
        CurrentDialogs().Information("Die Datei " + fileName + " existiert nicht !");
        error = true;
    } else {
        error = Guarded(kLoadFailed, [&] {
            BusyCursor busy;
            std::string bytes;
            if (!ReadWholeFile(fileName, bytes))
                throw Exception(kLoadFailed);
            const std::vector<std::string_view> lines = SplitLines(bytes);

            // Every line must hold as many separators as the first one; an empty file has no columns.
            const size_t separators = lines.empty() ? 0 : CountByte(lines.front(), divChar);
            bool inconsistent = false;
            for (size_t i = 0; i < lines.size(); ++i) {
                const size_t n = CountByte(lines[i], divChar);
                if (n != separators && !inconsistent)
                    why = "Zeile " + std::to_string(i + 1) + " hat " + std::to_string(n + 1)
                        + (n == 0 ? " Zelle" : " Zellen") + ", Zeile 1 hat " + std::to_string(separators + 1);
                inconsistent = inconsistent || n != separators;
            }
            if (inconsistent)
                return true;

            // Built beside the table and swapped in: a file too big for the memory leaves
            // the table as it was.
            const size_t cols = lines.empty() ? 0 : separators + 1;
            // Rows and columns are addressed with int32_t, so larger counts are refused before
            // anything is built.
            if (lines.size() > static_cast<size_t>(INT32_MAX) || cols > static_cast<size_t>(INT32_MAX))
                throw Exception(kLoadFailed);
            std::vector<TKVX_CellRow> rows(lines.size());
            for (size_t r = 0; r < lines.size(); ++r) {
                const std::string_view line = lines[r];
                auto& row = rows[r];
                if (line.empty()) {
                    // keeps the texts the row had before
                    if (r < rows_.size())
                        row = rows_[r];
                    row.Resize(cols, kNewCellText);
                    continue;
                }
                // The cells straight from the line into the row's bytes, without the
                // separators: the cell of column k starting at byte p of the line goes to p - k.
                char* to = row.Prepare(cols, line.size() - (cols - 1));
                const size_t found = kvx::ForEachCell(line, divChar, kvx::ChunkCount(line.size(), size_t{1} << 18),
                                                      [&](size_t col, std::string_view cell) {
                    if (col >= cols)
                        return;
                    // In "ab;;c" the cells start at 0, 3 and 4 and go to 0, 2 and 2, filling
                    // exactly the 5 - 2 = 3 bytes prepared. The target follows from the cell's own
                    // position, so no cell has to wait for the ones before it.
                    const size_t at = static_cast<size_t>(cell.data() - line.data()) - col;
                    if (!cell.empty())
                        std::memcpy(to + at, cell.data(), cell.size());
                    row.Place(col, at, cell.size());
                });
                if (found != cols)
                    throw Exception(kLoadFailed);
            }
            // Allocated before the swaps, so that these are the first step to touch the table.
            std::vector<RowNumbers> numbers(lines.size());
            rows_.swap(rows);
            numbers_.swap(numbers);
            colCount_ = static_cast<int32_t>(cols);
            return false;
        });
    }
    // A line of the wrong length adds its description to the message. A missing file has shown its
    // own message by now and gets the general one as well.
    if (error && why.empty())
        CurrentDialogs().Information("Fehler beim Laden der Datei " + fileName + " !");
    else if (error)
        CurrentDialogs().Information("Fehler beim Laden der Datei " + fileName + " !", why);
    return error;
}

bool TKVX_StringArray::SaveToFile(const std::string& fileName, char divChar)
{
    // A separator or line break inside a cell would come back as other cells.
    for (int32_t row = 0; row < RowCount(); ++row) {
        for (int32_t col = 0; col < colCount_; ++col) {
            // Trimmed as in FileText, so that the check sees exactly the text that would be
            // written.
            const std::string_view text = Trim(rows_[static_cast<size_t>(row)].Cell(static_cast<size_t>(col)));
            if (text.find_first_of(std::string_view("\r\n", 2)) != std::string_view::npos
                || text.find(divChar) != std::string_view::npos) {
                // The first such cell, row by row, ends the attempt with true before the file is
                // touched.
                CurrentDialogs().Information(SaveRefusedMessage(fileName, col, row));
                return true;
            }
        }
    }

    Guarded(kSaveFailed, [&] {
        BusyCursor busy;
        // The complete text is built in memory before the writing starts.
        WriteFileAtomically(fileName, FileText(divChar));
    });
    return false;
}

std::string TKVX_StringArray::FileText(char divChar) const
{
    size_t size = 0;
    for (const auto& row : rows_)
        size += row.UsedBytes() - row.GarbageBytes() + 2 * row.Size();
    std::string bytes;
    bytes.reserve(size);
    // Without columns the text stays empty, whatever the number of rows; a CR LF per row would
    // come back as rows with one cell.
    if (colCount_ > 0) {
        for (const auto& row : rows_) {
            for (int32_t col = 0; col < colCount_; ++col) {
                bytes.append(Trim(row.Cell(static_cast<size_t>(col))));
                // No separator follows the last cell, because loading would count one more column.
                if (col < colCount_ - 1)
                    bytes.push_back(divChar);
            }
            bytes.append("\r\n");
        }
    }
    return bytes;
}

std::string TKVX_StringArray::SaveRefusedMessage(const std::string& fileName, int32_t col, int32_t row)
{
    return "Die Zelle (" + std::to_string(col) + ", " + std::to_string(row)
        + ") (Spalte, Zeile, gezählt ab 0) enthält das Trennzeichen oder einen Zeilenumbruch. Die Datei " + fileName
        + " wurde nicht gespeichert.";
}

bool TKVX_StringArray::FitsInMemory(int64_t cols, int64_t rows, unsigned copies)
{
    constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();
    // Checked before multiplying: two counts below 2^31 give a product below 2^62, which fits in
    // 64 bits.
    if (cols > kMaxCount || rows > kMaxCount)
        return false;
    // Counts of 0 or less are taken as 1.
    const uint64_t cells = static_cast<uint64_t>(std::max<int64_t>(cols, 1)) * static_cast<uint64_t>(std::max<int64_t>(rows, 1));
    const MemoryStatus memory = MemoryStatus::Read();
    if (memory.totalPhys == 0)   // not known: the table itself reports what it cannot have
        return true;
    // Dividing the free memory instead of multiplying the cells avoids an overflow on the left
    // side. copies is the number of tables needed at the same time: with 2, half as many cells
    // fit, and 0 counts as 1.
    return cells <= memory.availPhys / (std::max(copies, 1u) * kBytesPerCell);
}

#include "platform/CsvReader.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Parallel.h"
#include "platform/SafeFile.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Separators are tried in this order; of two that split a file equally well the earlier wins.
constexpr std::array<char, 3> kSeparators{'\t', ';', ','};
constexpr char kBlanks = ' ';
// Enough records to tell the separator; a file's first lines decide it.
constexpr size_t kDetectRecords = 64;

// The fields of a text as libcsv splits them, with the line each record starts on.
struct RawRecords {
    std::string bytes;
    std::vector<size_t> ends;      // end of each field in bytes
    std::vector<size_t> fields;    // fields of each record
    std::vector<size_t> lines;     // line of each record's start, from 1
    size_t lineCount = 0;          // physical lines read
    bool failed = false;
    bool openAtEnd = false;        // failed only because the text ended inside quotes
    size_t errorLine = 0;
    size_t errorField = 0;
    std::string why;
};

struct ParseState {
    RawRecords* out;
    bool blanks;          // runs of blanks separate: the empty unquoted fields between them are no fields
    size_t inRecord = 0;  // fields of the record being read
    bool open = false;    // a record has begun and not yet ended
    size_t startLine = 0;
};

void OnField(void* data, size_t size, void* user)
{
    auto& s = *static_cast<ParseState*>(user);
    if (!data && s.blanks)
        return;
    if (data && size)
        s.out->bytes.append(static_cast<const char*>(data), size);
    s.out->ends.push_back(s.out->bytes.size());
    ++s.inRecord;
}

void OnRecord(int, void* user)
{
    auto& s = *static_cast<ParseState*>(user);
    if (s.inRecord > 0) {
        s.out->fields.push_back(s.inRecord);
        s.out->lines.push_back(s.startLine);
    }
    s.inRecord = 0;
    s.open = false;
}

int BlankOnly(unsigned char c) { return c == ' '; }
int NoSpace(unsigned char) { return 0; }

bool IsEmptyLine(std::string_view line, char separator)
{
    for (char c : line)
        if (!(c == ' ' || (c == '\t' && separator != '\t') || c == '\r' || c == '\n'))
            return false;
    return true;
}

// The line starting at from, with its line end (CR LF, CR or LF).
size_t LineEnd(std::string_view text, size_t from)
{
    const char* const b = text.data();
    const size_t n = text.size();
    size_t i = from;
    while (i < n && b[i] != '\n' && b[i] != '\r')
        ++i;
    if (i < n) {
        if (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n')
            ++i;
        ++i;
    }
    return i;
}

// Fed to libcsv line by line, so that each record knows the line it begins on: a record
// begins with the first non-empty line after the previous one ended.
RawRecords Split(std::string_view text, char separator, size_t maxRecords, bool emptyLines = false)
{
    RawRecords out;
    if (maxRecords == SIZE_MAX) {
        out.bytes.reserve(text.size());
        out.ends.reserve(text.size() / 4 + 16);
    }
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL) != 0)
        throw std::bad_alloc();
    const bool blanks = separator == kBlanks;
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    if (blanks)
        csv_set_space_func(&parser, NoSpace);
    else if (separator == '\t')
        csv_set_space_func(&parser, BlankOnly);
    ParseState s{&out, blanks};

    auto fail = [&](size_t line, const char* why) {
        out.failed = true;
        out.errorLine = line;
        out.errorField = s.inRecord + 1;
        out.why = why;
    };
    size_t line = 0;
    for (size_t from = 0; from < text.size() && out.fields.size() < maxRecords;) {
        const size_t to = LineEnd(text, from);
        ++line;
        const std::string_view piece = text.substr(from, to - from);
        from = to;
        if (!s.open) {
            if (IsEmptyLine(piece, separator)) {
                if (emptyLines) {
                    out.ends.push_back(out.bytes.size());
                    out.fields.push_back(1);
                    out.lines.push_back(line);
                }
                continue;
            }
            s.open = true;
            s.startLine = line;
        }
        if (csv_parse(&parser, piece.data(), piece.size(), OnField, OnRecord, &s) != piece.size()) {
            if (csv_error(&parser) == CSV_EPARSE)
                fail(line, "Anführungszeichen an falscher Stelle.");
            else
                throw std::bad_alloc();
            break;
        }
    }
    if (!out.failed && csv_fini(&parser, OnField, OnRecord, &s) != 0) {
        fail(s.startLine, "Das Anführungszeichen wird nicht geschlossen.");
        out.openAtEnd = true;
    }
    out.lineCount = line;
    csv_free(&parser);
    return out;
}

// The first lines of a text, enough to tell its separator: at most kDetectRecords lines and
// kDetectBytes bytes (cut is set when that ends inside a line).
constexpr size_t kDetectBytes = 256 * 1024;
std::string_view DetectionPrefix(std::string_view text, bool& cut)
{
    size_t end = 0;
    for (size_t lines = 0; end < text.size() && lines < kDetectRecords && end < kDetectBytes; ++lines)
        end = LineEnd(text, end);
    cut = end > kDetectBytes;
    return text.substr(0, cut ? kDetectBytes : end);
}

// The records of a detection prefix; where the prefix ends inside a line, its last record
// is a part only and counts only when it is the only one.
RawRecords SplitPrefix(std::string_view prefix, bool cut, char separator)
{
    RawRecords r = Split(prefix, separator, kDetectRecords);
    if (cut && r.openAtEnd)
        r.failed = false;
    if (cut && r.fields.size() > 1) {
        r.fields.pop_back();
        r.lines.pop_back();
    }
    return r;
}

// How well a separator splits a file's first records: the number of fields of every
// record (a shorter first one aside), 0 where they differ or the text does not parse.
size_t EvenWidth(const RawRecords& r)
{
    if (r.failed || r.fields.empty())
        return 0;
    const size_t first = r.fields.size() > 1 && r.fields[0] < r.fields[1] ? 1 : 0;
    const size_t width = r.fields[first];
    for (size_t i = first + 1; i < r.fields.size(); ++i)
        if (r.fields[i] != width)
            return 0;
    return width;
}

char DetectSeparator(std::string_view text)
{
    bool cut = false;
    const std::string_view prefix = DetectionPrefix(text, cut);
    char best = ',';
    size_t bestWidth = 1;
    for (char c : kSeparators) {
        const size_t w = EvenWidth(SplitPrefix(prefix, cut, c));
        if (w > bestWidth) {
            best = c;
            bestWidth = w;
        }
    }
    if (bestWidth > 1)
        return best;
    if (EvenWidth(SplitPrefix(prefix, cut, kBlanks)) > 1)
        return kBlanks;
    // Nothing splits evenly: the separator of the widest first record, so that the error
    // names the line that breaks it.
    size_t widest = 1;
    for (char c : kSeparators) {
        const RawRecords r = Split(prefix, c, 2);
        const size_t w = r.fields.empty() ? 0 : *std::max_element(r.fields.begin(), r.fields.end());
        if (w > widest) {
            best = c;
            widest = w;
        }
    }
    return best;
}

bool IsMissing(std::string_view s)
{
    static constexpr std::array<std::string_view, 8> kMissing{"NA", "N/A", "NaN", "nan", "NAN", "null", "NULL", "Null"};
    if (s.empty())
        return true;
    if (s.size() > 4 || (s[0] != 'N' && s[0] != 'n'))
        return false;
    return std::find(kMissing.begin(), kMissing.end(), s) != kMissing.end();
}

// Sign, digits with an optional point and digits (or a point and digits), optional exponent.
// pointAt: where the point stands, npos when none.
bool IsCNumber(std::string_view s, size_t& pointAt)
{
    pointAt = std::string_view::npos;
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < n && IsDigit(s[i]))
        ++i, ++digits;
    if (i < n && s[i] == '.') {
        pointAt = i++;
        while (i < n && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        const size_t expFrom = i;
        while (i < n && IsDigit(s[i]))
            ++i;
        if (i == expFrom)
            return false;
    }
    return i == n;
}

// Thousands points as German texts write them: "1.234", "-12.345.678", "1.234,5".
// strict: only what no C number could be (two points, or a comma after them).
bool IsGermanThousands(std::string_view s, bool& strict)
{
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    if (i >= n || s[i] < '1' || s[i] > '9')
        return false;
    size_t lead = 0;
    while (i < n && IsDigit(s[i]) && lead < 4)
        ++i, ++lead;
    if (lead > 3)
        return false;
    size_t groups = 0;
    while (i + 3 < n && s[i] == '.' && IsDigit(s[i + 1]) && IsDigit(s[i + 2]) && IsDigit(s[i + 3])) {
        i += 4;
        ++groups;
    }
    if (groups == 0)
        return false;
    bool comma = false;
    if (i < n && s[i] == ',') {
        comma = true;
        ++i;
        while (i < n && IsDigit(s[i]))
            ++i;
    }
    strict = groups > 1 || comma;
    return i == n;
}

bool HasDecimalComma(std::string_view s)
{
    const size_t c = s.find(',');
    if (c == std::string_view::npos || s.find(',', c + 1) != std::string_view::npos)
        return false;
    size_t p = std::string_view::npos;
    const std::string_view before = s.substr(0, c), after = s.substr(c + 1);
    return (before.empty() || IsCNumber(before, p)) && p == std::string_view::npos && !after.empty() && IsDigit(after[0])
        && IsCNumber(after, p) && p == std::string_view::npos;
}

// Whether "." is the file's decimal mark: some numbers have it, none is written with a
// decimal comma or with thousands points that no C number has, and not every number with
// a point could as well be a German one ("1.234").
struct PointVotes {
    size_t plainPoints = 0;
    bool against = false;
};
PointVotes VotePoint(const RawRecords& r, size_t firstField)
{
    PointVotes v;
    std::string_view bytes(r.bytes);
    for (size_t i = firstField; i < r.ends.size(); ++i) {
        const size_t from = i == 0 ? 0 : r.ends[i - 1];
        const std::string_view cell = bytes.substr(from, r.ends[i] - from);
        if (IsMissing(cell))
            continue;
        size_t point;
        const bool number = IsCNumber(cell, point);
        if (number && point == std::string_view::npos)
            continue;   // an integer speaks for neither mark
        bool strict = false;
        const bool german = IsGermanThousands(cell, strict);
        if ((german && strict) || (!number && HasDecimalComma(cell))) {
            v.against = true;
            return v;
        }
        if (number && !german)
            ++v.plainPoints;
    }
    return v;
}

// A C number in the table's spelling: "5.1" -> "5,1", "-1.5e-3" -> "-1,5e-3", ".5" -> "0,5", "5." -> "5".
void AppendConverted(std::string& to, std::string_view cell, bool point)
{
    if (IsMissing(cell))
        return;
    size_t at;
    if (!point || !IsCNumber(cell, at) || at == std::string_view::npos) {
        to.append(cell);
        return;
    }
    const std::string_view head = cell.substr(0, at);
    std::string_view tail = cell.substr(at + 1);
    to.append(head);
    if (head.empty() || head.back() == '+' || head.back() == '-')
        to.push_back('0');
    if (!tail.empty() && IsDigit(tail.front()))
        to.push_back(',');
    to.append(tail);
}

// A large text is split at record ends into parts that libcsv reads on several threads.
// A line end is a record end where the quotes before it are even in number: in a valid
// file every quoted field holds an even number of them, its own two included.
constexpr size_t kPartBytes = 1 << 20;

std::vector<RawRecords> SplitParts(std::string_view text, char separator, bool emptyLines)
{
    const size_t wanted = std::min<size_t>(static_cast<size_t>(parallel::ThreadCount()), text.size() / kPartBytes);
    std::vector<size_t> bounds{0};
    size_t scanned = 0, quotes = 0;
    for (size_t i = 1; i < wanted; ++i) {
        const size_t target = text.size() * i / wanted;
        if (target <= scanned)
            continue;
        quotes += static_cast<size_t>(std::count(text.begin() + scanned, text.begin() + target, '"'));
        size_t at = target;
        while (at < text.size()) {
            const size_t end = LineEnd(text, at);
            quotes += static_cast<size_t>(std::count(text.begin() + at, text.begin() + end, '"'));
            at = end;
            if (quotes % 2 == 0)
                break;
        }
        scanned = at;
        if (at >= text.size())
            break;
        bounds.push_back(at);
    }
    bounds.push_back(text.size());
    std::vector<RawRecords> parts(bounds.size() - 1);
    parallel::For(static_cast<int>(parts.size()), [&](int i) {
        const size_t k = static_cast<size_t>(i);
        parts[k] = Split(text.substr(bounds[k], bounds[k + 1] - bounds[k]), separator, SIZE_MAX, emptyLines);
    });
    // Lines counted from the text's start.
    size_t lines = 0;
    for (RawRecords& part : parts) {
        for (size_t& l : part.lines)
            l += lines;
        part.errorLine += lines;
        lines += part.lineCount;
    }
    // Where a part does not read, the whole text is read in one go, so that the message is
    // the one of the first fault.
    for (const RawRecords& part : parts)
        if (part.failed && parts.size() > 1)
            return {Split(text, separator, SIZE_MAX, emptyLines)};
    return parts;
}

std::string LineField(size_t line, size_t field) { return "Zeile " + std::to_string(line) + ", Feld " + std::to_string(field) + ": "; }

}   // namespace

CsvResult ReadCsv(std::string_view text, const CsvOptions& options)
{
    CsvResult result;
    // A byte-order mark is no part of the first cell.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    result.separator = options.separator ? *options.separator : DetectSeparator(text);
    const std::vector<RawRecords> parts = SplitParts(text, result.separator, options.emptyLines);
    for (const RawRecords& part : parts)
        if (part.failed) {
            result.error = LineField(part.errorLine, part.errorField) + part.why;
            return result;
        }
    std::vector<size_t> fields, lines;   // of all records
    for (const RawRecords& part : parts) {
        fields.insert(fields.end(), part.fields.begin(), part.fields.end());
        lines.insert(lines.end(), part.lines.begin(), part.lines.end());
    }
    if (fields.empty()) {
        result.error = "Keine Werte gefunden.";
        return result;
    }

    // A shorter first line is the count line some data sets begin with.
    size_t first = 0;
    if (options.countLine && fields.size() > 1 && fields[0] < fields[1]) {
        first = 1;
        result.note = "Zeile " + std::to_string(lines[0]) + " hat " + std::to_string(fields[0])
            + (fields[0] == 1 ? " Feld" : " Felder") + ", die Tabelle " + std::to_string(fields[1])
            + "; sie wurde übersprungen.";
    }
    const size_t width = fields[first];
    for (size_t r = first + 1; r < fields.size(); ++r) {
        const size_t n = fields[r];
        if (n == width)
            continue;
        const std::string counts = "Die Zeile hat " + std::to_string(n) + (n == 1 ? " Feld" : " Felder") + ", Zeile "
            + std::to_string(lines[first]) + " hat " + std::to_string(width) + ".";
        result.error = LineField(lines[r], std::min(n, width) + 1)
            + (n < width ? "Das Feld fehlt. " : "Ein Feld zu viel. ") + counts;
        return result;
    }

    // The count line's fields are those of the first part that has records.
    std::vector<size_t> skip(parts.size(), 0);
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].fields.empty()) {
            skip[i] = first == 0 ? 0 : fields[0];
            break;
        }
    const int count = static_cast<int>(parts.size());
    switch (options.decimal) {
    case CsvDecimal::Detect: {
        std::vector<PointVotes> votes(parts.size());
        parallel::For(count, [&](int i) { votes[size_t(i)] = VotePoint(parts[size_t(i)], skip[size_t(i)]); });
        size_t plain = 0;
        bool against = false;
        for (const PointVotes& v : votes) {
            plain += v.plainPoints;
            against = against || v.against;
        }
        result.decimalPoint = plain > 0 && !against;
        break;
    }
    case CsvDecimal::Point: result.decimalPoint = true; break;
    case CsvDecimal::Comma: result.decimalPoint = false; break;
    }

    // Each part converted on its own, then joined.
    std::vector<std::string> bytes(parts.size());
    std::vector<std::vector<size_t>> ends(parts.size());
    parallel::For(count, [&](int i) {
        const RawRecords& raw = parts[size_t(i)];
        std::string& to = bytes[size_t(i)];
        std::vector<size_t>& at = ends[size_t(i)];
        to.reserve(raw.bytes.size() + raw.bytes.size() / 8);
        at.reserve(raw.ends.size());
        const std::string_view from(raw.bytes);
        for (size_t k = skip[size_t(i)]; k < raw.ends.size(); ++k) {
            const size_t b = k == 0 ? 0 : raw.ends[k - 1];
            AppendConverted(to, from.substr(b, raw.ends[k] - b), result.decimalPoint);
            at.push_back(to.size());
        }
    });
    size_t total = 0, cells = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        total += bytes[i].size();
        cells += ends[i].size();
    }
    result.bytes.reserve(total);
    result.ends.reserve(cells);
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t offset = result.bytes.size();
        result.bytes.append(bytes[i]);
        for (size_t e : ends[i])
            result.ends.push_back(offset + e);
    }
    result.rows = fields.size() - first;
    result.cols = width;
    result.ok = true;
    return result;
}

CsvResult ReadCsvFile(const std::string& fileName, const CsvOptions& options)
{
    std::string bytes;
    CsvResult result;
    if (!FileExists(fileName)) {
        result.error = "Die Datei " + fileName + " existiert nicht !";
        return result;
    }
    if (!ReadWholeFile(fileName, bytes)) {
        result.error = IsRegularFile(fileName) ? "Die Datei " + fileName + " kann nicht gelesen werden."
                                               : NotRegularFileText(fileName) + ".";
        return result;
    }
    result = ReadCsv(bytes, options);
    if (!result.ok)
        result.error = "Fehler in der CSV-Datei " + fileName + ": " + result.error;
    return result;
}

bool IsCsvFileName(const std::string& fileName)
{
    if (fileName.size() < 4)
        return false;
    const std::string_view ext = std::string_view(fileName).substr(fileName.size() - 4);
    return ext[0] == '.' && (ext[1] | 0x20) == 'c' && (ext[2] | 0x20) == 's' && (ext[3] | 0x20) == 'v';
}

std::string CsvField(std::string_view text, char separator)
{
    const bool quote = text.find_first_of(std::string_view("\"\r\n", 3)) != std::string_view::npos
        || text.find(separator) != std::string_view::npos
        || (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t'));
    if (!quote)
        return std::string(text);
    std::string out(csv_write(nullptr, 0, text.data(), text.size()), '\0');
    csv_write(out.data(), out.size(), text.data(), text.size());
    return out;
}

std::string PointDecimalText(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::string_view number = text.substr(i);
    if (!HasDecimalComma(number))
        return std::string(text);
    std::string out(text);
    out[i + number.find(',')] = '.';
    return out;
}

#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Exception.h"
#include "platform/StringUtil.h"

const char* const kInvalidFloatMessage = "'%s' ist kein gültiger Gleitkommawert";
const char* const kInvalidIntegerMessage = "'%s' ist kein gültiger Integerwert";

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------------------------------
// Text to number

// Significant digits kept for the conversion. A value halfway between two doubles has
// fewer than 800 significant digits, so beyond them only "was there a non-zero digit"
// matters for rounding, and a long text never needs more room than this.
constexpr int kKeptDigits = 800;
// Decimal exponents beyond this are infinite or zero for every floating-point type.
constexpr int64_t kExponentLimit = 100000;

enum class Grammar {
    Cell,      // mantissa may be the separator alone, exponent digits optional, stop at 500
    Platform   // at least one mantissa digit, at least one exponent digit
};

// The digits of a scanned number text: value = 0.d1 d2 ... dn x 10^pointExp (d1 != 0).
struct ScannedDigits {
    char digits[kKeptDigits];
    int count = 0;          // significant digits kept, interior zeros included
    int lastNonZero = -1;   // index of the last non-zero kept digit
    bool sticky = false;    // a non-zero digit was dropped beyond the kept ones
    int64_t pointExp = 0;

    void Add(char c, bool fraction)
    {
        if (count == 0 && c == '0') {
            // A leading zero: only moves the point when it stands after the separator.
            if (fraction)
                --pointExp;
            return;
        }
        if (!fraction && pointExp < kExponentLimit)
            ++pointExp;
        if (count < kKeptDigits) {
            if (c != '0')
                lastNonZero = count;
            digits[count++] = c;
        } else if (c != '0') {
            sticky = true;
        }
    }
};

// The scanned digits as the nearest double. from_chars rounds correctly and once (a
// detour through extended precision would round twice and miss by one unit now and
// then); it never looks at the process locale.
bool DigitsToDouble(const ScannedDigits& s, int64_t exponent, bool negative, double& result) noexcept
{
    // With a dropped digit every kept one counts, so that the marker stands behind them all.
    const int n = s.sticky ? s.count : s.lastNonZero + 1;
    double value = 0.0;
    if (n > 0) {
        const int64_t magnitude = std::clamp<int64_t>(s.pointExp + exponent, -kExponentLimit, kExponentLimit);
        int64_t e = magnitude - n;
        char buf[kKeptDigits + 32];
        int len = 0;
        for (int i = 0; i < n; ++i)
            buf[len++] = s.digits[i];
        if (s.sticky) {
            buf[len++] = '1';
            --e;
        }
        buf[len++] = 'e';
        const auto tail = std::to_chars(buf + len, buf + sizeof buf, e);
        const auto res = std::from_chars(buf, tail.ptr, value);
        if (res.ec == std::errc::result_out_of_range) {
            if (magnitude > 0)
                return false;   // overflow
            value = 0.0;        // underflow
        } else if (res.ec != std::errc() || std::isinf(value)) {
            return false;
        }
    }
    result = negative ? -value : value;
    return true;
}

// Eight digit characters, the first in the lowest byte of x, as a number, eight at once;
// false when one is no digit.
bool EightDigits(uint64_t x, uint64_t& value) noexcept
{
    if ((x & 0xF0F0F0F0F0F0F0F0u) != 0x3030303030303030u
        || ((x + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) != 0x3030303030303030u)
        return false;
    x -= 0x3030303030303030u;   // bytes 0 ... 9, the first digit in the lowest byte
    x = x * 10 + (x >> 8);      // two-digit numbers in bytes 0, 2, 4, 6
    x = ((x & 0x000000FF000000FFu) * (100 + (1000000ull << 32))
         + ((x >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))
        >> 32;
    value = x & 0xFFFFFFFFu;
    return true;
}

// Digits at p into m, as long as m stays exact; false when it would not. The text
// begins at begin.
bool ReadDigits(const char* begin, const char*& p, const char* end, uint64_t& m, int& count) noexcept
{
    constexpr uint64_t kMaxExact = uint64_t(1) << 53;
    static constexpr uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    uint64_t eight = 0;
    uint64_t x = 0;
    while (end - p >= 8 && m < 100000000000u) {
        std::memcpy(&x, p, 8);
        if (!EightDigits(x, eight))
            break;
        m = m * 100000000u + eight;
        p += 8;
        count += 8;
    }
    const int64_t rest = end - p;
    if (rest > 0 && rest < 8 && end - begin >= 8 && m < 100000000000u) {
        // The last digits up to the end of the text in one go: the eight characters
        // ending there, those before p read as zeros.
        std::memcpy(&x, end - 8, 8);
        const uint64_t before = (uint64_t(1) << (8 * (8 - rest))) - 1;
        x = (x & ~before) | (0x3030303030303030u & before);
        if (EightDigits(x, eight)) {
            m = m * kPow10[rest] + eight;
            p = end;
            count += int(rest);
        }
    }
    while (p != end && IsDigit(*p)) {
        if (m > kMaxExact)
            return false;
        m = m * 10 + uint64_t(*p++ - '0');
        ++count;
    }
    return m <= kMaxExact;
}

}   // namespace

// With at most 2^53 as their digits and at most 22 decimals, both the digits and the
// power of ten are exact doubles, so one division rounds correctly, as the general
// conversion does. Every FloatToStr result without an exponent is of this kind, and
// both grammars read such texts alike.
bool TryParsePlainDecimal(std::string_view text, char separator, double& result, TPlainDecimal& shape) noexcept
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    uint64_t m = 0;
    int before = 0;
    if (!ReadDigits(text.data(), p, end, m, before))
        return false;
    int decimals = 0;
    const bool separatorSeen = p != end && *p == separator;
    if (separatorSeen) {
        ++p;
        if (!ReadDigits(text.data(), p, end, m, decimals) || decimals > 22)
            return false;
    }
    if (p != end || before + decimals == 0)
        return false;
    shape.digitsBefore = before > 0;
    shape.separator = separatorSeen;
    shape.digitsAfter = decimals > 0;
    const double value = double(m) / kPow10[decimals];
    result = negative ? -value : value;
    return true;
}

namespace {

bool ScanNumber(std::string_view text, char separator, Grammar grammar, double& result) noexcept
{
    TPlainDecimal shape;
    if (TryParsePlainDecimal(text, separator, result, shape))
        return true;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    ScannedDigits s;
    bool mantissaDigits = false;
    while (p != end && IsDigit(*p)) {
        s.Add(*p++, false);
        mantissaDigits = true;
    }
    bool separatorSeen = false;
    if (p != end && *p == separator) {
        separatorSeen = true;
        ++p;
        while (p != end && IsDigit(*p)) {
            s.Add(*p++, true);
            mantissaDigits = true;
        }
    }
    if (!mantissaDigits && !(grammar == Grammar::Cell && separatorSeen))
        return false;

    int64_t exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool expNegative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            expNegative = *p == '-';
            ++p;
        }
        int expDigits = 0;
        if (grammar == Grammar::Cell) {
            // Reading stops once the exponent reached 500; a digit left over then ends the
            // number before the end of the text, which makes the text invalid.
            while (p != end && IsDigit(*p) && exponent < 500) {
                exponent = exponent * 10 + (*p++ - '0');
                ++expDigits;
            }
        } else {
            while (p != end && IsDigit(*p)) {
                exponent = std::min<int64_t>(exponent * 10 + (*p++ - '0'), kExponentLimit);
                ++expDigits;
            }
            if (expDigits == 0)
                return false;
        }
        if (expNegative)
            exponent = -exponent;
    }
    while (p != end && *p == ' ')
        ++p;
    if (p != end)
        return false;
    return DigitsToDouble(s, exponent, negative, result);
}

[[noreturn]] void ThrowInvalidFloat(std::string_view text)
{
    throw EConvertError(FormatMessage(kInvalidFloatMessage, std::string(text)));
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ---------------------------------------------------------------------------------------
// Number to text

constexpr int kMaxPrecision = 15;           // what a double holds reliably
constexpr int kMaxExtendedPrecision = 18;   // what the extended type holds
constexpr int kMaxFixedDigits = 18;
constexpr int kMaxExponentDigits = 4;

// |value| rounded: value = 0.d1 d2 ... dn x 10^exponent, d1 and dn non-zero.
struct RoundedDecimal {
    bool negative = false;   // sign of the value; shown only when the digits are not all zero
    bool zero = true;
    int exponent = 0;
    int count = 0;
    char digits[kMaxExtendedPrecision + 1] = {};
};

// The first k digits rounded up by one unit when roundUp, trailing zeros dropped.
RoundedDecimal Rounded(bool negative, const char* digits, int k, bool roundUp, int exponent)
{
    RoundedDecimal r;
    r.negative = negative;
    int count = k;
    std::memcpy(r.digits, digits, static_cast<size_t>(k));
    if (roundUp) {
        int i = k - 1;
        while (i >= 0 && r.digits[i] == '9') {
            r.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++r.digits[i];
        } else {
            r.digits[0] = '1';
            count = 1;
            ++exponent;
        }
    }
    while (count > 0 && r.digits[count - 1] == '0')
        --count;
    if (count == 0)
        return r;
    r.zero = false;
    r.count = count;
    r.exponent = exponent;
    return r;
}

// Rounds half away from zero on the exact decimal expansion of the double, keeping at
// most maxSignificant digits and none below 10^-maxDecimals.
RoundedDecimal RoundDecimal(double value, int maxSignificant, int maxDecimals)
{
    RoundedDecimal r;
    r.negative = std::signbit(value);
    if (value == 0.0)
        return r;
    {
        // Seventeen digits, rounded once from the exact value, tell whether the exact
        // digits behind the kept ones reach a half, unless they read 5 and then zeros:
        // the exact value may lie just below or just above that half.
        char buf[40];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
        char digits[17];
        digits[0] = buf[0];
        std::memcpy(digits + 1, buf + 2, 16);   // d.dddddddddddddddde±x
        int sciExp = 0;
        std::from_chars(buf[19] == '+' ? buf + 20 : buf + 19, res.ptr, sciExp);
        const int exponent = sciExp + 1;
        const int64_t keep = std::min<int64_t>(maxSignificant, int64_t(exponent) + maxDecimals);
        if (keep < 0)
            return r;
        if (keep <= kMaxPrecision) {
            const int k = static_cast<int>(keep);
            bool half = digits[k] == '5';
            for (int i = k + 1; half && i < 17; ++i)
                half = digits[i] == '0';
            if (!half)
                return Rounded(r.negative, digits, k, digits[k] >= '5', exponent);
        }
    }
    // 780 decimals in scientific notation cover every double's expansion exactly.
    char buf[820];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 780);
    const char* ePos = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(res.ptr - buf)));
    int sciExp = 0;
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), res.ptr, sciExp);

    char exact[800];
    int exactCount = 0;
    for (const char* p = buf; p != ePos; ++p)
        if (IsDigit(*p))
            exact[exactCount++] = *p;

    int exponent = sciExp + 1;
    const int64_t keep = std::min<int64_t>(maxSignificant, int64_t(exponent) + maxDecimals);
    if (keep < 0)
        return r;
    const int k = static_cast<int>(std::min<int64_t>(keep, exactCount));
    return Rounded(r.negative, exact, k, k < exactCount && exact[k] >= '5', exponent);
}

// RoundDecimal for the extended type, at most kMaxExtendedPrecision digits. The C
// library prints its exact digits; forty of them decide the rounding unless they read
// 5 and then zeros, when the whole expansion is printed.
RoundedDecimal RoundDecimalExtended(long double value, int maxSignificant, int maxDecimals)
{
    RoundedDecimal r;
    r.negative = std::signbit(value);
    if (value == 0.0L)
        return r;
    const long double a = std::fabs(value);
    std::vector<char> buf;
    std::vector<char> digits;
    int exponent = 0;
    auto expand = [&](int decimals) {
        const int n = std::snprintf(nullptr, 0, "%.*Le", decimals, a);
        buf.assign(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(buf.data(), buf.size(), "%.*Le", decimals, a);
        const char* e = std::strchr(buf.data(), 'e');
        digits.clear();
        for (const char* p = buf.data(); p != e; ++p)
            if (IsDigit(*p))
                digits.push_back(*p);
        exponent = std::atoi(e + 1) + 1;
    };
    expand(40);
    const int64_t keep =
        std::min<int64_t>(std::min(maxSignificant, kMaxExtendedPrecision), int64_t(exponent) + maxDecimals);
    if (keep < 0)
        return r;
    const int k = static_cast<int>(keep);
    bool half = digits[size_t(k)] == '5';
    for (size_t i = size_t(k) + 1; half && i < digits.size(); ++i)
        half = digits[i] == '0';
    if (half)
        expand(16500);   // every extended value's expansion is shorter
    return Rounded(r.negative, digits.data(), k, size_t(k) < digits.size() && digits[size_t(k)] >= '5', exponent);
}

char DigitAt(const RoundedDecimal& r, int i) { return i >= 0 && i < r.count ? r.digits[i] : '0'; }

void AppendExponent(std::string& out, int exponent, bool plusSign, int minDigits)
{
    out += 'E';
    if (exponent < 0)
        out += '-';
    else if (plusSign)
        out += '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// One digit, the separator and the rest of the significant digits, then the exponent.
std::string Scientific(const RoundedDecimal& r, int significant, bool plusSign, int minExpDigits, char sep)
{
    std::string out;
    if (r.negative && !r.zero)
        out += '-';
    out += DigitAt(r, 0);
    if (significant > 1) {
        out += sep;
        for (int i = 1; i < significant; ++i)
            out += DigitAt(r, i);
    }
    AppendExponent(out, r.zero ? 0 : r.exponent - 1, plusSign, minExpDigits);
    return out;
}

// The digits of r without sign: integer part (grouped when a separator is given) and
// exactly `decimals` decimals, or all of r's decimals when decimals < 0.
std::string FixedBody(const RoundedDecimal& r, int decimals, const std::string& thousands, char sep)
{
    std::string intPart;
    if (r.zero || r.exponent <= 0) {
        intPart = "0";
    } else {
        for (int i = 0; i < r.exponent; ++i)
            intPart += DigitAt(r, i);
    }
    std::string out;
    if (thousands.empty()) {
        out = intPart;
    } else {
        const size_t n = intPart.size();
        for (size_t i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                out += thousands;
            out += intPart[i];
        }
    }
    const int exponent = r.zero ? 0 : r.exponent;
    const int shown = decimals >= 0 ? decimals : std::max(0, r.count - exponent);
    if (shown > 0) {
        out += sep;
        for (int j = 1; j <= shown; ++j)
            out += DigitAt(r, exponent - 1 + j);
    }
    return out;
}

// The general format: fixed notation while exponent is within [minFixedExponent, precision].
std::string GeneralText(const RoundedDecimal& r, int precision, int expDigits, int minFixedExponent, char sep)
{
    if (r.zero)
        return "0";
    if (r.exponent > precision || r.exponent < minFixedExponent)
        return Scientific(r, r.count, false, expDigits, sep);
    std::string out(r.negative ? "-" : "");
    out += FixedBody(r, -1, std::string(), sep);
    return out;
}

std::string General(double value, int precision, int expDigits, int minFixedExponent, char sep)
{
    return GeneralText(RoundDecimal(value, precision, std::numeric_limits<int>::max() / 2), precision, expDigits,
                       minFixedExponent, sep);
}

std::string ApplyCurrency(const std::string& amount, bool negative, const RegionalSettings& rs)
{
    const std::string& c = rs.currencyString;
    if (!negative) {
        switch (rs.currencyFormat) {
        case 0: return c + amount;
        case 1: return amount + c;
        case 2: return c + " " + amount;
        default: return amount + " " + c;
        }
    }
    switch (rs.negCurrencyFormat) {
    case 0: return "(" + c + amount + ")";
    case 1: return "-" + c + amount;
    case 2: return c + "-" + amount;
    case 3: return c + amount + "-";
    case 4: return "(" + amount + c + ")";
    case 5: return "-" + amount + c;
    case 6: return amount + "-" + c;
    case 7: return amount + c + "-";
    case 9: return "-" + c + " " + amount;
    case 10: return amount + " " + c + "-";
    case 11: return c + " " + amount + "-";
    case 12: return c + " -" + amount;
    case 13: return amount + "- " + c;
    case 14: return "(" + c + " " + amount + ")";
    case 15: return "(" + amount + " " + c + ")";
    default: return "-" + amount + " " + c;
    }
}

}   // namespace

// ---------------------------------------------------------------------------------------

double ParseCellNumber(std::string_view text)
{
    return ParseCellNumber(text, RegionalSettings::Current().decimalSeparator);
}

double ParseCellNumber(std::string_view text, char decimalSeparator)
{
    double value = 0.0;
    if (!TryParseCellNumber(text, decimalSeparator, value))
        ThrowInvalidFloat(text);
    return value;
}

bool TryParseCellNumber(std::string_view text, char decimalSeparator, double& value) noexcept
{
    return ScanNumber(text, decimalSeparator, Grammar::Cell, value);
}

std::string FloatToStr(double value) { return FloatToStr(value, RegionalSettings::Current()); }

std::string FloatToStr(double value, const RegionalSettings& rs)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Plain texts switch to scientific notation below 1E-4, tick labels below 1E-5.
    return General(value, kMaxPrecision, 0, -3, rs.decimalSeparator);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, RegionalSettings::Current());
}

namespace {

// The five formats over a value given by its rounding round(significant, decimals).
template <typename Round>
std::string FormatRounded(Round round, TFloatFormat format, int precision, int digits, const RegionalSettings& rs)
{
    const char sep = rs.decimalSeparator;
    switch (format) {
    case ffExponent: {
        const RoundedDecimal r = round(precision, std::numeric_limits<int>::max() / 2);
        return Scientific(r, precision, true, std::clamp(digits, 0, kMaxExponentDigits), sep);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, kMaxFixedDigits);
        const RoundedDecimal r = round(precision, digits);
        std::string body;
        // More integer digits than the precision holds: the general scientific form.
        if (!r.zero && r.exponent > precision) {
            RoundedDecimal unsignedR = r;
            unsignedR.negative = false;
            body = Scientific(unsignedR, unsignedR.count, false, 0, sep);
        } else {
            body = FixedBody(r, digits, format == ffFixed ? std::string() : rs.thousandSeparator, sep);
        }
        const bool negative = r.negative && !r.zero;
        if (format == ffCurrency)
            return ApplyCurrency(body, negative, rs);
        return negative ? "-" + body : body;
    }
    case ffGeneral:
    default:
        return GeneralText(round(precision, std::numeric_limits<int>::max() / 2), precision,
                           std::clamp(digits, 0, kMaxExponentDigits), -4, sep);
    }
}

}   // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const RegionalSettings& rs)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 1, kMaxPrecision);
    return FormatRounded([&](int significant, int decimals) { return RoundDecimal(value, significant, decimals); },
                         format, precision, digits, rs);
}

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, RegionalSettings::Current());
}

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits, const RegionalSettings& rs)
{
    if (precision <= kMaxPrecision || precision > kMaxExtendedPrecision || !std::isfinite(value))
        return FloatToStrF(static_cast<double>(value), format, precision, digits, rs);
    return FormatRounded(
        [&](int significant, int decimals) { return RoundDecimalExtended(value, significant, decimals); }, format,
        precision, digits, rs);
}

double StrToFloat(const std::string& text) { return StrToFloat(text, RegionalSettings::Current()); }

double StrToFloat(const std::string& text, const RegionalSettings& rs)
{
    double value = 0.0;
    if (!ScanNumber(text, rs.decimalSeparator, Grammar::Platform, value))
        ThrowInvalidFloat(text);
    return value;
}

bool TryStrToFloat(const std::string& text, double& value)
{
    return ScanNumber(text, RegionalSettings::Current().decimalSeparator, Grammar::Platform, value);
}

bool TryStrToInt(const std::string& text, int32_t& value)
{
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return false;
    if (s.front() == '$' || (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))) {
        // Hexadecimal texts carry the 32 bits as they stand: "$FFFFFFFF" is -1.
        s.remove_prefix(s.front() == '$' ? 1 : 2);
        if (s.empty())
            return false;
        uint64_t v = 0;
        for (char c : s) {
            const int h = HexValue(c);
            if (h < 0)
                return false;
            v = v * 16 + static_cast<uint64_t>(h);
            if (v > 0xFFFFFFFFull)
                return false;
        }
        uint32_t bits = static_cast<uint32_t>(v);
        if (negative)
            bits = 0u - bits;
        value = static_cast<int32_t>(bits);
        return true;
    }
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    uint64_t v = 0;
    for (char c : s) {
        if (!IsDigit(c))
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > limit)
            return false;
    }
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const std::string& text)
{
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(FormatMessage(kInvalidIntegerMessage, text));
    return value;
}

int32_t StrToIntDef(const std::string& text, int32_t def)
{
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : def;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

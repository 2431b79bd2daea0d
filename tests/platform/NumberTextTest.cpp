/*
 * Covers the conversions between numbers and their texts in both directions. Fixed tables show the
 * accepted forms, the rounding and the layout; random values are then checked against independent
 * results, either strtod or ExactlyRounded, which works on the full decimal expansion. Calls that
 * are given no separator or settings use the current RegionalSettings, shared by all tests. They
 * are expected to be German at the start of each test, so a test that changes them does so through
 * WithSettings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"

namespace {

// Differs from the German settings in every field the tests look at, so a formatter that ignored
// its settings argument would show.
RegionalSettings English()
{
    RegionalSettings rs;
    rs.decimalSeparator = '.';
    rs.thousandSeparator = ",";
    rs.currencyString = "$";
    // Layout 0 puts the symbol directly in front, as in $1,234.50, and negative layout 1 puts the
    // sign before it, as in -$1,234.50.
    rs.currencyFormat = 0;
    rs.negCurrencyFormat = 1;
    return rs;
}

// Puts other settings in force for one test and restores the German ones of the test run.
class WithSettings {
public:
    explicit WithSettings(const RegionalSettings& rs) { RegionalSettings::SetCurrent(rs); }
    // Runs at the end of the scope even when an ASSERT leaves the test early, so later tests find
    // the German settings again. Whatever was in force before is not remembered, which rules out
    // nesting.
    ~WithSettings() { RegionalSettings::SetCurrent(RegionalSettings::German()); }
};

// Turns a failed conversion into its message so that it can be compared as text. Any other
// exception type passes through and fails the test; "(no error)" matches none of the expected
// messages.
template <class F>
std::string ConvertErrorOf(F&& f)
{
    try {
        f();
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "(no error)";
}

// --- ParseCellNumber ----------------------------------------------------------------

struct CellCase {
    const char* text;
    bool ok;
    // Not looked at when ok is false.
    double value;
};

// Blanks around the number are accepted, but tabs and blanks inside it are not. 0,0000000001e-320
// stands for 1e-330, below the smallest double, and becomes 0, whereas a value too large is an
// error. In 1e5000 the exponent stops at 500, the last 0 is left over and the text is refused.
const CellCase kCellCases[] = {
    {"12", true, 12},
    {"-3", true, -3},
    {"+4", true, 4},
    {"  7", true, 7},
    {"7  ", true, 7},
    {"  -7  ", true, -7},
    {"1,5", true, 1.5},
    {"-0,25", true, -0.25},
    {"2,5E3", true, 2500},
    {"1e-4", true, 1e-4},
    {"4e2", true, 400},
    {"1E+2", true, 100},
    {"007", true, 7},
    // The separator alone counts as a mantissa; digits around it are optional.
    {"+,5", true, 0.5},
    {"5,", true, 5},
    {",", true, 0},
    {",e3", true, 0},
    // An exponent without digits is an exponent of 0.
    {"1e", true, 1},
    {"1e+", true, 1},
    {"1e-", true, 1},
    // Reading the exponent goes on while it stays below 500.
    {"1e0000000000000000000000000001", true, 10},
    {"1e-400", true, 0},
    {"0,0000000001e-320", true, 0},
    {"1e499", false, 0},   // overflows
    {"1e400", false, 0},
    {"1e500", false, 0},
    // After 500 was reached the remaining digit stops the number before the end.
    {"1e5000", false, 0},
    {"1e-5000", false, 0},
    {"1,7976931348623159e308", false, 0},
    {"E5", false, 0},
    {"-e5", false, 0},
    {"1,-5", false, 0},
    {"1, 5", false, 0},
    {"1E3,5", false, 0},
    {"1,5,0", false, 0},
    {"1.5", false, 0},
    {"-", false, 0},
    {"+", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"- 1", false, 0},
    {"1 2", false, 0},
    {"\t1", false, 0},
    {"1\t", false, 0},
    {"abc", false, 0},
    {"1x", false, 0},
    {"0x10", false, 0},
    {"INF", false, 0},
    {"1e5e", false, 0},
};

TEST(ParseCellNumber, TableOfTexts)
{
    for (const CellCase& c : kCellCases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        // A value no row produces, so a failed call that wrote to v anyway is noticed below.
        double v = -12345;
        EXPECT_EQ(TryParseCellNumber(c.text, ',', v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
            // The throwing form has to agree with the Try form on every row, both in the result
            // and in what it refuses.
            EXPECT_EQ(ParseCellNumber(c.text, ','), c.value);
        } else {
            EXPECT_EQ(v, -12345) << "a failed conversion must leave the value alone";
            EXPECT_EQ(ConvertErrorOf([&] { ParseCellNumber(c.text, ','); }),
                      std::string("'") + c.text + "' ist kein gültiger Gleitkommawert");
        }
    }
}

TEST(ParseCellNumber, NegativeZeroKeepsItsSign)
{
    // The comparison with 0.0 holds for both zeros, so the sign bit has to be checked by itself.
    const double v = ParseCellNumber("-0", ',');
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(std::signbit(v));
}

// The nearest double to the written decimal, also where one rounding step too many
// (first to extended precision, then to double) lands one unit off.
TEST(ParseCellNumber, GivesTheNearestDouble)
{
    struct Case {
        const char* text;
        double value;
    };
    // The limits of the type are included: the largest double, the smallest normal one and the
    // smallest one above zero. The last must not be flushed to 0.
    const Case cases[] = {
        {"0,1", 0.1},
        {"0,3", 0.3},
        {"0,7", 0.7},
        {"123456789,123456789", 123456789.123456789},
        {"-8,9447456e-05", -8.9447456e-05},
        {"1,3012e-52", 1.3012e-52},
        {"1,6e+127", 1.6e+127},
        {"1,7976931348623157e308", DBL_MAX},
        {"2,2250738585072014E-308", DBL_MIN},
        {"4,9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"0,000000000000000000000000000000000001", 1e-36},
        // 2^53 + 1 lies halfway between two doubles: ties go to the even one.
        {"9007199254740993", 9007199254740992.0},
        // 1 + 2^-53 exactly, halfway again; one more digit far behind tips it upwards.
        {"1,00000000000000011102230246251565404236316680908203125", 1.0},
        {"1,000000000000000111022302462515654042363166809082031250000000001", 1.0000000000000002},
        // Many leading and trailing zeros must not move the point.
        {"0000000000000000000000000000000000000000000000012,5000000000000000000000000000000000", 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseCellNumber(c.text, ','), c.value);
    }
    // The 1 is the eightieth decimal, so the exponent of 80 brings it back to exactly 1. Neither
    // the zeros nor the exponent may be given up as too small or too large before the two are
    // combined.
    EXPECT_EQ(ParseCellNumber("0," + std::string(79, '0') + "1e80", ','), 1.0);
    // The reverse case: 1 with 300 zeros is scaled back by e-300. The 5 behind the separator then
    // adds far less than half a step and must not change the result.
    EXPECT_EQ(ParseCellNumber("1" + std::string(300, '0') + ",5e-300", ','), 1.0);
    // Just below the half between 1 and the next double, with its last non-zero digit
    // far behind a long run of zeros.
    EXPECT_EQ(ParseCellNumber("1,000000000000000111022302462515654042363166809" + std::string(800, '0') + "1", ','),
              1.0);
    double v = 0;
    // About 1e400 without any exponent in the text, so the overflow has to be found from the
    // digits alone.
    EXPECT_FALSE(TryParseCellNumber(std::string(400, '9'), ',', v)) << "overflow";
}

// Random doubles written with 1 to 17 significant digits read back as the C library reads them.
TEST(ParseCellNumber, AgreesWithCorrectRoundingOnRandomTexts)
{
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937_64 gen(20240611);
    for (int i = 0; i < 20000; ++i) {
        double x = 0;
        // Random bits reach every magnitude, including the subnormal values. Infinities and NaN
        // are drawn again because they have no decimal text.
        do {
            const uint64_t bits = gen();
            std::memcpy(&x, &bits, sizeof x);
        } while (!std::isfinite(x));
        // Digits behind the point, 0 to 16; with the one in front that makes 1 to 17 significant
        // digits.
        const int decimals = static_cast<int>(gen() % 17);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", decimals, x);
        std::string text(buf);
        // Must come before the separator is replaced, because strtod reads the text in the form
        // snprintf wrote it.
        const double expected = std::strtod(text.c_str(), nullptr);
        for (char& ch : text)
            if (ch == '.' || ch == ',')
                ch = ',';
        double v = 0;
        ASSERT_TRUE(TryParseCellNumber(text, ',', v)) << text;
        ASSERT_EQ(v, expected) << text;
    }
}

TEST(ParseCellNumber, UsesTheGivenOrTheCurrentSeparator)
{
    EXPECT_EQ(ParseCellNumber("1.5", '.'), 1.5);
    double v = 0;
    EXPECT_FALSE(TryParseCellNumber("1,5", '.', v));
    EXPECT_EQ(ParseCellNumber("1,5"), 1.5);   // German settings
    // In force until the end of the test. The calls above still ran with the German comma; from
    // here on the same call without a separator expects a point.
    WithSettings english(English());
    EXPECT_EQ(ParseCellNumber("2.5"), 2.5);
    EXPECT_THROW(ParseCellNumber("2,5"), EConvertError);
}

// Texts of digits and a separator only, as programs write them (the quick way of
// reading), against the C library: up to 25 digits on either side, leading and
// trailing zeros, both separators. Digits beyond what is exact take the general way.
TEST(ParseCellNumber, PlainDecimalsAgreeWithCorrectRounding)
{
    std::mt19937_64 gen(7);
    // Gives count random digits; about a quarter of the non-empty results get a leading zero,
    // which must not count towards the precision.
    auto digits = [&](int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += char('0' + gen() % 10);
        if (count > 0 && gen() % 4 == 0)
            s[0] = '0';
        return s;
    };
    for (int i = 0; i < 40000; ++i) {
        const std::string sign = gen() % 3 == 0 ? "-" : (gen() % 5 == 0 ? "+" : "");
        std::string before = digits(int(gen() % 26));
        std::string after = digits(int(gen() % 26));
        // With no digits on either side the text could be a bare sign or nothing, which is not a
        // number.
        if (before.empty() && after.empty())
            before = "0";
        // Decimals require a separator. Without them it is still added now and then, to get texts
        // such as 5, with nothing behind the separator.
        const bool withSeparator = !after.empty() || gen() % 4 == 0;
        for (char separator : {',', '.'}) {
            const std::string text = sign + before + (withSeparator ? std::string(1, separator) : "") + after;
            // The same number in the form strtod reads: always with a point, and with a 0 where no
            // digits stand in front.
            const std::string c = sign + (before.empty() ? "0" : before) + "." + after;
            const double expected = std::strtod(c.c_str(), nullptr);
            double v = 0;
            ASSERT_TRUE(TryParseCellNumber(text, separator, v)) << text;
            ASSERT_EQ(v, expected) << text;
            // A text such as -0,00 has to give a negative zero, which the comparison above cannot
            // tell from a positive one.
            ASSERT_EQ(std::signbit(v), std::signbit(expected)) << text;
            TPlainDecimal shape;
            double quick = 0;
            // The quick way may decline a text, which is no failure here. If it accepts one, the
            // value must equal the correctly rounded result, and shape must describe the written
            // form, such as digitsBefore false for ,5.
            if (TryParsePlainDecimal(text, separator, quick, shape)) {
                EXPECT_EQ(quick, expected) << text;
                EXPECT_EQ(shape.digitsBefore, !before.empty()) << text;
                EXPECT_EQ(shape.separator, withSeparator) << text;
                EXPECT_EQ(shape.digitsAfter, !after.empty()) << text;
            }
        }
    }
}

TEST(ParseCellNumber, OnlyPlainDecimalsTakeTheQuickWay)
{
    struct Case {
        const char* text;
        bool quick;
    };
    // Being refused here does not make a text invalid: a lone comma, outer blanks and exponents
    // are left to the general way. The limits come from exactness: 9007199254740993 is 2^53 + 1,
    // which no double holds, and 10^22 is the largest power of ten that one holds exactly, so 22
    // decimals pass and 23 do not.
    const Case cases[] = {
        {"12", true},
        {"-0,841470984807897", true},
        {"+,5", true},
        {"5,", true},
        {"123456789012345", true},
        {"0,0000000000000000000001", true},
        {"", false},
        {"-", false},
        {",", false},
        {" 5", false},
        {"5 ", false},
        {"1e5", false},
        {"1,5,0", false},
        {"1.5", false},
        {"9007199254740993", false},            // more than a double holds exactly
        {"0,00000000000000000000001", false},   // 23 decimals
    };
    for (const Case& c : cases) {
        double v = 0;
        TPlainDecimal shape;
        EXPECT_EQ(TryParsePlainDecimal(c.text, ',', v, shape), c.quick) << c.text;
    }
}

// --- FloatToStr -----------------------------------------------------------------------

struct TextCase {
    double value;
    const char* text;
};

TEST(FloatToStr, GeneralFormatWithFifteenDigits)
{
    // Up to fifteen integer digits are written out and more lead to an exponent: 999999999999999
    // stays as it is, 1e15 becomes 1E15. On the small side 0,0001 is still plain while 0.00005
    // becomes 5E-5. The exponent has no plus sign and no padding, and a negative zero loses its
    // sign.
    const TextCase cases[] = {
        {-2.25, "-2,25"},
        {0.1 + 0.2, "0,3"},
        {1e20, "1E20"},
        {6.12323399573677e-17, "6,12323399573677E-17"},
        {100, "100"},
        {0, "0"},
        {-0.0, "0"},
        {0.5, "0,5"},
        {10, "10"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {-1234567.25, "-1234567,25"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {123456789012345678.0, "1,23456789012346E17"},
        {0.0001, "0,0001"},
        {0.00005, "5E-5"},
        {-1.5e-10, "-1,5E-10"},
        {999999999999999.9, "1E15"},                // rounding adds the sixteenth integer digit
        {-614690185719786.5, "-614690185719787"},   // an exact half rounds away from zero
        {614690185719786.25, "614690185719786"},
        {DBL_MAX, "1,79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"},
        {HUGE_VAL, "INF"},
        {-HUGE_VAL, "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

TEST(FloatToStr, FollowsTheCurrentSettings)
{
    // Settings passed as an argument apply to this call only; the current ones are still German
    // here.
    EXPECT_EQ(FloatToStr(-2.25, English()), "-2.25");
    WithSettings english(English());
    EXPECT_EQ(FloatToStr(1234.5), "1234.5");   // never a thousands separator
}

// The value of x rounded half up from its exact binary expansion to at most
// maxSignificant digits and maxDecimals decimals, as a C text ("0.123e5"), or "0".
std::string ExactlyRounded(double x, int maxSignificant, int maxDecimals)
{
    if (x == 0.0)
        return "0";
    // A double has at most 767 significant decimal digits, so the 781 printed here are its exact
    // value and nothing has been rounded before the code below does it. The buffer has room for
    // the point, the exponent and the final zero as well.
    char buf[820];
    std::snprintf(buf, sizeof buf, "%.780e", std::fabs(x));
    const char* e = std::strchr(buf, 'e');
    std::string exact;
    for (const char* p = buf; p != e; ++p)
        if (*p >= '0' && *p <= '9')
            exact += *p;
    // The printed form has one digit before its point, and dropping that point moves it one place:
    // 123.456 is printed with exponent 2 and becomes 0.123456 with exponent 3.
    int exponent = std::atoi(e + 1) + 1;   // x = 0.exact × 10^exponent
    // How many digits survive, by the tighter of the two limits. For 123.456 with 15 digits and 2
    // decimals this is min(15, 3 + 2) = 5, so 12345 is kept and the 6 behind it decides the
    // rounding.
    const int64_t keep = std::min<int64_t>(maxSignificant, int64_t(exponent) + maxDecimals);
    // The first digit lies at least one place behind the one that decides. 0.0006 with 2 decimals
    // has exponent -3 and keep -1, so it cannot round up to 0.01. A keep of 0 goes on, as 0.006
    // still can.
    if (keep < 0)
        return "0";
    std::string kept = exact.substr(0, size_t(keep));
    // Because the expansion is exact, the first dropped digit alone decides: 5 or more is at least
    // a half, whatever follows.
    if (size_t(keep) < exact.size() && exact[size_t(keep)] >= '5') {
        size_t i = kept.size();
        // Carries through trailing nines, so 1299 becomes 1300 once the digit before them is
        // raised.
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i > 0) {
            ++kept[i - 1];
        } else {
            // Reached when all kept digits were nines or none was kept. 9.99 to two digits leaves
            // 99, which turns into 1 with the exponent one higher: 0.1e2 is 10. For 0.006 to two
            // decimals it gives 0.1e-1, which is 0.01.
            kept = "1";
            ++exponent;
        }
    }
    // Also true for an empty kept, when nothing was kept and nothing rounded up. Returning before
    // the sign is added keeps a result of zero without one.
    if (kept.find_first_not_of('0') == std::string::npos)
        return "0";
    return std::string(x < 0 ? "-" : "") + "0." + kept + "e" + std::to_string(exponent);
}

// Random doubles of every size, values near the halves the rounding turns on, and
// values whose exact expansion ends in a 5 just behind a kept digit.
TEST(FloatToStr, WritesWhatTheExactExpansionGave)
{
    std::mt19937_64 gen(99);
    std::vector<double> values = {0.5,
                                  1.5,
                                  2.5,
                                  0.125,
                                  0.375,
                                  1e15 + 0.5,
                                  123456789012345.5,
                                  0.000123456789012345,
                                  9.9999999999999995,
                                  99999.999999999995,
                                  5e-324,
                                  1.7976931348623157e308,
                                  1e16,
                                  0.1,
                                  0.7,
                                  1.0 / 3,
                                  2.0 / 3,
                                  12.345,
                                  0.0005,
                                  -0.05,
                                  999999999999999.4};
    for (int i = 0; i < 16000; ++i) {
        double x = 0;
        // Four kinds in turn: random bits for every magnitude, fractions over a power of two,
        // numbers ending in a half scaled by a power of ten, and ordinary values of moderate size.
        switch (i % 4) {
        case 0: {
            do {
                const uint64_t bits = gen();
                std::memcpy(&x, &bits, sizeof x);
            } while (!std::isfinite(x));
            break;
        }
        // The numerator stays below 2^53 and the divisor is a power of two, so the quotient is
        // exact. Its decimal expansion is short and, where a fraction remains, ends in 5, which
        // yields true halves.
        case 1: x = double(int64_t(gen() % 2000000000000000)) / double(uint64_t(1) << (gen() % 60)); break;
        case 2: x = (double(gen() % 100000) + 0.5) * std::pow(10.0, double(int(gen() % 30) - 15)); break;
        default: x = std::sin(double(i) / 100.0) * std::pow(10.0, double(int(gen() % 12) - 6)); break;
        }
        values.push_back(gen() % 2 ? -x : x);
    }
    // Every text reads back as the exactly rounded value; where the digits stand and how
    // they are grouped is what the format tables below show.
    auto expectValue = [](const std::string& text, const std::string& rounded, const std::string& what) {
        const double expected = std::strtod(rounded.c_str(), nullptr);
        // DBL_MAX is such a case: to fifteen digits it becomes 1,79769313486232E308, which is more
        // than a double can hold.
        if (std::isinf(expected))
            return;   // rounded beyond the largest double: nothing to read back
        std::string plain = text;
        // ParseCellNumber refuses a point when the separator is a comma, so the grouping has to go
        // first.
        std::erase(plain, '.');   // the thousands of ffNumber
        ASSERT_EQ(ParseCellNumber(plain, ','), expected) << what << ": " << text << " for " << rounded;
    };
    for (double x : values) {
        // The value 1 << 30 means no limit on decimals, so only the fifteen significant digits
        // count.
        expectValue(FloatToStr(x), ExactlyRounded(x, 15, 1 << 30), "FloatToStr");
        // Stays within 1 to 15 digits and 0 to 18 decimals, where the formatter does not replace
        // the arguments by its own limits.
        const int precision = 1 + int(gen() % 15), digits = int(gen() % 19);
        for (TFloatFormat f : {ffGeneral, ffExponent, ffFixed, ffNumber}) {
            // Only these two formats take digits as a number of decimals. For the others it sets
            // the width of the exponent and must not limit the expected value.
            const bool fixedDecimals = f == ffFixed || f == ffNumber;
            expectValue(FloatToStrF(x, f, precision, digits),
                        ExactlyRounded(x, precision, fixedDecimals ? digits : 1 << 30),
                        "format " + std::to_string(int(f)) + " precision " + std::to_string(precision) + " digits "
                            + std::to_string(digits));
        }
    }
}

// Whatever FloatToStr writes reads back as the value rounded to 15 digits. (The C
// library breaks exact halves towards even digits; those values are left out here.)
TEST(FloatToStr, ReadsBackAsTheValueRoundedToFifteenDigits)
{
    std::mt19937_64 gen(7);
    static char exact[1000];
    for (int i = 0; i < 5000; ++i) {
        double x = 0;
        do {
            const uint64_t bits = gen();
            std::memcpy(&x, &bits, sizeof x);
        } while (!std::isfinite(x));
        std::snprintf(exact, sizeof exact, "%.800e", std::fabs(x));
        // Index 0 is the leading digit, index 1 the point, and 2 to 15 the next fourteen digits.
        // The tail therefore starts with the sixteenth significant digit, the first one that
        // rounding to fifteen drops.
        const std::string tail(exact + 16, std::strchr(exact, 'e'));
        // A 5 followed only by zeros is an exact half, where the C library and FloatToStr may
        // choose different neighbours.
        if (tail.find_first_not_of('0', 1) == std::string::npos && tail[0] == '5')
            continue;
        char buf[64];
        // One digit before the point and fourteen behind it are the fifteen FloatToStr writes.
        std::snprintf(buf, sizeof buf, "%.14e", x);
        const std::string text = FloatToStr(x);
        ASSERT_EQ(ParseCellNumber(text, ','), std::strtod(buf, nullptr)) << buf << " -> " << text;
    }
}

// --- FloatToStrF ----------------------------------------------------------------------

struct FormatCase {
    double value;
    // Significant digits, counted from the first digit that is not zero.
    int precision;
    // Depends on the format: the least number of exponent digits for ffGeneral and ffExponent, the
    // number of decimals for ffFixed, ffNumber and ffCurrency.
    int digits;
    const char* text;
};

void CheckFormat(TFloatFormat format, const FormatCase* cases, size_t n, const RegionalSettings& rs)
{
    for (size_t i = 0; i < n; ++i) {
        const FormatCase& c = cases[i];
        // Names the arguments in a failure, since several rows of a table share the same expected
        // text.
        SCOPED_TRACE(std::string(c.text) + " (precision " + std::to_string(c.precision) + ", digits "
                     + std::to_string(c.digits) + ")");
        EXPECT_EQ(FloatToStrF(c.value, format, c.precision, c.digits, rs), c.text);
    }
}

// Takes the length from the array, so a new row needs no count to be kept in step. The call with
// four arguments inside goes to the overload above, as this one takes at most three.
template <size_t N>
void CheckFormat(TFloatFormat format, const FormatCase (&cases)[N],
                 const RegionalSettings& rs = RegionalSettings::German())
{
    CheckFormat(format, cases, N, rs);
}

TEST(FloatToStrF, General)
{
    // Trailing zeros are dropped, and an exponent is used when the rounded number needs more
    // integer digits than the precision. 99999.5 to five digits becomes 100000, which has six,
    // hence 1E05. At the small end 0.00001 is still written plainly and 0.000005 is not. The
    // digits argument only pads the exponent: 2 gives E05, 0 gives E5.
    const FormatCase cases[] = {
        {0.1, 5, 2, "0,1"},
        {123456, 5, 2, "1,2346E05"},
        {12345, 5, 2, "12345"},
        {99999.5, 5, 2, "1E05"},   // rounding adds an integer digit
        {-123456, 5, 0, "-1,2346E5"},
        {123456, 5, 4, "1,2346E0005"},
        {123456, 5, 9, "1,2346E0005"},   // at most four exponent digits
        {123456, 5, -3, "1,2346E5"},
        {1.23456, 3, 2, "1,23"},
        {1.235, 3, 2, "1,24"},   // the double lies just above the half
        {0.125, 2, 2, "0,13"},   // an exact half rounds away from zero
        {-0.125, 2, 2, "-0,13"},
        {2.5, 1, 2, "3"},
        {2.0, 5, 2, "2"},
        {0, 5, 2, "0"},
        {0.00001, 5, 2, "0,00001"},
        {0.0000099999999, 5, 2, "0,00001"},   // rounded first, then placed
        {0.000005, 5, 2, "5E-06"},
        {0.0000012345, 3, 0, "1,23E-6"},
        {1e-20, 5, 2, "1E-20"},
        {1.0 / 3, 15, 2, "0,333333333333333"},
        {0.1, 18, 2, "0,1"},   // a double carries no more than 15 digits
        {123, 0, 2, "1E02"},   // a precision below 1 counts as 1
        {HUGE_VAL, 5, 2, "INF"},
        {-HUGE_VAL, 5, 2, "-INF"},
        {std::nan(""), 5, 2, "NAN"},
    };
    CheckFormat(ffGeneral, cases);
}

TEST(FloatToStrF, Exponent)
{
    // Unlike the general format, this one keeps trailing zeros and always writes the sign of the
    // exponent: precision 5 gives one digit and four decimals, so 1 becomes 1,0000. The exponent
    // is padded to the width asked for, at most four, but never cut: 1e100 with width 2 still
    // shows E+100.
    const FormatCase cases[] = {
        {123456, 5, 2, "1,2346E+05"}, {-123456, 5, 2, "-1,2346E+05"}, {0.00123, 5, 2, "1,2300E-03"},
        {1, 5, 0, "1,0000E+0"},       {1, 5, 4, "1,0000E+0000"},      {1, 5, 7, "1,0000E+0000"},
        {1e100, 3, 2, "1,00E+100"},   {9.99999, 3, 2, "1,00E+01"},    {2.5, 1, 2, "3E+00"},
        {0, 3, 2, "0,00E+00"},        {std::nan(""), 5, 2, "NAN"},
    };
    CheckFormat(ffExponent, cases);
}

TEST(FloatToStrF, Fixed)
{
    // Precision limits the significant digits before the decimals are filled up: 123.456 with
    // precision 3 keeps 123 and gets two zeros. When the rounded value has more integer digits
    // than the precision, the general form takes over. 99999.996 with precision 5 rounds to 100000
    // and so becomes 1E5, while 99999 still fits.
    const FormatCase cases[] = {
        {2.5, 5, 2, "2,50"},
        {-2.5, 5, 2, "-2,50"},
        {42.66, 5, 1, "42,7"},
        {0.4980001, 6, 4, "0,4980"},
        {1234567.891, 15, 2, "1234567,89"},
        {123.456, 3, 2, "123,00"},   // digits beyond the precision are zeros
        {0.125, 15, 2, "0,13"},
        {2.675, 15, 2, "2,67"},   // the double lies below the half
        {0.006, 15, 2, "0,01"},
        {0.004, 15, 2, "0,00"},
        {-0.001, 15, 2, "0,00"},   // no sign on a zero
        {0.0006, 15, 2, "0,00"},
        {7, 15, 0, "7"},
        {7.5, 15, 0, "8"},
        {0, 5, 3, "0,000"},
        {1, 15, 25, "1,000000000000000000"},   // at most 18 decimals
        {123456, 5, 2, "1,2346E5"},            // more integer digits than the precision
        {99999.996, 5, 2, "1E5"},
        {99999, 5, 2, "99999,00"},
        {-HUGE_VAL, 5, 2, "-INF"},
    };
    CheckFormat(ffFixed, cases);
}

TEST(FloatToStrF, Number)
{
    // Like the fixed format with the integer digits grouped in threes from the right, so 999 has
    // no separator and 1000 has one. The last row shows the same change to an exponent, without
    // grouping, when the precision is too small.
    const FormatCase cases[] = {
        {1234567.891, 15, 2, "1.234.567,89"},
        {-1234567.891, 15, 2, "-1.234.567,89"},
        {999, 15, 2, "999,00"},
        {1000, 15, 0, "1.000"},
        {123456, 15, 1, "123.456,0"},
        {0.5, 15, 2, "0,50"},
        {123456, 5, 2, "1,2346E5"},
    };
    CheckFormat(ffNumber, cases);
    // Both separators have to come from the settings passed in, as the current ones are still
    // German.
    const FormatCase english[] = {{1234567.891, 15, 2, "1,234,567.89"}};
    CheckFormat(ffNumber, english, English());
}

TEST(FloatToStrF, Currency)
{
    // The amount is rounded before the sign is chosen, so -0.001 is shown as a plain zero. With no
    // decimals the decimal separator is left out too.
    const FormatCase german[] = {
        {1234.5, 15, 2, "1.234,50 €"},
        {-1234.5, 15, 2, "-1.234,50 €"},
        {0, 15, 2, "0,00 €"},
        {-0.001, 15, 2, "0,00 €"},
        {5, 15, 0, "5 €"},
    };
    CheckFormat(ffCurrency, german);

    struct Layout {
        int format;
        int negFormat;
        const char* positive;
        const char* negative;
    };
    // Goes through the positive layouts 0 to 3 and the negative layouts 0 to 15. From the fifth
    // entry on the positive layout stays at 3, which also shows that the two fields do not
    // influence each other.
    const Layout layouts[] = {
        {0, 0, "$1,234.50", "($1,234.50)"},    {1, 1, "1,234.50$", "-$1,234.50"},
        {2, 2, "$ 1,234.50", "$-1,234.50"},    {3, 3, "1,234.50 $", "$1,234.50-"},
        {3, 4, "1,234.50 $", "(1,234.50$)"},   {3, 5, "1,234.50 $", "-1,234.50$"},
        {3, 6, "1,234.50 $", "1,234.50-$"},    {3, 7, "1,234.50 $", "1,234.50$-"},
        {3, 8, "1,234.50 $", "-1,234.50 $"},   {3, 9, "1,234.50 $", "-$ 1,234.50"},
        {3, 10, "1,234.50 $", "1,234.50 $-"},  {3, 11, "1,234.50 $", "$ 1,234.50-"},
        {3, 12, "1,234.50 $", "$ -1,234.50"},  {3, 13, "1,234.50 $", "1,234.50- $"},
        {3, 14, "1,234.50 $", "($ 1,234.50)"}, {3, 15, "1,234.50 $", "(1,234.50 $)"},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.negative);
        // A fresh copy for each layout, passed as an argument, so the current settings are never
        // touched.
        RegionalSettings rs = English();
        rs.currencyFormat = l.format;
        rs.negCurrencyFormat = l.negFormat;
        EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, rs), l.positive);
        EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, rs), l.negative);
    }
}

TEST(FloatToStrF, UsesTheCurrentSettings)
{
    EXPECT_EQ(FloatToStrF(2.5, ffFixed, 5, 2), "2,50");
    // The same call as above has to give another text now, so the settings must be looked up at
    // each call.
    WithSettings english(English());
    EXPECT_EQ(FloatToStrF(2.5, ffFixed, 5, 2), "2.50");
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), "-$1,234.50");
}

// --- StrToFloat / StrToInt ------------------------------------------------------------

struct FloatTextCase {
    const char* text;
    bool ok;
    double value;
};

TEST(StrToFloat, TableOfTexts)
{
    // Stricter than the cell numbers: a lone comma, 1e and 1e+ are refused here, and blanks are
    // accepted only around the number. The ends of the range differ as well: 1e-400 becomes 0,
    // while 1e400 is an error.
    const FloatTextCase cases[] = {
        {"1,5", true, 1.5},
        {" 1,5 ", true, 1.5},
        {"-2,25", true, -2.25},
        {"+3", true, 3},
        {"1e3", true, 1000},
        {"1,5E-2", true, 0.015},
        {",5", true, 0.5},
        {"5,", true, 5},
        {"0,1", true, 0.1},
        {"1e-400", true, 0},
        {"1e5000000000000000000000", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {",", false, 0},
        {"1.5", false, 0},
        {"1,5,0", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1 5", false, 0},
        {"- 1", false, 0},
        {"abc", false, 0},
        {"1e400", false, 0},
        {"INF", false, 0},
        {"NAN", false, 0},
    };
    for (const FloatTextCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        double v = -12345;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
            EXPECT_EQ(StrToFloat(c.text), c.value);
        } else {
            // The message quotes the text as it was passed in, including any blanks around it.
            EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(c.text); }),
                      std::string("'") + c.text + "' ist kein gültiger Gleitkommawert");
        }
    }
}

TEST(StrToFloat, UsesTheGivenOrTheCurrentSeparator)
{
    // An explicit settings argument replaces the current ones for this call, and the comma is then
    // no longer accepted.
    EXPECT_EQ(StrToFloat("1.5", English()), 1.5);
    EXPECT_THROW(StrToFloat("1,5", English()), EConvertError);
    WithSettings english(English());
    EXPECT_EQ(StrToFloat("-0.25"), -0.25);
    double v = 0;
    EXPECT_FALSE(TryStrToFloat("0,25", v));
}

struct IntCase {
    const char* text;
    bool ok;
    // Ignored when ok is false; StrToIntDef is then expected to return its default instead.
    int32_t value;
};

TEST(StrToInt, TableOfTexts)
{
    // The sign goes before the prefix, so -$10 is -16 but $-5 is refused. Decimal texts must fit
    // the signed range, while hexadecimal ones may fill all 32 bits: 2147483648 fails, yet
    // $FFFFFFFF is read as -1. $100000000 needs a 33rd bit and fails; leading zeros, as in
    // $0000000000FF, do not count.
    const IntCase cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {" 42 ", true, 42},
        {"+7", true, 7},
        {"-7", true, -7},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"$FF", true, 255},
        {"$ff", true, 255},
        {"0x1f", true, 31},
        {"0X1F", true, 31},
        {"-$10", true, -16},
        {"$0000000000FF", true, 255},
        // A hexadecimal text carries 32 bits as they stand (the settings file's colours).
        {"$FFFFFFFF", true, -1},
        {"$80000005", true, static_cast<int32_t>(0x80000005u)},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"$100000000", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"$-5", false, 0},
        {"0x-5", false, 0},
        {"- 5", false, 0},
        {"1 2", false, 0},
        {"1,5", false, 0},
        {"1e3", false, 0},
        {"12a", false, 0},
        {"$G", false, 0},
        {"x1F", false, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        int32_t v = -12345;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok);
        // Each row goes through all three functions, so they cannot drift apart in what they
        // accept. No valid row has the value -99, so it shows clearly that the default was taken.
        EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            EXPECT_EQ(ConvertErrorOf([&] { StrToInt(c.text); }),
                      std::string("'") + c.text + "' ist kein gültiger Integerwert");
        }
    }
}

TEST(IntToStr, PlainDecimal)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(500), "500");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(1234567), "1234567");
    // The one value whose magnitude, 2^63, has no positive counterpart in 64 bits. Code that
    // negates the number first and then writes its digits would overflow here.
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

}   // namespace

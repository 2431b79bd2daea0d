/*
 * Checks trimming, case folding and rounding to 32-bit integers against tables of inputs and
 * results. The text functions work on bytes and leave those above ASCII alone, so UTF-8 sequences
 * come through unchanged. The table loops use EXPECT, so one failing row does not hide the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Rounding.h"
#include "platform/StringUtil.h"

namespace {

TEST(StringUtilTest, TrimStripsBlanksAndControlCharactersOnly)
{
    // The row with zero bytes gives its length, since a plain literal would end at the first zero.
    const struct {
        std::string_view in, out;
    } cases[] = {
        {"", ""},
        {" \t\r\n", ""},
        {"  a b  ", "a b"},
        {"\x01x\x1f", "x"},
        {std::string_view("\0x\0", 3), "x"},
        {"\xc3\xa4 ", "\xc3\xa4"},   // UTF-8 bytes are above the blank and stay
        {"\x7f", "\x7f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trim(c.in), c.out) << '"' << c.in << '"';
}

TEST(StringUtilTest, SameTextIgnoresTheCaseOfAsciiLettersOnly)
{
    // '@' and '`' differ by 32 just as 'A' and 'a' do, so folding that flips the bit without
    // checking for a letter would wrongly match them.
    const struct {
        std::string_view a, b;
        bool same;
    } cases[] = {
        {"Achse", "aCHSE", true}, {"", "", true},         {"a", "ab", false},
        {"[]@", "[]@", true},     {"@", "`", false},      {"\xc3\x84", "\xc3\xa4", false},
        {"Z", "z", true},         {"Key1", "KEY1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(Lower("AbC-\xc3\x84Z"), "abc-\xc3\x84z");
}

TEST(RoundingTest, HalvesGoToEvenAndOutOfRangeIsPinned)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        int32_t r;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {-2.6, -3},
        {2147483647.4, INT32_MAX},
        {2147483647.5, INT32_MAX},
        {1e300, INT32_MAX},
        {-2147483648.4, INT32_MIN},
        {-1e300, INT32_MIN},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rnd(c.v), c.r) << c.v;

    // Extended precision is rounded as it stands: just above a half is no tie.
    const long double aboveHalf = 0.5L + std::ldexp(1.0L, -60);
    // Adding 2^-60 fits a 64-bit mantissa but not a double's 53 bits, so the cast below falls back
    // to exactly 0.5, a tie that goes to 0.
    EXPECT_EQ(Rnd(aboveHalf), 1);
    EXPECT_EQ(Rnd(static_cast<double>(aboveHalf)), 0);
    EXPECT_EQ(Rnd(-2.5L), -2);
    EXPECT_EQ(Rnd(1e30L), INT32_MAX);
}

}   // namespace

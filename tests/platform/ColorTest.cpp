/*
 * Checks how colours turn into text and back, and how system colours become plain RGB values. A
 * TColor holds red in its lowest byte, then green, then blue; the top byte is a marker or, as
 * 0x80, goes with the system colours. The table kNamed serves as the reference for names in both
 * directions, and the spelling tests cover the values and texts outside it. Failed conversions are
 * compared by their whole message through ConvertErrorOf().
 */
#include <gtest/gtest.h>

#include <cctype>

#include "platform/Color.h"
#include "platform/Exception.h"

namespace {

// One row of the name table: the exact spelling ColorToString() must give and the value that
// belongs to it.
struct NamedCase {
    const char* name;
    TColor value;
};

// Every named colour with its value in the settings file's hexadecimal notation.
const NamedCase kNamed[] = {
    {"clBlack", 0x00000000},         {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},         {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},          {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},          {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},        {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},          {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},          {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},          {"clWhite", 0x00FFFFFF},
    {"clScrollBar", 0x80000000},     {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002}, {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},          {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},   {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},  {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},  {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E}, {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},     {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},       {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},  {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},       {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
};

// The cast to unsigned char is needed because std::toupper is undefined for negative char values.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Returns the message instead of letting the exception through. If nothing is thrown, the
// placeholder text matches no expected message, so the comparison fails.
std::string ConvertErrorOf(const std::string& text)
{
    try {
        StringToColor(text);
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "(no error)";
}

}   // namespace

TEST(ColorNames, EveryNameBothWaysAndWithoutRegardToCase)
{
    for (const NamedCase& c : kNamed) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorToString(c.value), c.name);
        EXPECT_EQ(StringToColor(c.name), c.value);
        EXPECT_EQ(StringToColor(Upper(c.name)), c.value);
        // A start value that is in no row of the table, so the check below proves that the call
        // wrote the result.
        TColor out = 0x12345678;
        EXPECT_TRUE(IdentToColor(c.name, out));
        EXPECT_EQ(out, c.value);
    }
}

TEST(ColorNames, UnknownIdentifierIsNoColor)
{
    // A refused text must leave the output untouched, hence the check for 7 at the end.
    // IdentToColor() takes names only: "$000000FF" is refused here although StringToColor() reads
    // such numbers.
    TColor out = 7;
    EXPECT_FALSE(IdentToColor("clRot", out));
    EXPECT_FALSE(IdentToColor("$000000FF", out));
    EXPECT_EQ(out, 7u);
}

TEST(ColorSpelling, UnnamedColorsAreEightUpperCaseHexDigits)
{
    // RGB() puts red lowest, so C0, B0, A0 becomes 0x00A0B0C0, and the marker 02 makes it
    // $02A0B0C0. The digits therefore read marker, blue, green, red.
    EXPECT_EQ(ColorToString(RGB(0xC0, 0xB0, 0xA0) | 0x02000000u), "$02A0B0C0");
    EXPECT_EQ(ColorToString(0x00ABCDEF), "$00ABCDEF");
    EXPECT_EQ(ColorToString(0x00000001), "$00000001");
    // Past the last system colour and a named value with a marker have no name.
    EXPECT_EQ(ColorToString(0x80000019), "$80000019");
    // Names are matched on the whole value: clRed alone is 0x000000FF and has a name, with the
    // marker 02 it is written as a number.
    EXPECT_EQ(ColorToString(clRed | 0x02000000u), "$020000FF");
}

TEST(ColorSpelling, NumbersAreReadDecimalOrHexadecimal)
{
    // The hexadecimal form may be shorter than eight digits and in lower case, unlike the written
    // form. A negative decimal wraps to 32 bits, so -1 gives 0xFFFFFFFF.
    const struct {
        const char* text;
        TColor value;
    } cases[] = {
        {"$02A0B0C0", 0x02A0B0C0},
        {"$ff", 0xFF},
        {"255", 255},
        {"16777215", 0xFFFFFF},
        {"$FFFFFFFF", 0xFFFFFFFF},
        {"-1", 0xFFFFFFFF},
        {"$80000005", clWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToColor(c.text), c.value);
    }
}

TEST(ColorSpelling, WrittenTextReadsBackAsTheSameColor)
{
    // Values without a name take the hexadecimal way out and back; those with the top bit set must
    // not be lost as too large or negative.
    for (TColor c : {TColor(0x02A0B0C0), TColor(0x00FFFFFE), TColor{0xFF000000}, TColor(0x7FFFFFFF)})
        EXPECT_EQ(StringToColor(ColorToString(c)), c) << ColorToString(c);
}

TEST(ColorSpelling, OtherTextsRaiseTheConversionError)
{
    // Hexadecimal is accepted only with "$", so the "0x" spellings fail even where the digits are
    // fine. "$123456789" has nine digits and does not fit into 32 bits.
    for (const char* text :
         {"clRot", "", "$", "0x", "12a", "$123456789", "rot", "1.5", "$GG", "0x00FF00", "0X10", "-0x1"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ConvertErrorOf(text), std::string("'") + text + "' ist kein gültiger Integerwert");
    }
}

TEST(ColorToRGB, SystemColorsUseTheClassicDesktopPalette)
{
    // The expected values are fixed and must not follow the desktop the tests run on. They too
    // have blue in the high byte: clHighlight gives 0x00800000, the same as clNavy.
    const struct {
        TColor system;
        TColor rgb;
    } cases[] = {
        {clBtnFace, 0x00C0C0C0},      {clWindow, 0x00FFFFFF},        {clWindowText, 0x00000000},
        {clHighlight, 0x00800000},    {clHighlightText, 0x00FFFFFF}, {clBtnShadow, 0x00808080},
        {clBtnHighlight, 0x00FFFFFF}, {clInfoBk, 0x00E1FFFF},        {clInfoText, 0x00000000},
        {clGrayText, 0x00808080},     {clBtnText, 0x00000000},       {clActiveCaption, 0x00800000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ColorToString(c.system));
        EXPECT_EQ(ColorToRGB(c.system), c.rgb);
    }
}

TEST(ColorToRGB, PlainColorsLoseOnlyTheirMarker)
{
    // Only the top byte goes: 0x02A0B0C0 becomes 0x00A0B0C0. A colour without a marker comes back
    // as it is.
    EXPECT_EQ(ColorToRGB(0x02A0B0C0), 0x00A0B0C0u);
    EXPECT_EQ(ColorToRGB(clFuchsia), clFuchsia);
    EXPECT_EQ(ColorToRGB(0x01123456), 0x00123456u);
}

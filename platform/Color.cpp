#include "platform/Color.h"

#include <cstdio>
#include <iterator>

#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/StringUtil.h"

namespace {

struct NamedColor {
    const char* name;
    TColor value;
};

constexpr NamedColor kNamedColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
};

// The classic desktop palette, by system colour index; fixed so that pictures do
// not change with the user's theme.
constexpr TColor kSystemPalette[25] = {
    RGB(192, 192, 192),   // scroll bar
    RGB(0, 128, 128),     // desktop background
    RGB(0, 0, 128),       // active caption
    RGB(128, 128, 128),   // inactive caption
    RGB(192, 192, 192),   // menu
    RGB(255, 255, 255),   // window
    RGB(0, 0, 0),         // window frame
    RGB(0, 0, 0),         // menu text
    RGB(0, 0, 0),         // window text
    RGB(255, 255, 255),   // caption text
    RGB(192, 192, 192),   // active border
    RGB(192, 192, 192),   // inactive border
    RGB(128, 128, 128),   // application work space
    RGB(0, 0, 128),       // highlight
    RGB(255, 255, 255),   // highlight text
    RGB(192, 192, 192),   // button face
    RGB(128, 128, 128),   // button shadow
    RGB(128, 128, 128),   // gray text
    RGB(0, 0, 0),         // button text
    RGB(192, 192, 192),   // inactive caption text
    RGB(255, 255, 255),   // button highlight
    RGB(0, 0, 0),         // 3D dark shadow
    RGB(192, 192, 192),   // 3D light
    RGB(0, 0, 0),         // tooltip text
    RGB(255, 255, 225),   // tooltip background
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An integer colour spelling: optional sign, then decimal (32-bit signed range) or
// "$" followed by up to 8 hex digits (all 32 bits). Blanks around are allowed. Unlike
// integer values, colours know no "0x".
bool ParseColorNumber(std::string_view text, TColor& out)
{
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    std::string_view s = text.substr(b, e - b);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return false;
    uint64_t value = 0;
    if (s[0] == '$') {
        s.remove_prefix(1);
        if (s.empty() || s.size() > 8)
            return false;
        for (char c : s) {
            const int d = HexDigit(c);
            if (d < 0)
                return false;
            value = value * 16 + static_cast<unsigned>(d);
        }
    } else {
        for (char c : s) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (value > 0x80000000ull)
                return false;
        }
        if (!negative && value > 0x7FFFFFFFull)
            return false;
    }
    const uint32_t bits = static_cast<uint32_t>(value);
    out = negative ? 0u - bits : bits;
    return true;
}

}   // namespace

std::string ColorToString(TColor c)
{
    for (const NamedColor& n : kNamedColors)
        if (n.value == c)
            return n.name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", c);
    return buf;
}

bool IdentToColor(std::string_view name, TColor& out)
{
    for (const NamedColor& n : kNamedColors) {
        if (SameText(name, n.name)) {
            out = n.value;
            return true;
        }
    }
    return false;
}

TColor StringToColor(std::string_view text)
{
    TColor c = 0;
    if (IdentToColor(text, c) || ParseColorNumber(text, c))
        return c;
    throw EConvertError(FormatMessage(kInvalidIntegerMessage, std::string(text)));
}

TColor ColorToRGB(TColor c)
{
    if (ColorMarker(c) == 0x80) {
        const TColor index = c & 0x00FFFFFFu;
        return index < std::size(kSystemPalette) ? kSystemPalette[index] : clBlack;
    }
    return c & 0x00FFFFFFu;
}

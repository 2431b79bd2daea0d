#pragma once
// Colours as 32-bit values: red + 256*green + 65536*blue + 16777216*marker.
// Marker 0 is a plain colour, marker 2 marks the random series colours, 0x80 the
// system colours (0x80000000 + index 0..24). Colours compare by all 32 bits.
#include <cstdint>
#include <string>
#include <string_view>

using TColor = uint32_t;

constexpr TColor RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr unsigned GetRValue(TColor c) { return c & 0xFF; }
constexpr unsigned GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(TColor c) { return (c >> 16) & 0xFF; }
constexpr unsigned ColorMarker(TColor c) { return c >> 24; }

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080, clNavy = 0x800000,
                 clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                 clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clWhite = 0xFFFFFF;

constexpr TColor clSystemColor = 0x80000000u;
constexpr TColor clScrollBar = clSystemColor + 0, clBackground = clSystemColor + 1, clActiveCaption = clSystemColor + 2,
                 clInactiveCaption = clSystemColor + 3, clMenu = clSystemColor + 4, clWindow = clSystemColor + 5,
                 clWindowFrame = clSystemColor + 6, clMenuText = clSystemColor + 7, clWindowText = clSystemColor + 8,
                 clCaptionText = clSystemColor + 9, clActiveBorder = clSystemColor + 10,
                 clInactiveBorder = clSystemColor + 11, clAppWorkSpace = clSystemColor + 12,
                 clHighlight = clSystemColor + 13, clHighlightText = clSystemColor + 14, clBtnFace = clSystemColor + 15,
                 clBtnShadow = clSystemColor + 16, clGrayText = clSystemColor + 17, clBtnText = clSystemColor + 18,
                 clInactiveCaptionText = clSystemColor + 19, clBtnHighlight = clSystemColor + 20,
                 cl3DDkShadow = clSystemColor + 21, cl3DLight = clSystemColor + 22, clInfoText = clSystemColor + 23,
                 clInfoBk = clSystemColor + 24;

// The settings file's spelling: the colour's name when it has one ("clRed", "clBtnFace"),
// else "$" + 8 upper-case hex digits ("$02A0B0C0").
std::string ColorToString(TColor c);
// A name (case-insensitive) or an integer, decimal or "$" hexadecimal (no "0x").
// Throws EConvertError "'%s' ist kein gültiger Integerwert" for any other text.
TColor StringToColor(std::string_view text);
bool IdentToColor(std::string_view name, TColor& out);

// The plain RGB value a colour shows as: system colours resolved through the
// desktop palette (fixed classic values, so pictures do not depend on the theme),
// the marker byte dropped.
TColor ColorToRGB(TColor c);

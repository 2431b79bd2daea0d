#pragma once
// Enumerations and sets shared by the chart's units.
#include <algorithm>
#include <cstdint>

#include "platform/NumberText.h"   // TFloatFormat: ffGeneral ... ffCurrency
#include "platform/SmallSet.h"

enum TKVX_ValueOrientation : uint8_t { voCols, voRows };

enum TKVX_GraphicType : uint8_t {
    gtLines,
    gtDots,
    gtDotsLines,
    gtBeams,
    gtXYLines,
    gtXYDots,
    gtXYDotsLines,
    gtHundredPercentBeams
};
inline constexpr bool IsCategoryType(TKVX_GraphicType t) { return t <= gtBeams; }
inline constexpr bool IsXYType(TKVX_GraphicType t) { return t >= gtXYLines && t <= gtXYDotsLines; }
inline constexpr bool IsBarType(TKVX_GraphicType t) { return t == gtBeams || t == gtHundredPercentBeams; }

enum TKVX_Dimension : uint8_t { dim2D, dim3D };
enum TKVX_Legend : uint8_t { leNone, leAlignTop, leAlignRight };
// The legend's size in percent of the area stays within 10 ... 50; it has at least one column.
inline constexpr uint8_t LegendSizeInRange(int32_t v) { return static_cast<uint8_t>(std::clamp<int32_t>(v, 10, 50)); }
inline constexpr uint8_t LegendColCountInRange(uint8_t v) { return v == 0 ? 1 : v; }

enum TKVX_HelpLine : uint8_t { hlDots, hlHoriz, hlVert, hlVertZeroLine, hlHorizZeroLine };
using TKVX_HelpLines = SmallSet<TKVX_HelpLine>;

enum TKVX_XYAuto : uint8_t { aaAutoIntervall, aaAutoLabelFreq, aaAutoMin, aaAutoMax };
using TKVX_XYAutomatic = SmallSet<TKVX_XYAuto>;
inline constexpr TKVX_XYAutomatic kAllAutomatics{aaAutoIntervall, aaAutoLabelFreq, aaAutoMin, aaAutoMax};

using TKVX_ZAngle = uint8_t;   // 10 ... 80 degrees

enum TKVX_ToolbarButton : uint8_t {
    tbButtonLoad,
    tbButtonSave,
    tbButtonEditArea,
    tbButtonEditValues,
    tbButtonEditSeries,
    tbButtonDots,
    tbButtonLines,
    tbButtonDotsLines,
    tbButtonBeams,
    tbButtonHundredPercent,
    tbButtonXYDots,
    tbButtonXYLines,
    tbButtonXYDotsLines,
    tbButtonDim2D,
    tbButtonDim3D,
    tbButtonCopyToClipboard,
    tbButtonPrint,
    tbButtonAbout
};
using TKVX_ToolbarButtons = SmallSet<TKVX_ToolbarButton>;

// Names as the settings file and the tools spell them.
const char* GraphicTypeName(TKVX_GraphicType t);
bool GraphicTypeFromName(const char* name, TKVX_GraphicType& out);   // exact, case-sensitive
const char* FloatFormatName(TFloatFormat f);
bool FloatFormatFromName(const char* name, TFloatFormat& out);
const char* HelpLineName(TKVX_HelpLine h);
const char* AutomaticName(TKVX_XYAuto a);
const char* ToolbarButtonName(TKVX_ToolbarButton b);

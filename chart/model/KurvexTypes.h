/*
 * Defines the small enumerations that describe a chart's look and toolbar, each beside a table of
 * its member names, plus the sets, range rules and type tests built on them. A value is the index
 * of its name, so enumeration and table have to keep the same order. The name functions at the end
 * pass the matching table to the shared NameOf and FromName templates. A compile-time check ties
 * the length of each table to the last member of its enumeration.
 */
#pragma once
// Enumerations and sets shared by the chart's units.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/EnumNames.h"
#include "platform/NumberText.h"   // TFloatFormat: ffGeneral ... ffCurrency, its names
#include "platform/SmallSet.h"

// Every enumeration's member names as the settings file, the stored properties and the
// tools spell them, beside it: NameOf gives "" for a value that is no member.
enum TKVX_ValueOrientation : uint8_t { voCols, voRows };
inline constexpr const char* kValueOrientationNames[] = {"voCols", "voRows"};

// The order carries meaning: the tests below compare ranges of values, so a member put in the
// wrong place changes its group without a compile error.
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
inline constexpr const char* kGraphicTypeNames[] = {"gtLines",   "gtDots",   "gtDotsLines",   "gtBeams",
                                                   "gtXYLines", "gtXYDots", "gtXYDotsLines", "gtHundredPercentBeams"};
// Covers 0 ... 3, gtLines to gtBeams. gtHundredPercentBeams is 7 and so is not included, although
// IsBarType accepts it.
inline constexpr bool IsCategoryType(TKVX_GraphicType t) { return t <= gtBeams; }
// Covers 4 ... 6, so gtHundredPercentBeams right after the range stays out.
inline constexpr bool IsXYType(TKVX_GraphicType t) { return t >= gtXYLines && t <= gtXYDotsLines; }
inline constexpr bool IsBarType(TKVX_GraphicType t) { return t == gtBeams || t == gtHundredPercentBeams; }

enum TKVX_Dimension : uint8_t { dim2D, dim3D };
inline constexpr const char* kDimensionNames[] = {"dim2D", "dim3D"};
enum TKVX_Legend : uint8_t { leNone, leAlignTop, leAlignRight };
inline constexpr const char* kLegendNames[] = {"leNone", "leAlignTop", "leAlignRight"};
// The legend's size in percent of the area stays within 10 ... 50; it has at least one column.
inline constexpr uint8_t LegendSizeInRange(int32_t v) { return static_cast<uint8_t>(std::clamp<int32_t>(v, 10, 50)); }
// Only 0 is changed, to 1; there is no upper limit here, so 255 passes as it is.
inline constexpr uint8_t LegendColCountInRange(uint8_t v) { return v == 0 ? 1 : v; }

enum TKVX_HelpLine : uint8_t { hlDots, hlHoriz, hlVert, hlVertZeroLine, hlHorizZeroLine };
inline constexpr const char* kHelpLineNames[] = {"hlDots", "hlHoriz", "hlVert", "hlVertZeroLine", "hlHorizZeroLine"};
using TKVX_HelpLines = SmallSet<TKVX_HelpLine>;

enum TKVX_XYAuto : uint8_t { aaAutoIntervall, aaAutoLabelFreq, aaAutoMin, aaAutoMax };
inline constexpr const char* kAutomaticNames[] = {"aaAutoIntervall", "aaAutoLabelFreq", "aaAutoMin", "aaAutoMax"};
using TKVX_XYAutomatic = SmallSet<TKVX_XYAuto>;
// Lists the members by hand: a new TKVX_XYAuto member has to be added here too, as the length
// check below does not look at this set.
inline constexpr TKVX_XYAutomatic kAllAutomatics{aaAutoIntervall, aaAutoLabelFreq, aaAutoMin, aaAutoMax};

using TKVX_ZAngle = uint8_t;   // 10 ... 80 degrees

// The chart type buttons stand in another order than TKVX_GraphicType: tbButtonDots comes before
// tbButtonLines, but gtLines before gtDots. Adding a fixed offset therefore cannot turn one into
// the other.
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
inline constexpr const char* kToolbarButtonNames[] = {
    "tbButtonLoad",        "tbButtonSave",           "tbButtonEditArea", "tbButtonEditValues",
    "tbButtonEditSeries",  "tbButtonDots",           "tbButtonLines",    "tbButtonDotsLines",
    "tbButtonBeams",       "tbButtonHundredPercent", "tbButtonXYDots",   "tbButtonXYLines",
    "tbButtonXYDotsLines", "tbButtonDim2D",          "tbButtonDim3D",    "tbButtonCopyToClipboard",
    "tbButtonPrint",       "tbButtonAbout"};
using TKVX_ToolbarButtons = SmallSet<TKVX_ToolbarButton>;

// The last member's value plus one has to equal the table's length: gtHundredPercentBeams is 7, so
// eight names are needed. This compares counts only, so two swapped names still compile. A member
// added after the last one also needs its name in the table and its own name in this check, or the
// check goes on testing the former last member.
static_assert(std::size(kValueOrientationNames) == voRows + 1 && std::size(kGraphicTypeNames) == gtHundredPercentBeams + 1
              && std::size(kDimensionNames) == dim3D + 1 && std::size(kLegendNames) == leAlignRight + 1
              && std::size(kHelpLineNames) == hlHorizZeroLine + 1 && std::size(kAutomaticNames) == aaAutoMax + 1
              && std::size(kToolbarButtonNames) == tbButtonAbout + 1);

// The look-ups by name are exact and case-sensitive; false leaves out unchanged.
constexpr const char* ValueOrientationName(TKVX_ValueOrientation o) { return NameOf(kValueOrientationNames, o); }
// The result tells whether out was set, so a caller can put its default into out first and keep it
// when the name is unknown.
constexpr bool ValueOrientationFromName(std::string_view name, TKVX_ValueOrientation& out)
{
    return FromName(kValueOrientationNames, name, out);
}
constexpr const char* GraphicTypeName(TKVX_GraphicType t) { return NameOf(kGraphicTypeNames, t); }
constexpr bool GraphicTypeFromName(std::string_view name, TKVX_GraphicType& out)
{
    return FromName(kGraphicTypeNames, name, out);
}
constexpr const char* DimensionName(TKVX_Dimension d) { return NameOf(kDimensionNames, d); }
constexpr const char* LegendName(TKVX_Legend l) { return NameOf(kLegendNames, l); }
constexpr bool LegendFromName(std::string_view name, TKVX_Legend& out) { return FromName(kLegendNames, name, out); }
constexpr const char* HelpLineName(TKVX_HelpLine h) { return NameOf(kHelpLineNames, h); }
constexpr const char* AutomaticName(TKVX_XYAuto a) { return NameOf(kAutomaticNames, a); }
constexpr const char* ToolbarButtonName(TKVX_ToolbarButton b) { return NameOf(kToolbarButtonNames, b); }

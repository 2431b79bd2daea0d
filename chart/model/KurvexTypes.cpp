/*
 * Turns values of the chart's enumerations into their member names and, for graphic types and
 * float formats, names back into values. Each table of literals is indexed by the numeric value of
 * the enumerator, and two templates do the work for whichever table a function passes in. The
 * returned pointers refer to string literals, so they stay valid for the whole run and are not
 * freed by the caller.
 */
#include "chart/model/KurvexTypes.h"

#include <cstring>
#include <iterator>

namespace {

// The order has to follow the enumeration, since the position in the table is the value.
const char* const kGraphicTypeNames[] = {"gtLines",   "gtDots",   "gtDotsLines",   "gtBeams",
                                         "gtXYLines", "gtXYDots", "gtXYDotsLines", "gtHundredPercentBeams"};
const char* const kFloatFormatNames[] = {"ffGeneral", "ffExponent", "ffFixed", "ffNumber", "ffCurrency"};
const char* const kHelpLineNames[] = {"hlDots", "hlHoriz", "hlVert", "hlVertZeroLine", "hlHorizZeroLine"};
const char* const kAutomaticNames[] = {"aaAutoIntervall", "aaAutoLabelFreq", "aaAutoMin", "aaAutoMax"};
const char* const kToolbarButtonNames[] = {
    "tbButtonLoad",        "tbButtonSave",           "tbButtonEditArea", "tbButtonEditValues",
    "tbButtonEditSeries",  "tbButtonDots",           "tbButtonLines",    "tbButtonDotsLines",
    "tbButtonBeams",       "tbButtonHundredPercent", "tbButtonXYDots",   "tbButtonXYLines",
    "tbButtonXYDotsLines", "tbButtonDim2D",          "tbButtonDim3D",    "tbButtonCopyToClipboard",
    "tbButtonPrint",       "tbButtonAbout"};

template <class E, size_t N>
const char* NameOf(const char* const (&names)[N], E value)
{
    // As size_t, a negative value would become a huge one, so the single upper bound covers both
    // ends.
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : "";
}

template <class E, size_t N>
bool FromName(const char* const (&names)[N], const char* name, E& out)
{
    // The position of the match becomes the value: "gtXYDots" matches at i = 5, which is gtXYDots.
    // strcmp needs a null-terminated name.
    for (size_t i = 0; i < N; ++i) {
        if (std::strcmp(names[i], name) == 0) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

}   // namespace

const char* GraphicTypeName(TKVX_GraphicType t) { return NameOf(kGraphicTypeNames, t); }
bool GraphicTypeFromName(const char* name, TKVX_GraphicType& out) { return FromName(kGraphicTypeNames, name, out); }
const char* FloatFormatName(TFloatFormat f) { return NameOf(kFloatFormatNames, f); }
bool FloatFormatFromName(const char* name, TFloatFormat& out) { return FromName(kFloatFormatNames, name, out); }
const char* HelpLineName(TKVX_HelpLine h) { return NameOf(kHelpLineNames, h); }
const char* AutomaticName(TKVX_XYAuto a) { return NameOf(kAutomaticNames, a); }
const char* ToolbarButtonName(TKVX_ToolbarButton b) { return NameOf(kToolbarButtonNames, b); }

#include "chart/view/KVX_Glyphs.h"

#include <QtCore/qglobal.h>

#include <iterator>

// Outside any namespace: makes sure the pictures of the static chart library are linked
// and registered before the first look-up.
static void InitGlyphResources() { Q_INIT_RESOURCE(kurvex); }

namespace {

// In the order of TKVX_ToolbarButton.
constexpr const char* kGlyphNames[] = {
    "KX_OpenFile",  "KX_SaveFile",       "KX_EditArea",       "KX_EditValues",     "KX_EditSeries",
    "KX_Punkte",    "KX_Linien",         "KX_PunkteLinien",   "KX_Balken",         "KX_HundertProzent",
    "KX_PunkteXY",  "KX_LinienXY",       "KX_PunkteLinienXY", "KX_2D",             "KX_3D",
    "KX_CopyToClipboard", "KX_PRINT",    "KX_INFO"};
static_assert(std::size(kGlyphNames) == tbButtonAbout + 1);

}   // namespace

std::string ToolbarGlyphResource(TKVX_ToolbarButton button)
{
    static const bool registered = [] {
        InitGlyphResources();
        return true;
    }();
    (void)registered;
    const auto i = static_cast<size_t>(button);
    return std::string(":/toolbar/") + (i < std::size(kGlyphNames) ? kGlyphNames[i] : kGlyphNames[tbButtonAbout])
        + ".png";
}

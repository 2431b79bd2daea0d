#pragma once
// The glyph pictures of the chart's resources, for the toolbar and for every dialog that
// shows one of its buttons' pictures. A picture holds two 26-pixel glyphs side by side:
// the normal look on the left, the disabled one on the right.
#include <string>

#include "chart/model/KurvexTypes.h"

// Name of the button's picture in the resources, e.g. ":/toolbar/KX_Punkte.png".
std::string ToolbarGlyphResource(TKVX_ToolbarButton button);

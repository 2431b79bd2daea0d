#pragma once
// What the layout, the object positions, the painting and the hit test of a chart read
// and write, gathered in one view so that each of them is a function of its own,
// testable without a window. The drawing area owns the parts and hands out the view.
#include <cstdint>
#include <string>
#include <vector>

#include "chart/model/KVX_Diverses.h"
#include "chart/model/KVX_GraphicItems.h"
#include "chart/model/KVX_Series.h"
#include "chart/model/KurvexTypes.h"
#include "platform/Canvas.h"

// Geometry computed by the layout; all pixels.
struct TKVX_Layout {
    int32_t Width = 0, Height = 0;                     // the area's size
    int32_t PlotLeft = 0, PlotBottom = 0;              // plot origin (lower left corner)
    int32_t PlotWidth = 0, PlotHeight = 0;             // 2D plot size
    int32_t DepthX = 1, DepthY = 0;                    // depth vector (3D)
    int32_t DepthWidth = 10, DepthHeight = 10;         // front plane (3D)
    double XScale = 0, YScale = 0;                     // pixels per axis unit, 2D
    double XScale3D = 0, YScale3D = 0;                 // pixels per axis unit, 3D front plane
    TRect LegendRect;                                  // (0,0,0,0) without legend
    int32_t XLabelSpacing = 0, FirstXLabelWidth = 0;   // label metrics
    int32_t YLabelWidth = 0, YLabelSlotHeight = 0;
};

// References to the chart's parts plus the settings that shape the picture.
struct TKVX_PlotView {
    TKVX_XYAxis& XAxis;
    TKVX_XYAxis& YAxis;   // non-const: the automatic label frequency is stored into the axes
    const TKVX_ZAxis& ZAxis;
    TKVX_Series& Series;    // non-const: the hit test marks series
    TKVX_BeamList& Beams;   // non-const: the layout writes pixels and InView
    TKVX_DotList& Dots;
    TKVX_LineList& Lines;
    TKVX_PointList& Points;   // of the dots and lines
    const std::vector<std::string>& CategoryLabels;
    bool LabelsFromList = false;
    bool LabelsBetweenTicks = false;
    TKVX_Dimension Dimension = dim2D;
    TKVX_HelpLines HelpLines{};
    TKVX_Legend Legend = leNone;
    uint8_t LegendSize = 20;
    uint8_t LegendColCount = 3;
    bool Printing = false;
    int32_t PrintScale = 100;   // percent
    int32_t PageWidth = 0, PageHeight = 0;
    // Printing: the least share of the printed graphic's width and height the plot keeps
    // however large the labels measure (0: no bound).
    double PrintMinPlotShareX = 0, PrintMinPlotShareY = 0;
    TColor AreaColor = clBtnFace;
    TKVX_Layout& Layout;
};

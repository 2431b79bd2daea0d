#pragma once
// The drawing objects of a chart and what the builders read to make them from the
// table, gathered in one view so that building is a function of its own, testable
// without a window. The component owns the parts and hands out the view.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/model/KVX_Diverses.h"
#include "chart/model/KVX_GraphicItems.h"
#include "chart/model/KVX_Series.h"
#include "chart/model/KVX_StringArray.h"
#include "chart/model/KurvexTypes.h"
#include "platform/Exception.h"

// The objects in creation order, the points their dots and lines refer to, and the
// texts of the X axis of category diagrams.
struct TKVX_DrawingObjects {
    TKVX_BeamList Beams;
    TKVX_DotList Dots;
    TKVX_LineList Lines;
    TKVX_PointList Points;
    std::vector<std::string> CategoryLabels;
    bool LabelsFromList = false;
    bool LabelsBetweenTicks = false;

    bool Empty() const { return Beams.empty() && Dots.empty() && Lines.empty(); }
    // Append one object; failures throw Exception("Fehler in TGraphicArea.New...").
    void NewBeam(int32_t seriesIndex, double x1, double y1, double x2, double y2);
    void NewDot(int32_t seriesIndex, double x, double y);
    void NewLine(int32_t seriesIndex, double x1, double y1, double x2, double y2);
    // A dot or line on points already in the list (a dot where lines meet shares their
    // point). Points are made as the ends of lines: a failure is one of NewLine.
    // Inline: a build makes millions of them.
    [[gnu::always_inline]] uint32_t NewPoint(int32_t seriesIndex, double x, double y)
    {
        try {
            return Points.Add(seriesIndex, x, y);
        } catch (...) {
            throw Exception("Fehler in TGraphicArea.NewLine");
        }
    }
    [[gnu::always_inline]] void NewDotAt(int32_t seriesIndex, uint32_t point)
    {
        try {
            Dots.emplace_back(seriesIndex, point);
        } catch (...) {
            throw Exception("Fehler in TGraphicArea.NewDot");
        }
    }
    [[gnu::always_inline]] void NewLineBetween(int32_t seriesIndex, uint32_t a, uint32_t b)
    {
        try {
            Lines.emplace_back(seriesIndex, a, b, Points);
        } catch (...) {
            throw Exception("Fehler in TGraphicArea.NewLine");
        }
    }
    // Remove all objects of a kind, keeping the storage for the next build (the points
    // go with the last dot or line); failures throw Exception("Fehler in TGraphicArea.Clear...").
    void ClearBeams();
    void ClearDots();
    void ClearLines();
    // Room for the objects a build is about to create, so that appending does not reallocate.
    void Reserve(size_t beams, size_t dots, size_t lines, size_t points);
};

struct TKVX_BuildView {
    TKVX_StringArray& Values;   // non-const: the extremes search keeps what it read
    const TKVX_Series& Series;
    TKVX_XYAxis& XAxis;   // ranges, locks and Log are set by the builders
    TKVX_XYAxis& YAxis;
    TKVX_GraphicType GraphicType = gtDots;
    TKVX_DrawingObjects& Objects;
    // Every progress text of the build, as it happens; unset shows none.
    std::function<void(const std::string& text)> ShowProgress;
};

// Number and names of the series as the table gives them for the diagram type: one per
// value column (voCols) or row (voRows) after the header and, for XY types, the x values;
// named after their header cells where the table has them, else "Serie <n>". Nothing
// changes and false comes back when the table's values are invalid.
bool FitSeriesToTable(TKVX_StringArray& values, TKVX_Series& series, TKVX_GraphicType type);

// Removes the old objects, with a progress text before each kind.
void ClearObjects(TKVX_BuildView& view);
// Makes the objects of the diagram type from the table, with progress texts (the last
// one is left standing). A cell that is no number raises its conversion error; the
// objects made until then stay.
void BuildObjects(TKVX_BuildView& view);
// Rescales an axis of the view from the table for the diagram type (x: only XY types;
// y: category and XY types, 100 % bars keep their fixed range).
void AutoScaleAxis(const TKVX_BuildView& view, TKVX_XYAxis& axis);

#pragma once
// Drawing attributes of the chart's series: one TKVX_Serie per series, collected in
// TKVX_Series with its default palette and random colours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/model/KVX_Diverses.h"   // TKVX_Persistent
#include "platform/Canvas.h"            // TPenStyle, TBrushStyle
#include "platform/Color.h"

class TKVX_Serie {
public:
    TKVX_Serie() = default;
    virtual ~TKVX_Serie() = default;

    TColor BorderColor() const { return borderColor_; }
    TBrushStyle BrushStyle() const { return brushStyle_; }
    int32_t DotWidth() const { return dotWidth_; }
    TColor FillColor() const { return fillColor_; }
    bool Marked() const { return marked_; }
    const std::string& Name() const { return name_; }
    TPenStyle PenStyle() const { return penStyle_; }
    int32_t PenWidth() const { return penWidth_; }

    // Nothing repaints here: whoever changes attributes asks the area for a repaint.
    void SetBorderColor(TColor v) { borderColor_ = v; }
    void SetBrushStyle(TBrushStyle v) { brushStyle_ = v; }
    void SetDotWidth(int32_t v);   // clamped to 2 ... 10
    void SetFillColor(TColor v) { fillColor_ = v; }
    void SetMarked(bool v) { marked_ = v; }
    void SetName(const std::string& v)
    {
        if (v != name_)
            name_ = v;
    }
    void SetPenStyle(TPenStyle v) { penStyle_ = v; }
    void SetPenWidth(int32_t v);   // clamped to 1 ... 3

    // Copies FillColor, BorderColor, PenStyle, BrushStyle, DotWidth, PenWidth, Marked, Name.
    void Assign(const TKVX_Serie& source);

private:
    TColor borderColor_ = clRed;
    TBrushStyle brushStyle_ = bsSolid;
    int32_t dotWidth_ = 5;
    TColor fillColor_ = clRed;
    bool marked_ = false;
    std::string name_;
    TPenStyle penStyle_ = psSolid;
    int32_t penWidth_ = 1;
};

class TKVX_Series : public TKVX_Persistent {
public:
    TKVX_Series();
    ~TKVX_Series() override;
    TKVX_Series(const TKVX_Series&) = delete;
    TKVX_Series& operator=(const TKVX_Series&) = delete;

    // Colour of the c-th series created (c < PaletteSize).
    static constexpr int PaletteSize = 13;
    static TColor PaletteColor(int c);

    int32_t SeriesCount() const { return static_cast<int32_t>(items_.size()); }
    // Surplus series go from the end; new ones get the default attributes and the
    // palette colour of their position (a random colour from position 13 on).
    void SetSeriesCount(int32_t n);

    // Throws EListError for an index outside 0 ... SeriesCount-1.
    TKVX_Serie& Items(int32_t index);
    const TKVX_Serie& Items(int32_t index) const;

    // Failures throw Exception("Fehler in TKVX_Series.Clear").
    void Clear();
    void Assign(const TKVX_Series& source);
    void Assign(const TKVX_Persistent* source) override;
    void ClearMarks();

    TColor BackgroundColor() const { return backgroundColor_; }
    // Series colours equal to the new background get random colours.
    void SetBackgroundColor(TColor c);
    // A random colour (marker byte 2) that differs from BackgroundColor.
    TColor RandomColor() const;

private:
    TColor backgroundColor_ = clSilver;
    // Owned items; pointers keep references from Items() valid while the list grows.
    std::vector<std::unique_ptr<TKVX_Serie>> items_;
};

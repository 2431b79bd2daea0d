#pragma once
// Lines and rectangles written pixel by pixel into rows of 32-bit pixels: a raster image
// itself or a layer over it. Only opaque pens and solid or no fills come here, each pixel
// written over what was there, so the rows end up as the painter would leave them.
// A writer knows rows and colours, never a painter: the bands of Rasteriser run writers
// on several threads, each on its own rows.
#include <QRect>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/Canvas.h"
#include "platform/PixelRules.h"

// The rows a writer may write: the pixel (x, y) is bits[y * stride + x], for (x, y) in clip.
struct LayerRows {
    uint32_t* bits = nullptr;
    qsizetype stride = 0;   // in pixels
    QRect clip;
};

// The pixels written so far: [x0, x1) x [y0, y1), empty while x0 >= x1.
struct WrittenArea {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;

    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    void Add(const WrittenArea& o)
    {
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
};

class LayerWriter {
public:
    explicit LayerWriter(const LayerRows& rows) : rows_(rows) {}

    // The pen's and the brush's colours as pixels.
    void SetColours(uint32_t pen, uint32_t fill)
    {
        runPx_ = pen;
        fillPx_ = fill;
    }
    // Where the steps of a line may be shown (the device's view, or a band's share of it).
    void SetView(const QRect& view) { view_ = view; }

    // Segments pairs[2i] -> pairs[2i+1], each starting its dash pattern anew.
    void Lines(const TPoint* pairs, size_t segmentCount, const TPen& pen);
    void Rects(const TRect* rects, size_t count, const TPen& pen, const TBrush& brush);

    const WrittenArea& Written() const { return written_; }
    const QRect& Clip() const { return rows_.clip; }

    // The target of the pixel rules.
    const QRect& View() const { return view_; }
    void Run(const pixel_rules::Box& box) { Fill(box, runPx_); }
    void PenFill(const pixel_rules::Box& box) { Fill(box, runPx_); }
    void BrushFill(const pixel_rules::Box& box) { Fill(box, fillPx_); }
    void Flush() {}

private:
    void Covers(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    // Inline: the runs of a line's walk come here pixel by pixel.
    void Fill(const pixel_rules::Box& box, uint32_t px)
    {
        const QRect& clip = rows_.clip;
        const int64_t l = std::max<int64_t>(box.l, clip.left());
        const int64_t t = std::max<int64_t>(box.t, clip.top());
        const int64_t r = std::min<int64_t>(box.r, int64_t(clip.right()) + 1);
        const int64_t b = std::min<int64_t>(box.b, int64_t(clip.bottom()) + 1);
        if (r <= l || b <= t)
            return;
        written_.Add(WrittenArea{int(l), int(t), int(r), int(b)});
        uint32_t* row = rows_.bits + t * rows_.stride;
        for (int64_t y = t; y < b; ++y, row += rows_.stride)
            std::fill(row + l, row + r, px);
    }
    void Span(TPoint a, TPoint b);
    bool ShortLine(TPoint a, TPoint b);
    void Segment(TPoint a, TPoint b, const TPen& pen);
    void Rectangle(int64_t L, int64_t T, int64_t R, int64_t B, bool outline, bool fill);
    void SmallBox(uint32_t* row, int w, int64_t T, int64_t B, int64_t y0, int64_t y1);

    LayerRows rows_;
    QRect view_;
    WrittenArea written_;
    uint32_t runPx_ = 0;
    uint32_t fillPx_ = 0;

    // The rows of a small filled rectangle with a thin outline: the top and bottom row,
    // and the rows between, for the width boxW_ and the colours boxRun_, boxFill_.
    static constexpr int kBoxRows = 16;
    uint32_t edgeRow_[kBoxRows] = {};
    uint32_t middleRow_[kBoxRows] = {};
    int boxW_ = 0;
    uint32_t boxRun_ = 0, boxFill_ = 0;
};

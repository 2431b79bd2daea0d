#pragma once
// Batches for a layer, kept back to be painted in horizontal bands on several threads.
// Each band gets, batch by batch in their order, the shapes that may reach its rows, and
// a LayerWriter of its own paints them into its rows only: every pixel ends up as painted
// on one thread. The recorder knows the layer's rows, never a painter.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Canvas.h"
#include "platform/LayerWriter.h"

class BandRecorder {
public:
    // Whether batches may be kept back at all: not with one thread.
    static bool Banding();
    // Whether a batch of count shapes writing about this many pixels into rows is kept
    // back. A batch painted at once must come after those kept back: the caller paints
    // them first (Paint).
    bool Keeps(const LayerRows& rows, size_t count, size_t pixels) const;

    // Keeps a batch back; the first one splits the rows into bands. Paints what was
    // kept back once it holds many shapes.
    void RecordLines(const LayerRows& rows, const TPoint* pairs, size_t segmentCount, const TPen& pen,
                     uint32_t penPx, const QRect& view);
    void RecordRects(const LayerRows& rows, const TRect* rects, size_t count, const TPen& pen,
                     const TBrush& brush, uint32_t penPx, uint32_t fillPx, const QRect& view);

    // Paints the batches kept back, in their order, into the rows given at the first
    // of them, and forgets them.
    void Paint();
    // What Paint wrote since the last call.
    WrittenArea TakeWritten();

    // About how many pixels a batch writes, counting no more than the rows' area holds
    // along each axis: a sample of its shapes, scaled to all.
    static size_t LinesWork(const QRect& clip, const TPoint* pairs, size_t segmentCount, const TPen& pen);
    static size_t RectsWork(const QRect& clip, const TRect* rects, size_t count, const TPen& pen);

    // How much work (in pixels) the first batch kept back needs at least: less would
    // cost more in starting the other threads than it saves.
    static size_t MinPixels();
    // Another least work while it lives: comparing one thread with several on a small
    // picture sets 0, so that every batch is kept back and split.
    class ScopedMinPixels {
    public:
        explicit ScopedMinPixels(size_t minPixels);
        ~ScopedMinPixels();
        ScopedMinPixels(const ScopedMinPixels&) = delete;
        ScopedMinPixels& operator=(const ScopedMinPixels&) = delete;

    private:
        size_t before_;
    };

private:
    struct Recorded {
        bool rects;
        TPen pen;
        TBrush brush;
        uint32_t runPx, fillPx;
        QRect view;
    };
    struct Band {
        int top = 0, bottom = 0;   // its rows top <= y < bottom
        std::vector<TPoint> points;
        std::vector<TRect> rects;
    };
    struct BandStart {
        size_t points, rects;
    };

    void Start(const LayerRows& rows);
    void Record(const LayerRows& rows, const Recorded& batch);
    bool BandsOf(int64_t y0, int64_t y1, int64_t w, size_t& first, size_t& last) const;
    void PaintBand(LayerWriter& writer, size_t k) const;

    LayerRows rows_;
    std::vector<Recorded> recorded_;
    std::vector<Band> bands_;
    std::vector<BandStart> starts_;   // per batch and band: where its shapes begin
    std::vector<uint8_t> rowBand_;    // the band of each row of the rows' clip
    size_t shapes_ = 0;
    WrittenArea written_;
};

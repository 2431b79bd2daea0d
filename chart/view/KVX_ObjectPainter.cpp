#include "chart/view/KVX_ObjectPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Rounding.h"

namespace {

// Objects are handed to the canvas in batches of this many shapes, through one buffer
// per call, so that a million objects cost a few thousand canvas calls.
constexpr size_t kBatch = 2048;

// In 3D the deepest series comes first: the builders append series by series, so the
// list is walked backwards unless the depth axis is inverted.
bool BackToFront(const TKVX_PlotView& view) { return view.Dimension == dim3D && !view.ZAxis.Inverted(); }

template <class List, class F>
void Visit(const List& list, bool backwards, F&& f)
{
    const auto* first = list.data();
    const size_t n = list.size();
    if (backwards) {
        for (size_t k = n; k > 0; --k)
            f(first[k - 1]);
    } else {
        for (size_t k = 0; k < n; ++k)
            f(first[k]);
    }
}

// Objects of a series that no longer exists (built from a table that changed without
// the series being fitted to it) are not drawn.
const TKVX_Serie* SerieOf(const TKVX_PlotView& view, int32_t index)
{
    return index >= 0 && index < view.Series.SeriesCount() ? &view.Series.Items(index) : nullptr;
}

TPen MarkPen(const TKVX_Serie& s) { return TPen{s.FillColor(), 1, psSolid, pmNotCopy}; }

// Collects the segments of one run of lines drawn with the same pen and brush. Shapes
// that cannot change a pixel are left out: in a mode that paints a fixed colour, a shape
// painted twice in a row looks as painted once, and a segment whose ends are the same
// pixel paints nothing.
class SegmentBatch {
public:
    explicit SegmentBatch(Canvas& c) : c_(c), pts_(kBatch * 4) {}
    // The segment a -> b, and with back also b -> a.
    void Add(TPoint a, TPoint b, bool back)
    {
        if (a == b || (a == lastA_ && b == lastB_ && hasLast_))
            return;
        hasLast_ = true;
        lastA_ = a;
        lastB_ = b;
        TPoint* p = pts_.data() + count_;
        p[0] = a;
        p[1] = b;
        p[2] = b;
        p[3] = a;
        count_ += back ? 4 : 2;
        if (count_ > pts_.size() - 4)
            Send();
    }
    // Ends the run: the next segment may have another pen.
    void Flush()
    {
        Send();
        hasLast_ = false;
    }

private:
    void Send()
    {
        if (count_ > 0)
            c_.Lines(pts_.data(), count_ / 2);
        count_ = 0;
    }

    Canvas& c_;
    std::vector<TPoint> pts_;
    size_t count_ = 0;
    bool hasLast_ = false;
    TPoint lastA_, lastB_;
};

// Collects the rectangles of one run drawn with the same pen and brush; a rectangle
// equal to the one before it is left out (the pen always paints a fixed colour here).
class RectBatch {
public:
    explicit RectBatch(Canvas& c) : c_(c) { rects_.reserve(kBatch); }
    void Add(int l, int t, int r, int b)
    {
        const TRect rect{l, t, r, b};
        if (hasLast_ && rect == last_)
            return;
        hasLast_ = true;
        last_ = rect;
        rects_.push_back(rect);
        if (rects_.size() >= kBatch)
            Send();
    }
    // Ends the run: the next rectangle may have another pen or brush.
    void Flush()
    {
        Send();
        hasLast_ = false;
    }

private:
    void Send()
    {
        if (!rects_.empty())
            c_.Rectangles(rects_.data(), rects_.size());
        rects_.clear();
    }

    Canvas& c_;
    std::vector<TRect> rects_;
    bool hasLast_ = false;
    TRect last_;
};

// Runs of at least this many dots are searched for dots that cannot show.
constexpr size_t kHiddenMinDots = 512;
constexpr int64_t kHiddenMaxPixels = int64_t(1) << 26;

// The dots that a later dot of their run (the same series, drawn with the same pen and
// brush) paints over exactly, as bits by list index. All dots of a run have boxes of one
// size, so such a dot has the same centre pixel; it cannot show, since a dot paints every
// pixel of its box in fixed colours, and leaving it out changes no pixel on any canvas.
// Empty when nothing is searched.
std::vector<uint64_t> HiddenDots(const TKVX_PlotView& view)
{
    std::vector<uint64_t> hidden;
    const size_t n = view.Dots.size();
    const int64_t width = std::max(view.Layout.Width, view.PageWidth);
    const int64_t height = std::max(view.Layout.Height, view.PageHeight);
    if (n < kHiddenMinDots || width <= 0 || height <= 0 || width * height > kHiddenMaxPixels)
        return hidden;
    hidden.assign((n + 63) / 64, 0);
    // The centre pixels the run had so far, and the rows to clear for the next run.
    const int64_t words = (width + 63) / 64;
    std::vector<uint64_t> seen(size_t(words * height), 0);
    int64_t minRow = INT64_MAX, maxRow = -1;
    const bool back = BackToFront(view);
    int64_t current = INT64_MIN;
    bool drawn = false;
    // From the last dot painted to the first.
    for (size_t k = 0; k < n; ++k) {
        const size_t i = back ? k : n - 1 - k;
        const TKVX_Dot& dot = view.Dots[i];
        if (!dot.InView)
            continue;
        if (dot.SeriesIndex != current) {
            current = dot.SeriesIndex;
            if (minRow <= maxRow)
                std::fill(seen.begin() + minRow * words, seen.begin() + (maxRow + 1) * words, 0);
            minRow = INT64_MAX;
            maxRow = -1;
            drawn = SerieOf(view, dot.SeriesIndex) != nullptr;
        }
        const TPoint p = dot.Position(view.Points).ScreenPos;
        const uint64_t x = uint64_t(int64_t(p.x)), y = uint64_t(int64_t(p.y));
        if (!drawn || x >= uint64_t(width) || y >= uint64_t(height))
            continue;
        minRow = std::min(minRow, int64_t(y));
        maxRow = std::max(maxRow, int64_t(y));
        uint64_t& word = seen[size_t(int64_t(y) * words + int64_t(x >> 6))];
        const uint64_t bit = uint64_t(1) << (x & 63);
        if (word & bit)
            hidden[i >> 6] |= uint64_t(1) << (i & 63);
        word |= bit;
    }
    return hidden;
}

// The pixel corners of a bar as it is drawn: left, top, right, bottom of its Rectangle
// and the pen width it is outlined with. A flat bar gets a thin pen.
struct BarBox {
    int x1, y1, x2, y2, penWidth;
};

BarBox AdjustedBar(const TKVX_Beam& beam, int seriesPenWidth)
{
    BarBox b{beam.LowCorner.ScreenPos.x, beam.LowCorner.ScreenPos.y, beam.HighCorner.ScreenPos.x,
             beam.HighCorner.ScreenPos.y, seriesPenWidth};
    if (b.y1 == b.y2 || b.x1 == b.x2)
        b.penWidth = 1;
    switch (b.penWidth) {
    case 1: b.y1 += 1; break;
    case 2:
        b.y1 += 1;
        b.x1 += 1;
        b.y2 += 1;
        break;
    case 3:
        b.y2 += 1;
        b.x1 += 1;
        b.x2 -= 1;
        break;
    default: break;
    }
    return b;
}

}   // namespace

TPen SerieLinePen(const TKVX_Serie& s) { return TPen{s.BorderColor(), s.PenWidth(), s.PenStyle(), pmCopy}; }

TBrush SerieLineBrush(const TKVX_Serie& s) { return TBrush{s.FillColor(), bsClear}; }

TPen SerieDotPen(const TKVX_Serie& s) { return TPen{s.BorderColor(), 1, psSolid, pmCopy}; }

TBrush SerieDotBrush(const TKVX_Serie& s) { return TBrush{s.FillColor(), bsSolid}; }

TPen SerieBeamPen(const TKVX_Serie& s, int penWidth) { return TPen{s.BorderColor(), penWidth, s.PenStyle(), pmCopy}; }

TBrush SerieBeamBrush(const TKVX_Serie& s) { return TBrush{s.FillColor(), s.BrushStyle()}; }

int DrawnDotWidth(const TKVX_PlotView& view, int dotWidth)
{
    return view.Printing ? Rnd(double(dotWidth) * view.PrintScale / 100.0) : dotWidth;
}

void DrawLines(const TKVX_PlotView& view, Canvas& canvas, bool markedOnly)
{
    CanvasStateSaver saver(canvas);
    int32_t current = -1;
    bool skip = false;   // the current series is not drawn (marks only: not marked)
    bool solid = false;
    const TKVX_Line* const firstLine = view.Lines.data();
    if (!markedOnly) {
        SegmentBatch batch(canvas);
        auto startSeries = [&](int32_t index) __attribute__((noinline))
        {
            batch.Flush();
            current = index;
            const TKVX_Serie* s = SerieOf(view, current);
            skip = s == nullptr;
            if (skip)
                return;
            canvas.SetBrush(SerieLineBrush(*s));
            canvas.SetPen(SerieLinePen(*s));
            solid = s->PenStyle() == psSolid;
        };
        Visit(view.Lines, BackToFront(view), [&](const TKVX_Line& line) {
            if (!line.InView)
                return;
            if (line.SeriesIndex != current)
                startSeries(line.SeriesIndex);
            // A solid line is drawn back as well, so that both end pixels are painted.
            if (skip)
                return;
            if (line.Cut) {
                const TKVX_LinePixels px = LinePixels(view.Points, line, uint32_t(&line - firstLine));
                batch.Add(px.Start, px.End, solid);
            } else {
                batch.Add(view.Points[line.Start].ScreenPos, view.Points[line.End].ScreenPos, solid);
            }
        });
        batch.Flush();
        return;
    }
    RectBatch batch(canvas);
    Visit(view.Lines, BackToFront(view), [&](const TKVX_Line& line) {
        if (!line.InView)
            return;
        if (line.SeriesIndex != current) {
            batch.Flush();
            current = line.SeriesIndex;
            const TKVX_Serie* s = SerieOf(view, current);
            skip = s == nullptr || !s->Marked();
            if (!skip) {
                canvas.SetBrush(TBrush{s->FillColor(), bsClear});
                canvas.SetPen(MarkPen(*s));
            }
        }
        if (skip)
            return;
        const TKVX_LinePixels px = LinePixels(view.Points, line, uint32_t(&line - firstLine));
        for (const TPoint p : {px.Start, px.End})
            batch.Add(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
    });
    batch.Flush();
}

void DrawDots(const TKVX_PlotView& view, Canvas& canvas, bool markedOnly)
{
    CanvasStateSaver saver(canvas);
    RectBatch batch(canvas);
    int32_t current = -1;
    bool skip = false;
    int h = 0;
    // Marks are few and drawn over the window with every paint: they are not searched.
    const std::vector<uint64_t> hidden = markedOnly ? std::vector<uint64_t>() : HiddenDots(view);
    const TKVX_Dot* const first = view.Dots.data();
    Visit(view.Dots, BackToFront(view), [&](const TKVX_Dot& dot) {
        if (!dot.InView)
            return;
        if (dot.SeriesIndex != current) {
            batch.Flush();
            current = dot.SeriesIndex;
            const TKVX_Serie* s = SerieOf(view, current);
            skip = s == nullptr || (markedOnly && !s->Marked());
            if (skip)
                return;
            h = DrawnDotWidth(view, s->DotWidth()) / 2;
            if (markedOnly) {
                canvas.SetBrush(TBrush{s->FillColor(), bsClear});
                canvas.SetPen(MarkPen(*s));
                h += 2;   // the mark frames the dot two pixels outside
            } else {
                canvas.SetBrush(SerieDotBrush(*s));
                canvas.SetPen(SerieDotPen(*s));
            }
        }
        if (skip)
            return;
        if (!hidden.empty()) {
            const size_t i = size_t(&dot - first);
            if ((hidden[i >> 6] >> (i & 63)) & 1)
                return;
        }
        const TPoint p = view.Points[dot.Point].ScreenPos;
        batch.Add(p.x - h, p.y - h, p.x + h + 1, p.y + h + 1);
    });
    batch.Flush();
}

void DrawBeams(const TKVX_PlotView& view, Canvas& canvas, bool markedOnly)
{
    if (view.Dimension == dim3D)
        return;
    CanvasStateSaver saver(canvas);
    RectBatch batch(canvas);
    const TKVX_Layout& L = view.Layout;
    int32_t current = -1;
    const TKVX_Serie* serie = nullptr;
    bool penSet = false;
    for (const TKVX_Beam& beam : view.Beams) {
        if (!beam.InView)
            continue;
        if (beam.SeriesIndex != current) {
            batch.Flush();
            current = beam.SeriesIndex;
            serie = SerieOf(view, current);
            penSet = false;
            if (serie && markedOnly && serie->Marked()) {
                canvas.SetBrush(TBrush{serie->FillColor(), bsSolid});
                canvas.SetPen(MarkPen(*serie));
            } else if (serie && !markedOnly) {
                canvas.SetBrush(SerieBeamBrush(*serie));
            }
        }
        if (!serie)
            continue;
        const BarBox b = AdjustedBar(beam, serie->PenWidth());
        if (markedOnly) {
            if (!serie->Marked())
                continue;
            const int w = std::abs(b.x2 - b.x1), h = std::abs(b.y1 - b.y2);
            if (w <= 1 || h <= 1)
                continue;
            const int cx = b.x1 + w / 2, cy = b.y1 - h / 2;
            batch.Add(std::max(cx - 2, L.PlotLeft), std::max(cy - 2, L.PlotBottom - L.PlotHeight),
                      std::min(cx + 2, L.PlotLeft + L.PlotWidth) + 1, std::min(cy + 2, L.PlotBottom) + 1);
            continue;
        }
        // Flat bars of a series with a wide pen switch to the thin pen and back.
        const TPen pen = SerieBeamPen(*serie, b.penWidth);
        if (!penSet || !(canvas.Pen() == pen)) {
            batch.Flush();
            canvas.SetPen(pen);
            penSet = true;
        }
        batch.Add(b.x1, b.y2, b.x2, b.y1);
    }
    batch.Flush();
}

#include "chart/KVX_ObjectPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

int Rnd(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Objects are handed to the canvas in batches of this many shapes, through one buffer
// per call, so that a million objects cost a few thousand canvas calls.
constexpr size_t kBatch = 2048;

// In 3D the deepest series comes first: the builders append series by series, so the
// list is walked backwards unless the depth axis is inverted.
bool BackToFront(const TKVX_PlotView& view)
{
    return view.Dimension == dim3D && !view.ZAxis.Inverted();
}

template <class List, class F>
void Visit(const List& list, bool backwards, F&& f)
{
    if (backwards) {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            f(*it);
    } else {
        for (const auto& item : list)
            f(item);
    }
}

// Objects of a series that no longer exists (built from a table that changed without
// the series being fitted to it) are not drawn.
const TKVX_Serie* SerieOf(const TKVX_PlotView& view, int32_t index)
{
    return index >= 0 && index < view.Series.SeriesCount() ? &view.Series.Items(index) : nullptr;
}

TPen MarkPen(const TKVX_Serie& s)
{
    return TPen{s.FillColor(), 1, psSolid, pmNotCopy};
}

// Collects segments or rectangles drawn with the same pen and brush.
class SegmentBatch {
public:
    explicit SegmentBatch(Canvas& c) : c_(c) { pts_.reserve(kBatch * 4); }
    void Add(TPoint a, TPoint b)
    {
        pts_.push_back(a);
        pts_.push_back(b);
        if (pts_.size() >= kBatch * 4)
            Flush();
    }
    void Flush()
    {
        if (!pts_.empty())
            c_.Lines(pts_.data(), pts_.size() / 2);
        pts_.clear();
    }

private:
    Canvas& c_;
    std::vector<TPoint> pts_;
};

class RectBatch {
public:
    explicit RectBatch(Canvas& c) : c_(c) { rects_.reserve(kBatch); }
    void Add(int l, int t, int r, int b)
    {
        rects_.push_back(TRect{l, t, r, b});
        if (rects_.size() >= kBatch)
            Flush();
    }
    void Flush()
    {
        if (!rects_.empty())
            c_.Rectangles(rects_.data(), rects_.size());
        rects_.clear();
    }

private:
    Canvas& c_;
    std::vector<TRect> rects_;
};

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
    case 1:
        b.y1 += 1;
        break;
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
    default:
        break;
    }
    return b;
}

} // namespace

int DrawnDotWidth(const TKVX_PlotView& view, int dotWidth)
{
    return view.Printing ? Rnd(double(dotWidth) * view.PrintScale / 100.0) : dotWidth;
}

void DrawLines(const TKVX_PlotView& view, Canvas& canvas, bool markedOnly)
{
    CanvasStateSaver saver(canvas);
    int32_t current = -1;
    bool skip = false;    // the current series is not drawn (marks only: not marked)
    bool solid = false;
    if (!markedOnly) {
        SegmentBatch batch(canvas);
        Visit(view.Lines, BackToFront(view), [&](const TKVX_Line& line) {
            if (!line.InView)
                return;
            if (line.SeriesIndex != current) {
                batch.Flush();
                current = line.SeriesIndex;
                const TKVX_Serie* s = SerieOf(view, current);
                skip = s == nullptr;
                if (skip)
                    return;
                canvas.SetBrush(TBrush{s->FillColor(), bsClear});
                canvas.SetPen(TPen{s->BorderColor(), s->PenWidth(), s->PenStyle(), pmCopy});
                solid = s->PenStyle() == psSolid;
            }
            if (skip)
                return;
            const TPoint a = line.StartPoint.ScreenPos, b = line.EndPoint.ScreenPos;
            batch.Add(a, b);
            // Drawn back as well, so that both end pixels are painted.
            if (solid)
                batch.Add(b, a);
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
        for (const TPoint p : {line.StartPoint.ScreenPos, line.EndPoint.ScreenPos})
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
                canvas.SetBrush(TBrush{s->FillColor(), bsSolid});
                canvas.SetPen(TPen{s->BorderColor(), 1, psSolid, pmCopy});
            }
        }
        if (skip)
            return;
        const TPoint p = dot.Position.ScreenPos;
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
                canvas.SetBrush(TBrush{serie->FillColor(), serie->BrushStyle()});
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
        const TPen pen{serie->BorderColor(), b.penWidth, serie->PenStyle(), pmCopy};
        if (!penSet || !(canvas.Pen() == pen)) {
            batch.Flush();
            canvas.SetPen(pen);
            penSet = true;
        }
        batch.Add(b.x1, b.y2, b.x2, b.y1);
    }
    batch.Flush();
}

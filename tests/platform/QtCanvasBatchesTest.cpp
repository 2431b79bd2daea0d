// Batches of lines and rectangles paint what the single calls paint.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/QtCanvas.h"
#include "tests/platform/QtCanvasPixels.h"

namespace {

// --- Batched forms ----------------------------------------------------------------------

// A small fixed-seed generator, so that the cases are the same everywhere.
struct Lcg {
    // Carries the whole sequence: every Next call changes it, so an extra draw anywhere shifts the
    // cases after it.
    uint64_t state;
    int Next(int lo, int hi)   // lo <= value <= hi
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the upper 31 are used.
        // For Next(-20, 80) the span is 101 and the remainders 0 to 100 become -20 to 80; hi must
        // not be below lo, as hi == lo - 1 would divide by zero.
        return lo + int((state >> 33) % uint64_t(hi - lo + 1));
    }
};

// Returns 2 * count points, start and end of each segment side by side, the layout that Lines
// takes. About one segment in five is of each kind; the last kind keeps both random ends.
std::vector<TPoint> RandomSegments(Lcg& rng, int count)
{
    std::vector<TPoint> pts;
    for (int i = 0; i < count; ++i) {
        // Braced initialisers are evaluated left to right, so x is drawn before y with every
        // compiler; in a function call's arguments the order would be open.
        TPoint a{rng.Next(-20, 80), rng.Next(-20, 70)};
        TPoint b{rng.Next(-20, 80), rng.Next(-20, 70)};
        switch (rng.Next(0, 4)) {
        case 0: b.y = a.y; break;                                            // horizontal
        case 1: b.x = a.x; break;                                            // vertical
        case 2: b = {a.x + rng.Next(-1, 1), a.y + rng.Next(-1, 1)}; break;   // tiny or empty
        // With a.x = 80 the end lies at x = 400000, and y falls near -90000, so hardly any of the
        // line can touch the picture.
        case 3: b = {a.x * 5000, b.y - 90000}; break;                        // far away
        default: break;
        }
        pts.push_back(a);
        pts.push_back(b);
    }
    return pts;
}

// Runs 4 widths, 7 styles and 3 modes, 84 combinations, with the generator carried on between them
// so that each gets its own 60 segments. The pen position counts too: a batch must leave it where
// the last LineTo would.
TEST(QtCanvasBatches, LinesPaintLikeSingleCalls)
{
    Lcg rng{20240611};
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame};
    for (int width : {1, 2, 3, 6})
        for (TPenStyle style : styles)
            for (TPenMode mode : {pmCopy, pmXor, pmNot}) {
                const std::vector<TPoint> pts = RandomSegments(rng, 60);
                const TPen pen{clPurple, width, style, mode};
                // Both start from the same pixels; QImage shares its data until one of them is
                // painted on.
                QImage single = Colourful(64, 56), batched = single;
                TPoint singleEnd, batchedEnd;
                Paint(single, [&](QtCanvas& c) {
                    c.SetPen(pen);
                    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
                        c.MoveTo(pts[i].x, pts[i].y);
                        c.LineTo(pts[i + 1].x, pts[i + 1].y);
                    }
                    singleEnd = c.PenPos();
                });
                Paint(batched, [&](QtCanvas& c) {
                    c.SetPen(pen);
                    c.Lines(pts.data(), pts.size() / 2);
                    batchedEnd = c.PenPos();
                });
                EXPECT_EQ(batched, single) << width << " " << int(style) << " " << int(mode);
                EXPECT_EQ(batchedEnd, singleEnd);
            }
}

TEST(QtCanvasBatches, RectanglesPaintLikeSingleCalls)
{
    Lcg rng{77};
    const TBrushStyle brushes[] = {bsSolid, bsClear, bsHorizontal, bsDiagCross};
    const TPenStyle styles[] = {psSolid, psDot, psClear, psInsideFrame};
    for (int width : {1, 2, 5})
        for (TPenStyle style : styles)
            for (TBrushStyle brush : brushes)
                for (TPenMode mode : {pmCopy, pmNotXor}) {
                    std::vector<TRect> rects;
                    for (int i = 0; i < 40; ++i) {
                        const int l = rng.Next(-10, 60), t = rng.Next(-10, 50);
                        // Widths and heights run from -3 to 25, which brings in empty rectangles
                        // and ones with swapped corners.
                        rects.push_back({l, t, l + rng.Next(-3, 25), t + rng.Next(-3, 25)});
                    }
                    // A strip 200000 pixels wide, whose left and right borders lie far outside the
                    // 64 pixel picture.
                    rects.push_back({-100000, 20, 100000, 24});
                    const TPen pen{clTeal, width, style, mode};
                    const TBrush br{clOlive, brush};
                    QImage single = Colourful(64, 56), batched = single;
                    Paint(single, [&](QtCanvas& c) {
                        c.SetPen(pen);
                        c.SetBrush(br);
                        for (const TRect& r : rects)
                            c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
                    });
                    Paint(batched, [&](QtCanvas& c) {
                        c.SetPen(pen);
                        c.SetBrush(br);
                        c.Rectangles(rects.data(), rects.size());
                    });
                    EXPECT_EQ(batched, single) << width << " " << int(style) << " " << int(brush) << " " << int(mode);
                }
}

// Batches as the chart sends them: solid segments there and back, rows and columns of
// no width, the same rectangle again, on the images the chart paints and on others,
// with and without a clip, each batch followed by single drawing over it.
TEST(QtCanvasBatches, ChartLikeBatchesPaintLikeSingleCalls)
{
    Lcg rng{4711};
    struct Target {
        QImage::Format format;
        bool clip;
    };
    const Target targets[] = {{QImage::Format_RGB32, false},
                              {QImage::Format_RGB32, true},
                              {QImage::Format_ARGB32_Premultiplied, false},
                              {QImage::Format_ARGB32_Premultiplied, true},
                              {QImage::Format_RGB888, false}};
    for (const Target& target : targets)
        for (int width : {1, 2})
            for (TPenStyle style : {psSolid, psDot, psClear})
                for (TPenMode mode : {pmCopy, pmNotCopy, pmXor}) {
                    std::vector<TPoint> pts;
                    for (int i = 0; i < 50; ++i) {
                        TPoint a{rng.Next(-5, 68), rng.Next(-5, 60)};
                        TPoint b = a;
                        switch (rng.Next(0, 4)) {
                        case 0: b.x += rng.Next(-9, 9); break;   // along a row
                        case 1: b.y += rng.Next(-9, 9); break;   // along a column
                        case 2: b = {a.x + rng.Next(-3, 3), a.y + rng.Next(-3, 3)}; break;
                        case 3: b = {rng.Next(-200, 260), rng.Next(-200, 260)}; break;
                        default: break;   // no length
                        }
                        // A line leaves out its end pixel, so there and back reaches both a and b.
                        // With pmXor, pixels met in both directions are combined twice and come
                        // back to their old colour, which a batch that merges segments has to
                        // respect.
                        pts.insert(pts.end(), {a, b, b, a});
                        if (rng.Next(0, 3) == 0)
                            pts.insert(pts.end(), {a, b});   // once more, one way
                    }
                    std::vector<TRect> rects;
                    for (int i = 0; i < 40; ++i) {
                        const int l = rng.Next(-4, 62), t = rng.Next(-4, 54);
                        rects.push_back({l, t, l + rng.Next(1, 7), t + rng.Next(1, 7)});
                        // Repeats about one rectangle in three; under pmXor the second one undoes
                        // the first. Passing an element of the vector to its own push_back is
                        // allowed even when the storage moves.
                        if (rng.Next(0, 2) == 0)
                            rects.push_back(rects.back());
                    }
                    const TPen pen{clPurple, width, style, mode};
                    const TBrush brushes[] = {{clOlive, bsSolid}, {clOlive, bsClear}};
                    QImage start = Colourful(64, 56).convertToFormat(target.format);
                    // Rows 0, 2, 4 and so on get differing alpha, for example 56 at x = 10, y = 2,
                    // while the odd rows stay opaque. This format stores colours already scaled by
                    // alpha, hence qPremultiply.
                    if (target.format == QImage::Format_ARGB32_Premultiplied)
                        for (int y = 0; y < start.height(); y += 2)
                            for (int x = 0; x < start.width(); ++x)
                                start.setPixel(x, y, qPremultiply(qRgba(10, 200, 90, (x * 5 + y * 3) & 0xFF)));
                    QImage single = start, batched = start;
                    // Sends the same shapes in the same order either way, so the two pictures may
                    // differ only through the batching. The canvas ends with the lambda, before
                    // the pictures are compared.
                    auto paint = [&](QImage& img, bool batch) {
                        QtCanvas c(&img);
                        if (target.clip)
                            c.SetClipRect({6, 4, 50, 47});
                        c.SetPen(pen);
                        for (const TBrush& brush : brushes) {
                            c.SetBrush(brush);
                            if (batch) {
                                c.Lines(pts.data(), pts.size() / 2);
                                c.Rectangles(rects.data(), rects.size());
                            } else {
                                for (size_t i = 0; i + 1 < pts.size(); i += 2) {
                                    c.MoveTo(pts[i].x, pts[i].y);
                                    c.LineTo(pts[i + 1].x, pts[i + 1].y);
                                }
                                for (const TRect& r : rects)
                                    c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
                            }
                            // Drawn over the batch, so it must come after it.
                            c.SetPen({clRed, 1, psSolid, pmCopy});
                            c.MoveTo(0, 30);
                            c.LineTo(64, 31);
                            c.FillRect({20, 20, 30, 26});
                            // The second brush's round needs the case's pen again, not the thin
                            // red one.
                            c.SetPen(pen);
                        }
                        c.SetPen({clBlue, 1, psSolid, pmNot});
                        // Sent as a batch in both variants and last before the canvas goes. rects
                        // holds 40 to 80 entries, so exactly the first 40 are drawn; the template
                        // argument is needed because size() and 40 differ in type.
                        c.Rectangles(rects.data(), std::min<size_t>(rects.size(), 40));
                    };
                    paint(single, false);
                    paint(batched, true);
                    EXPECT_TRUE(batched == single) << int(target.format) << " clip " << target.clip << " width "
                                                   << width << " style " << int(style) << " mode " << int(mode);
                }
}

}   // namespace

// Painting large batches in horizontal bands on several threads: every pixel as painted
// on one thread, whatever the pen, brush, clip and the calls between the batches.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/BandRecorder.h"
#include "platform/Parallel.h"
#include "platform/QtCanvas.h"
#include "tests/support/PoolWatch.h"

namespace {

constexpr int kW = 240, kH = 200;

// Every pixel different, so that a pixel painted twice or inverted shows.
QImage Colourful()
{
    QImage img(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            img.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, (x * y * 11 + 90) & 0xFF));
    return img;
}

using Scene = std::function<void(Canvas&)>;

// The pool's thread count and the least work of a job kept back to be split.
struct Threads {
    parallel::ScopedThreadCount count;
    BandRecorder::ScopedMinPixels minPixels;
    Threads(int threads, size_t least) : count(threads), minPixels(least) {}
};

// The scene on a fresh picture with the given threads; minPixels 0 keeps back every
// batch and splits it. lastParts: into how many parts the last job given to the pool
// was split (0: none).
QImage Paint(const Scene& scene, int threads, size_t minPixels, int* lastParts = nullptr)
{
    const Threads settings(threads, minPixels);
    const PoolWatch watch;
    QImage img = Colourful();
    {
        QtCanvas c(&img);
        scene(c);
    }
    if (lastParts)
        *lastParts = watch.PartsOfLastJob();
    return img;
}

// The first pixel where two pictures differ, for the message.
std::string FirstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "no difference";
}

// One thread straight into the picture against: split into 2, 3 and 8 bands. With checkParts, the last batch kept back was split so.
void ExpectSameOnAnyThreads(const Scene& scene, bool checkParts)
{
    const QImage single = Paint(scene, 1, 0);
    ASSERT_NE(single, Colourful());
    struct Split {
        int threads;
        size_t minPixels;
        int parts;
    };
    for (const Split& split : {Split{2, 0, 2}, Split{3, 0, 3}, Split{8, 0, 8}}) {
        int parts = 0;
        const QImage banded = Paint(scene, split.threads, split.minPixels, &parts);
        if (checkParts) {
            EXPECT_EQ(parts, split.parts) << split.threads << " threads";
        }
        EXPECT_TRUE(banded == single) << split.threads << " threads, " << FirstDifference(banded, single);
    }
}

// Rows at and next to the borders of 2, 3 and 8 bands of a 200-row picture.
const std::vector<int> kBorderRows = {0, 1, 24, 25, 26, 49, 50, 51, 66, 67, 68, 99, 100, 101, 133, 134, 174, 175, 199};

std::vector<TPoint> BorderLines()
{
    std::vector<TPoint> pairs;
    for (int y : kBorderRows) {
        pairs.push_back({-5, y});   // along the row, from beyond the left edge
        pairs.push_back({kW + 5, y});
    }
    for (int x = 3; x < kW; x += 17) {   // down across every band, and up
        pairs.push_back({x, -3});
        pairs.push_back({x, kH + 3});
        pairs.push_back({x + 5, kH - 1});
        pairs.push_back({x + 5, 0});
    }
    for (int k = 0; k < 12; ++k) {   // steep and shallow slopes over several borders
        pairs.push_back({10 + 9 * k, 2 + 3 * k});
        pairs.push_back({40 + 13 * k, 190 - 5 * k});
        pairs.push_back({230 - 7 * k, 20 + 4 * k});
        pairs.push_back({5 + 3 * k, 120 + 6 * k});
    }
    return pairs;
}

std::vector<TRect> StraddlingBoxes()
{
    std::vector<TRect> rects;
    int x = 2;
    for (int y : kBorderRows)
        for (int size : {1, 2, 3, 5, 16, 17, 40}) {
            rects.push_back({x % 220, y - size / 2, x % 220 + size, y - size / 2 + size});
            x += 13;
        }
    rects.push_back({30, 10, 20, 190});   // reversed corners, over every band
    return rects;
}

TEST(BandedPaint, LinesAndBoxesAtBandBordersPaintAsOnOneThread)
{
    const std::vector<TPoint> lines = BorderLines();
    const std::vector<TRect> boxes = StraddlingBoxes();
    struct Case {
        const char* name;
        TPen pen;
        TBrush brush;
        bool clip;
        bool keptBack = true;   // false: the painter draws it all
    };
    const TColor red = RGB(220, 20, 30);
    const TBrush fill{RGB(20, 200, 90), bsSolid};
    const Case cases[] = {
        {"thin solid", TPen{red, 1, psSolid, pmCopy}, fill, false},
        {"dash", TPen{red, 1, psDash, pmCopy}, fill, false},
        {"dot, no fill", TPen{red, 1, psDot, pmCopy}, TBrush{clWhite, bsClear}, false},
        {"dash dot", TPen{red, 1, psDashDot, pmCopy}, fill, false},
        {"dash dot dot", TPen{red, 1, psDashDotDot, pmCopy}, fill, true},
        {"wide", TPen{red, 3, psSolid, pmCopy}, fill, false},
        {"wide inside frame", TPen{red, 2, psInsideFrame, pmCopy}, fill, false},
        {"no pen", TPen{red, 1, psClear, pmCopy}, fill, false},
        {"inverse colour", TPen{red, 1, psSolid, pmNotCopy}, fill, false},
        {"inverse colour, wide, clipped", TPen{red, 5, psSolid, pmNotCopy}, TBrush{clWhite, bsClear}, true},
        {"clipped", TPen{red, 1, psSolid, pmCopy}, fill, true},
        {"hatched", TPen{red, 1, psSolid, pmCopy}, TBrush{RGB(0, 0, 200), bsDiagCross}, false},
        {"inverting", TPen{red, 1, psSolid, pmNot}, fill, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto scene = [&](bool oneByOne) {
            return [&k, &boxes, &lines, oneByOne](Canvas& c) {
                if (k.clip)
                    c.SetClipRect({7, 23, 231, 168});
                c.SetPen(k.pen);
                c.SetBrush(k.brush);
                if (oneByOne) {
                    // The canvas's own single calls: the painter's pixels.
                    c.Canvas::Rectangles(boxes.data(), boxes.size());
                    c.Canvas::Lines(lines.data(), lines.size() / 2);
                } else {
                    c.Rectangles(boxes.data(), boxes.size());
                    c.Lines(lines.data(), lines.size() / 2);
                }
                // The dash pattern runs on from where the batch left it.
                c.LineTo(5, 5);
                c.LineTo(200, 150);
            };
        };
        ExpectSameOnAnyThreads(scene(false), k.keptBack);
        const QImage banded = Paint(scene(false), 8, 0), single = Paint(scene(true), 1, 0);
        EXPECT_TRUE(banded == single) << "one shape at a time, " << FirstDifference(banded, single);
    }
}

TEST(BandedPaint, ABatchLeavesTheDashPatternWhereSingleCallsWould)
{
    const std::vector<TPoint> lines = BorderLines();
    auto scene = [&](bool batched) {
        return [&lines, batched](Canvas& c) {
            unsigned shade = 0;
            for (TPenStyle style : {psSolid, psDash, psDot, psDashDot, psDashDotDot}) {
                // Each in its own colour and place, so that none hides another.
                c.SetPen(TPen{RGB(30, shade += 40, 200), style == psSolid ? 2 : 1, style, pmCopy});
                c.MoveTo(int(shade) / 4, 0);
                if (batched) {
                    c.Lines(lines.data(), lines.size() / 2);
                } else {
                    for (size_t i = 0; i < lines.size(); i += 2) {
                        c.MoveTo(lines[i].x, lines[i].y);
                        c.LineTo(lines[i + 1].x, lines[i + 1].y);
                    }
                }
                c.LineTo(7 + int(shade) / 4, 3);
                c.LineTo(180 - int(shade) / 4, 190);
            }
        };
    };
    for (int threads : {1, 8}) {
        const QImage single = Paint(scene(false), threads, 0);
        const QImage batched = Paint(scene(true), threads, 0);
        EXPECT_TRUE(batched == single) << threads << " threads, " << FirstDifference(batched, single);
    }
}

// Batches with every kind of call between them: texts, pictures, single shapes, pen
// modes the painter draws, clips, sloped wide lines; the order must hold.
void RandomScene(Canvas& c, unsigned seed)
{
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto coord = [&](int hi) {
        // Half of them on or next to a band border.
        return pick(0, 1) == 0 ? kBorderRows[size_t(pick(0, int(kBorderRows.size()) - 1))] + pick(-1, 1)
                               : pick(-20, hi + 20);
    };
    QImage picture(9, 7, QImage::Format_RGB32);
    picture.fill(qRgb(10, 250, 250));
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psInsideFrame, psClear};
    const TPenMode modes[] = {pmCopy, pmCopy, pmNotCopy, pmNot, pmXor, pmNotXor};
    const TBrushStyle brushes[] = {bsSolid, bsSolid, bsClear, bsHorizontal, bsCross};
    for (int step = 0; step < 40; ++step) {
        const TColor colour = RGB(unsigned(pick(0, 255)), unsigned(pick(0, 255)), unsigned(pick(0, 255)));
        c.SetPen(TPen{colour, pick(0, 2) == 0 ? pick(2, 4) : 1, styles[pick(0, 6)], modes[pick(0, 5)]});
        c.SetBrush(TBrush{RGB(unsigned(pick(0, 255)), 90, 160), brushes[pick(0, 4)]});
        const int count = pick(0, 3) == 0 ? pick(1, 31) : pick(32, 300);
        switch (pick(0, 8)) {
        case 0:
        case 1:
        case 2: {
            std::vector<TPoint> pairs;
            const bool axisOnly = pick(0, 1) == 0;   // wide sloped ones go to the painter
            for (int i = 0; i < count; ++i) {
                const TPoint a{coord(kW), coord(kH)};
                TPoint b{coord(kW), coord(kH)};
                if (axisOnly)
                    (pick(0, 1) == 0 ? b.x : b.y) = (pick(0, 1) == 0 ? a.x : a.y);
                pairs.push_back(a);
                pairs.push_back(b);
                if (pick(0, 4) == 0) {   // there and back
                    pairs.push_back(b);
                    pairs.push_back(a);
                }
            }
            c.Lines(pairs.data(), pairs.size() / 2);
            break;
        }
        case 3:
        case 4:
        case 5: {
            std::vector<TRect> rects;
            for (int i = 0; i < count; ++i) {
                const int l = coord(kW), t = coord(kH);
                rects.push_back({l, t, l + pick(-3, 25), t + pick(-3, 25)});
            }
            c.Rectangles(rects.data(), rects.size());
            break;
        }
        case 6:
            c.SetFont(TFont{.height = -pick(8, 20), .color = colour});
            c.TextOut(coord(kW), coord(kH), "Wärme");
            c.Draw(coord(kW), coord(kH), picture);
            break;
        case 7:
            c.Rectangle(coord(kW), coord(kH), coord(kW), coord(kH));
            c.Ellipse(coord(kW), coord(kH), coord(kW), coord(kH));
            c.MoveTo(coord(kW), coord(kH));
            c.LineTo(coord(kW), coord(kH));
            c.FillRect({coord(kW), coord(kH), coord(kW), coord(kH)});
            break;
        case 8:
            if (pick(0, 2) == 0)
                c.ClearClip();
            else
                c.SetClipRect({coord(kW), coord(kH), coord(kW) + 120, coord(kH) + 120});
            break;
        }
    }
}

TEST(BandedPaint, BatchesBetweenOtherCallsPaintAsOnOneThread)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSameOnAnyThreads([seed](Canvas& c) { RandomScene(c, seed); }, false);
    }
}

TEST(BandedPaint, BatchesKeptBackReachThePainterBeforeItIsHandedOut)
{
    // Whoever draws with the canvas's painter comes after what the canvas drew.
    const Threads settings(8, 0);
    QImage img = Colourful();
    QtCanvas c(&img);
    std::vector<TRect> rects;
    for (int y = 0; y < kH; y += 4)
        rects.push_back({0, y, kW, y + 3});
    c.SetPen(TPen{clRed, 1, psClear, pmCopy});
    c.SetBrush(TBrush{clRed, bsSolid});
    c.Rectangles(rects.data(), rects.size());
    c.Painter()->fillRect(QRect(0, 0, 10, kH), Qt::blue);
    EXPECT_EQ(img.pixel(5, 100), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(50, 100), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(50, 103), Colourful().pixel(50, 103));
}

TEST(BandedPaint, SmallJobsAndOneThreadStayOnTheCallingThread)
{
    struct Case {
        const char* name;
        int threads;
        size_t minPixels;
        TRect box;   // 3000 of them, 300000 pixels in all, or 3000
        int parts;   // 0: no job at all, the canvas paints at once
    };
    const TRect box{10, 10, 20, 20}, dot{10, 10, 11, 11};
    const Case cases[] = {
        {"large enough", 8, 1000, box, 8},
        {"too little work for more threads", 8, 400000, box, 0},
        {"one thread", 1, 0, box, 0},
        {"shapes too small to be worth keeping back", 8, BandRecorder::MinPixels(), dot, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Threads settings(k.threads, k.minPixels);
        const PoolWatch watch;
        const std::vector<TRect> rects(3000, k.box);
        QImage img = Colourful();
        {
            QtCanvas c(&img);
            c.Rectangles(rects.data(), rects.size());
        }
        EXPECT_EQ(watch.Jobs(), k.parts == 0 ? std::vector<int>{} : std::vector<int>{k.parts});
        EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 0));
        if (k.box == box) {
            EXPECT_EQ(img.pixel(15, 15), qRgb(255, 255, 255));
        }
    }
}

}   // namespace

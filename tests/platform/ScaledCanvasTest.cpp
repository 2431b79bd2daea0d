// A picture drawn at a scale: block for block the logical picture where shapes run along
// rows and columns, sloped lines at the device's resolution, text measured as at scale 1,
// and on a page in device pixels only the strokes grow.
#include "platform/ScaledCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "platform/QtCanvas.h"
#include "platform/RecordingCanvas.h"

namespace {

// The mask drops the alpha byte, which is 0xFF in an RGB32 image, so results compare directly with
// plain values such as 0xFFFFFF.
QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

using Drawing = std::function<void(Canvas&)>;

// Runs one drawing either directly on the device canvas or through a ScaledCanvas over it, so two
// results differ by the scale alone. The sizes w and h are logical; the image side is rounded half
// up, so 4 at 1.5 gives 6 and 48 at 2 gives 96.
QImage Draw(const Drawing& draw, int w, int h, double factor)
{
    const int W = int(w * factor + 0.5), H = int(h * factor + 0.5);
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QtCanvas device(&img);
    if (factor == 1) {
        draw(device);
    } else {
        // The scaled canvas refers to the device, and the inner block ends it first.
        ScaledCanvas scaled(device, factor, ScaledCanvas::Kind::Picture);
        draw(scaled);
    }
    return img;
}

// The first device pixel whose block differs from the logical pixel, as text; empty when
// every f x f block of `big` is the pixel of `small`.
std::string FirstBlockDifference(const QImage& small, const QImage& big, int f)
{
    // The order is row by row through the logical pixels, then through each block, so the reported
    // spot is the topmost block that differs. There is no size check here: `big` must be at least
    // f times `small` in both directions, or the reads leave the image.
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            for (int dy = 0; dy < f; ++dy)
                for (int dx = 0; dx < f; ++dx)
                    if (Px(big, x * f + dx, y * f + dy) != Px(small, x, y))
                        return "block (" + std::to_string(x) + "," + std::to_string(y) + ") device pixel ("
                            + std::to_string(x * f + dx) + "," + std::to_string(y * f + dy) + ")";
    return {};
}

// The name goes into the failure message. A drawing must fit 48 x 40 logical pixels and hold no
// sloped pen line, because sloped lines are drawn at the device's resolution and would not match
// block for block.
struct BlockCase {
    const char* name;
    Drawing draw;
};

// Sets all four pen attributes at once, so a step inside a drawing inherits nothing from the pen
// before it.
void Pen(Canvas& c, int width, TPenStyle style, TPenMode mode = pmCopy, TColor color = clNavy)
{
    c.SetPen(TPen{color, width, style, mode});
}

const std::vector<BlockCase>& BlockCases()
{
    // Built at the first call and kept for the rest of the run, which is what makes returning a
    // reference valid.
    static const std::vector<BlockCase> cases = {
        {"thin lines along rows and columns, both ways",
         [](Canvas& c) {
             Pen(c, 1, psSolid);
             // The path runs right, down, left and up, so each direction and the corners between
             // them are compared. It stops at (2,6), beside its start at (3,5), and does not
             // close.
             c.MoveTo(3, 5);
             c.LineTo(40, 5);
             c.LineTo(40, 30);
             c.LineTo(2, 30);
             c.LineTo(2, 6);
         }},
        {"wide lines of odd and even width",
         [](Canvas& c) {
             // An odd width has a middle row and an even one has none. At factor 2 the 3 wide line
             // becomes 6 device pixels wide, so an odd logical width has to be matched by an even
             // one on the proper side.
             Pen(c, 3, psSolid);
             c.MoveTo(5, 8);
             c.LineTo(45, 8);
             Pen(c, 2, psSolid, pmCopy, clRed);
             c.MoveTo(20, 35);
             c.LineTo(20, 12);
         }},
        {"dashed, dotted and dash-dot lines carry their pattern on",
         [](Canvas& c) {
             const TPenStyle styles[] = {psDash, psDot, psDashDot, psDashDotDot};
             // Each style draws three connected pieces from a single MoveTo. The dash pattern has
             // to run on around both corners; restarting it at a LineTo in one scale only would
             // shift the later blocks.
             for (int i = 0; i < 4; ++i) {
                 Pen(c, 1, styles[i]);
                 c.MoveTo(1, 4 + 9 * i);
                 c.LineTo(30, 4 + 9 * i);
                 c.LineTo(30, 8 + 9 * i);
                 c.LineTo(47, 8 + 9 * i);
             }
         }},
        {"rectangles with thin, wide, inside-frame, dashed and no outline",
         [](Canvas& c) {
             c.SetBrush(TBrush{clLime, bsSolid});
             Pen(c, 1, psSolid);
             c.Rectangle(2, 2, 12, 10);
             Pen(c, 3, psSolid);
             c.Rectangle(16, 3, 28, 14);
             Pen(c, 4, psInsideFrame);
             c.Rectangle(31, 2, 46, 16);
             Pen(c, 1, psDash);
             c.Rectangle(2, 20, 30, 38);
             Pen(c, 1, psClear);
             c.Rectangle(34, 22, 44, 36);
         }},
        {"hatched fills and a hatched rectangle",
         [](Canvas& c) {
             const TBrushStyle hatches[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
             // Six strips 7 wide with one column between them; the last one spans 41 to 48 and
             // ends at the picture's edge.
             for (int i = 0; i < 6; ++i) {
                 c.SetBrush(TBrush{clGreen, hatches[i]});
                 c.FillRect(TRect{1 + 8 * i, 1, 8 + 8 * i, 20});
             }
             Pen(c, 2, psSolid);
             c.SetBrush(TBrush{clMaroon, bsCross});
             c.Rectangle(5, 24, 40, 38);
         }},
        {"batches of many rectangles and lines",
         [](Canvas& c) {
             std::vector<TRect> rects;
             // Each rectangle shares a column with the next (1 to 3, then 2 to 4), while tops and
             // bottoms vary with periods of 7 and 5, so a batch cannot be treated as one even
             // band.
             for (int i = 0; i < 40; ++i)
                 rects.push_back(TRect{1 + i, 2 + i % 7, 3 + i, 12 + i % 5});
             Pen(c, 1, psSolid);
             c.SetBrush(TBrush{clYellow, bsSolid});
             c.Rectangles(rects.data(), rects.size());
             std::vector<TPoint> pairs;
             for (int i = 0; i < 40; ++i) {
                 pairs.push_back(TPoint{1 + i, 20});
                 pairs.push_back(TPoint{1 + i, 22 + i % 13});
             }
             Pen(c, 1, psSolid, pmCopy, clPurple);
             // The count is in lines, not points: 80 points make 40 lines.
             c.Lines(pairs.data(), pairs.size() / 2);
         }},
        {"inverting and combining pen modes",
         [](Canvas& c) {
             c.SetBrush(TBrush{clAqua, bsSolid});
             Pen(c, 1, psSolid);
             c.Rectangle(2, 2, 40, 30);
             // Inverting twice restores the old colour, so the scaled outline must touch each
             // device pixel exactly once. Pieces overlapping at a corner, harmless in copy mode,
             // would show up here. The clear brush keeps the fill beneath as it was.
             Pen(c, 1, psSolid, pmNot);
             c.SetBrush(TBrush{clRed, bsClear});
             c.Rectangle(8, 8, 30, 24);
             Pen(c, 1, psSolid, pmNotCopy, clBlue);
             c.MoveTo(4, 35);
             c.LineTo(44, 35);
         }},
        {"clipping",
         [](Canvas& c) {
             // The rectangle reaches past the clip on all four sides, so its outline is cut off
             // and only fill remains. The later line at row 33 lies below the clip and appears
             // only if ClearClip really lifts it.
             c.SetClipRect(TRect{5, 5, 25, 20});
             c.SetBrush(TBrush{clRed, bsSolid});
             Pen(c, 2, psSolid);
             c.Rectangle(0, 0, 40, 30);
             c.ClearClip();
             Pen(c, 1, psSolid);
             c.MoveTo(0, 33);
             c.LineTo(48, 33);
         }},
    };
    return cases;
}

TEST(ScaledCanvas, ShapesAlongRowsAndColumnsAreTheLogicalPictureBlockForBlock)
{
    for (const BlockCase& bc : BlockCases()) {
        const QImage one = Draw(bc.draw, 48, 40, 1);
        // One even and one odd factor, since centring a stroke works out differently for the two.
        for (int f : {2, 3}) {
            const QImage big = Draw(bc.draw, 48, 40, f);
            // Must hold before the block comparison, which reads `big` at positions computed from
            // `one`.
            ASSERT_EQ(big.size(), one.size() * f) << bc.name;
            EXPECT_EQ(FirstBlockDifference(one, big, f), "") << bc.name << " at " << f;
        }
    }
}

TEST(ScaledCanvas, ASlopedThinLineIsDrawnAtTheDeviceResolutionAsThickAsABlock)
{
    const Drawing draw = [](Canvas& c) {
        Pen(c, 1, psSolid, pmCopy, clBlack);
        c.MoveTo(2, 3);
        c.LineTo(40, 20);
    };
    const QImage one = Draw(draw, 48, 24, 1);
    const QImage big = Draw(draw, 48, 24, 2);
    // In a picture enlarged by 2 every block starts at an even column, so the line's top could
    // change only there. A change at an odd column therefore proves drawing at device resolution.
    // The initial -1 counts for nothing, as the first column looked at is 4.
    int rowsChangingAtOddColumns = 0;
    int previousTop = -1;
    for (int x = 4; x < 80; ++x) {
        std::vector<int> rows;
        for (int y = 0; y < big.height(); ++y)
            if (Px(big, x, y) == 0)
                rows.push_back(y);
        // The line rises less than one row per column, so its thickness of 2 device pixels shows
        // as exactly two black rows. The assertion also protects the reads of rows[0] and rows[1].
        ASSERT_EQ(rows.size(), 2u) << "column " << x;
        EXPECT_EQ(rows[1], rows[0] + 1);
        // Within a block of the logical line's pixel in that column, or its neighbour.
        int logicalRow = -1;
        for (int y = 0; y < one.height(); ++y)
            if (Px(one, x / 2, y) == 0)
                logicalRow = y;
        // Halving turns device positions into logical ones: top row 11 belongs to logical row 5.
        // If the logical line had no pixel in the column, logicalRow would stay -1 and the
        // distance would be too large.
        EXPECT_LE(std::abs(rows[0] / 2 - logicalRow), 1) << "column " << x;
        if (x % 2 == 1 && rows[0] != previousTop)
            ++rowsChangingAtOddColumns;
        previousTop = rows[0];
    }
    // Sharper than an enlarged picture: the line also steps inside the blocks.
    EXPECT_GT(rowsChangingAtOddColumns, 0);
    // Nothing outside the line's columns.
    for (int y = 0; y < big.height(); ++y) {
        // The logical ends 2 and 40 become columns 4 and 80. The end point itself is left out, so
        // the line fills columns 4 to 79 and both neighbours stay white.
        EXPECT_EQ(Px(big, 3, y), 0xFFFFFFu);
        EXPECT_EQ(Px(big, 80, y), 0xFFFFFFu);
    }
}

TEST(ScaledCanvas, TextIsMeasuredAsAtScaleOneAndDrawnAtTheScale)
{
    QImage one(200, 40, QImage::Format_RGB32), big(400, 80, QImage::Format_RGB32);
    one.fill(Qt::white);
    big.fill(Qt::white);
    QtCanvas c1(&one), device(&big);
    ScaledCanvas c2(device, 2, ScaledCanvas::Kind::Picture);
    // Covers two explicit heights and 0, the default. The scaled canvas must answer in logical
    // units, so that a layout computed from these sizes is the same at any scale.
    for (int height : {-11, 0, -17}) {
        TFont font;
        font.height = height;
        c1.SetFont(font);
        c2.SetFont(font);
        EXPECT_EQ(c2.TextWidth("Umsätze 2,5"), c1.TextWidth("Umsätze 2,5")) << height;
        EXPECT_EQ(c2.TextHeight("Umsätze 2,5"), c1.TextHeight("Umsätze 2,5")) << height;
    }
    TFont font;
    c1.SetFont(font);
    c2.SetFont(font);
    c1.TextOut(10, 5, "Feb");
    c2.TextOut(10, 5, "Feb");
    // Joins the positions of all pixels that are not white. The box starts as a null rectangle,
    // which adds nothing to a union, and stays empty if nothing was drawn.
    auto inkBox = [](const QImage& img) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (Px(img, x, y) != 0xFFFFFFu)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect a = inkBox(one), b = inkBox(big);
    ASSERT_FALSE(a.isEmpty());
    // The larger letters are rendered anew rather than enlarged, so their edges may miss the
    // doubled positions by a few pixels.
    EXPECT_NEAR(b.height(), 2 * a.height(), 2);
    EXPECT_NEAR(b.width(), 2 * a.width(), 3);
    EXPECT_NEAR(b.left(), 2 * a.left(), 2);
    EXPECT_NEAR(b.top(), 2 * a.top(), 2);
}

TEST(ScaledCanvas, AtRatioOneAndAHalfEveryPixelBecomesTheBlockItCovers)
{
    // Pixel p covers floor(1.5 p + 0.5) ... floor(1.5 (p + 1) + 0.5).
    const Drawing draw = [](Canvas& c) {
        c.SetBrush(TBrush{clRed, bsSolid});
        Pen(c, 1, psClear);
        // Columns 1 and 2 of row 1 are filled. Column 1 becomes device column 2 alone, column 2
        // becomes columns 3 and 4, and row 1 becomes row 2 alone: blocks differ in size but leave
        // neither gap nor overlap.
        c.Rectangle(1, 1, 3, 2);
    };
    const QImage img = Draw(draw, 4, 4, 1.5);
    ASSERT_EQ(img.size(), QSize(6, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Px(img, x, y) == 0xFF0000u, x >= 2 && x < 5 && y >= 2 && y < 3) << x << "," << y;
}

TEST(ScaledCanvas, OnAPageInDevicePixelsOnlyTheStrokesGrow)
{
    RecordingCanvas page;
    {
        // The block limits the canvas's life, because the page's hatch scale is handed back only
        // when it ends.
        ScaledCanvas c(page, 4, ScaledCanvas::Kind::Strokes);
        Pen(c, 2, psSolid);
        c.MoveTo(10, 10);
        c.LineTo(100, 50);
        Pen(c, 1, psSolid);
        c.SetBrush(TBrush{clRed, bsCross});
        c.Rectangle(10, 20, 60, 80);
        EXPECT_EQ(page.HatchScale(), 4);
        TFont font;
        font.height = 0;
        c.SetFont(font);
        c.TextOut(7, 9, "Nord");
        // A dashed thin line: its dashes 4 times as long, drawn as solid pieces 4 thick.
        Pen(c, 1, psDash);
        c.MoveTo(0, 200);
        c.LineTo(200, 200);
    }
    EXPECT_EQ(page.HatchScale(), 1);   // given back
    // What was drawn (pen moves left out), with the state it was drawn in.
    std::vector<RecordingCanvas::Call> calls;
    std::vector<std::string> lines;
    // Calls() and Lines() run in parallel, so one index picks the state and the text of the same
    // call.
    for (size_t i = 0; i < page.Calls().size(); ++i)
        if (page.Calls()[i].op != RecordingCanvas::Op::MoveTo) {
            calls.push_back(page.Calls()[i]);
            lines.push_back(page.Lines()[i]);
        }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "LineTo(10,10)->(100,50)");
    EXPECT_EQ(calls[0].pen.width, 8);
    EXPECT_EQ(lines[1], "Rectangle(10,20,60,80)");
    EXPECT_EQ(calls[1].pen.width, 4);
    EXPECT_EQ(calls[1].brush.style, bsCross);
    EXPECT_EQ(lines[2], "TextOut(7,9,'Nord')");
    EXPECT_EQ(calls[2].font.height, 0);   // the page's own text size
    // Dash 18 on, 6 off at 4 times: 72 on, 24 off; each piece a box 4 rows thick.
    EXPECT_EQ(lines[3], "Rectangle(0,198,72,202)");
    EXPECT_EQ(lines[4], "Rectangle(96,198,168,202)");
    // The period is 72 + 24 = 96, so pieces start at 0, 96 and 192. The third would reach 264 and
    // is cut at the line's end, 200.
    EXPECT_EQ(lines[5], "Rectangle(192,198,200,202)");
    // The pieces are filled boxes, so the pen's colour arrives as the brush colour.
    EXPECT_EQ(calls[3].brush.color, clNavy);
}

TEST(QtCanvasHatch, AScaledHatchIsTheDevicesHatchWithEveryPixelGrown)
{
    for (TBrushStyle style : {bsHorizontal, bsCross, bsFDiagonal}) {
        QImage one(24, 24, QImage::Format_RGB32), big(72, 72, QImage::Format_RGB32);
        one.fill(Qt::white);
        big.fill(Qt::white);
        {
            QtCanvas c(&one);
            c.SetBrush(TBrush{clBlack, style});
            c.FillRect(TRect{0, 0, 24, 24});
        }
        {
            QtCanvas c(&big);
            // Only the pattern grows: the rectangle below is already given in device pixels, 3 x
            // 24 = 72.
            c.SetHatchScale(3);
            c.SetBrush(TBrush{clBlack, style});
            c.FillRect(TRect{0, 0, 72, 72});
        }
        EXPECT_EQ(FirstBlockDifference(one, big, 3), "") << int(style);
    }
}

}   // namespace

// Units, size lists and the cell drawing primitives, on the recording canvas.
#include <gtest/gtest.h>

#include <QImage>
#include <QTextDocument>
#include <string>
#include <vector>

#include "platform/QtCanvas.h"
#include "platform/RecordingCanvas.h"
#include "printcells/PCUtils.h"

namespace {

using Op = RecordingCanvas::Op;

TEST(ConvertMeasureTest, Table)
{
    struct Case {
        TMeasurement from, to;
        int dpi, extent;
        float value, expected;
    };
    // mtPercentage is a fraction of the extent, not a number up to 100: 0.5 of 1000 is 500 pixels,
    // which at 500 dpi is 1 inch. Likewise 25.4 cm at 100 dpi is 1000 pixels, the whole extent,
    // hence 1.0. With equal units the value passes through even when dpi and extent are 0.
    const Case cases[] = {
        {mtCentimeters, mtPixels, 600, 4960, 2.54f, 600.0f},
        {mtPixels, mtPercentage, 600, 4960, 4960.0f, 1.0f},
        {mtPixels, mtCentimeters, 600, 4960, 600.0f, 2.54f},
        {mtInches, mtCentimeters, 600, 4960, 1.0f, 2.54f},
        {mtInches, mtPixels, 300, 4960, 2.0f, 600.0f},
        {mtPercentage, mtPixels, 600, 1000, 0.5f, 500.0f},
        {mtPercentage, mtInches, 500, 1000, 0.5f, 1.0f},
        {mtCentimeters, mtPercentage, 100, 1000, 25.4f, 1.0f},
        {mtCentimeters, mtCentimeters, 0, 0, 3.5f, 3.5f},
        // no page or no resolution: no division by zero
        {mtPixels, mtPercentage, 600, 0, 10.0f, 0.0f},
        {mtPixels, mtInches, 0, 100, 10.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ConvertMeasure(c.from, c.to, c.dpi, c.extent, c.value), c.expected)
            << int(c.from) << "->" << int(c.to) << " " << c.value;
}

TEST(SizeListTest, CountAndNext)
{
    struct Case {
        TSizeList list;
        int count;
    };
    // A negative entry is a repeat count for the size after it: {-3, 5} means three times 5. A
    // count with no size after it adds nothing, and of two counts in a row the later one holds, so
    // {-2, -4, 1} gives 4. Counts are rounded with halves to even, -2.5 to 2 and -3.5 to 4, but
    // -0.2 still yields one size.
    const Case cases[] = {
        {{-3, 5}, 3},          {{4, -2}, 1}, {{-2, -4, 1}, 4}, {{-0.2f, 1}, 1},
        {{2, -3, 1.5f, 4}, 5}, {{}, 0},      {{-2.5f, 1}, 2},  {{-3.5f, 1}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountSizeList(c.list), c.count) << ::testing::PrintToString(c.list);
    }

    // The cursor carries the position between calls. The repeat count itself is never delivered,
    // and once the list is used up further calls keep returning false.
    TSizeCursor cursor;
    float size = 0;
    std::vector<float> delivered;
    const TSizeList list{2, -2, 7};
    while (NextSize(list, cursor, size))
        delivered.push_back(size);
    EXPECT_EQ(delivered, (std::vector<float>{2, 7, 7}));
    EXPECT_FALSE(NextSize(list, cursor, size));
}

TEST(BorderTest, SpanLeavesRoomForThinnerNeighbours)
{
    const TRect r{100, 50, 200, 80};
    const PenData own{clBlack, 3, psSolid};
    const PenData thin{clBlack, 1, psSolid};
    const PenData hidden{clBlack, 1, psClear};
    const PenData thick{clBlack, 5, psSolid};
    struct Case {
        PenData before, after;
        int start, length;
    };
    // The line's own width is 3. A visible thinner neighbour takes one pixel off its end: with one
    // on the left, 100 to 200 becomes 101 to 200, length 99; with one on both sides, 98 remain.
    // Clear neighbours take nothing.
    const Case cases[] = {
        {thin, hidden, 101, 99},   // the visible 1-pixel side gives way by one pixel
        {hidden, thin, 100, 99},
        {thin, thin, 101, 98},
        {thick, hidden, 100, 100},   // a thicker neighbour covers the end itself
    };
    for (const Case& c : cases) {
        int start = 0, length = 0;
        HorzBorderSpan(own, c.before, c.after, r, start, length);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(length, c.length);
        VertBorderSpan(own, c.before, c.after, r, start, length);
        // The same rule turned by 90 degrees: the top is 50 where the left was 100, and the side
        // is 30 long instead of 100. The first case thus gives start 51 and length 29.
        EXPECT_EQ(start, c.start - 50);
        EXPECT_EQ(length, c.length - 70);
    }
}

TEST(BorderTest, SolidLinesAreBarsStyledLinesAreLinesClearOnesNothing)
{
    RecordingCanvas c;
    c.SetPen(TPen{clRed, 3, psSolid});
    // A solid line is drawn as a box around it. At width 3 it reaches 2 past the line on every
    // side, so 10 to 15 at row 20 becomes (8,18,17,22); at width 1 it reaches 1.
    DrawHorzLine(c, 10, 20, 5);
    ApplyPenData(c, PenData{clBlue, 1, psSolid});
    DrawVertLine(c, 10, 20, 5);
    ApplyPenData(c, PenData{clGreen, 1, psDash});
    DrawHorzLine(c, 10, 20, 5);
    DrawVertLine(c, 10, 20, 5);
    // Must record nothing: the expected list ends with the dashed vertical line.
    ApplyPenData(c, PenData{clGreen, 1, psClear});
    DrawHorzLine(c, 10, 20, 5);
    EXPECT_EQ(c.Lines(),
              (std::vector<std::string>{"Rectangle(8,18,17,22)", "Rectangle(9,19,11,26)", "MoveTo(10,20)",
                                        "LineTo(10,20)->(15,20)", "MoveTo(10,20)", "LineTo(10,20)->(10,25)"}));
    const auto rects = c.CallsOf(Op::Rectangle);
    EXPECT_EQ(rects[0].brush, (TBrush{clRed, bsSolid}));
    // The bar takes its colour from the pen for both fill and outline, and the outline is narrowed
    // to 1 because the box already has the full thickness.
    EXPECT_EQ(rects[0].pen.width, 1);
    EXPECT_EQ(rects[0].pen.color, clRed);
    EXPECT_EQ(rects[1].brush.color, clBlue);
}

TEST(ApplyDataTest, BrushFontAndPen)
{
    RecordingCanvas c;
    // An unusual pen is set first, so that the reset to a thin solid black one by ApplyBrushData
    // can be seen.
    c.SetPen(TPen{clRed, 4, psDot});
    ApplyBrushData(c, BrushData{clYellow, bsCross});
    EXPECT_EQ(c.Pen(), (TPen{clBlack, 1, psSolid, pmCopy}));
    EXPECT_EQ(c.Brush(), (TBrush{clYellow, bsCross}));
    FontData f;
    f.Name = "Courier New";
    f.Style = fsBold | fsItalic;
    f.Color = clNavy;
    f.Pitch = fpFixed;
    f.Height = 99;   // the caller's pixel height counts, not this
    ApplyFontData(c, f, -40);
    EXPECT_EQ(c.Font().height, -40);
    EXPECT_EQ(c.Font().name, "Courier New");
    EXPECT_EQ(c.Font().style, fsBold | fsItalic);
    EXPECT_EQ(c.Font().color, clNavy);
    EXPECT_EQ(c.Font().pitch, fpFixed);
    ApplyPenData(c, PenData{clMaroon, 7, psDashDot});
    EXPECT_EQ(c.Pen().width, 7);
    EXPECT_EQ(c.Pen().style, psDashDot);
    EXPECT_EQ(c.Pen().color, clMaroon);
}

// Default font: 6 pixels a character, 13 high; inset 3 left and right, 1 top and bottom.
TEST(DrawTextInRectTest, PlacesTextByLayoutAndAlignment)
{
    struct Case {
        uint8_t layout, alignment;
        int x, y;
    };
    // The text is 18 x 13 and the inset area runs from 3 to 97 and from 1 to 49. Centred, x is (3
    // + 97 - 18) / 2 = 41 and y is (1 + 49 - 13) / 2 = 18 after dropping the half; at the far
    // edges they are 97 - 18 = 79 and 49 - 13 = 36.
    const Case cases[] = {
        {tlTop, taLeftJustify, 3, 1},
        {tlCenter, taCenter, 41, 18},
        {tlBottom, taRightJustify, 79, 36},
        {tlCenter, taRightJustify, 79, 18},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        DrawTextInRect(c, "abc", TRect{0, 0, 100, 50}, false, true, k.layout, k.alignment);
        EXPECT_EQ(c.Lines(),
                  (std::vector<std::string>{"SetClipRect(3,1,97,49)",
                                            "TextOut(" + std::to_string(k.x) + "," + std::to_string(k.y) + ",'abc')",
                                            "ClearClip()"}))
            << int(k.layout) << "/" << int(k.alignment);
    }
    // Empty text returns before the clip is touched, so not even a SetClipRect is recorded.
    RecordingCanvas empty;
    DrawTextInRect(empty, "", TRect{0, 0, 100, 50}, true, true, tlTop, taLeftJustify);
    EXPECT_TRUE(empty.Calls().empty());
}

TEST(DrawTextInRectTest, BreaksLinesAtWordsAndLineEnds)
{
    RecordingCanvas c;
    // 40 wide: the inset leaves 34, room for five characters
    DrawTextInRect(c, "ab cd efghijk\nx", TRect{0, 0, 40, 100}, false, true, tlTop, taLeftJustify);
    const auto texts = c.CallsOf(Op::TextOut);
    // "ab cd" is 30 wide and fits. "efghijk" needs 42 but is kept whole, since breaks come only
    // between words; the clip cuts what sticks out. The line end starts a third line one text
    // height, 13, further down.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "ab cd");
    EXPECT_EQ(texts[1].text, "efghijk");
    EXPECT_EQ(texts[2].text, "x");
    EXPECT_EQ(texts[2].b - texts[1].b, 13);

    RecordingCanvas noWrap;
    DrawTextInRect(noWrap, "ab cd efghijk", TRect{0, 0, 40, 100}, false, false, tlTop, taLeftJustify);
    ASSERT_EQ(noWrap.CallsOf(Op::TextOut).size(), 1u);
}

TEST(DrawTextInRectTest, ShrinkToFitStopsWhenTheHeightNoLongerChanges)
{
    RecordingCanvas c;
    // 200 letters cannot fit at any size, so waiting for a fit would never end. Rounding gives the
    // second way out: once a step of 0.9 returns the same height, shrinking stops.
    DrawTextInRect(c, std::string(200, 'W'), TRect{0, 0, 20, 10}, true, false, tlTop, taLeftJustify);
    const auto texts = c.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font.height, -4);   // -4 * 0,9 rounds back to -4

    RecordingCanvas fits;
    // The inset takes 1 from the top and 1 from the bottom of the 30 high cell, which leaves the
    // 28. The last step, -27 x 0.9 = -24.3, rounds to -24.
    TFont big = fits.Font();
    big.height = -30;
    fits.SetFont(big);
    DrawTextInRect(fits, "ab", TRect{0, 0, 200, 30}, true, false, tlTop, taLeftJustify);
    // 32 high does not fit 28: -30 -> -27 -> -24 (26 high) fits
    EXPECT_EQ(fits.CallsOf(Op::TextOut)[0].font.height, -24);
}

TEST(DrawTextFittedTest, ShrinksToTheMinimumThenCutsAtTheRightWithTheCutShown)
{
    // Font -20: characters 10 wide, texts 22 high; the inset leaves 90 x 28 of the cell.
    struct Case {
        const char* text;
        int height;          // the font it is drawn in
        int x;               // right-aligned unless it was cut
        const char* shown;
    };
    // At -20 "12345" is 50 wide and starts at 95 - 50 = 45. Ten characters need 100, but at -18
    // they are 9 wide and fill the 90 exactly. At the minimum of 12 a character is 6 wide, so 15
    // fit: 14 and the ellipsis, or for a number with an exponent 10, the ellipsis and the 4 of
    // "E-17". Text in the old code page gets the single byte 0x85, because a UTF-8 ellipsis would
    // be read there as three characters.
    const Case cases[] = {
        {"12345", -20, 45, "12345"},                              // fits as it is
        {"1234567890", -18, 5, "1234567890"},                     // one size smaller fits
        {"0,284282721234567", -12, 5, "0,284282721234\u2026"},   // cut at the minimum, from the left
        {"-0,284282721234567", -12, 5, "-0,28428272123\u2026"},
        {"1,23456789012345E-17", -12, 5, "1,23456789\u2026E-17"},   // a number keeps its exponent
        {"Temperatur in Grad Celsius", -12, 5, "Temperatur in \u2026"},
        {"\xC4nderung \xFC" "ber alles hinaus", -12, 5, "\xC4nderung \xFC" "ber \x85"},   // the old code page
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        RecordingCanvas c;
        TFont f = c.Font();
        f.height = -20;
        c.SetFont(f);
        DrawTextFitted(c, k.text, TRect{0, 0, 100, 30}, 12, tlTop, taRightJustify);
        const auto texts = c.CallsOf(Op::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, k.shown);
        EXPECT_EQ(texts[0].font.height, k.height);
        EXPECT_EQ(texts[0].a, k.x);
        // The ellipsis counts towards the width too, so the cut text as a whole must stay within
        // the inset.
        EXPECT_LE(c.TextWidth(texts[0].text), 90);
    }
}

TEST(DrawTextRotatedTest, ReadsUpwardsFromTheBottomAndRestoresTheFont)
{
    struct Case {
        uint8_t layout, alignment;
        int x, y;
    };
    // rect 0,0,50,100: inset 1 left/right, 3 top/bottom -> 1,3,49,97; "abc" is 18 long, 13 thick
    const Case cases[] = {
        {tlBottom, taLeftJustify, 1, 97},
        {tlTop, taLeftJustify, 1, 21},
        {tlCenter, taCenter, 18, 59},
        {tlBottom, taRightJustify, 36, 97},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        DrawTextRotated(c, "abc", TRect{0, 0, 50, 100}, false, k.layout, k.alignment);
        const auto texts = c.CallsOf(Op::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].a, k.x) << int(k.layout) << "/" << int(k.alignment);
        EXPECT_EQ(texts[0].b, k.y) << int(k.layout) << "/" << int(k.alignment);
        // Orientation is in tenths of a degree, so 900 is a quarter turn. It must be back at 0
        // afterwards, or the caller's next text would be turned as well.
        EXPECT_EQ(texts[0].font.orientation, 900);
        EXPECT_EQ(c.Font().orientation, 0);
        EXPECT_EQ(c.CallsOf(Op::SetClipRect)[0].a, 1);
    }
}

TEST(DrawPictureInRectTest, StretchesLargePicturesAndPlacesSmallOnes)
{
    // The pixels are never set, since only the sizes decide which call is recorded.
    const QImage small(10, 6, QImage::Format_RGB32), large(200, 10, QImage::Format_RGB32);
    struct Case {
        const QImage* picture;
        bool stretch;
        uint8_t layout, alignment;
        std::string line;
    };
    // The large picture is stretched without being asked, because its width of 200 exceeds 50
    // although its height fits. A small one keeps its size: centred at (50 - 10) / 2 = 20 and (30
    // - 6) / 2 = 12, or at the far corner at 40 and 24.
    const Case cases[] = {
        {&small, true, tlTop, taLeftJustify, "StretchDraw(0,0,50,30)"},
        {&large, false, tlTop, taLeftJustify, "StretchDraw(0,0,50,30)"},
        {&small, false, tlTop, taLeftJustify, "Draw(0,0,10x6)"},
        {&small, false, tlCenter, taCenter, "Draw(20,12,10x6)"},
        {&small, false, tlBottom, taRightJustify, "Draw(40,24,10x6)"},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        DrawPictureInRect(c, k.picture, TRect{0, 0, 50, 30}, k.layout, k.alignment, k.stretch);
        EXPECT_EQ(c.Lines(), std::vector<std::string>{k.line});
    }
    // A null picture is allowed and draws nothing, even with stretching on.
    RecordingCanvas none;
    DrawPictureInRect(none, nullptr, TRect{0, 0, 50, 30}, tlTop, taLeftJustify, true);
    EXPECT_TRUE(none.Calls().empty());
}

TEST(DrawRichTextInRectTest, PaintsInsideTheInsetRectOnly)
{
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QTextDocument doc;
    doc.setHtml("<p style='font-size:40pt'><b>Wertetabelle</b> Wertetabelle Wertetabelle</p>");
    {
        // The canvas ends with this block, before the image's pixels are read.
        QtCanvas canvas(&img);
        DrawRichTextInRect(canvas, &doc, TRect{100, 50, 300, 150});
    }
    // Integer division gives 4, the same inset that shows below as StretchDraw(4,4,96,46) for a
    // 100 x 50 cell.
    const int inset = 96 / 20;
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            if (x >= 100 + inset && x < 300 - inset && y >= 50 + inset && y < 150 - inset)
                ++inside;
            else
                ++outside;
        }
    // Without this check a function that draws nothing would pass, since it leaves nothing outside
    // either.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    RecordingCanvas rec;
    // The document reaches the canvas as one finished picture, not as single text calls.
    DrawRichTextInRect(rec, &doc, TRect{0, 0, 100, 50});
    EXPECT_EQ(rec.Lines(), std::vector<std::string>{"StretchDraw(4,4,96,46)"});
}

TEST(TextHelpersTest, LeftRightAndEmptyOrSame)
{
    EXPECT_EQ(LeftStr("Cells", 3), "Cel");
    // Asking for more characters than there are returns the whole text, on either side.
    EXPECT_EQ(LeftStr("Ce", 3), "Ce");
    EXPECT_EQ(RightStr("CellsR1", 2), "R1");
    EXPECT_EQ(RightStr("R1", 5), "R1");
    // The arguments are not interchangeable: an empty first text matches anything, an empty second
    // one does not match "x".
    EXPECT_TRUE(EmptyOrSame("", "x"));
    EXPECT_TRUE(EmptyOrSame("x", "x"));
    EXPECT_FALSE(EmptyOrSame("x", ""));
}

}   // namespace

// The recorder's fixed text metrics and the record it keeps.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/RecordingCanvas.h"

namespace {

// The width is for the whole text in pixels, not per character, and the text is a run of raw bytes
// that need not be valid UTF-8.
struct MetricCase {
    int height;
    std::string text;
    int width;
    int textHeight;
};

class RecordingMetrics : public ::testing::TestWithParam<MetricCase> {};

TEST_P(RecordingMetrics, FixedWidthAndHeight)
{
    const MetricCase& m = GetParam();
    RecordingCanvas c;
    TFont f;
    f.height = m.height;
    c.SetFont(f);
    EXPECT_EQ(c.TextWidth(m.text), m.width) << m.height << " '" << m.text << "'";
    EXPECT_EQ(c.TextHeight(m.text), m.textHeight) << m.height << " '" << m.text << "'";
}

// The expected height is the size of the font height without its sign plus 2, so -11 gives 13 and
// 16 gives 18. The width is the character count times (size + 1) / 2 rounded down: -11 gives 6 per
// character, so "1,5" is 18 wide. Empty text has no width but keeps its full height.
INSTANTIATE_TEST_SUITE_P(Heights, RecordingMetrics,
                         ::testing::Values(MetricCase{-11, "1,5", 18, 13}, MetricCase{-11, "", 0, 13},
                                           MetricCase{0, "abcd", 24, 13},             // 0 is the default font
                                           MetricCase{-20, "abc", 30, 22},            // (20 + 1) / 2 = 10 per character
                                           MetricCase{-8, "abc", 12, 10},             // (8 + 1) / 2 = 4
                                           MetricCase{16, "ab", 16, 18},              // cell heights count alike
                                           MetricCase{-11, "\xC3\x84rger", 30, 13},   // UTF-8: "Ä" is one character
                                           MetricCase{-11, "\xC4rger", 30, 13},   // Windows-1252 byte: one character
                                           MetricCase{-11, "\xE2\x82\xAC 5", 18, 13}));   // three-byte "€"

TEST(RecordingCanvas, RecordsEachCallWithTheStateItWasMadeIn)
{
    RecordingCanvas c;
    c.SetPen({clRed, 2, psDot, pmNot});
    c.MoveTo(1, 2);
    c.LineTo(7, 2);
    // Set after the line was drawn, so the brush is looked up in the rectangle's record, while the
    // pen is looked up in the line's.
    c.SetBrush({clBlue, bsHorizontal});
    c.Rectangle(0, 1, 5, 6);
    TFont f;
    f.color = clGreen;
    f.orientation = 900;
    c.SetFont(f);
    c.TextOut(3, 4, "1,5");

    // Setting pen, brush and font adds no entry, but MoveTo does, so LineTo sits at index 1. The
    // check is fatal because the lines below index up to 3.
    ASSERT_EQ(c.Calls().size(), 4u);
    const auto& line = c.Calls()[1];
    EXPECT_EQ(line.op, RecordingCanvas::Op::LineTo);
    EXPECT_EQ(line.from, (TPoint{1, 2}));
    EXPECT_EQ(line.a, 7);
    EXPECT_EQ(line.b, 2);
    EXPECT_EQ(line.pen, (TPen{clRed, 2, psDot, pmNot}));
    EXPECT_EQ(c.Calls()[2].brush, (TBrush{clBlue, bsHorizontal}));
    EXPECT_EQ(c.Calls()[3].text, "1,5");
    EXPECT_EQ(c.Calls()[3].font, f);
    // The rectangle and the text drawn after the line have not moved the pen from its end point.
    EXPECT_EQ(c.PenPos(), (TPoint{7, 2}));
}

TEST(RecordingCanvas, LinesSpellEveryKindOfCall)
{
    RecordingCanvas c;
    c.MoveTo(10, 5);
    c.LineTo(20, 5);
    c.Rectangle(1, 2, 3, 4);
    c.FillRect({5, 6, 7, 8});
    c.Ellipse(0, 0, 9, 9);
    c.TextOut(3, 4, "1,5");
    // The pixels stay unset, as only the size 32x16 shows up in the expected lines, and only for
    // Draw; StretchDraw is spelled with its target rectangle.
    QImage picture(32, 16, QImage::Format_RGB32);
    c.Draw(10, 20, picture);
    c.StretchDraw({0, 0, 64, 32}, picture);
    c.SetClipRect({1, 1, 50, 40});
    c.ClearClip();
    const std::vector<std::string> expected = {
        "MoveTo(10,5)",           "LineTo(10,5)->(20,5)", "Rectangle(1,2,3,4)", "FillRect(5,6,7,8)",
        "Ellipse(0,0,9,9)",       "TextOut(3,4,'1,5')",   "Draw(10,20,32x16)",  "StretchDraw(0,0,64,32)",
        "SetClipRect(1,1,50,40)", "ClearClip()",
    };
    EXPECT_EQ(c.Lines(), expected);
}

TEST(RecordingCanvas, CallsOfFiltersAndResetForgets)
{
    RecordingCanvas c;
    c.MoveTo(0, 0);
    c.LineTo(1, 1);
    c.LineTo(2, 0);
    c.TextOut(0, 0, "x");
    const auto lines = c.CallsOf(RecordingCanvas::Op::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    // The filter keeps the order of the calls, and the second line starts where the first one
    // ended.
    EXPECT_EQ(lines[1].from, (TPoint{1, 1}));
    EXPECT_TRUE(c.CallsOf(RecordingCanvas::Op::Ellipse).empty());
    c.Reset();
    EXPECT_TRUE(c.Calls().empty());
    EXPECT_TRUE(c.Lines().empty());
}

}   // namespace

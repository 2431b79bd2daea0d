// The defaults of the batched forms and the state saver, seen through the recorder.
#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/RecordingCanvas.h"

TEST(CanvasBatches, LinesIssueOneMoveAndLinePerSegmentInOrder)
{
    RecordingCanvas c;
    const TPoint pairs[] = {{1, 2}, {3, 4}, {10, 10}, {10, 0}, {-5, 7}, {-5, 7}};
    // The count is in segments, not points: 3 segments take the 6 points in pairs.
    c.Lines(pairs, 3);
    const std::vector<std::string> expected = {
        "MoveTo(1,2)",           "LineTo(1,2)->(3,4)", "MoveTo(10,10)",
        "LineTo(10,10)->(10,0)", "MoveTo(-5,7)",       "LineTo(-5,7)->(-5,7)",
    };
    EXPECT_EQ(c.Lines(), expected);
    // The last segment has no length, yet it is issued like the others and leaves the pen at its
    // end.
    EXPECT_EQ(c.PenPos(), (TPoint{-5, 7}));
}

TEST(CanvasBatches, RectanglesIssueOneRectangleEachWithTheCurrentPenAndBrush)
{
    RecordingCanvas c;
    c.SetPen({clRed, 2, psDash, pmCopy});
    c.SetBrush({clBlue, bsCross});
    const TRect rects[] = {{0, 0, 5, 5}, {2, 3, 4, 8}};
    c.Rectangles(rects, 2);
    // Setting the pen and brush adds no entry of its own; each recorded call carries the pen and
    // brush in force when it was made.
    ASSERT_EQ(c.Calls().size(), 2u);
    EXPECT_EQ(c.Lines(), (std::vector<std::string>{"Rectangle(0,0,5,5)", "Rectangle(2,3,4,8)"}));
    for (const auto& call : c.Calls()) {
        EXPECT_EQ(call.pen, (TPen{clRed, 2, psDash, pmCopy}));
        EXPECT_EQ(call.brush, (TBrush{clBlue, bsCross}));
    }
}

TEST(CanvasBatches, EmptyBatchesDrawNothing)
{
    RecordingCanvas c;
    // With a count of 0 the pointer may be null.
    c.Lines(nullptr, 0);
    c.Rectangles(nullptr, 0);
    EXPECT_TRUE(c.Calls().empty());
}

TEST(CanvasStateSaver, RestoresPenBrushAndFontButNotThePenPosition)
{
    RecordingCanvas c;
    const TPen pen{clGreen, 3, psDot, pmNot};
    const TBrush brush{clYellow, bsClear};
    TFont font;
    font.height = -20;
    font.orientation = 900;
    c.SetPen(pen);
    c.SetBrush(brush);
    c.SetFont(font);
    {
        // The inner block ends the saver's life before the checks; its destructor puts the three
        // tools back.
        CanvasStateSaver saver(c);
        c.SetPen({});
        c.SetBrush({});
        c.SetFont({});
        c.MoveTo(4, 5);
    }
    EXPECT_EQ(c.Pen(), pen);
    EXPECT_EQ(c.Brush(), brush);
    EXPECT_EQ(c.Font(), font);
    // The MoveTo inside the block stays in effect, so code that relies on the pen position must
    // set it again after a saver.
    EXPECT_EQ(c.PenPos(), (TPoint{4, 5}));
}

TEST(CanvasGeometry, RectContainsItsLeftTopButNotItsRightBottom)
{
    // Right and bottom lie just outside: the width is 6 - 2 = 4, the height 8 - 3 = 5, and {5, 7}
    // is the last point inside.
    const TRect r{2, 3, 6, 8};
    EXPECT_EQ(r.Width(), 4);
    EXPECT_EQ(r.Height(), 5);
    EXPECT_TRUE(r.Contains({2, 3}));
    EXPECT_TRUE(r.Contains({5, 7}));
    EXPECT_FALSE(r.Contains({6, 7}));
    EXPECT_FALSE(r.Contains({5, 8}));
    EXPECT_FALSE(r.Contains({1, 3}));
}

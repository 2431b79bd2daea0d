/*
 * Checks how a TKVX_Series collection sizes itself, picks colours and copies its items. Random
 * colours come from the global generator, so the colour tests seed it and run a second generator
 * with the same seed in step, taking from it the colour expected next. This holds only while both
 * make the same number of draws in the same order; a changed draw count in the tested code shifts
 * the colours that follow.
 */
#include "chart/model/KVX_Series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/System.h"

namespace {

// Needs a first and second colour that differ, which RandomColorSkipsTheBackground asserts.
constexpr uint32_t kSeed = 4711;

// The colour a generator in the same state as the global one gives next.
TColor NextRandomColor(Random& r)
{
    // Three statements fix the order of the draws, which operands of one expression would not.
    // Draws of 1, 2 and 3 give 0x02030201.
    const unsigned r1 = unsigned(r.Next(256));
    const unsigned r2 = unsigned(r.Next(256));
    const unsigned r3 = unsigned(r.Next(256));
    return 0x02000000u | r1 | (r2 << 8) | (r3 << 16);
}

TEST(SeriesTest, GrowingGivesThePaletteThenRandomColours)
{
    TKVX_Series series;
    GlobalRandom().Seed(kSeed);
    Random twin(kSeed);
    series.SetSeriesCount(15);
    ASSERT_EQ(series.SeriesCount(), 15);

    // Black occurs at 3 and 5, green at 2 and 6, so a default colour does not identify a series.
    const TColor palette[13] = {RGB(255, 0, 0),    RGB(0, 0, 255), RGB(0, 255, 0),   RGB(0, 0, 0),
                                RGB(0, 255, 255),  RGB(0, 0, 0),   RGB(0, 255, 0),   RGB(128, 0, 0),
                                RGB(128, 128, 0),  RGB(0, 0, 128), RGB(128, 0, 128), RGB(0, 128, 128),
                                RGB(128, 128, 128)};
    // Items 0 to 12 take the palette and draw nothing; otherwise item 13 would not match the first
    // colour of the twin.
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const TKVX_Serie& s = series.Items(i);
        // Red from the first draw, green from the second, blue from the third.
        const TColor expected = i < 13 ? palette[i] : NextRandomColor(twin);
        EXPECT_EQ(s.BorderColor(), expected);
        EXPECT_EQ(s.FillColor(), s.BorderColor());
        EXPECT_EQ(s.DotWidth(), 5);
        EXPECT_EQ(s.PenWidth(), 1);
        EXPECT_EQ(s.PenStyle(), psSolid);
        EXPECT_EQ(s.BrushStyle(), bsSolid);
        EXPECT_FALSE(s.Marked());
        EXPECT_EQ(s.Name(), "");
    }
    EXPECT_EQ(ColorMarker(series.Items(13).BorderColor()), 2u);
}

TEST(SeriesTest, ShrinkingKeepsTheFirstAndRegrowingStartsFresh)
{
    TKVX_Series series;
    series.SetSeriesCount(5);
    for (int i = 0; i < 5; ++i) {
        series.Items(i).SetName("S" + std::to_string(i));
        series.Items(i).SetBorderColor(clYellow);
        series.Items(i).SetPenWidth(3);
    }
    series.SetSeriesCount(2);
    ASSERT_EQ(series.SeriesCount(), 2);
    EXPECT_EQ(series.Items(1).Name(), "S1");
    EXPECT_EQ(series.Items(1).BorderColor(), clYellow);
    EXPECT_EQ(series.Items(1).PenWidth(), 3);

    series.SetSeriesCount(3);
    // Index 2 gets its palette colour again, not the yellow of the item that was dropped.
    EXPECT_EQ(series.Items(2).BorderColor(), RGB(0, 255, 0));
    EXPECT_EQ(series.Items(2).Name(), "");
    EXPECT_EQ(series.Items(2).PenWidth(), 1);

    // A negative count is taken as 0 and empties the collection.
    series.SetSeriesCount(-4);
    EXPECT_EQ(series.SeriesCount(), 0);
}

TEST(SeriesTest, ItemsOutsideTheListFail)
{
    TKVX_Series series;
    series.SetSeriesCount(2);
    EXPECT_THROW(series.Items(2), EListError);
    EXPECT_THROW(series.Items(-1), EListError);
}

TEST(SeriesTest, WidthsAreClamped)
{
    struct Case {
        int32_t given, dot, pen;
    };
    // Dot widths are held to 2 to 10 and pen widths to 1 to 3, so 7 stays 7 for the dot but
    // becomes 3 for the pen.
    const Case cases[] = {{-5, 2, 1}, {0, 2, 1}, {1, 2, 1}, {2, 2, 2}, {3, 3, 3}, {7, 7, 3}, {10, 10, 3}, {11, 10, 3}};
    TKVX_Serie s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        s.SetDotWidth(c.given);
        s.SetPenWidth(c.given);
        EXPECT_EQ(s.DotWidth(), c.dot);
        EXPECT_EQ(s.PenWidth(), c.pen);
    }
}

TEST(SeriesTest, RandomColorSkipsTheBackground)
{
    TKVX_Series series;
    Random twin(kSeed);
    const TColor first = NextRandomColor(twin);
    const TColor second = NextRandomColor(twin);
    ASSERT_NE(first, second);

    series.SetBackgroundColor(first);   // an empty collection draws nothing
    GlobalRandom().Seed(kSeed);
    // The first colour equals the background, so it is thrown away and three more numbers are
    // drawn.
    EXPECT_EQ(series.RandomColor(), second);

    // A background that carries no marker never matches a random colour.
    series.SetBackgroundColor(first & 0x00FFFFFFu);
    GlobalRandom().Seed(kSeed);
    EXPECT_EQ(series.RandomColor(), first);
}

TEST(SeriesTest, SetBackgroundColorRecoloursOnlyWhatMatchesIt)
{
    TKVX_Series series;
    series.SetSeriesCount(4);
    auto paint = [&](int i, TColor border, TColor fill) {
        series.Items(i).SetBorderColor(border);
        series.Items(i).SetFillColor(fill);
    };
    // The four combinations: both colours match the background, neither, the border alone, the
    // fill alone.
    paint(0, clRed, clRed);
    paint(1, clBlue, clBlue);
    paint(2, clRed, clLime);
    paint(3, clLime, clRed);

    GlobalRandom().Seed(kSeed);
    Random twin(kSeed);
    series.SetBackgroundColor(clRed);
    EXPECT_EQ(series.BackgroundColor(), clRed);

    // One draw per series, and a fresh one for the fill of a two-coloured series.
    const TColor d0 = NextRandomColor(twin);
    NextRandomColor(twin);   // series 1 draws, but keeps its colours
    const TColor d2 = NextRandomColor(twin);
    // The fill of series 2 gets its own draw although lime stays; the next one is the border draw
    // of series 3, also unused. That makes six colours for four series.
    NextRandomColor(twin);
    NextRandomColor(twin);
    const TColor d3fill = NextRandomColor(twin);

    EXPECT_EQ(series.Items(0).BorderColor(), d0);
    EXPECT_EQ(series.Items(0).FillColor(), d0);
    EXPECT_EQ(series.Items(1).BorderColor(), clBlue);
    EXPECT_EQ(series.Items(1).FillColor(), clBlue);
    EXPECT_EQ(series.Items(2).BorderColor(), d2);
    EXPECT_EQ(series.Items(2).FillColor(), clLime);
    EXPECT_EQ(series.Items(3).BorderColor(), clLime);
    EXPECT_EQ(series.Items(3).FillColor(), d3fill);

    // The same background again changes nothing.
    series.SetBackgroundColor(clRed);
    EXPECT_EQ(series.Items(0).BorderColor(), d0);
    EXPECT_EQ(series.Items(3).FillColor(), d3fill);
}

TEST(SeriesTest, ClearMarksUnmarksEverySeries)
{
    TKVX_Series series;
    series.SetSeriesCount(3);
    series.Items(0).SetMarked(true);
    series.Items(2).SetMarked(true);
    series.ClearMarks();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(series.Items(i).Marked());
}

TEST(SeriesTest, AssignCopiesCountAndEveryAttribute)
{
    TKVX_Series source;
    source.SetSeriesCount(2);
    TKVX_Serie& s = source.Items(1);
    // Each value differs from the default of item 1, so an attribute left out of the copy shows
    // up.
    s.SetBorderColor(clTeal);
    s.SetFillColor(clOlive);
    s.SetPenStyle(psDashDot);
    s.SetBrushStyle(bsDiagCross);
    s.SetDotWidth(9);
    s.SetPenWidth(2);
    s.SetMarked(true);
    s.SetName("Nord");

    TKVX_Series target;
    // Starts larger than the source, so the copy has to shrink it as well.
    target.SetSeriesCount(5);
    target.Assign(source);
    ASSERT_EQ(target.SeriesCount(), 2);
    const TKVX_Serie& t = target.Items(1);
    EXPECT_EQ(t.BorderColor(), clTeal);
    EXPECT_EQ(t.FillColor(), clOlive);
    EXPECT_EQ(t.PenStyle(), psDashDot);
    EXPECT_EQ(t.BrushStyle(), bsDiagCross);
    EXPECT_EQ(t.DotWidth(), 9);
    EXPECT_EQ(t.PenWidth(), 2);
    EXPECT_TRUE(t.Marked());
    EXPECT_EQ(t.Name(), "Nord");
    EXPECT_EQ(target.Items(0).BorderColor(), RGB(255, 0, 0));

    // Through the general interface; a source of another kind changes nothing.
    TKVX_Series third;
    // The cast selects the base-class overload, which has to find out at run time what it was
    // given.
    third.Assign(static_cast<const TKVX_Persistent*>(&source));
    EXPECT_EQ(third.SeriesCount(), 2);
    TKVX_Persistent other;
    third.Assign(&other);
    EXPECT_EQ(third.SeriesCount(), 2);
}

}   // namespace

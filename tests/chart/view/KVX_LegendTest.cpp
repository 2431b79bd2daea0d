// The legend's entries, column by column, cut to their column and left out where
// they do not fit the strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/view/KVX_Legend.h"
#include "platform/RecordingCanvas.h"
#include "tests/chart/PlotViewFixture.h"

namespace {

using Op = RecordingCanvas::Op;
using Strings = std::vector<std::string>;

struct Chart : PlotViewParts {
    Chart(int n, TRect legendRect, uint8_t cols, TKVX_Legend legend = leAlignTop)
    {
        series.SetSeriesCount(n);
        for (int i = 0; i < n; ++i)
            series.Items(i).SetName("Serie " + std::to_string(i));
        layout.LegendRect = legendRect;
        view.Legend = legend;
        view.LegendColCount = cols;
    }
};

Strings Draw(Chart& chart)
{
    RecordingCanvas c;
    DrawLegend(chart.view, c);
    return c.Lines();
}

TEST(DrawLegend, FiveSeriesInThreeColumnsFillTwoRowsColumnByColumn)
{
    // Rows 90 / 3 = 30 pixels, columns 300 / 3 = 100.
    Chart chart(5, {1, 4, 301, 94}, 3);
    struct Entry {
        int sx, sy;
    };
    const Entry entries[] = {{11, 24}, {11, 54}, {111, 24}, {111, 54}, {211, 24}};
    Strings expected;
    for (size_t p = 0; p < std::size(entries); ++p) {
        const int sx = entries[p].sx, sy = entries[p].sy, colX = sx - 5;
        auto xy = [](int a, int b) { return std::to_string(a) + "," + std::to_string(b); };
        expected.push_back("TextOut(" + xy(sx + 35, sy - 6) + ",'Serie " + std::to_string(p) + "')");
        expected.push_back("Rectangle(" + xy(sx - 5, sy - 5) + "," + xy(sx + 6, sy + 6) + ")");
        expected.push_back("MoveTo(" + xy(colX + 10, sy) + ")");
        expected.push_back("LineTo(" + xy(colX + 10, sy) + ")->(" + xy(colX + 35, sy) + ")");
    }
    EXPECT_EQ(Draw(chart), expected);
}

TEST(DrawLegend, SamplesUseTheSeriesAttributesAndTheStateIsRestored)
{
    Chart chart(1, {0, 0, 200, 40}, 1);
    TKVX_Serie& s = chart.series.Items(0);
    s.SetBorderColor(clBlue);
    s.SetFillColor(clYellow);
    s.SetPenStyle(psDashDot);
    s.SetPenWidth(3);
    s.SetBrushStyle(bsCross);
    RecordingCanvas c;
    const TPen pen{clGreen, 2, psDot, pmXor};
    const TBrush brush{clNavy, bsBDiagonal};
    c.SetPen(pen);
    c.SetBrush(brush);
    DrawLegend(chart.view, c);
    const auto rects = c.CallsOf(Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].pen, (TPen{clBlue, 1, psSolid, pmCopy}));
    EXPECT_EQ(rects[0].brush, (TBrush{clYellow, bsSolid}));
    const auto lines = c.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen, (TPen{clBlue, 3, psDashDot, pmCopy}));
    EXPECT_EQ(lines[0].brush, (TBrush{clYellow, bsClear}));
    EXPECT_EQ(c.CallsOf(Op::TextOut)[0].pen, pen);
    EXPECT_EQ(c.Pen(), pen);
    EXPECT_EQ(c.Brush(), brush);
}

TEST(DrawLegend, DrawsNothingWithoutRoomSeriesOrLegend)
{
    struct Case {
        const char* what;
        int n;
        TRect rect;
        TKVX_Legend legend;
    };
    const Case cases[] = {
        // A legend 5 pixels high (LegendSize 10 on 100 pixels): no entry fits.
        {"5 pixels high", 2, {1, 4, 99, 9}, leAlignTop}, {"no legend", 2, {1, 4, 301, 94}, leNone},
        {"no series", 0, {1, 4, 301, 94}, leAlignTop},   {"no width", 2, {50, 4, 50, 94}, leAlignRight},
        {"turned over", 2, {1, 94, 301, 4}, leAlignTop},
    };
    for (const Case& k : cases) {
        Chart chart(k.n, k.rect, 3, k.legend);
        EXPECT_TRUE(Draw(chart).empty()) << k.what;
    }
}

TEST(DrawLegend, LongNamesAreCutToTheColumnEmptyNamesDrawOnlyTheSamples)
{
    // One column 100 wide: the name starts at 45 and may reach 95, so 8 characters fit.
    struct Case {
        std::string name;
        std::string shown;   // empty: no text drawn
    };
    const Case cases[] = {
        {"Temperaturverlauf", "Temperat"},
        {"Größenänderung", "Größenän"},   // cut by characters, not bytes
        {"Gr\xF6\xDF"
         "enver\xE4nderung",
         "Gr\xF6\xDF"
         "enve"},   // single-byte text
        {"kurz", "kurz"},
        {"", ""},
    };
    for (const Case& k : cases) {
        Chart chart(1, {0, 0, 100, 40}, 1);
        chart.series.Items(0).SetName(k.name);
        RecordingCanvas c;
        DrawLegend(chart.view, c);
        const auto texts = c.CallsOf(Op::TextOut);
        if (k.shown.empty()) {
            EXPECT_TRUE(texts.empty()) << k.name;
        } else {
            ASSERT_EQ(texts.size(), 1u) << k.name;
            EXPECT_EQ(texts[0].text, k.shown);
            EXPECT_EQ(texts[0].a, 45);
            EXPECT_EQ(texts[0].b, 15 - 6);
        }
        EXPECT_EQ(c.CallsOf(Op::Rectangle).size(), 1u) << k.name;
        EXPECT_EQ(c.CallsOf(Op::LineTo).size(), 1u) << k.name;
    }
}

// Counts the measurements of texts.
class CountingCanvas : public RecordingCanvas {
public:
    int TextWidth(std::string_view text) override
    {
        ++widths;
        return RecordingCanvas::TextWidth(text);
    }
    int widths = 0;
};

TEST(DrawLegend, AVeryLongNameIsCutWithAFewMeasurements)
{
    // As above 8 characters fit; the name's length does not count, only the halvings.
    struct Case {
        std::string name;
        std::string shown;
    };
    std::string umlauts;
    for (int i = 0; i < 10000; ++i)
        umlauts += "ä";
    const Case cases[] = {
        {std::string(20000, 'x'), std::string(8, 'x')},
        {"Gr" + umlauts, "Gr" + umlauts.substr(0, 12)},
        {std::string(20000, '\xE4'), std::string(8, '\xE4')},
        {"Temperaturen" + std::string(20000, 'x'), "Temperat"},
    };
    for (const Case& k : cases) {
        Chart chart(1, {0, 0, 100, 40}, 1);
        chart.series.Items(0).SetName(k.name);
        CountingCanvas c;
        DrawLegend(chart.view, c);
        const auto texts = c.CallsOf(Op::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, k.shown);
        EXPECT_LE(c.widths, 20) << k.shown;
    }
}

TEST(DrawLegend, SamplesEndAtTheColumnLimit)
{
    struct Case {
        int right;   // of the legend rectangle; limit = right - 5
        Strings expected;
    };
    const Case cases[] = {
        // Limit 35: no room for a name, the line sample ends at the limit.
        {40, {"Rectangle(5,10,16,21)", "MoveTo(15,15)", "LineTo(15,15)->(35,15)"}},
        // Limit 13: the dot sample is cut there, the line sample shrinks to its start.
        {18, {"Rectangle(5,10,13,21)", "MoveTo(15,15)", "LineTo(15,15)->(15,15)"}},
    };
    for (const Case& k : cases) {
        Chart chart(1, {0, 0, k.right, 40}, 1);
        EXPECT_EQ(Draw(chart), k.expected) << k.right;
    }
}

TEST(DrawLegend, PartsThatDoNotFitVerticallyAreLeftOutOneByOne)
{
    // One row of 10 / 2 = 5 pixels, centre 7: only the line sample fits (0 < 7 < 10).
    Chart flat(1, {0, 0, 200, 10}, 1);
    EXPECT_EQ(Draw(flat), (Strings{"MoveTo(15,7)", "LineTo(15,7)->(40,7)"}));

    // Centre 11 in a strip 24 high: the dot sample fits (6 > 0, 17 < 24), a text 22
    // high does not (11 - 11 is not above 0).
    Chart tall(1, {0, 0, 200, 24}, 1);
    RecordingCanvas c;
    TFont font;
    font.height = -20;
    c.SetFont(font);
    DrawLegend(tall.view, c);
    EXPECT_EQ(c.Lines(), (Strings{"Rectangle(5,6,16,17)", "MoveTo(15,11)", "LineTo(15,11)->(40,11)"}));
}

}   // namespace

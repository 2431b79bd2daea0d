#include "chart/view/KVX_Layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "tests/chart/PlotViewFixture.h"

namespace {

// The recording canvas measures every character of the default font 6 pixels wide and
// every text 13 high.
struct Chart : PlotViewParts {
    RecordingCanvas canvas;

    Chart(int w, int h)
    {
        layout.Width = w;
        layout.Height = h;
    }
    // No tick labels on either axis and no automatic frequency.
    void NoLabels()
    {
        for (TKVX_XYAxis* a : {&x, &y}) {
            a->SetAutomatic({});
            a->SetLabelFreq(0);
        }
    }
    void Calc() { CalcLayoutMetrics(view, canvas); }
};

TEST(LayoutTest, WithoutLabelsThePlotKeepsTheFixedMargins)
{
    Chart c(400, 300);
    c.NoLabels();
    c.Calc();
    EXPECT_EQ(c.layout.PlotBottom, 285);
    EXPECT_EQ(c.layout.PlotLeft, 20);
    EXPECT_EQ(c.layout.PlotWidth, 360);
    EXPECT_EQ(c.layout.PlotHeight, 275);
    EXPECT_EQ(c.layout.LegendRect, TRect{});
    EXPECT_DOUBLE_EQ(c.layout.XScale, 36);   // 360 pixels over 0 ... 10
    EXPECT_DOUBLE_EQ(c.layout.YScale, 27.5);
}

TEST(LayoutTest, AxisNamesTakeTheirRoom)
{
    Chart c(400, 300);
    c.NoLabels();
    c.x.SetShowName(true);
    c.y.SetShowName(true);
    c.Calc();
    EXPECT_EQ(c.layout.PlotBottom, 265);
    EXPECT_EQ(c.layout.PlotHeight, 230);
}

TEST(LayoutTest, PlotHeightNeverFallsBelowFiftyBeforeTheLegend)
{
    Chart c(400, 60);
    c.NoLabels();
    c.Calc();
    EXPECT_EQ(c.layout.PlotBottom, 45);
    EXPECT_EQ(c.layout.PlotHeight, 50);
}

TEST(LayoutTest, YLabelsWidenTheLeftMarginAndRaiseTheBottom)
{
    Chart c(400, 300);
    c.NoLabels();
    c.y.SetRange(10000, 20000, 1000);   // labels "10000" ... "20000": 30 x 13
    c.y.SetLabelFreq(1);
    c.Calc();
    EXPECT_EQ(c.layout.YLabelWidth, 30);
    EXPECT_EQ(c.layout.YLabelSlotHeight, 16);   // 13 + 13 div 4
    EXPECT_EQ(c.layout.PlotLeft, 50);
    EXPECT_EQ(c.layout.PlotBottom, 300 - 16 - 15);
}

TEST(LayoutTest, OnlyLabelledTicksAreMeasuredUnlessTheFrequencyIsAutomatic)
{
    // Ticks 0 ... 10 with frequency 3: "0", "3", "6", "9" are one character wide;
    // the automatic frequency is decided after measuring, so then "10" counts too.
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        Chart c(400, 300);
        c.NoLabels();
        c.y.SetLabelFreq(3);
        if (automatic)
            c.y.SetAutomatic({aaAutoLabelFreq});
        c.Calc();
        EXPECT_EQ(c.layout.YLabelWidth, automatic ? 12 : 6);
        EXPECT_EQ(c.layout.PlotLeft, automatic ? 32 : 26);
    }
}

TEST(LayoutTest, XLabelsFromTheListSetSpacingAndFirstWidth)
{
    Chart c(400, 300);
    c.NoLabels();
    c.x.SetLabelFreq(1);
    c.view.LabelsFromList = true;
    c.labels = {"Januarwerte", "Feb"};   // ticks 2 ... 10 lie beyond the list: empty
    c.Calc();
    EXPECT_EQ(c.layout.FirstXLabelWidth, 66);
    EXPECT_EQ(c.layout.XLabelSpacing, 66 + 12);   // plus the width of "xx"
    EXPECT_EQ(c.layout.PlotLeft, 86);
    EXPECT_EQ(c.layout.PlotWidth, 400 - 20 - 86);
    // X labels alone leave the bottom margin as it is: it is sized by the Y labels.
    EXPECT_EQ(c.layout.PlotBottom, 285);
}

TEST(LayoutTest, LegendRectangleAndThePlotItTakesFrom)
{
    struct Case {
        TKVX_Legend legend;
        uint8_t size;
        int w, h;
        TRect rect;
        int plotWidth, plotHeight;
    };
    const Case cases[] = {
        {leAlignTop, 20, 400, 200, {1, 4, 399, 39}, 360, 175 - 49},
        {leAlignTop, 10, 100, 100, {1, 4, 99, 9}, 60, 75 - 19},
        {leAlignTop, 25, 400, 202, {1, 4, 399, 49}, 360, 177 - 59},   // 50.5 rounds to 50
        {leAlignRight, 20, 400, 300, {319, 4, 399, 300}, 360 - 80, 275},
        {leAlignRight, 25, 202, 300, {151, 4, 201, 300}, 162 - 50, 275},   // 50.5 rounds to 50
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.legend) << " " << int(k.size) << " " << k.w << "x" << k.h);
        Chart c(k.w, k.h);
        c.NoLabels();
        c.view.Legend = k.legend;
        c.view.LegendSize = k.size;
        c.Calc();
        EXPECT_EQ(c.layout.LegendRect, k.rect);
        EXPECT_EQ(LegendRect(k.legend, k.size, k.w, k.h), k.rect);
        EXPECT_EQ(c.layout.PlotWidth, k.plotWidth);
        EXPECT_EQ(c.layout.PlotHeight, k.plotHeight);
    }
}

TEST(LayoutTest, AutomaticXLabelFrequencyIsTheSmallestThatFits)
{
    // Ten category labels "Wert 0" ... "Wert 9" in a font of 5 pixels a character:
    // 30 pixels each plus 10 for "xx" gives a spacing of 40; PlotLeft is 20 + 30.
    struct Case {
        int plotWidth;
        TKVX_Dimension dim;
        int32_t freq;
    };
    const Case cases[] = {
        {250, dim2D, 2},                                     // 10 div 2 x 40 = 200 <= 250
        {199, dim2D, 3}, {400, dim2D, 1}, {10, dim2D, 10},   // nothing fits: at most Tics
        {240, dim2D, 2}, {240, dim3D, 3},                    // the front plane is 240 - 43 = 197 wide
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.plotWidth << " " << int(k.dim));
        Chart c(k.plotWidth + 70, 300);
        TFont font;
        font.height = -9;
        c.canvas.SetFont(font);
        c.NoLabels();
        c.x.SetAutomatic({aaAutoLabelFreq});
        c.x.SetLabelFreq(1);
        c.view.LabelsFromList = true;
        for (int i = 0; i < 10; ++i)
            c.labels.push_back("Wert " + std::to_string(i));
        c.view.Dimension = k.dim;
        c.Calc();
        ASSERT_EQ(c.layout.XLabelSpacing, 40);
        ASSERT_EQ(c.layout.PlotWidth, k.plotWidth);
        EXPECT_EQ(c.x.LabelFreq(), k.freq);
    }
}

TEST(LayoutTest, AutomaticYLabelFrequencyFitsTheSlotsIntoThePlotHeight)
{
    // Slots of 16 pixels for 10 ticks; PlotHeight = H - 16 - 15 - 10.
    struct Case {
        int plotHeight;
        int32_t freq;
    };
    const Case cases[] = {{160, 1}, {159, 2}, {80, 2}, {79, 3}, {50, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.plotHeight);
        Chart c(400, k.plotHeight + 41);
        c.NoLabels();
        c.y.SetAutomatic({aaAutoLabelFreq});
        c.y.SetLabelFreq(1);
        c.Calc();
        ASSERT_EQ(c.layout.PlotHeight, k.plotHeight);
        EXPECT_EQ(c.y.LabelFreq(), k.freq);
    }
}

TEST(LayoutTest, DepthVectorFromAngleAndLength)
{
    struct Case {
        TKVX_ZAngle angle;
        uint16_t length;
        int depthX, depthY;
    };
    const Case cases[] = {{30, 50, 43, 25}, {45, 100, 71, 71}, {80, 10, 2, 11}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.angle) << " " << k.length);
        Chart c(400, 300);
        c.NoLabels();
        c.z.SetAngle(k.angle);
        c.z.SetLength(k.length);
        c.Calc();
        EXPECT_EQ(c.layout.DepthX, k.depthX);
        EXPECT_EQ(c.layout.DepthY, k.depthY);
        EXPECT_EQ(c.layout.DepthWidth, 360 - k.depthX);
        EXPECT_EQ(c.layout.DepthHeight, 275 - k.depthY);
        EXPECT_DOUBLE_EQ(c.layout.XScale3D, (360 - k.depthX) / 10.0);
    }
}

TEST(LayoutTest, FrontPlaneIsAtLeastTenPixels)
{
    Chart c(80, 300);   // plot width 40 against a depth of 43
    c.NoLabels();
    c.Calc();
    EXPECT_EQ(c.layout.PlotWidth, 40);
    EXPECT_EQ(c.layout.DepthWidth, 10);
    EXPECT_DOUBLE_EQ(c.layout.XScale3D, 1);
}

TEST(LayoutTest, PrintingScalesThePlotAndCentresThePictureOnThePage)
{
    // 400 x 300 at 150 % on a page of 1001 x 700: the picture is 600 x 450, offset
    // by Rnd(200.5) = 200 and 125. Halves round to even throughout.
    struct Case {
        TKVX_Legend legend;
        int plotLeft, plotBottom, plotWidth, plotHeight;
        TRect rect;
    };
    const Case cases[] = {
        // PlotWidth 280 -> 420; PlotHeight 275 -> 412.5 -> 412; PlotBottom 427.5 -> 428;
        // legend left 319 x 1.5 + 200 = 678.5 -> 678.
        {leAlignRight, 230, 553, 420, 412, {678, 125, 800, 575}},
        // Legend bottom 59: PlotHeight 275 - 69 = 206 -> 309; 59 x 1.5 + 125 = 213.5 -> 214.
        {leAlignTop, 230, 553, 540, 309, {200, 125, 800, 214}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.legend));
        Chart c(400, 300);
        c.NoLabels();
        c.view.Legend = k.legend;
        c.view.Printing = true;
        c.view.PrintScale = 150;
        c.view.PageWidth = 1001;
        c.view.PageHeight = 700;
        c.Calc();
        EXPECT_EQ(c.layout.PlotLeft, k.plotLeft);
        EXPECT_EQ(c.layout.PlotBottom, k.plotBottom);
        EXPECT_EQ(c.layout.PlotWidth, k.plotWidth);
        EXPECT_EQ(c.layout.PlotHeight, k.plotHeight);
        EXPECT_EQ(c.layout.LegendRect, k.rect);
        EXPECT_DOUBLE_EQ(c.layout.XScale, k.plotWidth / 10.0);
        // The depth length 50 becomes 75: DepthX Rnd(64.95) = 65, DepthY Rnd(37.53) = 38.
        EXPECT_EQ(c.layout.DepthX, 65);
        EXPECT_EQ(c.layout.DepthY, 38);
        EXPECT_EQ(c.layout.DepthWidth, k.plotWidth - 65);
        EXPECT_EQ(c.layout.DepthHeight, k.plotHeight - 38);
    }
}

TEST(LayoutTest, PrintedLabelsTakeTheRoomTheyMeasureOnThePrinter)
{
    // The labels are measured on the printer canvas, in printer pixels: at 200 % the
    // room left of the plot is the widest label as measured plus the scaled margin,
    // not twice the measured width. Y labels 0 ... 10 by 1: "10" is 12 pixels wide,
    // the slot 13 + 3 = 16 high.
    Chart c(400, 300);
    c.NoLabels();
    c.y.SetLabelFreq(1);
    c.view.Printing = true;
    c.view.PrintScale = 200;
    c.view.PageWidth = 800;
    c.view.PageHeight = 600;
    c.Calc();
    EXPECT_EQ(c.layout.YLabelWidth, 12);
    EXPECT_EQ(c.layout.PlotLeft, 2 * 20 + 12);                // page offset 0
    EXPECT_EQ(c.layout.PlotWidth, 2 * (400 - 20 - 20 - 6));   // 12 printer pixels are 6 unscaled
    EXPECT_EQ(c.layout.PlotBottom, 2 * (300 - 8 - 15));       // the slot of 16 is 8 unscaled
}

// The printed text keeps its size where the labels leave the plot half of its screen
// share, shrinks with the scale where they would not, and at the smallest scales, where
// even 1-pixel text measures too large, the labels get less room. Y labels "10000" ...
// "20000" are 5 characters; the recording canvas measures (|h| + 1) / 2 a character.
TEST(LayoutTest, PrintedTextShrinksSoThatThePlotKeepsHalfItsScreenShare)
{
    struct Case {
        int w, h, scale;
        int32_t textHeight;
        int plotWidth, plotHeight;
    };
    const Case cases[] = {
        {400, 300, 100, 0, 330, 259},   // as on screen
        {400, 300, 30, 0, 78, 67},      // the labels of 30 pixels take 100 unscaled
        {400, 300, 10, -6, 21, 18},     // 15 pixels wide, 10 high
        {200, 150, 1, -1, 1, 1},        // 5 pixels of label would be 500 unscaled
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scale);
        Chart c(k.w, k.h);
        c.NoLabels();
        c.y.SetRange(10000, 20000, 1000);
        c.y.SetLabelFreq(1);
        c.Calc();
        const double shareX = double(c.layout.PlotWidth) / k.w, shareY = double(c.layout.PlotHeight) / k.h;
        c.view.Printing = true;
        c.view.PrintScale = k.scale;
        c.view.PageWidth = 4000;
        c.view.PageHeight = 3000;
        RecordingCanvas screen;
        EXPECT_EQ(CalcPrintLayoutMetrics(c.view, screen, c.canvas), k.textHeight);
        EXPECT_EQ(c.canvas.Font().height, k.textHeight);
        EXPECT_EQ(c.layout.PlotWidth, k.plotWidth);
        EXPECT_EQ(c.layout.PlotHeight, k.plotHeight);
        const int graphicW = Rnd(k.w * k.scale / 100.0), graphicH = Rnd(k.h * k.scale / 100.0);
        EXPECT_GE(double(c.layout.PlotWidth) / graphicW, shareX / 2);
        EXPECT_GE(double(c.layout.PlotHeight) / graphicH, shareY / 2);
    }
}

TEST(LayoutTest, AxesAreMeasuredWithAllTheirLabelsUpToTheTextBound)
{
    struct Case {
        double max;
        int32_t freq;
        bool automatic;
        int plotLeft;
    };
    // Ticks of 1 from 0, every integer in full; 6 pixels a character.
    const int widest = 6 * int(std::to_string(kMaxLabelTexts - 1).size());
    const Case cases[] = {
        {10001, 1, true, 20 + 30},                      // Netzkart's columns
        {100001, 1, true, 20 + 36},                     // a sequence of 100 000 values
        {kMaxLabelTexts - 1.0, 1, true, 20 + widest},   // just measured
        {double(kMaxLabelTexts), 1, true, 20},          // one text too many: none
        {1e7, 1000, false, 20 + 48},                    // sparse labels of a long axis
        {1e9, 1, true, 20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.max);
        Chart c(400, 300);
        c.NoLabels();
        c.y.SetRange(0, k.max, 1);
        c.y.SetNumbPrec("10:02");
        c.y.SetAutomatic(k.automatic ? TKVX_XYAutomatic{aaAutoLabelFreq} : TKVX_XYAutomatic{});
        c.y.SetLabelFreq(k.freq);
        c.Calc();
        EXPECT_EQ(c.layout.PlotLeft, k.plotLeft);
        EXPECT_GE(c.y.LabelFreq(), 1);
    }
}

TEST(LayoutTest, AutomaticLabelFrequencySearchesInsteadOfWalking)
{
    // The same answer as trying 1, 2, 3, ... in turn, for extents that fit at some point,
    // never, or at once.
    auto walk = [](int32_t tics, auto fits) {
        int32_t i = 1;
        while (i < tics && !fits(i))
            ++i;
        return i;
    };
    for (int32_t tics : {0, 1, 2, 3, 10, 97, 1000})
        for (int64_t spacing : {0, 1, 7, 40})
            for (int64_t plot : {-10, 0, 5, 199, 250, 4000}) {
                auto fits = [&](int32_t i) { return plot >= (tics / i) * spacing; };
                EXPECT_EQ(AutoLabelFreq(tics, fits), walk(tics, fits)) << tics << " " << spacing << " " << plot;
            }
    // An axis of two thousand million ticks whose labels never fit: some thirty tries.
    int calls = 0;
    const int32_t tics = 2000000000;
    EXPECT_EQ(AutoLabelFreq(tics, [&](int32_t) { return ++calls, false; }), tics);
    EXPECT_LE(calls, 32);
}

TEST(LayoutTest, ANarrowChartOfMillionsOfTicksGivesTheLastFrequency)
{
    // X 0 ... 2000 in steps of 0,000001 at 30 x 400: its labels are not measured and the
    // plot is -10 pixels wide, so nothing fits and the frequency becomes Tics.
    Chart c(30, 400);
    c.NoLabels();
    c.x.SetRange(0, 2000, 0.000001);
    c.x.SetAutomatic({aaAutoLabelFreq});
    c.x.SetLabelFreq(1);
    c.Calc();
    ASSERT_EQ(c.layout.PlotWidth, -10);
    EXPECT_EQ(c.x.LabelFreq(), c.x.Tics());
}

TEST(LayoutTest, ValueToPointUsesTheScalesOfTheDimension)
{
    Chart c(400, 300);
    c.NoLabels();
    c.Calc();   // 2D: 36 and 27.5 pixels per unit; 3D front plane 317 x 250
    struct Case {
        TKVX_Dimension dim;
        double x, y;
        TPoint p;
    };
    const Case cases[] = {
        {dim2D, 0, 0, {20, 285}},    {dim2D, 10, 10, {380, 10}},
        {dim2D, 2.5, 3, {110, 202}},                              // 285 - 82.5 = 202.5 rounds to even
        {dim2D, -1, 11, {-16, -18}},                              // outside the plot: -17.5 rounds to even
        {dim3D, 10, 10, {337, 35}},  {dim3D, 5, 5, {178, 160}},   // 20 + 158.5 = 178.5 rounds to even
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.dim) << " " << k.x << " " << k.y);
        c.view.Dimension = k.dim;
        EXPECT_EQ(ValueToPoint(c.view, k.x, k.y), k.p);
    }
}

TEST(LayoutTest, DepthFractionAndTheShiftsOfThreeSeries)
{
    Chart c(400, 300);
    c.NoLabels();
    c.Calc();   // DepthX 43, DepthY 25
    c.series.SetSeriesCount(3);
    struct Case {
        bool inverted;
        int32_t s;
        double f;
        TPoint shifted;   // of (100, 100)
    };
    const Case cases[] = {
        {false, 0, 0, {100, 100}}, {false, 1, 0.5, {122, 88}},   // Rnd(21.5) = 22, Rnd(12.5) = 12
        {false, 2, 1, {143, 75}},  {true, 0, 1, {143, 75}},
        {true, 2, 0, {100, 100}},  {false, 5, 1, {143, 75}},   // beyond the series: clamped
        {true, 5, 0, {100, 100}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.inverted << " " << k.s);
        c.z.SetInverted(k.inverted);
        EXPECT_DOUBLE_EQ(DepthFraction(c.view, k.s), k.f);
        const TPoint d = DepthOffset(c.view, k.s);
        EXPECT_EQ((TPoint{100 + d.x, 100 - d.y}), k.shifted);
        EXPECT_EQ(ShiftOutOfDepth(c.view, k.s, k.shifted), (TPoint{100, 100}));
    }
    c.series.SetSeriesCount(1);
    EXPECT_EQ(DepthFraction(c.view, 0), 0);
}

}   // namespace

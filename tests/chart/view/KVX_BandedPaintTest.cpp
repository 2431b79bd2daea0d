// The whole plot painted with its large batches split into bands on several threads
// gives the same picture as one thread: every diagram type, flat and in depth, with
// dashed and wide pens, marked series, hatched bars, help lines and a legend.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>

#include "chart/view/KVX_GraphicArea.h"
#include "chart/widgets/Kurvex.h"
#include "platform/BandRecorder.h"
#include "platform/Parallel.h"
#include "platform/QtCanvas.h"

namespace {

constexpr int kSeries = 4;
constexpr int kValues = 400;

// Four rows of whole numbers (the first is x under the XY types), in pens and brushes that take
// every way of the rasteriser.
void Fill(TKurvex& chart)
{
    chart.SetRowCount(kSeries + 1);
    chart.SetColCount(kValues);
    for (int c = 0; c < kValues; ++c) {
        chart.SetCell(c, 0, std::to_string(c % 97 == 0 ? c - 3 : c));
        for (int s = 1; s <= kSeries; ++s) {
            const double v = 10 * s + 8 * std::sin(c / (7.0 + 5 * s)) + ((c * 7919 + s) % 13) * 0.3;
            chart.SetCell(c, s, std::to_string(std::lround(s == 2 && c % 50 == 0 ? -10 * v : 10 * v)));
        }
    }
    chart.Redraw();
    const TPenStyle styles[] = {psDash, psSolid, psDot, psDashDotDot, psDashDot};
    const TBrushStyle brushes[] = {bsSolid, bsCross, bsClear, bsFDiagonal, bsSolid};
    for (int s = 0; s < chart.Series().SeriesCount(); ++s) {
        TKVX_Serie& serie = chart.Series().Items(s);
        serie.SetPenStyle(styles[s % 5]);
        serie.SetPenWidth(s == 1 ? 3 : 1);
        serie.SetBrushStyle(brushes[s % 5]);
        serie.SetDotWidth(3 + 2 * s);
        serie.SetMarked(s % 2 == 0);
    }
}

// The plot as the window gets it: the picture, then the marks of the marked series.
QImage PaintWindow(TKVX_GraphicArea& area, int threads)
{
    const parallel::ScopedThreadCount count(threads);
    const BandRecorder::ScopedMinPixels everyBatch(0);
    QImage window(area.size(), QImage::Format_RGB32);
    window.fill(qRgb(200, 200, 200));
    {
        QtCanvas canvas(&window);
        area.CalcLayout(&canvas);
        area.SetPictureDirty(true);
        area.PaintPlot(canvas);
    }
    return window;
}

TEST(BandedChartPaint, EveryDiagramTypeFlatAndInDepthPaintsAsOnOneThread)
{
    const TKVX_GraphicType types[] = {gtLines,   gtDots,   gtDotsLines,   gtBeams,
                                      gtXYLines, gtXYDots, gtXYDotsLines, gtHundredPercentBeams};
    TKurvex chart;
    chart.resize(720, 520);
    chart.Loaded();
    chart.show();
    chart.SetLegend(leAlignRight);
    chart.SetHelpLines(TKVX_HelpLines{hlHoriz, hlVert, hlVertZeroLine, hlHorizZeroLine});
    for (TKVX_GraphicType type : types)
        for (TKVX_Dimension dim : {dim2D, dim3D}) {
            SCOPED_TRACE("type " + std::to_string(int(type)) + " dim " + std::to_string(int(dim)));
            chart.SetGraphicType(type);
            chart.SetDimension(dim);
            Fill(chart);
            TKVX_GraphicArea& area = chart.GraphicArea();
            ASSERT_GT(area.width(), 300);
            ASSERT_FALSE(area.Dots().empty() && area.Lines().empty() && area.Beams().empty());
            const QImage single = PaintWindow(area, 1);
            for (int threads : {3, 8}) {
                const QImage banded = PaintWindow(area, threads);
                EXPECT_TRUE(banded == single) << threads << " threads";
            }
        }
}

TEST(BandedChartPaint, DottedHelpLinesAndMarksOnTheWindowPaintAsOnOneThread)
{
    TKurvex chart;
    chart.resize(640, 480);
    chart.Loaded();
    chart.show();
    chart.SetHelpLines(TKVX_HelpLines{hlDots});
    chart.SetGraphicType(gtXYDotsLines);
    Fill(chart);
    for (int s = 0; s < chart.Series().SeriesCount(); ++s)
        chart.Series().Items(s).SetMarked(true);
    TKVX_GraphicArea& area = chart.GraphicArea();
    const QImage single = PaintWindow(area, 1);
    EXPECT_TRUE(PaintWindow(area, 8) == single);
}

}   // namespace

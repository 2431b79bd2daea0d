// Where the time of one XY Redraw goes: the cell conversion, the rebuild of the
// objects, the layout with the object positions, and the drawing of the picture
// (legend, frame, lines, dots) with its copy onto the window.
#include <benchmark/benchmark.h>

#include <QImage>
#include <string>

#include "bench/BenchSupport.h"
#include "chart/widgets/Kurvex.h"
#include "platform/NumberText.h"
#include "platform/QtCanvas.h"

namespace {

// A filled and drawn XY chart of n points, ready for one of its steps to be timed.
struct BuiltChart {
    TKurvex chart;

    explicit BuiltChart(int n)
    {
        bench::PrepareChart(chart, gtXYDotsLines);
        bench::FillXYTable(chart, bench::Sine(n));
        chart.Redraw();
    }
    TKVX_GraphicArea& Area() { return chart.GraphicArea(); }
};

bool Refused(benchmark::State& state)
{
    const std::string refused = bench::TakeMessages();
    if (refused.empty())
        return false;
    state.SkipWithError(refused.c_str());
    return true;
}

void BM_ParseCellNumber(benchmark::State& state)
{
    const bench::SineData& d = bench::Sine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& text : d.yText) {
            double v = 0;
            if (TryParseCellNumber(text, ',', v))
                sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.yText.size()));
}

// SetColCount and SetCell of the two rows, from a table of one column.
void BM_FillTable(benchmark::State& state)
{
    const bench::SineData& d = bench::Sine(static_cast<int>(state.range(0)));
    TKurvex chart;
    for (auto _ : state) {
        state.PauseTiming();
        chart.SetColCount(1);
        state.ResumeTiming();
        bench::FillXYTable(chart, d);
    }
}

// What a program pays to turn its numbers into cell texts before SetCell.
void BM_FloatToStr(benchmark::State& state)
{
    const bench::SineData& d = bench::Sine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        size_t length = 0;
        for (double v : d.y)
            length += FloatToStr(v).size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.y.size()));
}

void BM_RebuildObjects(benchmark::State& state)
{
    BuiltChart c(static_cast<int>(state.range(0)));
    if (Refused(state))
        return;
    for (auto _ : state)
        c.chart.RebuildObjects();
    Refused(state);
}

void BM_CalcLayout(benchmark::State& state)
{
    BuiltChart c(static_cast<int>(state.range(0)));
    if (Refused(state))
        return;
    QImage picture(bench::kWidth, bench::kHeight, QImage::Format_RGB32);
    QtCanvas measure(&picture);
    for (auto _ : state)
        c.Area().CalcLayout(&measure);   // metrics, then the object positions
    double inView = 0;
    for (const TKVX_Dot& dot : c.Area().Dots())
        inView += dot.InView ? 1 : 0;
    state.counters["inViewDots"] = inView;
}

void BM_PaintPlot(benchmark::State& state)
{
    BuiltChart c(static_cast<int>(state.range(0)));
    if (Refused(state))
        return;
    // The window stand-in: the off-screen picture is drawn and copied onto it.
    QImage window(bench::kWidth, bench::kHeight, QImage::Format_RGB32);
    QtCanvas canvas(&window);
    c.Area().CalcLayout(&canvas);
    for (auto _ : state) {
        c.Area().SetPictureDirty(true);   // the layout stays: the picture alone is drawn
        c.Area().PaintPlot(canvas);
    }
    state.counters["layoutDirty"] = c.Area().LayoutDirty() ? 1 : 0;
    benchmark::DoNotOptimize(window.constBits());
}

}   // namespace

BENCHMARK(BM_FillTable)
    ->Name("Part/FillTable")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ParseCellNumber)
    ->Name("Part/ParseCellNumber")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FloatToStr)
    ->Name("Part/FloatToStr")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RebuildObjects)
    ->Name("Part/RebuildObjects")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CalcLayout)
    ->Name("Part/CalcLayout")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PaintPlot)
    ->Name("Part/PaintPlot")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The chart as a program uses it: fill the table, Redraw (check, series, rebuild,
// layout, paint into the off-screen picture and onto the window).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/BenchSupport.h"
#include "chart/widgets/Kurvex.h"

namespace {

// Counters every chart row carries: whether the paint really happened (the picture is
// no longer dirty) and how many objects the rebuild made.
void ChartCounters(benchmark::State& state, TKurvex& chart, const bench::PaintCounter& paints)
{
    const double rounds = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["paintsPerRound"] = paints.Paints() / rounds;
    state.counters["picturesPerRound"] = paints.Drawn() / rounds;
    const TKVX_GraphicArea& area = chart.GraphicArea();
    state.counters["painted"] = area.PictureDirty() ? 0 : 1;
    state.counters["areaW"] = area.width();
    state.counters["areaH"] = area.height();
    state.counters["dots"] = static_cast<double>(area.Dots().size());
    state.counters["lines"] = static_cast<double>(area.Lines().size());
    const std::string refused = bench::TakeMessages();
    if (!refused.empty())
        state.SkipWithError(refused.c_str());
}

void FillAndRedraw(benchmark::State& state, TKVX_GraphicType type)
{
    const bench::SineData& d = bench::Sine(static_cast<int>(state.range(0)));
    TKurvex chart;
    bench::PrepareChart(chart, type);
    bench::TakeMessages();
    bench::PaintCounter paints(chart.GraphicArea());
    for (auto _ : state) {
        // Every round starts from an empty table, as a program filling a new chart.
        state.PauseTiming();
        chart.SetColCount(1);
        state.ResumeTiming();
        if (IsXYType(type))
            bench::FillXYTable(chart, d);
        else
            bench::FillCategoryTable(chart, d);
        chart.Redraw();
    }
    ChartCounters(state, chart, paints);
}

void BM_ChartXY(benchmark::State& state) { FillAndRedraw(state, gtXYDotsLines); }
void BM_ChartCategory(benchmark::State& state) { FillAndRedraw(state, gtDotsLines); }

// A resize makes the layout and the picture anew, without a rebuild of the objects.
void BM_ChartRepaintAfterResize(benchmark::State& state)
{
    const bench::SineData& d = bench::Sine(static_cast<int>(state.range(0)));
    TKurvex chart;
    bench::PrepareChart(chart, gtXYDotsLines);
    bench::FillXYTable(chart, d);
    chart.Redraw();
    bench::TakeMessages();
    TKVX_GraphicArea& area = chart.GraphicArea();
    bool narrow = false;
    bool dirtyAfterResize = true;
    bench::PaintCounter paints(area);
    for (auto _ : state) {
        narrow = !narrow;
        bench::SizeDrawingArea(chart, bench::kWidth - (narrow ? 1 : 0), bench::kHeight);
        dirtyAfterResize = dirtyAfterResize && area.LayoutDirty();
        area.repaint();
    }
    state.counters["layoutDirtyAfterResize"] = dirtyAfterResize ? 1 : 0;
    ChartCounters(state, chart, paints);
}

}   // namespace

BENCHMARK(BM_ChartXY)
    ->Name("Chart/XY_FillRedraw")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ChartRepaintAfterResize)
    ->Name("Chart/XY_RepaintAfterResize")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ChartCategory)
    ->Name("Chart/Category_FillRedraw")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

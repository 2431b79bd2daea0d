// Painting the plot of a bar chart, whose shapes are large enough to be painted in bands
// on several threads, on one thread against as many as the machine gives.
#include <benchmark/benchmark.h>

#include <QImage>

#include "bench/BenchSupport.h"
#include "chart/view/KVX_GraphicArea.h"
#include "chart/widgets/Kurvex.h"
#include "platform/BandThreads.h"
#include "platform/QtCanvas.h"

namespace {

// Args: values, threads (0: as the machine allows).
void BM_PaintBars(benchmark::State& state)
{
    TKurvex chart;
    bench::PrepareChart(chart, gtBeams);
    bench::FillCategoryTable(chart, bench::Sine(static_cast<int>(state.range(0))));
    chart.SetFirstRowHeader(true);
    chart.Redraw();
    if (const std::string refused = bench::TakeMessages(); !refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
    }
    const band_threads::ScopedSettings settings(static_cast<int>(state.range(1)), band_threads::MinPixels());
    QImage window(bench::kWidth, bench::kHeight, QImage::Format_RGB32);
    QtCanvas canvas(&window);
    TKVX_GraphicArea& area = chart.GraphicArea();
    area.CalcLayout(&canvas);
    for (auto _ : state) {
        area.SetPictureDirty(true);
        area.PaintPlot(canvas);
    }
    state.counters["bars"] = double(area.Beams().size());
    state.counters["threads"] = band_threads::ThreadCount();
    benchmark::DoNotOptimize(window.constBits());
}

}   // namespace

BENCHMARK(BM_PaintBars)
    ->Name("Part/PaintBars")
    ->ArgsProduct({{100, 1000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

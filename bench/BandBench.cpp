// Painting in bands on several threads against one thread: the plot of a bar chart, and
// batches of large shapes straight on the canvas (tall boxes, long lines) next to the
// tiny ones a sine of many values gives.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/BenchSupport.h"
#include "chart/view/KVX_GraphicArea.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Parallel.h"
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
    const parallel::ScopedThreadCount threads(static_cast<int>(state.range(1)));
    QImage window(bench::kWidth, bench::kHeight, QImage::Format_RGB32);
    QtCanvas canvas(&window);
    TKVX_GraphicArea& area = chart.GraphicArea();
    area.CalcLayout(&canvas);
    for (auto _ : state) {
        area.SetPictureDirty(true);
        area.PaintPlot(canvas);
    }
    state.counters["bars"] = double(area.Beams().size());
    state.counters["threads"] = parallel::ThreadCount();
    benchmark::DoNotOptimize(window.constBits());
}

// Args: shape kind (0 tiny boxes and lines along a sine, 1 tall boxes, 2 long lines),
// count, threads (0: as the machine allows). Batches as the chart's painter sends them.
void BM_CanvasBatches(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    std::vector<TPoint> pairs;
    std::vector<TRect> boxes;
    for (int i = 0; i < n; ++i) {
        const int x = int(int64_t(i) * bench::kWidth / n), y = 350 + int(300 * std::sin(i * 60.0 / n));
        if (kind == 2) {
            pairs.push_back({x, y});
            pairs.push_back({(x * 7919) % bench::kWidth, (y * 31) % bench::kHeight});
        } else if (kind == 1) {
            boxes.push_back({x - 6, y, x + 6, bench::kHeight - 10});
        } else {
            const int x2 = int(int64_t(i + 1) * bench::kWidth / n), y2 = 350 + int(300 * std::sin((i + 1) * 60.0 / n));
            pairs.push_back({x, y});
            pairs.push_back({x2, y2});
            boxes.push_back({x - 2, y - 2, x + 3, y + 3});
        }
    }
    const parallel::ScopedThreadCount threads(static_cast<int>(state.range(2)));
    QImage picture(bench::kWidth, bench::kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QtCanvas c(&picture);
        c.SetPen(TPen{clBlue, 1, psSolid, pmCopy});
        c.SetBrush(TBrush{clRed, bsSolid});
        for (size_t i = 0; i < pairs.size() / 2; i += 4096)
            c.Lines(pairs.data() + 2 * i, std::min<size_t>(4096, pairs.size() / 2 - i));
        for (size_t i = 0; i < boxes.size(); i += 2048)
            c.Rectangles(boxes.data() + i, std::min<size_t>(2048, boxes.size() - i));
    }
    state.counters["threads"] = parallel::ThreadCount();
    benchmark::DoNotOptimize(picture.constBits());
}

}   // namespace

BENCHMARK(BM_CanvasBatches)
    ->Name("Part/CanvasBatches")
    ->ArgsProduct({{0}, {1000000}, {1, 0}})
    ->ArgsProduct({{1, 2}, {1000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PaintBars)
    ->Name("Part/PaintBars")
    ->ArgsProduct({{100, 1000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

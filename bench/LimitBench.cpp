// The floor under every row: one polyline through the points, already in pixels,
// into a picture of the same size. Nothing can draw the points for less.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/BenchSupport.h"

namespace {

void BM_LimitPolyline(benchmark::State& state)
{
    const bench::SineData& d = bench::Sine(static_cast<int>(state.range(0)));
    const auto [ymin, ymax] = std::minmax_element(d.y.begin(), d.y.end());
    const double xmax = std::max(d.x.back(), 1.0);
    const double yspan = std::max(*ymax - *ymin, 1e-300);
    std::vector<QPoint> points(d.x.size());
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = QPoint(static_cast<int>(std::lrint(d.x[i] / xmax * (bench::kWidth - 1))),
                           static_cast<int>(std::lrint((*ymax - d.y[i]) / yspan * (bench::kHeight - 1))));

    QImage picture(bench::kWidth, bench::kHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    benchmark::DoNotOptimize(picture.constBits());
}

}   // namespace

BENCHMARK(BM_LimitPolyline)
    ->Name("Limit/XY_DrawPolyline")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

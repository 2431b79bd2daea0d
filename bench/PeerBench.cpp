// The yardstick: a widely used Qt plotting library drawing the same points as a line
// with 5 x 5 squares, without anti-aliasing, into a shown 1000 x 700 widget. Setting
// the data is timed, as the chart's rows time filling its table.
#include <benchmark/benchmark.h>

#include <QVector>
#include <qcustomplot.h>

#include "bench/BenchSupport.h"

namespace {

void BM_PeerXY(benchmark::State& state)
{
    const bench::SineData& d = bench::Sine(static_cast<int>(state.range(0)));
    const QVector<double> x(d.x.begin(), d.x.end());
    const QVector<double> y(d.y.begin(), d.y.end());

    QCustomPlot plot;
    plot.setAntialiasedElements(QCP::aeNone);
    plot.setNotAntialiasedElements(QCP::aeAll);
    plot.resize(bench::kWidth, bench::kHeight);
    bench::ShowExposed(plot);
    QCPGraph* graph = plot.addGraph();
    graph->setLineStyle(QCPGraph::lsLine);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, 5));
    for (auto _ : state) {
        state.PauseTiming();
        graph->data()->clear();
        state.ResumeTiming();
        graph->setData(x, y, true);
        plot.rescaleAxes();
        // Draws into its off-screen buffers and copies them onto the window at once.
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
    state.counters["adaptiveSampling"] = graph->adaptiveSampling() ? 1 : 0;
}

}   // namespace

BENCHMARK(BM_PeerXY)
    ->Name("Peer/XY_SetDataReplot")
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

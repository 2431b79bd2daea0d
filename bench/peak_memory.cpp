// One chart of 10^6 values, filled and redrawn once and then redrawn after a resize,
// so that /usr/bin/time -v reports its peak resident memory. "peer" does the same with
// the yardstick library, "base" only starts the application, for the difference.
#include <QApplication>
#include <QVector>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <qcustomplot.h>

#include "bench/BenchSupport.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"

namespace {

constexpr int kValues = 1000000;

// The texts are made cell by cell, as a program fills a table, so that only what the
// chart keeps counts.
int Chart()
{
    TKurvex chart;
    bench::PrepareChart(chart, gtXYDotsLines);
    chart.SetColCount(kValues);
    chart.SetRowCount(2);
    for (int i = 0; i < kValues; ++i) {
        chart.SetCell(i, 0, FloatToStr(i));
        chart.SetCell(i, 1, FloatToStr(std::sin(i / 100.0)));
    }
    chart.Redraw();
    bench::SizeDrawingArea(chart, bench::kWidth - 1, bench::kHeight);
    chart.GraphicArea().repaint();
    const std::string refused = bench::TakeMessages();
    if (!refused.empty()) {
        std::fprintf(stderr, "refused: %s\n", refused.c_str());
        return 1;
    }
    std::printf("chart: %zu dots, %zu lines, painted %d\n", chart.GraphicArea().Dots().size(),
                chart.GraphicArea().Lines().size(), chart.GraphicArea().PictureDirty() ? 0 : 1);
    return 0;
}

int Peer()
{
    QVector<double> x(kValues), y(kValues);
    for (int i = 0; i < kValues; ++i) {
        x[i] = i;
        y[i] = std::sin(i / 100.0);
    }
    QCustomPlot plot;
    plot.setAntialiasedElements(QCP::aeNone);
    plot.setNotAntialiasedElements(QCP::aeAll);
    plot.resize(bench::kWidth, bench::kHeight);
    bench::ShowExposed(plot);
    QCPGraph* graph = plot.addGraph();
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, 5));
    graph->setData(x, y, true);
    plot.rescaleAxes();
    plot.replot(QCustomPlot::rpImmediateRefresh);
    plot.resize(bench::kWidth - 1, bench::kHeight);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    std::printf("peer: %d points\n", graph->dataCount());
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RegionalSettings::SetCurrent(RegionalSettings::German());
    ScriptedDialogs dialogs;
    SetCurrentDialogs(&dialogs);
    const char* mode = argc > 1 ? argv[1] : "chart";
    int rc = 0;
    if (std::strcmp(mode, "chart") == 0) {
        rc = Chart();
    } else if (std::strcmp(mode, "peer") == 0) {
        rc = Peer();
    } else if (std::strcmp(mode, "base") == 0) {
        std::printf("base: application only\n");
    } else {
        std::fprintf(stderr, "usage: %s [chart|peer|base]\n", argv[0]);
        rc = 2;
    }
    SetCurrentDialogs(nullptr);
    return rc;
}

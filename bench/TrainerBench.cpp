// The map trainer: a training run without drawing, one drawing of the map, and the
// win-count chart of one neuron that the window fills and redraws when iEdit changes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "bench/BenchSupport.h"
#include "chart/widgets/Kurvex.h"
#include "platform/QtCanvas.h"
#include "platform/System.h"
#include "som/Netz.h"
#include "som/NetzZeichnen.h"
#include "som/NetzkartForm.h"

namespace {

// The window's radius table at start, without the window; a fixed seed.
struct Trainer {
    Random zufall{1};
    TNetzModell modell{kNetzkartVariante, zufall};

    explicit Trainer(int anzahl)
    {
        modell.Reseed = [](Random& r) { r.Seed(4711); };
        modell.RadiusZelle = [](int row) {
            return row >= 1 && row <= kNetzkartVariante.RadiusZeilen
                ? std::string(kNetzkartVariante.StartRadien[row - 1])
                : std::string();
        };
        modell.Anzahl = anzahl;
    }
};

void BM_Lernen(benchmark::State& state)
{
    Trainer t(static_cast<int>(state.range(0)));
    for (auto _ : state)
        t.modell.Lernen(t.modell.Netz);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NetzZeichnen(benchmark::State& state)
{
    Trainer t(2500);
    t.modell.Lernen(t.modell.Netz);
    const TZeichenParameter p;   // the window's start view
    QImage picture(p.XVersatz + p.NetzBreite + 2 * p.NeuronenBreite + 20,
                   p.YVersatz + p.NetzBreite + 2 * p.NeuronenBreite + 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QtCanvas canvas(&picture);
    for (auto _ : state)
        benchmark::DoNotOptimize(NetzZeichnen(canvas, t.modell.Netz, p));
}

// The trainer window after a run of n iterations, neuron (5, 5) chosen; each round is
// the handler of a change of iEdit: column 1 ... n of the chart's row 1 and its Redraw.
void BM_iEditChange(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TNetzkartForm form;
    bench::ShowExposed(form);
    auto* number = form.findChild<QLineEdit*>("NumberEdit");
    auto* iEdit = form.findChild<QLineEdit*>("iEdit");
    auto* jEdit = form.findChild<QLineEdit*>("jEdit");
    auto* lernen = form.findChild<QPushButton*>("LernIterationBut");
    if (!number || !iEdit || !jEdit || !lernen) {
        state.SkipWithError("trainer window lacks NumberEdit, iEdit, jEdit or LernIterationBut");
        return;
    }
    form.Modell().Reseed = [](Random& r) { r.Seed(4711); };
    number->setText(QString::number(n));
    lernen->click();
    jEdit->setText("5");
    iEdit->setText("5");
    bench::TakeMessages();
    TKurvex& chart = *form.Graphic();
    for (auto _ : state)
        form.iEditChange();
    state.counters["columns"] = chart.Values().ColCount();
    state.counters["painted"] = chart.GraphicArea().PictureDirty() ? 0 : 1;
    state.counters["dots"] = static_cast<double>(chart.GraphicArea().Dots().size());
    const std::string refused = bench::TakeMessages();
    if (!refused.empty())
        state.SkipWithError(refused.c_str());
}

}   // namespace

BENCHMARK(BM_Lernen)->Name("Trainer/Lernen")->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NetzZeichnen)->Name("Trainer/NetzZeichnen")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_iEditChange)
    ->Name("Trainer/iEditChange")
    ->Arg(2500)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

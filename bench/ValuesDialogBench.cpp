// The values dialog at the sizes users have: opening it on a chart's table (the copy,
// the grid, the first picture of it on the screen) and closing it again, and scrolling
// its grid to the far end of 10 000 columns. And the print preview of such a table: from
// "Vorschau ..." to the first page on the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <cstdint>

#include "bench/BenchSupport.h"
#include "chart/dialogs/KVX_PrintValues.h"
#include "chart/dialogs/KVX_ValuesEdit.h"
#include "chart/model/KVX_StringArray.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/NumberText.h"
#include "platform/RecordingPrinter.h"

namespace {

constexpr int32_t kColumns = 10000;   // what the trainer puts into its chart

// cells / 10 000 rows of 10 000 columns, every cell a number text.
void FillTable(TKVX_StringArray& t, int64_t cells)
{
    const auto rows = static_cast<int32_t>(cells / kColumns);
    t.SetColCount(kColumns);
    t.SetRowCount(rows);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < kColumns; ++c)
            t.SetCell(c, r, FloatToStr((c % 1000) / 10.0 + r));
}

void OpenDialog(TKVX_ValuesEditDlg& dlg, const TKVX_StringArray& source)
{
    dlg.TableCopy().Assign(source);
    dlg.SetDivChar(';');
    dlg.SetEditMode(true);
    bench::ShowExposed(dlg);
    dlg.repaint();
}

void BM_ValuesDialogOpenClose(benchmark::State& state)
{
    TKVX_StringArray source;
    FillTable(source, state.range(0));
    for (auto _ : state) {
        TKVX_ValuesEditDlg dlg;
        OpenDialog(dlg, source);
        dlg.reject();
        QApplication::processEvents();
    }
    state.counters["columns"] = source.ColCount();
    state.counters["rows"] = source.RowCount();
    const std::string refused = bench::TakeMessages();
    if (!refused.empty())
        state.SkipWithError(refused.c_str());
}

void BM_ValuesDialogScroll(benchmark::State& state)
{
    TKVX_StringArray source;
    FillTable(source, state.range(0));
    TKVX_ValuesEditDlg dlg;
    OpenDialog(dlg, source);
    QTableView* grid = dlg.findChild<QTableView*>("ValuesGrid");
    QScrollBar* bar = grid->horizontalScrollBar();
    bool atEnd = false;
    for (auto _ : state) {
        atEnd = !atEnd;
        bar->setValue(atEnd ? bar->maximum() : 0);
        grid->viewport()->repaint();
    }
    state.counters["columns"] = source.ColCount();
    dlg.reject();
}

void BM_PrintValuesPreviewOpen(benchmark::State& state)
{
    RecordingPrinter printer;   // A4 at 600 dpi; the preview prints nothing on it
    TKVX_PrintValuesDlg dlg(nullptr, &printer);
    FillTable(dlg.SourceTable(), state.range(0));
    bench::ShowExposed(dlg);
    auto* preview = dlg.findChild<QPushButton*>("ButtonPreview");
    ScriptedDialogs* dialogs = CurrentScriptedDialogs();
    for (auto _ : state) {
        dialogs->PushModal([](QDialog& d) {
            bench::ShowExposed(d);
            d.repaint();
        });
        preview->click();
    }
    state.counters["pages"] = dlg.findChild<QLineEdit*>("EditGesamtSeiten")->text().toDouble();
    dlg.reject();
    const std::string refused = bench::TakeMessages();
    if (!refused.empty())
        state.SkipWithError(refused.c_str());
}

}   // namespace

BENCHMARK(BM_ValuesDialogOpenClose)
    ->Name("Dialog/ValuesOpenClose")
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ValuesDialogScroll)
    ->Name("Dialog/ValuesScrollToEnd")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PrintValuesPreviewOpen)
    ->Name("Dialog/PrintValuesPreviewOpen")
    ->Arg(10000)
    ->Arg(4000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

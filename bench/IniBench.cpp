// Reading settings files of many keys or sections must stay linear in the file's size.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>

#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace {

// With sections set, the file gets n sections of one key each after an empty [S]; otherwise all n
// keys stand in [S].
void ReadIni(benchmark::State& state, bool sections)
{
    const int n = static_cast<int>(state.range(0));
    std::string text = "[S]\r\n";
    for (int i = 0; i < n; ++i)
        text += sections ? "[Abschnitt" + std::to_string(i) + "]\r\nK=1\r\n" : "Key" + std::to_string(i) + "=1\r\n";
    // Deletes the directory when it goes out of scope, so it has to outlive the loop that reads
    // the file.
    QTemporaryDir dir;
    const std::string file = dir.filePath("big.kxs").toStdString();
    WriteFileAtomically(file, text);
    for (auto _ : state) {
        // Constructed anew in each round, so no object carries over what an earlier one read.
        IniFile ini(file);
        benchmark::DoNotOptimize(ini.Sections().size());
    }
    // Complexity() below fits the times against this n, over 1000, 10000 and 100000.
    state.SetComplexityN(n);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_IniManyKeys(benchmark::State& state) { ReadIni(state, false); }
void BM_IniManySections(benchmark::State& state) { ReadIni(state, true); }

}   // namespace

BENCHMARK(BM_IniManyKeys)
    ->Name("Part/IniManyKeys")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_IniManySections)
    ->Name("Part/IniManySections")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

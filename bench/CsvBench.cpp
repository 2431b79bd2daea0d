// Reading 10^6 values from a CSV file against reading the same numbers from a data file,
// in two shapes: many short lines (as data sets come) and two long lines (an XY chart).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <string>

#include "chart/model/KVX_CsvCells.h"
#include "chart/model/KVX_StringArray.h"
#include "platform/SafeFile.h"

namespace {

constexpr int64_t kValues = 1000000;

// The same numbers as both files: decimal comma and ";" for the data file, "." and "," for CSV.
struct Files {
    QTemporaryDir dir;
    std::string kxd, csv;
    Files(int64_t rows, int64_t cols)
    {
        std::string a, b;
        for (int64_t r = 0; r < rows; ++r) {
            for (int64_t c = 0; c < cols; ++c) {
                char text[32];
                const int n = std::snprintf(text, sizeof text, "%.6g", std::sin(0.001 * double(r * cols + c)) * 100);
                std::string cell(text, size_t(n));
                if (c > 0) {
                    a.push_back(';');
                    b.push_back(',');
                }
                b += cell;
                for (char& ch : cell)
                    if (ch == '.')
                        ch = ',';
                a += cell;
            }
            a += "\r\n";
            b += "\r\n";
        }
        kxd = dir.filePath("werte.kxd").toStdString();
        csv = dir.filePath("werte.csv").toStdString();
        WriteFileAtomically(kxd, a);
        WriteFileAtomically(csv, b);
    }
};

const Files& FilesFor(int64_t cols)
{
    static const Files rowsOfTen(kValues / 10, 10);
    static const Files twoLines(2, kValues / 2);
    return cols == 10 ? rowsOfTen : twoLines;
}

void BM_ReadDataFile(benchmark::State& state)
{
    const Files& f = FilesFor(state.range(0));
    TKVX_StringArray table;
    for (auto _ : state) {
        if (table.LoadFromFile(f.kxd, ';'))
            state.SkipWithError("data file not read");
        benchmark::DoNotOptimize(table.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_ReadCsvFile(benchmark::State& state)
{
    const Files& f = FilesFor(state.range(0));
    TKVX_StringArray table;
    for (auto _ : state) {
        if (LoadCsvIntoTable(table, f.csv, CsvOptions{}))
            state.SkipWithError("CSV file not read");
        benchmark::DoNotOptimize(table.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

}   // namespace

// Argument: columns per line (10: 10^5 lines; 500000: 2 lines).
BENCHMARK(BM_ReadDataFile)->Name("File/ReadDataFile")->Arg(10)->Arg(kValues / 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsvFile)->Name("File/ReadCsvFile")->Arg(10)->Arg(kValues / 2)->Unit(benchmark::kMillisecond);

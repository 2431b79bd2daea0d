// Entry point of the benchmarks: a QApplication on the offscreen platform, German
// regional settings and scripted dialogs, so that no run ever waits for a user.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/RegionalSettings.h"

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    RegionalSettings::SetCurrent(RegionalSettings::German());
    ScriptedDialogs dialogs;
    SetCurrentDialogs(&dialogs);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    SetCurrentDialogs(nullptr);
    return 0;
}

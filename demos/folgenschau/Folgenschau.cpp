// The series demo: fills a chart with 0, 1, ..., n for a number the user types.
#include "chart/io/KVX_StartFile.h"
#include "chart/widgets/Kurvex.h"
#include "platform/ProgramApplication.h"
#include "demos/folgenschau/USteuerung.h"

int main(int argc, char** argv)
{
    TProgramApplication application(argc, argv, "Folgenschau");
    Folgenschau::TDemoForm form;
    form.show();
    // Started with a settings or data file (a double-click on it): the chart shows it.
    if (const auto file = StartFileArgument(QCoreApplication::arguments()))
        DeliverGuarded([&] { return LoadStartFile(*form.Graphic, *file); });
    return application.exec();
}

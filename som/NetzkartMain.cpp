#include "chart/io/KVX_StartFile.h"
#include "chart/widgets/Kurvex.h"
#include "platform/ProgramApplication.h"
#include "som/NetzkartForm.h"

int main(int argc, char** argv)
{
    TProgramApplication app(argc, argv, "Netzkart");
    TNetzkartForm form;
    form.show();
    // Started with a settings or data file (a double-click on it): the chart shows it.
    if (const auto file = StartFileArgument(QCoreApplication::arguments()))
        DeliverGuarded([&] { return LoadStartFile(*form.Graphic(), *file); });
    return app.exec();
}

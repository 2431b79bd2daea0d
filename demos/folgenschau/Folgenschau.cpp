// The series demo: fills a chart with 0, 1, ..., n for a number the user types.
#include <QFont>

#include "demos/common/ProgramApplication.h"
#include "demos/folgenschau/USteuerung.h"

int main(int argc, char** argv)
{
    TProgramApplication application(argc, argv, "Folgenschau");
    // The window's font is rarely installed; its metric kin keeps "Parameter" within its label.
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    Folgenschau::TDemoForm form;
    form.show();
    return application.exec();
}

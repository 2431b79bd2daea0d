// The series demo: fills a chart with 0, 1, ..., n for a number the user types.
#include "platform/ProgramApplication.h"
#include "demos/folgenschau/USteuerung.h"

int main(int argc, char** argv)
{
    TProgramApplication application(argc, argv, "Folgenschau");
    Folgenschau::TDemoForm form;
    form.show();
    return application.exec();
}

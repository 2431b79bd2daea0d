// The frame demo: the three-unit skeleton of a drawing program, without a chart.
#include "platform/ProgramApplication.h"
#include "demos/rahmenschau/USteuerung.h"

int main(int argc, char** argv)
{
    TProgramApplication application(argc, argv, "Rahmenschau");
    Rahmenschau::TDemoForm form;
    form.show();
    return application.exec();
}

/*
 * Shows the lite trainer window and runs the event loop until exit.
 */
#include "platform/ProgramApplication.h"
#include "som/NetzkartLiteForm.h"

int main(int argc, char** argv)
{
    TProgramApplication app(argc, argv, "NetzkartLite");
    lite::TNetzkartForm form;
    form.show();
    return app.exec();
}

#include "platform/ProgramApplication.h"
#include "som/NetzkartForm.h"

int main(int argc, char** argv)
{
    TProgramApplication app(argc, argv, "Netzkart");
    TNetzkartForm form;
    form.show();
    return app.exec();
}

#include "som/NetzkartApplication.h"
#include "som/NetzkartLiteForm.h"

int main(int argc, char** argv)
{
    TNetzkartApplication app(argc, argv);
    lite::TNetzkartForm form;
    form.show();
    return app.exec();
}

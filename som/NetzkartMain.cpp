#include "som/NetzkartApplication.h"
#include "som/NetzkartForm.h"

int main(int argc, char** argv)
{
    TNetzkartApplication app(argc, argv);
    TNetzkartForm form;
    form.show();
    return app.exec();
}

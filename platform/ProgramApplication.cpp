#include "platform/ProgramApplication.h"

#include <QFont>

void InstallFontSubstitutions()
{
    static const bool installed = [] {
        QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial"});
        QFont::insertSubstitutions("Arial", {"Liberation Sans"});
        QFont::insertSubstitutions("Times New Roman", {"Liberation Serif"});
        QFont::insertSubstitutions("Courier New", {"Liberation Mono"});
        return true;
    }();
    (void)installed;
}

TProgramApplication::TProgramApplication(int& argc, char** argv, const char* name) : QApplication(argc, argv)
{
    setApplicationName(QString::fromUtf8(name));
    InstallFontSubstitutions();
}

bool TProgramApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

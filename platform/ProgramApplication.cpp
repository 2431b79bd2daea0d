#include "platform/ProgramApplication.h"

#include <QFont>
#include <QIcon>

#include "platform/DesktopIntegration.h"
#include "platform/RuntimeDir.h"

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

namespace {
// Runs before the application object exists, which reads the runtime folder.
int& WithRuntimeDir(int& argc)
{
    EnsurePrivateRuntimeDir();
    return argc;
}
}   // namespace

TProgramApplication::TProgramApplication(int& argc, char** argv, const char* name)
    : QApplication(WithRuntimeDir(argc), argv)
{
    setApplicationName(QString::fromUtf8(name));
    InstallFontSubstitutions();
    InstallGermanQtTranslations();
    UseGermanLocaleWhenNeutral();
    UseWindowFontForDialogs();
    // Every window without an icon of its own shows the program's; the desktop entry
    // of the same name ties the running program to its launcher.
    const QString iconName = ProgramIconName(applicationName());
    setWindowIcon(ProgramIcon(iconName));
    setDesktopFileName(iconName);
}

bool TProgramApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

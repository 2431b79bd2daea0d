#include "platform/ProgramApplication.h"

#include <exception>
#include <string>

#include <QFont>

#include "platform/Dialogs.h"
#include "platform/Exception.h"

bool DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& e) {
        CurrentDialogs().Message(MsgKind::Error, ExceptionText(e), MsgButtons::Ok,
                                 QCoreApplication::applicationName().toStdString());
        return false;
    }
}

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

/*
 * Wraps the delivery of each event in an exception guard, so that an error in a handler ends in a
 * message box and not in the end of the program.
 */
#include "demos/common/ProgramApplication.h"

#include <exception>
#include <string>

#include "platform/Dialogs.h"

bool DeliverGuarded(const std::function<bool()>& deliver)
{
    // Catches std::exception and types derived from it; others pass through.
    try {
        return deliver();
    } catch (const std::exception& e) {
        CurrentDialogs().Message(MsgKind::Error, e.what(), MsgButtons::Ok,
                                 QCoreApplication::applicationName().toStdString());
        return false;
    }
}

TProgramApplication::TProgramApplication(int& argc, char** argv, const char* name) : QApplication(argc, argv)
{
    setApplicationName(QString::fromUtf8(name));
}

bool TProgramApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

/*
 * Runs event delivery inside a try block, so an exception escaping a handler ends in an error
 * dialog and the event is reported as unhandled.
 */
#include "som/NetzkartApplication.h"

#include <exception>

#include "platform/Dialogs.h"

TNetzkartApplication::TNetzkartApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TNetzkartApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        CurrentDialogs().Error(e.what());
    } catch (...) {
        CurrentDialogs().Error("Unbekannter Fehler");
    }
    return false;
}

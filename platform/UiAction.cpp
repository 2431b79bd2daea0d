/*
 * Runs an action and, when it throws a std::exception, shows an error box and returns false, just
 * as for the action's own false.
 */
#include "platform/UiAction.h"

#include <QCoreApplication>

#include <exception>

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

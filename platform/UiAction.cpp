#include "platform/UiAction.h"

#include <QCoreApplication>

#include <exception>

#include "platform/Dialogs.h"

bool DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& e) {
        CurrentDialogs().Message(MsgKind::Error, e.what(), MsgButtons::Ok,
                                 QCoreApplication::applicationName().toStdString());
        return false;
    }
}

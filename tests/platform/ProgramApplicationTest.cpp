#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdexcept>

#include "platform/ProgramApplication.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"

namespace {

TEST(ProgramApplication, AnUncaughtExceptionIsShownAndTheProgramGoesOn)
{
    ScriptedDialogs& dialogs = *CurrentScriptedDialogs();
    dialogs.Clear();
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Folgenschau");

    EXPECT_FALSE(DeliverGuarded([]() -> bool { throw EConvertError("'x' ist kein gültiger Integerwert"); }));
    EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::out_of_range("Listenindex überschreitet das Maximum"); }));
    EXPECT_TRUE(DeliverGuarded([] { return true; }));

    QCoreApplication::setApplicationName(oldName);
    ASSERT_EQ(dialogs.Log().size(), 2u);
    EXPECT_EQ(dialogs.Log()[0].kind, MsgKind::Error);
    EXPECT_EQ(dialogs.Log()[0].caption, "Folgenschau");
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"'x' ist kein gültiger Integerwert", "Listenindex überschreitet das Maximum"}));
}

} // namespace

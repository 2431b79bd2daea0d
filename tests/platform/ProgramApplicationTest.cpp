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
    bool ran = false;
    RunUiAction([&] { ran = true; });
    EXPECT_TRUE(ran);
    RunUiAction([] { throw Exception("Fehler in TKurvex.Redraw"); });

    QCoreApplication::setApplicationName(oldName);
    ASSERT_EQ(dialogs.Log().size(), 3u);
    for (const ScriptedDialogs::Shown& shown : dialogs.Log()) {
        EXPECT_EQ(shown.kind, MsgKind::Error);
        EXPECT_EQ(shown.caption, "Folgenschau");
    }
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"'x' ist kein gültiger Integerwert",
                                                         "Listenindex überschreitet das Maximum",
                                                         "Fehler in TKurvex.Redraw"}));
}

} // namespace

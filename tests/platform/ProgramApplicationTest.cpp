/*
 * Feeds throwing and normal callables to DeliverGuarded and RunUiAction and checks that each
 * exception ends as one recorded message while later calls still run. Both tests read the shared
 * object behind CurrentScriptedDialogs(), so each empties its log first; entries left from an
 * earlier test would spoil the comparison of texts and counts.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ProgramApplication.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"

namespace {

TEST(ProgramApplication, AnUncaughtExceptionIsShownAndTheProgramGoesOn)
{
    ScriptedDialogs& dialogs = *CurrentScriptedDialogs();
    dialogs.Clear();
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Folgenschau");

    // The lambda has no return statement, so without the explicit bool its type would be deduced
    // as void.
    EXPECT_FALSE(DeliverGuarded([]() -> bool { throw EConvertError("'x' ist kein gültiger Integerwert"); }));
    EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::out_of_range("Listenindex überschreitet das Maximum"); }));
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    bool ran = false;
    RunUiAction([&] { ran = true; });
    EXPECT_TRUE(ran);
    RunUiAction([] { throw Exception("Fehler in TKurvex.Redraw"); });

    // Put back before the ASSERT, which returns from the test on failure and would leave the
    // changed name to later tests.
    QCoreApplication::setApplicationName(oldName);
    ASSERT_EQ(dialogs.Log().size(), 3u);
    for (const ScriptedDialogs::Shown& shown : dialogs.Log()) {
        EXPECT_EQ(shown.kind, MsgKind::Error);
        EXPECT_EQ(shown.caption, "Folgenschau");
    }
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"'x' ist kein gültiger Integerwert", "Listenindex überschreitet das Maximum",
                                        "Fehler in TKurvex.Redraw"}));
}

// Exhausted memory reaches the user in German, in the suite's words, and the next event
// is delivered as before.
TEST(ProgramApplication, OutOfMemoryIsShownInGermanAndTheProgramGoesOn)
{
    ScriptedDialogs& dialogs = *CurrentScriptedDialogs();
    dialogs.Clear();
    EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::bad_alloc(); }));
    EXPECT_FALSE(DeliverGuarded([]() -> bool {
        std::vector<char> v;
        // reserve beyond max_size throws std::length_error, not std::bad_alloc, so two different
        // exception types must give the same text.
        v.reserve(v.max_size() + 1);   // more than a container can hold: also no memory for it
        return true;
    }));
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"Nicht genügend Arbeitsspeicher für diesen Vorgang",
                                        "Nicht genügend Arbeitsspeicher für diesen Vorgang"}));
    // Other messages stay as they are.
    EXPECT_EQ(ExceptionText(Exception("Fehler in TStringArray.SetColCount")), "Fehler in TStringArray.SetColCount");
}

}   // namespace

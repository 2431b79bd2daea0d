/*
 * Pins down the texts that error messages are built from and how Guarded treats a failing
 * operation. FailureMessage and FormatMessage are compared as plain text functions. Guarded gets a
 * callable and a message: a normal result has to come through, while whatever is thrown inside has
 * to arrive as an Exception carrying just that message.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/Exception.h"

namespace {

TEST(Exception, FailureMessageNamesClassAndOperation)
{
    EXPECT_EQ(FailureMessage("TStringArray", "SetColCount"), "Fehler in TStringArray.SetColCount");
    EXPECT_EQ(FailureMessage("TKVX_XYAxis", "GetTics"), "Fehler in TKVX_XYAxis.GetTics");
}

TEST(Exception, FormatMessageReplacesEveryPlaceholder)
{
    struct Case {
        const char* format;
        const char* arg;
        const char* text;
    };
    const Case cases[] = {
        {"'%s' ist kein gültiger Integerwert", "abc", "'abc' ist kein gültiger Integerwert"},
        {"%s und %s", "x", "x und x"},
        {"%s%s", "ab", "abab"},
        {"ohne Platzhalter", "x", "ohne Platzhalter"},
        {"'%s'", "", "''"},
        {"'%s'", "%s", "'%s'"},   // the inserted text is not expanded again
        {"100% %d %", "x", "100% %d %"},
        {"%", "x", "%"},
        {"", "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatMessage(c.format, c.arg), c.text);
    }
}

TEST(Exception, GuardedReplacesAnInnerFailure)
{
    EXPECT_EQ(Guarded("Fehler in T.Op", [] { return 5; }), 5);
    // One kind each for an EListError, a standard library exception and a thrown int, which is no
    // exception object at all. All three must end up with the same outer message.
    for (int kind = 0; kind < 3; ++kind) {
        try {
            Guarded("Fehler in TStringArray.SetColCount", [kind] {
                if (kind == 0)
                    throw EListError("Listenindex überschreitet das Maximum");
                if (kind == 1)
                    throw std::bad_alloc();
                throw 42;
            });
            // Handlers are tried in order, so an EListError that got through is reported by the
            // first one even if Exception would match it too.
            FAIL() << "no exception";
        } catch (const EListError&) {
            FAIL() << "the inner exception escaped";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Fehler in TStringArray.SetColCount");
        }
    }
}

}   // namespace

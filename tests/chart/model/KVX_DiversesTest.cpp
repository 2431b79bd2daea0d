/*
 * Tests the settings, scaling, tick labels and notifications of TKVX_XYAxis, and the smaller
 * TKVX_ZAxis. AxisTest hangs a recorder on the callbacks of an axis, so tests can compare the
 * order of events, the messages shown and the stored settings. Manual brings the axis to a known
 * range and empties both records, which is why many tests call it before the step they judge.
 * Setters check what they are given, while AssignSettings stores even values a setter refuses, and
 * some tests use it to reach such states.
 */
#include "chart/model/KVX_Diverses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"

namespace {

const std::string kInvalidValue = "Unzulässiger Wert für diese Eigenschaft !";
const std::string kReadOnly = "Eigenschaft mit Nur-Lese-Zugriff !";
const std::string kNumbPrecForm = "Wert muß in der Form 'aa:bb' (a,b ganzzahlig/ a>0,b>=0) vorliegen !";

std::vector<std::string> Shown() { return CurrentScriptedDialogs()->Texts(); }

// Returns the message of the Exception that f throws, or a text no expected message equals when f
// returns normally. Exceptions of unrelated types pass through and fail the test by themselves.
template <class F>
std::string FailureOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no exception)";
}

// An axis whose notifications are written down in order.
class AxisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null pointer ends the setup here, before the next line uses it; a fatal failure in
        // SetUp also keeps the test body from running.
        ASSERT_NE(CurrentScriptedDialogs(), nullptr);
        CurrentScriptedDialogs()->Clear();
        axis.OnChange = [this](TKVX_XYAxis* s) { Note(s, "change"); };
        axis.OnLogChange = [this](TKVX_XYAxis* s) { Note(s, "log"); };
        axis.OnRangeChange = [this](TKVX_XYAxis* s) { Note(s, "range"); };
    }
    void Note(TKVX_XYAxis* sender, const char* what)
    {
        EXPECT_EQ(sender, &axis);
        events.push_back(what);
    }
    // A new axis's settings with free range setters, then forget the setup's traces.
    void Manual(double min, double max, double intervall)
    {
        // The order matters: the setters raise events of their own, so both records are cleared
        // last.
        axis.AssignSettings(TKVX_XYAxisSettings{});
        axis.SetAutomatic({});
        axis.SetRange(min, max, intervall);
        events.clear();
        CurrentScriptedDialogs()->Clear();
    }

    TKVX_XYAxis axis;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(AxisTest, NewAxisHoldsItsDefaults)
{
    EXPECT_EQ(axis.Automatic(), kAllAutomatics);
    EXPECT_EQ(axis.Base(), 2);
    EXPECT_EQ(axis.Intervall(), 1);
    EXPECT_EQ(axis.LabelFreq(), 1);
    EXPECT_FALSE(axis.Log());
    EXPECT_EQ(axis.Max(), 10);
    EXPECT_EQ(axis.Min(), 0);
    EXPECT_EQ(axis.Name(), "");
    EXPECT_EQ(axis.NumbPrec(), "05:02");
    EXPECT_EQ(axis.NumbType(), ffGeneral);
    EXPECT_FALSE(axis.ShowName());
    EXPECT_FALSE(axis.Locked());
    EXPECT_EQ(axis.Tics(), 10);
    EXPECT_EQ(axis.MaxVisible(), 10);
    EXPECT_EQ(axis.NumbPrecInt(), 5);
    EXPECT_EQ(axis.NumbPrecFrac(), 2);

    TKVX_ZAxis z;
    EXPECT_EQ(z.Angle(), 30);
    EXPECT_FALSE(z.Inverted());
    EXPECT_EQ(z.Length(), 50);
}

// ---- Tics and MaxVisible -------------------------------------------------------

struct TicsCase {
    // maxVisible is min plus tics whole intervals and may lie beyond max: from 0 to 10 in steps of
    // 3 takes 4 ticks and ends at 12.
    double min, max, intervall;
    int32_t tics;
    double maxVisible;
};

TEST_F(AxisTest, TicsRoundsUpToWholeIntervals)
{
    const TicsCase cases[] = {
        {0, 10, 3, 4, 12},
        {0, 10, 2.5, 4, 10},
        {-5, 5, 3, 4, 7},
        // The quotient in double alone is 7.000000000000001 (8 ticks); the exact one is 7.
        {-2, 0.1, 0.3, 7, 0.1},
        {-1.8, -0.6, 0.2, 6, -0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " step " << c.intervall);
        Manual(c.min, c.max, c.intervall);
        EXPECT_EQ(axis.Tics(), c.tics);
        EXPECT_NEAR(axis.MaxVisible(), c.maxVisible, 1e-12);
    }
}

TEST_F(AxisTest, TicsFailuresCarryTheGetterName)
{
    TKVX_XYAxisSettings s;
    // SetRange refuses an interval of 0, so it is stored through AssignSettings. MaxVisible fails
    // under the name of GetTics because it needs the tick count first.
    s.Intervall = 0;
    axis.AssignSettings(s);
    EXPECT_EQ(FailureOf([&] { axis.Tics(); }), "Fehler in TKVX_XYAxis.GetTics");
    EXPECT_EQ(FailureOf([&] { axis.MaxVisible(); }), "Fehler in TKVX_XYAxis.GetTics");

    // A count no tick loop could run is refused rather than wrapped.
    Manual(0, 1e6, 1e-9);
    // 1e6 / 1e-9 is 1e15, far beyond the 2147483647 an int32_t holds.
    EXPECT_EQ(FailureOf([&] { axis.Tics(); }), "Fehler in TKVX_XYAxis.GetTics");
}

TEST_F(AxisTest, NumbPrecGettersFailOnAnUnreadableText)
{
    TKVX_XYAxisSettings s;
    // SetNumbPrec would refuse this text, so it goes in by AssignSettings and the getters must
    // cope with it themselves.
    s.NumbPrec = "xx:yy";
    axis.AssignSettings(s);
    EXPECT_EQ(FailureOf([&] { axis.NumbPrecInt(); }), "Fehler in TKVX_XYAxis.GetNumbPrecInt");
    EXPECT_EQ(FailureOf([&] { axis.NumbPrecFrac(); }), "Fehler in TKVX_XYAxis.GetNumbPrecFrac");
    // The label text reads the part after the colon, and the failure of that getter comes out
    // under its own name.
    EXPECT_EQ(FailureOf([&] { axis.TickLabelText(0); }), "Fehler in TKVX_XYAxis.GetNumbPrecFrac");
}

// ---- Scale ---------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    TKVX_XYAutomatic automatic;
    double min, max, intervall;   // before
    double dataMin, dataMax;
    double newMin, newMax, newIntervall;
};

class ScaleTest : public AxisTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, ChoosesRangeAsTheAutomaticsAllow)
{
    const ScaleCase& c = GetParam();
    Manual(c.min, c.max, c.intervall);
    // Set after Manual, because changing the automatics raises events, which are then cleared;
    // what the test sees afterwards comes from Scale alone.
    axis.SetAutomatic(c.automatic);
    events.clear();
    axis.Lock();   // Scale does not consult the lock
    axis.Scale(c.dataMin, c.dataMax);
    EXPECT_DOUBLE_EQ(axis.Min(), c.newMin);
    EXPECT_DOUBLE_EQ(axis.Max(), c.newMax);
    EXPECT_DOUBLE_EQ(axis.Intervall(), c.newIntervall);
    // Scale raises nothing, so an OnRangeChange handler can call it without starting another round
    // of notifications.
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

const TKVX_XYAutomatic kIMM{aaAutoIntervall, aaAutoMin, aaAutoMax};

// With an automatic interval, a tenth of the span is taken: -5 to 15 gives 2, and a single value 3
// is first widened to 2.5 to 3.5. A limit that is not automatic stays, and data beyond it leave a
// span of one: data from 12 against Max 10 give Min 9. With a fixed interval the free limit moves
// by whole steps, at least one, until the data fit: Min 10 - 3 * 4 = -2 for data from 1, Max 1 + 4
// * 3 = 13 for data up to 11.
INSTANTIATE_TEST_SUITE_P(
    Axis, ScaleTest,
    ::testing::Values(ScaleCase{"AllSingleValue", kAllAutomatics, 0, 10, 1, 3, 3, 2.5, 3.5, 0.1},
                      ScaleCase{"AllSpan", kAllAutomatics, 0, 10, 1, -5, 15, -5, 15, 2},
                      ScaleCase{"AllSwappedArguments", kIMM, 0, 10, 1, 15, -5, -5, 15, 2},
                      ScaleCase{"IntervallMinBelowMax", {aaAutoIntervall, aaAutoMin}, 0, 10, 1, -10, 99, -10, 10, 2},
                      ScaleCase{"IntervallMinAboveMax", {aaAutoIntervall, aaAutoMin}, 0, 10, 1, 12, 20, 9, 10, 0.1},
                      ScaleCase{"IntervallMaxAboveMin", {aaAutoIntervall, aaAutoMax}, 4, 10, 1, -3, 24, 4, 24, 2},
                      ScaleCase{"IntervallMaxBelowMin", {aaAutoIntervall, aaAutoMax}, 4, 10, 1, 1, 3, 4, 5, 0.1},
                      ScaleCase{"IntervallOnly", {aaAutoIntervall}, 2, 7, 1, -100, 100, 2, 7, 0.5},
                      ScaleCase{"MinMaxSteps", {aaAutoMin, aaAutoMax}, 0, 10, 3, 1, 11, 1, 13, 3},
                      ScaleCase{
                          "MinMaxOneStepAtLeast", {aaAutoMin, aaAutoMax, aaAutoLabelFreq}, 0, 10, 3, 5, 5, 5, 8, 3},
                      ScaleCase{"MinSteps", {aaAutoMin}, 0, 10, 4, 1, 9, -2, 10, 4},
                      ScaleCase{"MinOneStepAtLeast", {aaAutoMin}, 0, 10, 4, 50, 60, 6, 10, 4},
                      ScaleCase{"MaxSteps", {aaAutoMax}, 0, 10, 3, 1, 10, 0, 12, 3},
                      ScaleCase{"MaxOneStepAtLeast", {aaAutoMax}, 0, 10, 3, 1, -5, 0, 3, 3},
                      ScaleCase{"LabelFreqOnlyChangesNothing", {aaAutoLabelFreq}, 1, 9, 2, -50, 50, 1, 9, 2},
                      ScaleCase{"NoneChangesNothing", {}, 1, 9, 2, -50, 50, 1, 9, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A tiny interval against a huge distance: k is found without taking 10^15 steps.
TEST_F(AxisTest, ScaleFindsLargeMultiplesByDivision)
{
    Manual(0, 10, 1e-9);
    axis.SetAutomatic({aaAutoMax});
    axis.Scale(1, 1e6);
    EXPECT_GE(axis.Max(), 1e6);
    // 10^15 * Intervall reaches 10^6 because the stored 1e-9 is slightly above 10^-9;
    // one interval fewer falls short.
    const long double k = std::nearbyint((static_cast<long double>(axis.Max()) - axis.Min()) / axis.Intervall());
    EXPECT_EQ(k, 1e15L);
    EXPECT_LT(static_cast<double>((k - 1) * static_cast<long double>(axis.Intervall())), 1e6);

    Manual(-10, 0, 1e-9);
    axis.SetAutomatic({aaAutoMin});
    axis.Scale(-1e6, -1);
    EXPECT_LE(axis.Min(), -1e6);
    // The quotient carries rounding, so it is brought to the nearest whole number before the
    // comparison.
    EXPECT_EQ(std::nearbyint((static_cast<long double>(axis.Max()) - axis.Min()) / axis.Intervall()), 1e15L);
}

// Adding 1 to 1e17 in double changes nothing; the search must still end.
TEST_F(AxisTest, ScaleEndsWhereRepeatedAdditionWouldStandStill)
{
    // Neighbouring doubles at 1e17 are 16 apart. The target lies 1024 above Min, a multiple of 16,
    // so it is stored exactly and 1024 steps of 1 must land on it.
    Manual(1e17, 2e17, 1);
    axis.SetAutomatic({aaAutoMax});
    axis.Scale(0, 1e17 + 1024);
    EXPECT_EQ(axis.Max(), 1e17 + 1024);
}

// ---- Setters: refusals and silent no-ops ---------------------------------------

struct RefusalCase {
    const char* name;
    std::function<void(TKVX_XYAxis&)> act;
    std::string message;
};

TEST_F(AxisTest, RefusedValuesShowTheirMessageAndChangeNothing)
{
    // Equal limits count as Min >= Max, so SetRange(4, 4, 0) breaks both rules and gets one
    // message that names both.
    const RefusalCase cases[] = {
        {"SetRange both", [](TKVX_XYAxis& a) { a.SetRange(4, 4, 0); },
         "Unzulässige Eigenschaftswerte: (Min >= Max) (Intervall <= 0) nicht zulässig !"},
        {"SetRange min", [](TKVX_XYAxis& a) { a.SetRange(5, 3, 1); },
         "Unzulässige Eigenschaftswerte: (Min >= Max) nicht zulässig !"},
        {"SetRange intervall", [](TKVX_XYAxis& a) { a.SetRange(0, 10, -1); },
         "Unzulässige Eigenschaftswerte: (Intervall <= 0) nicht zulässig !"},
        {"SetTics", [](TKVX_XYAxis& a) { a.SetTics(5); }, kReadOnly},
        {"SetMaxVisible", [](TKVX_XYAxis& a) { a.SetMaxVisible(3); }, kReadOnly},
        {"SetNumbPrec", [](TKVX_XYAxis& a) { a.SetNumbPrec("0502"); }, kNumbPrecForm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Manual(0, 10, 1);
        const TKVX_XYAxisSettings before = axis.Settings();
        c.act(axis);
        EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
        EXPECT_EQ(axis.Settings(), before);
        EXPECT_EQ(events, Events{});
    }
}

TEST_F(AxisTest, GuardedWritesAreIgnoredSilently)
{
    struct Case {
        const char* name;
        TKVX_XYAutomatic automatic;
        bool locked;
        std::function<void(TKVX_XYAxis&)> act;
    };
    // The lock is tested before the values: a bad SetRange on a locked axis shows no message. The
    // last case sets a non-empty automatic, under which a real change would raise two events, so
    // writing the same range must be recognised as no change.
    const Case cases[] = {
        {"Min under aaAutoMin", {aaAutoMin}, false, [](TKVX_XYAxis& a) { a.SetMin(5); }},
        {"Max under aaAutoMax", {aaAutoMax}, false, [](TKVX_XYAxis& a) { a.SetMax(20); }},
        {"Intervall under aaAutoIntervall", {aaAutoIntervall}, false, [](TKVX_XYAxis& a) { a.SetIntervall(3); }},
        {"Intervall -1 when 2", {}, false, [](TKVX_XYAxis& a) { a.SetIntervall(-1); }},
        {"Intervall 0 when 2", {}, false, [](TKVX_XYAxis& a) { a.SetIntervall(0); }},
        {"SetRange locked", {}, true, [](TKVX_XYAxis& a) { a.SetRange(1, 5, 1); }},
        {"bad SetRange locked", {}, true, [](TKVX_XYAxis& a) { a.SetRange(5, 1, 0); }},
        {"Min locked", {}, true, [](TKVX_XYAxis& a) { a.SetMin(5); }},
        {"Log locked", {}, true, [](TKVX_XYAxis& a) { a.SetLog(true); }},
        {"SetRange unchanged", {aaAutoLabelFreq}, false, [](TKVX_XYAxis& a) { a.SetRange(0, 10, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The range is stored while the axis is free; the automatics and the lock come after it
        // because they are what holds the tested write back.
        Manual(0, 10, 2);
        axis.SetAutomatic(c.automatic);
        if (c.locked)
            axis.Lock();
        events.clear();
        const TKVX_XYAxisSettings before = axis.Settings();
        c.act(axis);
        EXPECT_EQ(axis.Settings(), before);
        EXPECT_EQ(events, Events{});
        EXPECT_EQ(Shown(), std::vector<std::string>{});
    }
}

// The layout's automatic label frequency is written without notification.
TEST_F(AxisTest, StoreLabelFreqRaisesNothing)
{
    axis.StoreLabelFreq(4);
    EXPECT_EQ(axis.LabelFreq(), 4);
    EXPECT_EQ(events, Events{});
}

TEST_F(AxisTest, MinAndMaxKeepAtLeastOneUnitApart)
{
    Manual(0, 3, 1);
    // Min may not come closer to Max than 1: 5 is above Max 3, so 3 - 1 = 2 is stored and Max
    // stays.
    axis.SetMin(5);
    EXPECT_EQ(axis.Min(), 2);
    EXPECT_EQ(axis.Max(), 3);

    Manual(2, 6, 1);
    // Likewise from the other side: -4 is below Min 2, so Max becomes 2 + 1 = 3.
    axis.SetMax(-4);
    EXPECT_EQ(axis.Min(), 2);
    EXPECT_EQ(axis.Max(), 3);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_F(AxisTest, IntervallSetterRepairsANonPositiveStoredIntervall)
{
    TKVX_XYAxisSettings s;
    s.Automatic = {};
    s.Min = 2;
    s.Max = 7;
    s.Intervall = 0;
    axis.AssignSettings(s);
    // A request that is not positive normally changes nothing, but here the stored interval is 0
    // itself, so the whole span 7 - 2 = 5 is taken.
    axis.SetIntervall(-1);
    EXPECT_EQ(axis.Intervall(), 5);

    Manual(0, 10, 2);
    axis.SetIntervall(0.5);
    EXPECT_EQ(axis.Intervall(), 0.5);
}

TEST_F(AxisTest, BaseNotAboveOneBecomesTwo)
{
    axis.SetBase(1);
    EXPECT_EQ(Shown(), std::vector<std::string>{kInvalidValue});
    EXPECT_EQ(axis.Base(), 2);
    EXPECT_EQ(events, Events{});   // it was 2 already

    axis.SetBase(10);
    events.clear();
    CurrentScriptedDialogs()->Clear();
    axis.SetBase(-3);
    EXPECT_EQ(Shown(), std::vector<std::string>{kInvalidValue});
    EXPECT_EQ(axis.Base(), 2);
    EXPECT_EQ(events, Events{"log"});

    // NaN compares false with everything, so a test for base <= 1 would let it through, while
    // asking for base > 1 rejects it.
    axis.SetBase(std::nan(""));
    EXPECT_EQ(axis.Base(), 2);
}

TEST_F(AxisTest, NumbPrecAcceptsTwoCharactersBeforeTheColon)
{
    for (const char* text : {"05:02", "12:0", "05:123", "10:04"}) {
        SCOPED_TRACE(text);
        // Another text goes in first, since the axis starts with "05:02" and setting that again
        // would raise no event.
        axis.SetNumbPrec("07:01");
        CurrentScriptedDialogs()->Clear();
        events.clear();
        axis.SetNumbPrec(text);
        EXPECT_EQ(axis.NumbPrec(), text);
        EXPECT_EQ(events, Events{"change"});
        EXPECT_EQ(Shown(), std::vector<std::string>{});
    }
    axis.SetNumbPrec("05:123");
    EXPECT_EQ(axis.NumbPrecInt(), 5);
    EXPECT_EQ(axis.NumbPrecFrac(), 123);
}

TEST_F(AxisTest, NumbPrecRefusesOtherForms)
{
    // Two digits are needed before the colon and their value must be above 0: "5:02" and "123:4"
    // fail by width, "00:02" by value. After it at least one digit is needed, and -1 is below 0.
    for (const char* text : {"5:02", "00:02", "05:-1", "0502", "", ":02", "ab:02", "05:", "123:4"}) {
        SCOPED_TRACE(text);
        CurrentScriptedDialogs()->Clear();
        events.clear();
        axis.SetNumbPrec(text);
        EXPECT_EQ(axis.NumbPrec(), "05:02");
        EXPECT_EQ(events, Events{});
        EXPECT_EQ(Shown(), std::vector<std::string>{kNumbPrecForm});
    }
}

// ---- Notification ----------------------------------------------------------------

TEST_F(AxisTest, EachSetterRaisesItsNotifications)
{
    struct Case {
        const char* name;
        TKVX_XYAutomatic automatic;
        std::function<void(TKVX_XYAxis&)> act;
        Events expected;
    };
    // Range setters and SetAutomatic raise "range" before "change" when the automatics are not
    // empty afterwards, and "change" alone otherwise; so clearing the set gives one event and
    // filling it gives two. Log and Base raise "log" instead of "change". A write of the value
    // already held raises nothing.
    const Case cases[] =
        {
            {"SetRange, automatic empty", {}, [](TKVX_XYAxis& a) { a.SetRange(1, 5, 1); }, {"change"}},
            {"SetRange, automatic set",
             {aaAutoLabelFreq},
             [](TKVX_XYAxis& a) { a.SetRange(1, 5, 1); },
             {"range", "change"}},
            {"SetMin", {aaAutoMax}, [](TKVX_XYAxis& a) { a.SetMin(1); }, {"range", "change"}},
            {"SetMax", {}, [](TKVX_XYAxis& a) { a.SetMax(20); }, {"change"}},
            {"SetIntervall", {aaAutoMin}, [](TKVX_XYAxis& a) { a.SetIntervall(5); }, {"range", "change"}},
            {"Automatic to empty", {aaAutoMin}, [](TKVX_XYAxis& a) { a.SetAutomatic({}); }, {"change"}},
            {"Automatic to non-empty", {}, [](TKVX_XYAxis& a) { a.SetAutomatic({aaAutoMin}); }, {"range", "change"}},
            {"Automatic unchanged", {aaAutoMin}, [](TKVX_XYAxis& a) { a.SetAutomatic({aaAutoMin}); }, {}},
            {"Log", {}, [](TKVX_XYAxis& a) { a.SetLog(true); }, {"log"}},
            {"Log unchanged", {}, [](TKVX_XYAxis& a) { a.SetLog(false); }, {}},
            {"Base", {}, [](TKVX_XYAxis& a) { a.SetBase(10); }, {"log"}},
            {"Base unchanged", {}, [](TKVX_XYAxis& a) { a.SetBase(2); }, {}},
            {"LabelFreq", {}, [](TKVX_XYAxis& a) { a.SetLabelFreq(-3); }, {"change"}},
            {"LabelFreq unchanged", {}, [](TKVX_XYAxis& a) { a.SetLabelFreq(1); }, {}},
            {"Name", {}, [](TKVX_XYAxis& a) { a.SetName("Zeit"); }, {"change"}},
            {"Name unchanged", {}, [](TKVX_XYAxis& a) { a.SetName(""); }, {}},
            {"NumbType", {}, [](TKVX_XYAxis& a) { a.SetNumbType(ffFixed); }, {"change"}},
            {"ShowName", {}, [](TKVX_XYAxis& a) { a.SetShowName(true); }, {"change"}},
            {"NumbPrec unchanged", {}, [](TKVX_XYAxis& a) { a.SetNumbPrec("05:02"); }, {}},
            {"Lock and Unlock",
             {},
             [](TKVX_XYAxis& a) {
        a.Lock();
        a.Unlock();
             },
             {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Manual(0, 10, 2);
        axis.SetAutomatic(c.automatic);
        events.clear();
        c.act(axis);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(Shown(), std::vector<std::string>{});
    }
}

// The repaint after a range change sees what the rescale chose.
TEST_F(AxisTest, RangeHandlerRunsBeforeTheRepaint)
{
    Manual(0, 10, 1);
    axis.SetAutomatic({aaAutoIntervall});
    // The data limits passed to Scale have no influence here, as only the interval is automatic:
    // it becomes (4 - 0) / 10 = 0.4 in place of the 1 given to SetRange.
    axis.OnRangeChange = [](TKVX_XYAxis* a) { a->Scale(0, 0); };
    double seenIntervall = 0;
    axis.OnChange = [&](TKVX_XYAxis* a) { seenIntervall = a->Intervall(); };
    axis.SetRange(0, 4, 1);
    EXPECT_EQ(axis.Intervall(), 0.4);
    // Had OnChange run first, it would have seen 1.
    EXPECT_EQ(seenIntervall, 0.4);
}

// ---- Tick labels ---------------------------------------------------------------

struct LabelCase {
    // tick counts from 0, and the value is min + tick * intervall: tick 1 from -0.3 in steps of
    // 0.1 is -0.2. With log set, that value is the exponent and base is written before it: 3 * 0.5
    // with base 2.5 gives "2,5^1,5".
    double min, intervall;
    const char* numbPrec;
    TFloatFormat numbType;
    bool log;
    double base;
    int32_t tick;
    const char* text;
};

TEST_F(AxisTest, TickLabelText)
{
    const LabelCase cases[] = {
        {-0.3, 0.1, "05:02", ffGeneral, false, 2, 3, "0"},   // -2.8E-17 is a remainder
        {-0.3, 0.1, "05:02", ffGeneral, false, 2, 1, "-0,2"},
        {0, 0.00005, "05:02", ffGeneral, false, 2, 1, "0"},   // below 1E-4
        {0, 0.0002, "05:02", ffGeneral, false, 2, 1, "0,0002"},
        {0, 0.25, "05:02", ffFixed, false, 2, 3, "0,75"},
        {0, 1, "05:02", ffGeneral, true, 10, 2, "10^2"},
        {-1, 1, "05:02", ffGeneral, true, 10, 0, "10^-1"},
        {0, 0.5, "05:02", ffGeneral, true, 2.5, 3, "2,5^1,5"},
        // The extended tick value to more than a double's 15 digits.
        {0, 1.0 / 3, "17:02", ffGeneral, false, 2, 1, "0,33333333333333331"},
        {0, 1.0 / 3, "18:02", ffExponent, false, 2, 1, "3,33333333333333315E-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Ten intervals keep Max above Min, so SetRange accepts each case.
        Manual(c.min, c.min + 10 * c.intervall, c.intervall);
        axis.SetNumbPrec(c.numbPrec);
        axis.SetNumbType(c.numbType);
        axis.SetBase(c.base);
        axis.SetLog(c.log);
        EXPECT_EQ(axis.TickLabelText(c.tick), c.text);
    }
}

TEST(Power, ExtendedPrecisionAndFailures)
{
    EXPECT_NEAR(static_cast<double>(Power(10, 2)), 100, 1e-13);
    EXPECT_NEAR(static_cast<double>(Power(2, 0.5)), std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(static_cast<double>(Power(10, -4)), 1e-4, 1e-19);
    // A base that is not positive is refused, even where the result would be defined, as (-2)^2 =
    // 4.
    EXPECT_THROW(Power(0, 1), EMathError);
    EXPECT_THROW(Power(-2, 2), EMathError);
}

// ---- Assign ------------------------------------------------------------------

TEST_F(AxisTest, AssignCopiesTheSettingsAndRaisesOnChange)
{
    TKVX_XYAxis source;
    bool sourceNotified = false;
    source.OnChange = [&](TKVX_XYAxis*) { sourceNotified = true; };
    source.SetAutomatic({aaAutoLabelFreq});
    source.SetBase(10);
    source.SetLog(true);
    source.SetRange(-3, 7, 0.5);
    source.SetLabelFreq(3);
    source.SetNumbPrec("08:03");
    source.SetNumbType(ffExponent);
    source.SetName("Weg");
    source.SetShowName(true);
    // Locked last, because a locked axis ignores writes such as SetRange. The flag is then reset,
    // since the setters above have raised OnChange.
    source.Lock();
    sourceNotified = false;

    axis.Assign(source);
    EXPECT_EQ(axis.Settings(), source.Settings());
    EXPECT_TRUE(axis.Locked());
    EXPECT_EQ(axis.Name(), "Weg");
    // One event for the whole copy, though the range, the base and the log flag changed as well.
    EXPECT_EQ(events, Events{"change"});
    EXPECT_FALSE(sourceNotified);

    // The callbacks stay the target's own.
    events.clear();
    // The copied lock does not hold this write back; LabelFreq goes from 3 to 9 and raises the
    // target's own handler.
    axis.SetLabelFreq(9);
    EXPECT_EQ(events, Events{"change"});
}

TEST_F(AxisTest, AssignFromAnotherKindChangesNothing)
{
    TKVX_ZAxis z;
    const TKVX_XYAxisSettings before = axis.Settings();
    // The cast picks the overload that takes any TKVX_Persistent; it must find out the kind at run
    // time and leave the axis alone for a Z axis or null.
    axis.Assign(static_cast<const TKVX_Persistent*>(&z));
    axis.Assign(static_cast<const TKVX_Persistent*>(nullptr));
    EXPECT_EQ(axis.Settings(), before);
    EXPECT_EQ(events, Events{});

    TKVX_XYAxis other;
    other.SetName("y");
    TKVX_Persistent* generic = &axis;
    generic->Assign(&other);
    EXPECT_EQ(axis.Name(), "y");
}

TEST_F(AxisTest, AssignFailureIsRenamed)
{
    // The copy brings in Intervall 0, then this handler asks for Tics and fails inside Assign; the
    // message that leaves names Assign and no longer GetTics.
    axis.OnChange = [](TKVX_XYAxis* a) { a->Tics(); };
    TKVX_XYAxisSettings broken;
    broken.Intervall = 0;
    TKVX_XYAxis source;
    source.AssignSettings(broken);
    EXPECT_EQ(FailureOf([&] { axis.Assign(source); }), "Fehler in TKVX_XYAxis.Assign");

    TKVX_ZAxis z;
    z.OnChange = [](TKVX_ZAxis*) { throw EListError("inner"); };
    TKVX_ZAxis zs;
    zs.SetInverted(true);
    EXPECT_EQ(FailureOf([&] { z.Assign(zs); }), "Fehler in TKVX_ZAxis.Assign");
}

// ---- Z axis --------------------------------------------------------------------

TEST(ZAxis, SettersStoreAndNotifyOnChangeOnly)
{
    TKVX_ZAxis z;
    int changes = 0;
    z.OnChange = [&](TKVX_ZAxis* s) {
        EXPECT_EQ(s, &z);
        ++changes;
    };

    // Lengths below 10 are raised to 10: the default 50 becomes 10, which is a change.
    z.SetLength(3);
    EXPECT_EQ(z.Length(), 10);
    EXPECT_EQ(changes, 1);
    z.SetLength(0);   // becomes 10 again: no change
    EXPECT_EQ(changes, 1);
    z.SetLength(1200);
    EXPECT_EQ(z.Length(), 1200);

    z.SetAngle(90);   // stored as given
    EXPECT_EQ(z.Angle(), 90);
    z.SetAngle(90);
    z.SetInverted(true);
    z.SetInverted(true);
    // The four changes are length 10, length 1200, angle 90 and the inverted flag; the repeats
    // added none.
    EXPECT_EQ(changes, 4);
}

TEST(ZAxis, AssignCopiesAllThreeAndRaisesOnChange)
{
    TKVX_ZAxis source;
    source.SetAngle(45);
    source.SetInverted(true);
    source.SetLength(200);

    TKVX_ZAxis z;
    int changes = 0;
    z.OnChange = [&](TKVX_ZAxis*) { ++changes; };
    z.Assign(source);
    EXPECT_EQ(z.Angle(), 45);
    EXPECT_TRUE(z.Inverted());
    EXPECT_EQ(z.Length(), 200);
    EXPECT_EQ(changes, 1);

    TKVX_XYAxis xy;
    z.Assign(static_cast<const TKVX_Persistent*>(&xy));
    EXPECT_EQ(z.Angle(), 45);
    EXPECT_EQ(changes, 1);
}

}   // namespace

/*
 * Keeps the settings of the chart axes consistent and derives ticks, labels and automatic ranges
 * from them. Setters drop a value equal to the present one, check or correct the rest, store it
 * and then call the handlers. Changes of minimum, maximum and interval by setter meet in SetRange,
 * which tests all three before storing any. Scale instead writes the fields directly, without a
 * look at Locked and without calling handlers. Tick counts and values are not stored but computed
 * from the range on demand.
 */
#include "chart/model/KVX_Diverses.h"

#include <cmath>
#include <limits>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"

namespace {

const char* const kInvalidValue = "Unzulässiger Wert für diese Eigenschaft !";
const char* const kReadOnly = "Eigenschaft mit Nur-Lese-Zugriff !";
const char* const kNumbPrecForm = "Wert muß in der Form 'aa:bb' (a,b ganzzahlig/ a>0,b>=0) vorliegen !";

// Up to this many steps the multiple of the interval is built by repeated addition in
// double, so the rounding of every step shows in the result; beyond it, k is found by
// division, which keeps a tiny interval against a huge distance from taking forever.
constexpr int kMaxSteps = 10000;
// A few neighbours around the divided k are enough to absorb its rounding.
constexpr int kNeighbourChecks = 4;

// Smallest k >= 1 with start + k * step >= target; returns start + k * step.
double StepUp(double start, double step, double target)
{
    // At least one step is taken, even when the target already lies at or below start. From 0 in
    // steps of 0.1 to 0.3 the sums are 0.1, 0.2 and 0.30000000000000004, and that last sum is
    // returned as it is.
    double v = start;
    for (int k = 0; k < kMaxSteps; ++k) {
        v += step;
        if (v >= target)
            return v;
    }
    // Negated so that a NaN step also ends here, along with zero and negative ones.
    if (!(step > 0))
        return start + step;   // no multiple can reach the target
    auto value = [&](long double k) { return static_cast<double>(start + k * static_cast<long double>(step)); };
    long double k = std::ceil((static_cast<long double>(target) - start) / step);
    // An infinite or NaN quotient has no usable k; the sum reached by the loop is returned
    // instead.
    if (!std::isfinite(k))
        return v;
    if (k < 1)
        k = 1;
    // Rounding can leave k one too high or too low: first go down while a smaller multiple still
    // reaches the target, then up until the target is reached.
    for (int n = 0; n < kNeighbourChecks && k > 1 && value(k - 1) >= target; ++n)
        k -= 1;
    for (int n = 0; n < kNeighbourChecks && value(k) < target; ++n)
        k += 1;
    return value(k);
}

// Smallest k >= 1 with start - k * step <= target; returns start - k * step.
double StepDown(double start, double step, double target)
{
    // Mirror image of StepUp: from 10 in steps of 3 down to 2 the values are 7, 4 and 1, and 1 is
    // returned.
    double v = start;
    for (int k = 0; k < kMaxSteps; ++k) {
        v -= step;
        if (v <= target)
            return v;
    }
    if (!(step > 0))
        return start - step;
    auto value = [&](long double k) { return static_cast<double>(start - k * static_cast<long double>(step)); };
    long double k = std::ceil((static_cast<long double>(start) - target) / step);
    if (!std::isfinite(k))
        return v;
    if (k < 1)
        k = 1;
    for (int n = 0; n < kNeighbourChecks && k > 1 && value(k - 1) <= target; ++n)
        k -= 1;
    for (int n = 0; n < kNeighbourChecks && value(k) > target; ++n)
        k += 1;
    return value(k);
}

// Position of the first ':' counted from 1, 0 when absent.
size_t ColonPos(const std::string& s)
{
    // Counting from 1 makes p - 1 the length of the text before the colon and p the index of the
    // text after it; for "08:2" p is 3. Without a colon, substr(0) yields the whole text.
    size_t p = s.find(':');
    return p == std::string::npos ? 0 : p + 1;
}

}   // namespace

long double Power(long double base, long double exponent)
{
    // Computed through the logarithm, so base 0 fails for every exponent, even a positive one.
    if (base == 0)
        throw EMathError("Gleitkommadivision durch Null");
    if (!(base > 0))
        throw EMathError("Ungültige Gleitkommaoperation");
    long double r = std::exp(exponent * std::log(base));
    if (std::isinf(r))
        throw EMathError("Gleitkommaüberlauf");
    return r;
}

// ---------------------------------------------------------------------------------
// TKVX_XYAxis

void TKVX_XYAxis::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TKVX_XYAxis::RangeChanged()
{
    // Without any automatic flag there is nothing to rescale, and the range handler is not called.
    if (!s_.Automatic.Empty() && OnRangeChange)
        OnRangeChange(this);
}

void TKVX_XYAxis::LogChanged()
{
    if (OnLogChange)
        OnLogChange(this);
}

void TKVX_XYAxis::SetAutomatic(TKVX_XYAutomatic v)
{
    if (v == s_.Automatic)
        return;
    // Stored before the notifications because RangeChanged tests the new flags: clearing the last
    // one calls only OnChange.
    s_.Automatic = v;
    RangeChanged();
    Changed();
}

void TKVX_XYAxis::SetBase(double v)
{
    // Also catches NaN. After the message the axis does not keep its old base but gets 2.
    if (!(v > 1)) {
        CurrentDialogs().Information(kInvalidValue);
        v = 2;
    }
    if (v == s_.Base)
        return;
    s_.Base = v;
    LogChanged();
}

void TKVX_XYAxis::SetIntervall(double v)
{
    if (v == s_.Intervall || s_.Automatic.Contains(aaAutoIntervall))
        return;
    // A value that is not positive is ignored without a message while the present interval is
    // usable; otherwise the whole range becomes one interval.
    if (v > 0)
        SetRange(s_.Min, s_.Max, v);
    else if (!(s_.Intervall > 0))
        SetRange(s_.Min, s_.Max, s_.Max - s_.Min);
}

void TKVX_XYAxis::SetLabelFreq(int32_t v)
{
    if (v == s_.LabelFreq)
        return;
    s_.LabelFreq = v;
    Changed();
}

void TKVX_XYAxis::SetLog(bool v)
{
    if (s_.Locked || v == s_.Log)
        return;
    s_.Log = v;
    LogChanged();
}

void TKVX_XYAxis::SetMax(double v)
{
    if (v == s_.Max || s_.Automatic.Contains(aaAutoMax))
        return;
    // A maximum at or below the minimum is corrected, not refused: with Min 5, a value of 3
    // becomes 6.
    if (v <= s_.Min)
        v = s_.Min + 1;
    SetRange(s_.Min, v, s_.Intervall);
}

void TKVX_XYAxis::SetMin(double v)
{
    if (v == s_.Min || s_.Automatic.Contains(aaAutoMin))
        return;
    // Corrected likewise: with Max 10, a value of 12 becomes 9.
    if (v >= s_.Max)
        v = s_.Max - 1;
    SetRange(v, s_.Max, s_.Intervall);
}

void TKVX_XYAxis::SetName(const std::string& v)
{
    if (v == s_.Name)
        return;
    s_.Name = v;
    Changed();
}

void TKVX_XYAxis::SetNumbPrec(const std::string& v)
{
    if (v == s_.NumbPrec)
        return;
    const size_t p = ColonPos(v);
    int32_t a = 0;
    int32_t b = 0;
    const bool ok = TryStrToInt(p > 0 ? v.substr(0, p - 1) : std::string(), a) && TryStrToInt(v.substr(p), b);
    // The colon must be the third character, so the first number takes exactly two places: "08:2"
    // passes, "8:2" does not.
    if (!ok || a <= 0 || b < 0 || p != 3) {
        CurrentDialogs().Information(kNumbPrecForm);
        return;
    }
    s_.NumbPrec = v;
    Changed();
}

void TKVX_XYAxis::SetNumbType(TFloatFormat v)
{
    if (v == s_.NumbType)
        return;
    s_.NumbType = v;
    Changed();
}

void TKVX_XYAxis::SetShowName(bool v)
{
    if (v == s_.ShowName)
        return;
    s_.ShowName = v;
    Changed();
}

void TKVX_XYAxis::SetTics(int32_t) { CurrentDialogs().Information(kReadOnly); }

void TKVX_XYAxis::SetMaxVisible(double) { CurrentDialogs().Information(kReadOnly); }

void TKVX_XYAxis::SetRange(double newMin, double newMax, double newIntervall)
{
    if (s_.Locked)
        return;
    // Both tests are negated so that NaN counts as bad too.
    const bool badRange = !(newMin < newMax);
    const bool badIntervall = !(newIntervall > 0);
    if (badRange || badIntervall) {
        std::string text = "Unzulässige Eigenschaftswerte: ";
        if (badRange)
            text += "(Min >= Max) ";
        if (badIntervall)
            text += "(Intervall <= 0) ";
        text += "nicht zulässig !";
        CurrentDialogs().Information(text);
        return;
    }
    if (newMin == s_.Min && newMax == s_.Max && newIntervall == s_.Intervall)
        return;
    s_.Min = newMin;
    s_.Max = newMax;
    s_.Intervall = newIntervall;
    // OnRangeChange runs first, so whatever its handler alters is in place when OnChange is
    // called.
    RangeChanged();
    Changed();
}

bool RangeTics(double min, double max, double intervall, int32_t& tics)
{
    if (intervall == 0)
        return false;
    // The quotient in extended precision, then rounded to a double: computing it in
    // double alone gives other counts at the edges.
    const double q = static_cast<double>((static_cast<long double>(max) - min) / static_cast<long double>(intervall));
    const double t = std::trunc(q);
    // A count that no tick loop could run is a failure, not a wrapped number.
    if (!(std::fabs(t) < 2147483647.0))
        return false;
    // A started interval counts as a whole one: 0 to 10 by 3 gives 3.33 and thus 4, by 2.5 exactly
    // 4. The bound above leaves room for the added 1.
    tics = static_cast<int32_t>(t) + (q == t ? 0 : 1);
    return true;
}

int32_t TKVX_XYAxis::Tics() const
{
    return Guarded("Fehler in TKVX_XYAxis.GetTics", [&]() -> int32_t {
        // Tested apart from RangeTics, which returns false for this case too, to give the division
        // its own message.
        if (s_.Intervall == 0)
            throw EMathError("Gleitkommadivision durch Null");
        int32_t tics = 0;
        if (!RangeTics(s_.Min, s_.Max, s_.Intervall, tics))
            throw EMathError("Ungültige Gleitkommaoperation");
        return tics;
    });
}

double TKVX_XYAxis::MaxVisible() const
{
    // Can lie beyond Max: 0 to 10 by 3 has 4 tics and ends at 12.
    return static_cast<double>(static_cast<long double>(s_.Min) + static_cast<long double>(Tics()) * s_.Intervall);
}

int32_t TKVX_XYAxis::NumbPrecInt() const
{
    return Guarded("Fehler in TKVX_XYAxis.GetNumbPrecInt", [&]() -> int32_t {
        const size_t p = ColonPos(s_.NumbPrec);
        return StrToInt(p > 0 ? s_.NumbPrec.substr(0, p - 1) : std::string());
    });
}

int32_t TKVX_XYAxis::NumbPrecFrac() const
{
    return Guarded("Fehler in TKVX_XYAxis.GetNumbPrecFrac",
                   [&]() -> int32_t { return StrToInt(s_.NumbPrec.substr(ColonPos(s_.NumbPrec))); });
}

long double TKVX_XYAxis::TickValue(int32_t i) const
{
    // Multiplied rather than summed up, so rounding errors do not pile up from tick to tick.
    return static_cast<long double>(s_.Min) + static_cast<long double>(i) * s_.Intervall;
}

std::string TKVX_XYAxis::TickLabelText(int32_t i) const
{
    long double v = TickValue(i);
    // The limit for zero lies two places below the last one shown: with 2 digits, values under
    // 0.0001 in size count as 0.
    const int32_t digits = NumbPrecFrac();
    // Remainders of the arithmetic such as -1.2E-17 show as 0.
    if (std::fabs(v) < 1 / Power(10, static_cast<long double>(digits) + 2))
        v = 0;
    std::string text = FloatToStrF(v, s_.NumbType, NumbPrecInt(), digits);
    // On a logarithmic axis the tick value is the exponent: base 10 and the text "3" give "10^3".
    if (s_.Log)
        text = FloatToStr(s_.Base) + "^" + text;
    return text;
}

void TKVX_XYAxis::Scale(double dataMin, double dataMax)
{
    // The data limits may come in either order.
    const double lo = dataMin < dataMax ? dataMin : dataMax;
    const double hi = dataMin < dataMax ? dataMax : dataMin;
    const bool autoIntervall = s_.Automatic.Contains(aaAutoIntervall);
    const bool autoMin = s_.Automatic.Contains(aaAutoMin);
    const bool autoMax = s_.Automatic.Contains(aaAutoMax);

    if (autoIntervall) {
        if (autoMin && autoMax) {
            // A single value has no extent, so it is centred in a range of width 1: 5 gives 4.5 to
            // 5.5 in ten steps.
            if (lo == hi) {
                s_.Min = lo - 0.5;
                s_.Max = hi + 0.5;
                s_.Intervall = 0.1;
            } else {
                s_.Min = lo;
                s_.Intervall = (hi - lo) / 10;
                // Derived from the rounded interval instead of taken from hi, so that Max is Min
                // plus ten of the stored intervals.
                s_.Max = s_.Min + 10 * s_.Intervall;
            }
        } else if (autoMin) {
            // Max is fixed here. Data entirely at or above it cannot set the minimum, so a range
            // of width 1 below Max is used.
            if (lo < s_.Max) {
                s_.Intervall = (s_.Max - lo) / 10;
                s_.Min = s_.Max - 10 * s_.Intervall;
            } else {
                s_.Min = s_.Max - 1;
                s_.Intervall = 0.1;
            }
        } else if (autoMax) {
            if (hi > s_.Min) {
                s_.Intervall = (hi - s_.Min) / 10;
                s_.Max = s_.Min + 10 * s_.Intervall;
            } else {
                s_.Max = s_.Min + 1;
                s_.Intervall = 0.1;
            }
        } else {
            s_.Intervall = (s_.Max - s_.Min) / 10;
        }
        return;
    }
    // With a fixed interval the free end moves by whole intervals until it covers the data: 2 to
    // 10 by 3 passes 5 and 8 and ends at 11.
    if (autoMin && autoMax) {
        s_.Min = lo;
        s_.Max = StepUp(s_.Min, s_.Intervall, hi);
    } else if (autoMin) {
        s_.Min = StepDown(s_.Max, s_.Intervall, lo);
    } else if (autoMax) {
        s_.Max = StepUp(s_.Min, s_.Intervall, hi);
    }
}

void TKVX_XYAxis::AssignSettings(const TKVX_XYAxisSettings& source)
{
    Guarded("Fehler in TKVX_XYAxis.Assign", [&] {
        // Takes over everything, Locked included, without the checks of the setters. The handlers
        // are not part of the settings and stay; only OnChange is called, not those for range or
        // logarithm.
        s_ = source;
        Changed();
    });
}

void TKVX_XYAxis::Assign(const TKVX_XYAxis& source) { AssignSettings(source.s_); }

void TKVX_XYAxis::Assign(const TKVX_Persistent* source)
{
    // A null source or one of another type is ignored without a message.
    if (const auto* axis = dynamic_cast<const TKVX_XYAxis*>(source))
        Assign(*axis);
}

// ---------------------------------------------------------------------------------
// TKVX_ZAxis

void TKVX_ZAxis::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TKVX_ZAxis::SetAngle(TKVX_ZAngle v)
{
    if (v == angle_)
        return;
    angle_ = v;
    Changed();
}

void TKVX_ZAxis::SetInverted(bool v)
{
    if (v == inverted_)
        return;
    inverted_ = v;
    Changed();
}

void TKVX_ZAxis::SetLength(uint16_t v)
{
    // Raised before the comparison, so setting 5 on a length of 10 changes nothing and calls no
    // handler.
    if (v < 10)
        v = 10;
    if (v == length_)
        return;
    length_ = v;
    Changed();
}

void TKVX_ZAxis::Assign(const TKVX_ZAxis& source)
{
    Guarded("Fehler in TKVX_ZAxis.Assign", [&] {
        angle_ = source.angle_;
        inverted_ = source.inverted_;
        length_ = source.length_;
        // Called even when all three values were the same before.
        Changed();
    });
}

void TKVX_ZAxis::Assign(const TKVX_Persistent* source)
{
    if (const auto* axis = dynamic_cast<const TKVX_ZAxis*>(source))
        Assign(*axis);
}

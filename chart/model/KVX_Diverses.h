#pragma once
// The chart's axes: settings with validation and change notification, the choice
// of range and interval from data extremes, and the text of a tick label.
#include <cstdint>
#include <functional>
#include <string>

#include "chart/model/KurvexTypes.h"

// Objects whose settings can be copied from another object of the same kind.
// A source of another kind changes nothing.
class TKVX_Persistent {
public:
    virtual ~TKVX_Persistent() = default;
    virtual void Assign(const TKVX_Persistent* source) { (void)source; }
};

// exp(exponent * ln base) in extended precision. Throws EMathError when base <= 0
// (the logarithm fails) or the result overflows.
long double Power(long double base, long double exponent);

// The number of tick intervals of a range from min to max by intervall, as an axis counts
// them; false where no tick loop could run that many (or the quotient is no number), as
// for a range of -1E300 to 1E300 by 0,5.
bool RangeTics(double min, double max, double intervall, int32_t& tics);

// Every persisted setting of an x or y axis, in declared order, with a new axis's values.
struct TKVX_XYAxisSettings {
    TKVX_XYAutomatic Automatic = kAllAutomatics;
    double Base = 2;
    double Intervall = 1;
    int32_t LabelFreq = 1;
    bool Log = false;
    double Max = 10;
    double Min = 0;
    std::string Name;
    std::string NumbPrec = "05:02";
    TFloatFormat NumbType = ffGeneral;
    bool ShowName = false;
    bool Locked = false;

    bool operator==(const TKVX_XYAxisSettings&) const = default;
};

class TKVX_XYAxis : public TKVX_Persistent {
public:
    using Event = std::function<void(TKVX_XYAxis* sender)>;

    TKVX_XYAxis() = default;
    // Not copyable: the callbacks belong to the owner. Copy settings with Assign.
    TKVX_XYAxis(const TKVX_XYAxis&) = delete;
    TKVX_XYAxis& operator=(const TKVX_XYAxis&) = delete;

    // Getters.
    TKVX_XYAutomatic Automatic() const { return s_.Automatic; }
    double Base() const { return s_.Base; }
    double Intervall() const { return s_.Intervall; }
    int32_t LabelFreq() const { return s_.LabelFreq; }
    bool Log() const { return s_.Log; }
    double Max() const { return s_.Max; }
    double Min() const { return s_.Min; }
    const std::string& Name() const { return s_.Name; }
    const std::string& NumbPrec() const { return s_.NumbPrec; }
    TFloatFormat NumbType() const { return s_.NumbType; }
    bool ShowName() const { return s_.ShowName; }
    bool Locked() const { return s_.Locked; }

    // Setters: compare first, validate, notify. Refusals show an information box.
    void SetAutomatic(TKVX_XYAutomatic v);
    void SetBase(double v);
    void SetIntervall(double v);
    void SetLabelFreq(int32_t v);
    void SetLog(bool v);
    void SetMax(double v);
    void SetMin(double v);
    void SetName(const std::string& v);
    void SetNumbPrec(const std::string& v);
    void SetNumbType(TFloatFormat v);
    void SetShowName(bool v);
    // Read-only properties: writing shows "Eigenschaft mit Nur-Lese-Zugriff !".
    void SetTics(int32_t v);
    void SetMaxVisible(double v);

    // Min, Max and Intervall together; ignored while Locked, refused with a message
    // when Min >= Max or Intervall <= 0.
    void SetRange(double newMin, double newMax, double newIntervall);

    void Lock() { s_.Locked = true; }
    void Unlock() { s_.Locked = false; }

    // Derived values. Failures throw Exception("Fehler in TKVX_XYAxis.<Getter>").
    int32_t Tics() const;           // number of tick intervals
    double MaxVisible() const;      // Min + Tics * Intervall
    int32_t NumbPrecInt() const;    // precision: the number before ':'
    int32_t NumbPrecFrac() const;   // digits: the number after ':'

    // Value of tick i (0 <= i <= Tics) in extended precision: Min + i * Intervall.
    long double TickValue(int32_t i) const;
    // The label of tick i: number format of NumbType/NumbPrec, near-zero shown as 0,
    // "<Base>^" before it on a logarithmic axis.
    std::string TickLabelText(int32_t i) const;

    // Chooses Min, Max and Intervall from the data extremes as Automatic allows.
    // Writes directly: no validation, no notification, Locked not consulted.
    void Scale(double dataMin, double dataMax);

    // The automatic label frequency of the layout; raises nothing.
    void StoreLabelFreq(int32_t v) { s_.LabelFreq = v; }

    // Copies Automatic, Base, Log, Intervall, Max, Min, LabelFreq, NumbPrec, NumbType,
    // Name, ShowName and Locked (not the callbacks), then OnChange.
    // Failures throw Exception("Fehler in TKVX_XYAxis.Assign").
    void Assign(const TKVX_XYAxis& source);
    void Assign(const TKVX_Persistent* source) override;
    // The same from / to a plain snapshot (the component's per-family axis memory).
    void AssignSettings(const TKVX_XYAxisSettings& source);
    const TKVX_XYAxisSettings& Settings() const { return s_; }

    Event OnChange;        // any setting changed
    Event OnLogChange;     // Log or Base changed
    Event OnRangeChange;   // range or Automatic changed while Automatic is not empty

private:
    void Changed();
    void RangeChanged();
    void LogChanged();

    TKVX_XYAxisSettings s_;
};

// The depth direction of the 3D view.
class TKVX_ZAxis : public TKVX_Persistent {
public:
    using Event = std::function<void(TKVX_ZAxis* sender)>;

    TKVX_ZAxis() = default;
    TKVX_ZAxis(const TKVX_ZAxis&) = delete;
    TKVX_ZAxis& operator=(const TKVX_ZAxis&) = delete;

    TKVX_ZAngle Angle() const { return angle_; }
    bool Inverted() const { return inverted_; }
    uint16_t Length() const { return length_; }

    void SetAngle(TKVX_ZAngle v);   // stored as given (10 ... 80 is the dialog's range)
    void SetInverted(bool v);
    void SetLength(uint16_t v);   // below 10 becomes 10

    // Copies Angle, Inverted and Length, then OnChange.
    // Failures throw Exception("Fehler in TKVX_ZAxis.Assign").
    void Assign(const TKVX_ZAxis& source);
    void Assign(const TKVX_Persistent* source) override;

    Event OnChange;

private:
    void Changed();

    TKVX_ZAngle angle_ = 30;
    bool inverted_ = false;
    uint16_t length_ = 50;
};

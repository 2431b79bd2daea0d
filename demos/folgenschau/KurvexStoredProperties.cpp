/*
 * Applies the settings a window description left on the chart widget as dynamic properties, each
 * through the setter that a table assigns to its name. SetterFor finds the row, Stored checks and
 * converts the value, and the row's function calls the chart or one of its axes. The tables work
 * in this one direction only and hold no read functions. ChartLoaded is a separate step that the
 * caller takes after the properties are applied.
 */
#include "demos/folgenschau/KurvexStoredProperties.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <string>

#include "chart/widgets/Kurvex.h"
#include "platform/Exception.h"

namespace {

[[noreturn]] void BadValue(const std::string& name)
{
    throw Exception("Ungültiger Wert für die Eigenschaft " + name + " von TKurvex");
}

// The value converters name the property in their failure.
struct Stored {
    std::string name;
    // Refers to the caller's value without copying it, so the QVariant has to live as long as this
    // object.
    const QVariant& value;

    bool Bool() const
    {
        // toBool() converts other types too, for example the number 1 to true, so the type is
        // checked first.
        if (value.typeId() != QMetaType::Bool)
            BadValue(name);
        return value.toBool();
    }

    // The range includes lo and hi. It has to fit the type the caller casts to: with 0 to
    // UINT16_MAX a Length of 65536 throws, where the cast alone would make it 0.
    int64_t Int(int64_t lo, int64_t hi) const
    {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (value.typeId() != QMetaType::Int || !ok || v < lo || v > hi)
            BadValue(name);
        return v;
    }

    double Double() const
    {
        // An integral number in the description is a number all the same.
        if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Int)
            BadValue(name);
        return value.toDouble();
    }

    std::string Text() const
    {
        // Without this test toString() would accept a number and turn it into text.
        if (value.typeId() != QMetaType::QString)
            BadValue(name);
        return value.toString().toStdString();
    }

    // One member out of names[0 ... count-1], by its name.
    template <class E>
    E Member(const char* (*nameOf)(E), int count) const
    {
        const std::string text = Text();
        // The index is cast to the enumeration, which therefore must run from 0 to count-1 without
        // gaps.
        for (int i = 0; i < count; ++i) {
            if (text == nameOf(static_cast<E>(i)))
                return static_cast<E>(i);
        }
        BadValue(name);
    }

    template <class E>
    SmallSet<E> Members(const char* (*nameOf)(E), int count) const
    {
        SmallSet<E> set;
        // Empty parts are skipped, so an empty text gives the empty set and a comma at the end
        // does no harm. Blanks around a name are trimmed below.
        const QStringList parts = QString::fromStdString(Text()).split(',', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const std::string member = part.trimmed().toStdString();
            int i = 0;
            while (i < count && member != nameOf(static_cast<E>(i)))
                ++i;
            // Reaching count means that no name matched; a single such part makes the whole value
            // invalid.
            if (i == count)
                BadValue(name);
            set.Include(static_cast<E>(i));
        }
        return set;
    }
};

const char* DimensionName(TKVX_Dimension d) { return d == dim2D ? "dim2D" : "dim3D"; }
// The value is used directly as an index, so it must be 0, 1 or 2. The Legend row passes the count
// 3 to Member(), which keeps to that range; the names must stay in the order of the enumeration.
const char* LegendName(TKVX_Legend l)
{
    static const char* const names[] = {"leNone", "leAlignTop", "leAlignRight"};
    return names[l];
}
const char* BorderStyleName(TKurvex::TBorderStyle b) { return b == TKurvex::TBorderStyle::None ? "None" : "Single"; }

// The counts depend on the named enumerator being the last one. A value added behind it would not
// be found by name until the count is changed.
constexpr int kGraphicTypes = gtHundredPercentBeams + 1;
constexpr int kFloatFormats = ffCurrency + 1;
constexpr int kHelpLines = hlHorizZeroLine + 1;
constexpr int kAutomatics = aaAutoMax + 1;
constexpr int kToolbarButtons = tbButtonAbout + 1;

using Apply = void (*)(TKurvex&, const Stored&);
struct Setter {
    const char* name;
    Apply apply;
};

// Axis is a template argument and not a capture, so the lambdas still convert to the function
// pointers that Setter holds.
template <TKVX_XYAxis& (TKurvex::*Axis)()>
constexpr Setter kAxisSetters[] = {
    {"Automatic", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetAutomatic(v.Members(AutomaticName, kAutomatics)); }},
    {"Base", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetBase(v.Double()); }},
    {"Intervall", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetIntervall(v.Double()); }},
    {"LabelFreq", [](TKurvex& k, const Stored& v) {
         (k.*Axis)().SetLabelFreq(static_cast<int32_t>(v.Int(INT32_MIN, INT32_MAX)));
     }},
    {"Log", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetLog(v.Bool()); }},
    {"Max", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetMax(v.Double()); }},
    {"Min", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetMin(v.Double()); }},
    {"Name", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetName(v.Text()); }},
    {"NumbPrec", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetNumbPrec(v.Text()); }},
    {"NumbType", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetNumbType(v.Member(FloatFormatName, kFloatFormats)); }},
    {"ShowName", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetShowName(v.Bool()); }},
};

constexpr Setter kZAxisSetters[] = {
    {"Angle", [](TKurvex& k, const Stored& v) { k.ZAxis().SetAngle(static_cast<TKVX_ZAngle>(v.Int(0, UINT8_MAX))); }},
    {"Inverted", [](TKurvex& k, const Stored& v) { k.ZAxis().SetInverted(v.Bool()); }},
    {"Length", [](TKurvex& k, const Stored& v) { k.ZAxis().SetLength(static_cast<uint16_t>(v.Int(0, UINT16_MAX))); }},
};

// The counts 2, 2 and 3 for BorderStyle, Dimension and Legend belong to the name functions above
// and must change together with them.
constexpr Setter kChartSetters[] = {
    {"AutoSave", [](TKurvex& k, const Stored& v) { k.SetAutoSave(v.Bool()); }},
    {"BorderStyle", [](TKurvex& k, const Stored& v) { k.SetBorderStyle(v.Member(BorderStyleName, 2)); }},
    {"CanClickObjects", [](TKurvex& k, const Stored& v) { k.SetCanClickObjects(v.Bool()); }},
    {"CanEditValues", [](TKurvex& k, const Stored& v) { k.SetCanEditValues(v.Bool()); }},
    {"DefaultFilePrefix", [](TKurvex& k, const Stored& v) { k.SetDefaultFilePrefix(v.Text()); }},
    {"Dimension", [](TKurvex& k, const Stored& v) { k.SetDimension(v.Member(DimensionName, 2)); }},
    {"FirstColHeader", [](TKurvex& k, const Stored& v) { k.SetFirstColHeader(v.Bool()); }},
    {"FirstRowHeader", [](TKurvex& k, const Stored& v) { k.SetFirstRowHeader(v.Bool()); }},
    {"GraphicType", [](TKurvex& k, const Stored& v) { k.SetGraphicType(v.Member(GraphicTypeName, kGraphicTypes)); }},
    {"HelpLines", [](TKurvex& k, const Stored& v) { k.SetHelpLines(v.Members(HelpLineName, kHelpLines)); }},
    {"Legend", [](TKurvex& k, const Stored& v) { k.SetLegend(v.Member(LegendName, 3)); }},
    {"LegendSize", [](TKurvex& k, const Stored& v) {
         k.SetLegendSize(static_cast<int32_t>(v.Int(INT32_MIN, INT32_MAX)));
     }},
    {"LegendColCount", [](TKurvex& k, const Stored& v) {
         k.SetLegendColCount(static_cast<uint8_t>(v.Int(0, UINT8_MAX)));
     }},
    {"OnlinePainting", [](TKurvex& k, const Stored& v) { k.SetOnlinePainting(v.Bool()); }},
    {"SettingsFilename", [](TKurvex& k, const Stored& v) { k.SetSettingsFilename(v.Text()); }},
    {"StatusbarVisible", [](TKurvex& k, const Stored& v) { k.SetStatusbarVisible(v.Bool()); }},
    {"ToolbarButtons", [](TKurvex& k, const Stored& v) {
         k.SetToolbarButtons(v.Members(ToolbarButtonName, kToolbarButtons));
     }},
    {"ToolbarVisible", [](TKurvex& k, const Stored& v) { k.SetToolbarVisible(v.Bool()); }},
    {"UseDefaultFiles", [](TKurvex& k, const Stored& v) { k.SetUseDefaultFiles(v.Bool()); }},
};

// Compares the names exactly, including case, and returns nullptr if none fits.
template <size_t N>
const Setter* Find(const Setter (&setters)[N], const std::string& name)
{
    for (const Setter& s : setters) {
        if (name == s.name)
            return &s;
    }
    return nullptr;
}

const Setter* SetterFor(const std::string& name)
{
    // Only the first dot splits the name: "YAxis.Max" gives "YAxis" and "Max", while
    // "YAxis.Max.Min" leaves "Max.Min", which no row has. A prefix other than the three axes ends
    // in nullptr.
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return Find(kChartSetters, name);
    const std::string part = name.substr(0, dot);
    const std::string sub = name.substr(dot + 1);
    if (part == "XAxis")
        return Find(kAxisSetters<&TKurvex::XAxis>, sub);
    if (part == "YAxis")
        return Find(kAxisSetters<&TKurvex::YAxis>, sub);
    if (part == "ZAxis")
        return Find(kZAxisSetters, sub);
    return nullptr;
}

} // namespace

void ApplyStoredProperties(TKurvex& chart)
{
    // Qt keeps dynamic properties in the order in which they were set.
    const QList<QByteArray> names = chart.dynamicPropertyNames();
    for (const QByteArray& rawName : names) {
        const std::string name = rawName.toStdString();
        const Setter* setter = SetterFor(name);
        // An unknown name throws while it is still on the widget; the properties before it have
        // been applied and removed by then.
        if (!setter)
            throw Exception("Unbekannte Eigenschaft " + name + " von TKurvex");
        // The copy has to be taken before the invalid QVariant below removes the property.
        const QVariant value = chart.property(rawName.constData());
        chart.setProperty(rawName.constData(), QVariant());
        // A value of the wrong type or range throws here, after the removal, so another call would
        // continue behind this property.
        setter->apply(chart, Stored{name, value});
    }
}

void ChartLoaded(TKurvex& chart)
{
    chart.Loaded();
}

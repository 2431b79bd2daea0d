/*
 * Carries a chart's settings from named values into its setters and back out through its getters,
 * by tables that pair each property name with an apply and a read function. The part of a name
 * before the dot picks the table, of the chart or of one axis; Stored then checks and converts the
 * value, and the row's function hands it to the chart. Reading walks the same tables, so a new row
 * serves both directions. ApplyStoredProperties empties the widget's dynamic properties along this
 * path and does not call ChartLoaded itself.
 */
#include "chart/widgets/KurvexStoredProperties.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chart/widgets/Kurvex.h"
#include "platform/Exception.h"

namespace {

// Member() ends in this call without a return value, which the [[noreturn]] allows.
[[noreturn]] void BadValue(const std::string& name)
{
    throw Exception("Ungültiger Wert für die Eigenschaft " + name + " von TKurvex");
}

// The value converters name the property in their failure.
struct Stored {
    std::string name;
    // Only a reference: a Stored must not outlive the QVariant it was made from. The rows use it
    // within a single call.
    const QVariant& value;

    bool Bool() const
    {
        if (value.typeId() != QMetaType::Bool)
            BadValue(name);
        return value.toBool();
    }

    // Both bounds are included. The rows cast the result to narrower types, and this check keeps
    // the cast from changing the number: for LegendColCount 255 passes, while 256 throws instead
    // of wrapping to 0.
    int64_t Int(int64_t lo, int64_t hi) const
    {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        // The ok flag is not enough, since toLongLong() also converts a text such as "5"; the
        // value must hold an int.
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
        if (value.typeId() != QMetaType::QString)
            BadValue(name);
        return value.toString().toStdString();
    }

    // One member out of names[0 ... count-1], by its name.
    template <class E>
    E Member(const char* (*nameOf)(E), int count) const
    {
        const std::string text = Text();
        // Tries the values 0 to count-1 in turn, so the enumeration must be numbered from 0
        // without gaps. The comparison is exact, including case and blanks.
        for (int i = 0; i < count; ++i) {
            if (text == nameOf(static_cast<E>(i)))
                return static_cast<E>(i);
        }
        BadValue(name);
    }

    // Numbered like the enumerations for Member(). The text "a, b," splits into "a" and " b", the
    // empty end being dropped, and trimming makes the second one "b". An empty text has no parts
    // and gives the empty set.
    template <class E>
    SmallSet<E> Members(const char* (*nameOf)(E), int count) const
    {
        SmallSet<E> set;
        const QStringList parts = QString::fromStdString(Text()).split(',', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const std::string member = part.trimmed().toStdString();
            int i = 0;
            while (i < count && member != nameOf(static_cast<E>(i)))
                ++i;
            // One unknown name rejects the whole text; the members found so far are lost with the
            // set.
            if (i == count)
                BadValue(name);
            set.Include(static_cast<E>(i));
        }
        return set;
    }
};

// The reading direction: values in the form the description keeps them.
QVariant TextValue(const std::string& text) { return QString::fromStdString(text); }

// Lists the names by ascending enumeration value, whatever order they were once written in, and
// without blanks. The empty set becomes an empty text, which Members() reads back as the empty
// set.
template <class E>
QVariant MembersValue(SmallSet<E> set, const char* (*nameOf)(E), int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (set.Contains(static_cast<E>(i)))
            names << QString::fromLatin1(nameOf(static_cast<E>(i)));
    }
    return names.join(QLatin1Char(','));
}

// Member() tries this with 0 and 1, so None has to be one of these two values; the other one
// answers to "Single".
const char* BorderStyleName(TKurvex::TBorderStyle b) { return b == TKurvex::TBorderStyle::None ? "None" : "Single"; }

// Each count is the last enumerator plus one. If a value is added behind that enumerator, the
// count must follow, or its name is refused when applied and missing from sets when read.
constexpr int kGraphicTypes = gtHundredPercentBeams + 1;
constexpr int kFloatFormats = ffCurrency + 1;
constexpr int kHelpLines = hlHorizZeroLine + 1;
constexpr int kAutomatics = aaAutoMax + 1;
constexpr int kToolbarButtons = tbButtonAbout + 1;

using Apply = void (*)(TKurvex&, const Stored&);
using Read = QVariant (*)(const TKurvex&);
// The lambdas in the tables capture nothing, so they convert to plain function pointers and the
// tables can be constexpr.
struct Setter {
    const char* name;
    Apply apply;
    Read read;
};

// The axis of the chart that an axis table entry works on.
template <TKVX_XYAxis& (TKurvex::*Axis)()>
const TKVX_XYAxis& AxisOf(const TKurvex& k)
{
    // The accessor is a non-const member, so a const chart needs the cast to call it. Returning
    // the axis as const keeps the read functions from changing it.
    return (const_cast<TKurvex&>(k).*Axis)();
}

// Each accessor gives its own copy of the table, so a row added here exists for both XAxis and
// YAxis.
template <TKVX_XYAxis& (TKurvex::*Axis)()>
constexpr Setter kAxisSetters[] = {
    {"Automatic", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetAutomatic(v.Members(AutomaticName, kAutomatics)); },
     [](const TKurvex& k) { return MembersValue(AxisOf<Axis>(k).Automatic(), AutomaticName, kAutomatics); }},
    {"Base", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetBase(v.Double()); },
     [](const TKurvex& k) { return QVariant(AxisOf<Axis>(k).Base()); }},
    {"Intervall", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetIntervall(v.Double()); },
     [](const TKurvex& k) { return QVariant(AxisOf<Axis>(k).Intervall()); }},
    {"LabelFreq",
     [](TKurvex& k, const Stored& v) { (k.*Axis)().SetLabelFreq(static_cast<int32_t>(v.Int(INT32_MIN, INT32_MAX))); },
     [](const TKurvex& k) { return QVariant(AxisOf<Axis>(k).LabelFreq()); }},
    {"Log", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetLog(v.Bool()); },
     [](const TKurvex& k) { return QVariant(AxisOf<Axis>(k).Log()); }},
    {"Max", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetMax(v.Double()); },
     [](const TKurvex& k) { return QVariant(AxisOf<Axis>(k).Max()); }},
    {"Min", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetMin(v.Double()); },
     [](const TKurvex& k) { return QVariant(AxisOf<Axis>(k).Min()); }},
    {"Name", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetName(v.Text()); },
     [](const TKurvex& k) { return TextValue(AxisOf<Axis>(k).Name()); }},
    {"NumbPrec", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetNumbPrec(v.Text()); },
     [](const TKurvex& k) { return TextValue(AxisOf<Axis>(k).NumbPrec()); }},
    {"NumbType", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetNumbType(v.Member(FloatFormatName, kFloatFormats)); },
     [](const TKurvex& k) { return QVariant(QString::fromLatin1(FloatFormatName(AxisOf<Axis>(k).NumbType()))); }},
    {"ShowName", [](TKurvex& k, const Stored& v) { (k.*Axis)().SetShowName(v.Bool()); },
     [](const TKurvex& k) { return QVariant(AxisOf<Axis>(k).ShowName()); }},
};

// Angle takes 0 to 255 and Length 0 to 65535. Both are read as int, the type Stored::Int() demands
// when they are applied again.
constexpr Setter kZAxisSetters[] = {
    {"Angle", [](TKurvex& k, const Stored& v) { k.ZAxis().SetAngle(static_cast<TKVX_ZAngle>(v.Int(0, UINT8_MAX))); },
     [](const TKurvex& k) { return QVariant(static_cast<int>(k.ZAxis().Angle())); }},
    {"Inverted", [](TKurvex& k, const Stored& v) { k.ZAxis().SetInverted(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.ZAxis().Inverted()); }},
    {"Length", [](TKurvex& k, const Stored& v) { k.ZAxis().SetLength(static_cast<uint16_t>(v.Int(0, UINT16_MAX))); },
     [](const TKurvex& k) { return QVariant(static_cast<int>(k.ZAxis().Length())); }},
};

// The member counts of BorderStyle, Dimension and Legend are plain numbers here and must be raised
// by hand if one of these enumerations grows. StoredPropertyValues() lists the properties in the
// order of these rows.
constexpr Setter kChartSetters[] = {
    {"AutoSave", [](TKurvex& k, const Stored& v) { k.SetAutoSave(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.AutoSave()); }},
    {"BorderStyle", [](TKurvex& k, const Stored& v) { k.SetBorderStyle(v.Member(BorderStyleName, 2)); },
     [](const TKurvex& k) { return QVariant(QString::fromLatin1(BorderStyleName(k.BorderStyle()))); }},
    {"CanClickObjects", [](TKurvex& k, const Stored& v) { k.SetCanClickObjects(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.CanClickObjects()); }},
    {"CanEditValues", [](TKurvex& k, const Stored& v) { k.SetCanEditValues(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.CanEditValues()); }},
    {"DefaultFilePrefix", [](TKurvex& k, const Stored& v) { k.SetDefaultFilePrefix(v.Text()); },
     [](const TKurvex& k) { return TextValue(k.DefaultFilePrefix()); }},
    {"Dimension", [](TKurvex& k, const Stored& v) { k.SetDimension(v.Member(DimensionName, 2)); },
     [](const TKurvex& k) { return QVariant(QString::fromLatin1(DimensionName(k.Dimension()))); }},
    {"FirstColHeader", [](TKurvex& k, const Stored& v) { k.SetFirstColHeader(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.FirstColHeader()); }},
    {"FirstRowHeader", [](TKurvex& k, const Stored& v) { k.SetFirstRowHeader(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.FirstRowHeader()); }},
    {"GraphicType", [](TKurvex& k, const Stored& v) { k.SetGraphicType(v.Member(GraphicTypeName, kGraphicTypes)); },
     [](const TKurvex& k) { return QVariant(QString::fromLatin1(GraphicTypeName(k.GraphicType()))); }},
    {"HelpLines", [](TKurvex& k, const Stored& v) { k.SetHelpLines(v.Members(HelpLineName, kHelpLines)); },
     [](const TKurvex& k) { return MembersValue(k.HelpLines(), HelpLineName, kHelpLines); }},
    {"Legend", [](TKurvex& k, const Stored& v) { k.SetLegend(v.Member(LegendName, 3)); },
     [](const TKurvex& k) { return QVariant(QString::fromLatin1(LegendName(k.Legend()))); }},
    {"LegendSize",
     [](TKurvex& k, const Stored& v) { k.SetLegendSize(static_cast<int32_t>(v.Int(INT32_MIN, INT32_MAX))); },
     [](const TKurvex& k) { return QVariant(k.LegendSize()); }},
    {"LegendColCount",
     [](TKurvex& k, const Stored& v) { k.SetLegendColCount(static_cast<uint8_t>(v.Int(0, UINT8_MAX))); },
     [](const TKurvex& k) { return QVariant(static_cast<int>(k.LegendColCount())); }},
    {"OnlinePainting", [](TKurvex& k, const Stored& v) { k.SetOnlinePainting(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.OnlinePainting()); }},
    {"SettingsFilename", [](TKurvex& k, const Stored& v) { k.SetSettingsFilename(v.Text()); },
     [](const TKurvex& k) { return TextValue(k.SettingsFilename()); }},
    {"StatusbarVisible", [](TKurvex& k, const Stored& v) { k.SetStatusbarVisible(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.StatusbarVisible()); }},
    {"ToolbarButtons",
     [](TKurvex& k, const Stored& v) { k.SetToolbarButtons(v.Members(ToolbarButtonName, kToolbarButtons)); },
     [](const TKurvex& k) { return MembersValue(k.ToolbarButtons(), ToolbarButtonName, kToolbarButtons); }},
    {"ToolbarVisible", [](TKurvex& k, const Stored& v) { k.SetToolbarVisible(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.ToolbarVisible()); }},
    {"UseDefaultFiles", [](TKurvex& k, const Stored& v) { k.SetUseDefaultFiles(v.Bool()); },
     [](const TKurvex& k) { return QVariant(k.UseDefaultFiles()); }},
};

// N is deduced, so one function searches tables of any length. The result points into a static
// table and stays valid; nullptr means no row has the name.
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
    // "XAxis.Min" has its dot at index 5, which gives the part "XAxis" and the name "Min". Without
    // a dot the name is sought among the chart's own properties, so "Min" alone is unknown.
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

}   // namespace

std::vector<std::pair<std::string, QVariant>> StoredPropertyValues(const TKurvex& chart)
{
    std::vector<std::pair<std::string, QVariant>> values;
    const auto add = [&](const std::string& prefix, const auto& setters) {
        for (const Setter& s : setters)
            values.emplace_back(prefix + s.name, s.read(chart));
    };
    // The prefixes, dot included, must agree with the parts SetterFor() compares, or the listed
    // names could not be applied again.
    add("", kChartSetters);
    add("XAxis.", kAxisSetters<&TKurvex::XAxis>);
    add("YAxis.", kAxisSetters<&TKurvex::YAxis>);
    add("ZAxis.", kZAxisSetters);
    return values;
}

void ApplyStoredProperty(TKurvex& chart, const std::string& name, const QVariant& value)
{
    const Setter* setter = SetterFor(name);
    if (!setter)
        throw Exception("Unbekannte Eigenschaft " + name + " von TKurvex");
    // The conversion runs while the setter's argument is computed, so a bad value throws before
    // the setter is called and the chart keeps its setting.
    setter->apply(chart, Stored{name, value});
}

void ApplyStoredProperties(TKurvex& chart)
{
    // Qt keeps dynamic properties in the order in which they were set.
    const QList<QByteArray> names = chart.dynamicPropertyNames();
    // The loop runs over its own list of names, so removing properties on the way does not disturb
    // it.
    for (const QByteArray& rawName : names) {
        const std::string name = rawName.toStdString();
        // Tested before the removal, so an unknown name stays on the widget and a repeated call
        // stops at it again.
        if (!SetterFor(name))
            throw Exception("Unbekannte Eigenschaft " + name + " von TKurvex");
        // Fetched before the next line, where setting an invalid QVariant removes the dynamic
        // property.
        const QVariant value = chart.property(rawName.constData());
        chart.setProperty(rawName.constData(), QVariant());
        // The property is already off the widget here. If its value is refused, a repeated call
        // goes on with the next one.
        ApplyStoredProperty(chart, name, value);
    }
}

void ChartLoaded(TKurvex& chart) { chart.Loaded(); }

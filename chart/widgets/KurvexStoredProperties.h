#pragma once
// A chart's stored properties, as a window description holds them.
//
// The description keeps them as dynamic properties of the chart widget, named as the
// chart's properties ("GraphicType", "XAxis.Min") and listed in the order in which they
// are applied. Enumerations are written with their member names ("gtDotsLines"), sets as
// member names separated by commas (empty: the empty set), the border style as "None"
// or "Single".
#include <QVariant>

#include <string>
#include <utility>
#include <vector>

class TKurvex;

// Applies the stored properties through the chart's setters, in stored order, and takes
// them off the widget, so that a second call changes nothing. A name or value the chart
// does not know throws Exception and leaves the remaining properties unapplied.
void ApplyStoredProperties(TKurvex& chart);

// One stored property through the chart's setter, left on the widget; throws as above.
void ApplyStoredProperty(TKurvex& chart, const std::string& name, const QVariant& value);

// Every stored property with the chart's current value, in the description's form: the
// chart's own properties in the order of their names, then those of XAxis, YAxis, ZAxis.
// Applying them to a new chart gives it these settings.
std::vector<std::pair<std::string, QVariant>> StoredPropertyValues(const TKurvex& chart);

// Tells the chart that its stored properties are in place.
void ChartLoaded(TKurvex& chart);

/*
 * Turns a live chart into one JSON document holding its settings, axes, series, object counts and
 * layout. DescribeChart has the layout computed first, because that step writes results back into
 * the chart, and reads everything else afterwards. For each axis the tick labels are worked out
 * separately and handed to Axis, which places them beside the axis settings. Texts held by the
 * chart go through Text on their way into the document, while the names of enum values and colours
 * go in directly.
 */
#include "tools/kurvex/Inspect.h"

#include <QString>

#include <exception>

#include "chart/view/KVX_Layout.h"
#include "chart/io/KVX_Settings.h"
#include "chart/widgets/Kurvex.h"
#include "platform/TextCodec.h"

namespace {

// Texts of the chart are byte strings; JSON wants UTF-8.
JsonValue Text(const std::string& bytes) { return JsonValue::String(DecodeText(bytes).toStdString()); }

// The caller supplies the labels because the axis alone does not determine them: on the x axis
// they can come from the category list of the area. An infinite or NaN limit appears as null,
// since JsonValue::Number makes it so.
JsonValue Axis(const TKVX_XYAxis& axis, const std::vector<std::string>& labels)
{
    JsonValue j = JsonValue::Object();
    j.Set("min", JsonValue::Number(axis.Min()));
    j.Set("max", JsonValue::Number(axis.Max()));
    j.Set("intervall", JsonValue::Number(axis.Intervall()));
    try {
        j.Set("tics", JsonValue::Integer(axis.Tics()));
        j.Set("maxVisible", JsonValue::Number(axis.MaxVisible()));
    } catch (const std::exception&) {
        j.Set("tics", JsonValue());
        j.Set("maxVisible", JsonValue());
    }
    j.Set("log", JsonValue::Bool(axis.Log()));
    j.Set("base", JsonValue::Number(axis.Base()));
    j.Set("labelFreq", JsonValue::Integer(axis.LabelFreq()));
    JsonValue automatic = JsonValue::Array();
    // Testing the flags from the first to the last enum value gives the names a fixed order. A
    // flag whose value lies outside these two bounds would be missing from the output.
    for (int a = aaAutoIntervall; a <= aaAutoMax; ++a)
        if (axis.Automatic().Contains(static_cast<TKVX_XYAuto>(a)))
            automatic.Add(JsonValue::String(AutomaticName(static_cast<TKVX_XYAuto>(a))));
    j.Set("automatic", std::move(automatic));
    j.Set("locked", JsonValue::Bool(axis.Locked()));
    j.Set("numbPrec", Text(axis.NumbPrec()));
    j.Set("numbType", JsonValue::String(FloatFormatName(axis.NumbType())));
    j.Set("name", Text(axis.Name()));
    j.Set("showName", JsonValue::Bool(axis.ShowName()));
    JsonValue texts = JsonValue::Array();
    for (const std::string& label : labels)
        texts.Add(Text(label));
    j.Set("labels", std::move(texts));
    return j;
}

// A template because beams, dots and lines sit in separate lists; an element type only needs an
// InView member that works as a condition.
template <class List>
int CountInView(const List& list)
{
    int n = 0;
    for (const auto& item : list)
        n += item.InView ? 1 : 0;
    return n;
}

}   // namespace

// The chart cannot be const here, as CalcLayout changes its area. The result is a copy, so it
// stays as it is when the area is laid out again.
TKVX_Layout ComputeLayout(TKurvex& chart)
{
    TKVX_GraphicArea& area = chart.GraphicArea();
    area.CalcLayout();
    return area.Layout();
}

// Reads the label frequency as it stands, so with automatic frequencies the layout must have been
// computed beforehand; DescribeChart does that at its start.
std::vector<std::string> PaintedTickLabels(const TKurvex& chart, bool xAxis)
{
    const TKVX_GraphicArea& area = chart.GraphicArea();
    const TKVX_XYAxis& axis = xAxis ? area.XAxis() : area.YAxis();
    const int64_t n = axis.Tics();
    std::vector<std::string> labels;
    // Also bounds the loop below, whose 32-bit counter runs up to n, and keeps the list from
    // growing with an extreme tick count.
    if (n < 1 || n >= kMaxLabelTexts)
        return labels;   // one entry per tick only for axes the list can hold
    const bool shown = AxisShowsLabels(axis);
    const int32_t freq = axis.LabelFreq();
    // n intervals have n + 1 ticks, so both ends count. With n = 4 and a frequency of 2, ticks 0,
    // 2 and 4 are labelled, while 1 and 3 get empty texts.
    for (int32_t i = 0; i <= n; ++i) {
        std::string text;
        // The test for zero has to come before the modulo, which would otherwise divide by zero; a
        // frequency of 0 leaves all ticks without a label.
        const bool labelled = shown && freq != 0 && i % freq == 0;
        // Labels set between ticks belong to the gap after their tick. The last tick has no gap
        // after it, so four intervals carry at most four labels.
        if (labelled && !(xAxis && area.LabelsBetweenTicks() && i == n)) {
            if (xAxis && area.LabelsFromList()) {
                // The category list may be shorter than the axis; ticks past its end keep the
                // empty text.
                if (static_cast<size_t>(i) < area.CategoryLabels().size())
                    text = area.CategoryLabels()[static_cast<size_t>(i)];
            } else {
                text = axis.TickLabelText(i);
            }
        }
        // Added even when empty, so that an index in the list is also the tick number.
        labels.push_back(std::move(text));
    }
    return labels;
}

// DescribePrint uses this too, so a changed key shows up in the print description as well.
JsonValue LayoutJson(const TKVX_Layout& layout)
{
    JsonValue l = JsonValue::Object();
    l.Set("width", JsonValue::Integer(layout.Width));
    l.Set("height", JsonValue::Integer(layout.Height));
    l.Set("plotLeft", JsonValue::Integer(layout.PlotLeft));
    l.Set("plotBottom", JsonValue::Integer(layout.PlotBottom));
    l.Set("plotWidth", JsonValue::Integer(layout.PlotWidth));
    l.Set("plotHeight", JsonValue::Integer(layout.PlotHeight));
    l.Set("depthX", JsonValue::Integer(layout.DepthX));
    l.Set("depthY", JsonValue::Integer(layout.DepthY));
    JsonValue rect = JsonValue::Array();
    for (int c : {layout.LegendRect.Left, layout.LegendRect.Top, layout.LegendRect.Right, layout.LegendRect.Bottom})
        rect.Add(JsonValue::Integer(c));
    l.Set("legendRect", std::move(rect));
    return l;
}

JsonValue DescribeChart(TKurvex& chart, const std::vector<std::string>& messages)
{
    // Has to stay ahead of the reads below: the label frequencies, and the tick labels that depend
    // on them, are those of this layout.
    const TKVX_Layout layout = ComputeLayout(chart);
    const TKVX_GraphicArea& area = chart.GraphicArea();
    const TKVX_StringArray& values = chart.Values();

    JsonValue j = JsonValue::Object();
    j.Set("graphicType", JsonValue::String(GraphicTypeName(chart.GraphicType())));
    j.Set("dimension", JsonValue::String(chart.Dimension() == dim3D ? "3D" : "2D"));

    JsonValue v = JsonValue::Object();
    v.Set("cols", JsonValue::Integer(values.ColCount()));
    v.Set("rows", JsonValue::Integer(values.RowCount()));
    v.Set("firstRowHeader", JsonValue::Bool(values.FirstRowHeader()));
    v.Set("firstColHeader", JsonValue::Bool(values.FirstColHeader()));
    v.Set("orientation", JsonValue::String(ValueOrientationName(values.ValueOrientation() == voCols ? voCols : voRows)));
    // The separator is written as its byte value, 59 for a semicolon. Without the cast, a byte
    // above 127 would come out negative where char is signed.
    v.Set("divChar", JsonValue::Integer(static_cast<unsigned char>(chart.DivChar())));
    j.Set("values", std::move(v));

    JsonValue series = JsonValue::Array();
    for (int32_t i = 0; i < chart.Series().SeriesCount(); ++i) {
        const TKVX_Serie& s = chart.Series().Items(i);
        JsonValue o = JsonValue::Object();
        o.Set("name", Text(s.Name()));
        o.Set("borderColor", JsonValue::String(ColorToString(s.BorderColor())));
        o.Set("fillColor", JsonValue::String(ColorToString(s.FillColor())));
        o.Set("penStyle", JsonValue::String(PenStyleName(s.PenStyle())));
        o.Set("brushStyle", JsonValue::String(BrushStyleName(s.BrushStyle())));
        o.Set("penWidth", JsonValue::Integer(s.PenWidth()));
        o.Set("dotWidth", JsonValue::Integer(s.DotWidth()));
        series.Add(std::move(o));
    }
    j.Set("series", std::move(series));

    j.Set("xAxis", Axis(area.XAxis(), PaintedTickLabels(chart, true)));
    j.Set("yAxis", Axis(area.YAxis(), PaintedTickLabels(chart, false)));
    JsonValue z = JsonValue::Object();
    z.Set("angle", JsonValue::Integer(area.ZAxis().Angle()));
    z.Set("length", JsonValue::Integer(area.ZAxis().Length()));
    z.Set("inverted", JsonValue::Bool(area.ZAxis().Inverted()));
    j.Set("zAxis", std::move(z));

    JsonValue helpLines = JsonValue::Array();
    for (int h = hlDots; h <= hlHorizZeroLine; ++h)
        if (chart.HelpLines().Contains(static_cast<TKVX_HelpLine>(h)))
            helpLines.Add(JsonValue::String(HelpLineName(static_cast<TKVX_HelpLine>(h))));
    j.Set("helpLines", std::move(helpLines));
    j.Set("legend", JsonValue::String(LegendName(chart.Legend())));
    j.Set("legendSize", JsonValue::Integer(chart.LegendSize()));
    j.Set("legendColCount", JsonValue::Integer(chart.LegendColCount()));

    // The first three are full list sizes, including objects out of view; inView is one sum over
    // all three lists.
    JsonValue objects = JsonValue::Object();
    objects.Set("beams", JsonValue::Integer(static_cast<int64_t>(area.Beams().size())));
    objects.Set("dots", JsonValue::Integer(static_cast<int64_t>(area.Dots().size())));
    objects.Set("lines", JsonValue::Integer(static_cast<int64_t>(area.Lines().size())));
    objects.Set("inView",
                JsonValue::Integer(CountInView(area.Beams()) + CountInView(area.Dots()) + CountInView(area.Lines())));
    j.Set("objects", std::move(objects));

    j.Set("layout", LayoutJson(layout));

    JsonValue shown = JsonValue::Array();
    for (const std::string& m : messages)
        shown.Add(Text(m));
    j.Set("messages", std::move(shown));
    return j;
}

/*
 * Connects the value table with the graphic area: a change reported by the table leads to
 * SyncSeriesWithTable, which checks the values, fits the number and names of the series to the
 * table and then has the objects rebuilt. The axes report back as well, a range change leading to
 * AutoScaleAxis and a logarithm change to a rebuild alone. Switching the graphic type stores the
 * axis settings of the group being left and brings back those of the group being entered. The area
 * must exist before the axes or the series are used, as they are reached through it.
 */
#include "chart/Kurvex.h"

#include <algorithm>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"

namespace {

const char* const kInvalidValues = "Fehlerhafte Werte in der Wertetabelle - Vorgang wurde abgebrochen";

// Changes the base by dividing natural logarithms: 1000 to base 10 gives about 3. The value must
// be positive, which ToLogScale checks first.
double LogTo(double v, double base) { return std::log(v) / std::log(base); }

// Extremes of an axis that counts in exponents of its base.
void ToLogScale(const TKVX_XYAxis& axis, double& min, double& max)
{
    if (!axis.Log())
        return;
    // Values without a logarithm get a substitute: with base 10, 0.1 to 1000 becomes about -1 to
    // 3, while -5 to 0 becomes 0 to 1. The order matters, since the substitute for max builds on
    // the converted min.
    min = min > 0 ? LogTo(min, axis.Base()) : 0;
    max = max > 0 ? LogTo(max, axis.Base()) : min + 1;
}

} // namespace

TKurvex::TKurvex(QWidget* parent) : QWidget(parent)
{
    try {
        setGeometry(0, 0, 300, 200);
        for (int b = tbButtonLoad; b <= tbButtonPrint; ++b)
            toolbarButtons_.Include(static_cast<TKVX_ToolbarButton>(b));

        values_.OnChange = [this](TKVX_StringArray*) { SyncSeriesWithTable(); };

        // Toolbar and status bar are placed here once they exist.

        area_ = new TKVX_GraphicArea(this);
        // With the starting size of 300 x 200 the area gets 295 x 195 pixels.
        area_->setGeometry(1, 1, width() - 5, height() - 5);
        area_->SetColor(color_);
        area_->OnMarkedSeriesChanged = [this](TKVX_GraphicArea*) {
            if (OnMarkedSeriesChanged)
                OnMarkedSeriesChanged(this);
        };
        for (TKVX_XYAxis* axis : {&XAxis(), &YAxis()}) {
            axis->OnRangeChange = [this](TKVX_XYAxis* sender) { AutoScaleAxis(sender); };
            axis->OnLogChange = [this](TKVX_XYAxis*) { AxisLogChanged(); };
        }

        // Gives the memories a starting content, so that the first switch into a group of types
        // has settings to restore even if that group was never shown.
        xyXMemory_ = Remember(XAxis());
        xyYMemory_ = Remember(YAxis());
        categoryYMemory_ = Remember(YAxis());

        SyncSeriesWithTable();
    } catch (...) {
        // The handler captures this, which is no longer valid once construction has failed. The
        // cause is replaced by one general message.
        values_.OnChange = nullptr;
        throw Exception("Fehler in TKurvex.Create");
    }
}

TKurvex::~TKurvex()
{
    // The area outlives this body (Qt releases it with the base): cut its way back here.
    values_.OnChange = nullptr;
    if (area_) {
        area_->OnMarkedSeriesChanged = nullptr;
        for (TKVX_XYAxis* axis : {&XAxis(), &YAxis()}) {
            axis->OnRangeChange = nullptr;
            axis->OnLogChange = nullptr;
        }
    }
}

// ---- programming interface ----

void TKurvex::SetColCount(int32_t n)
{
    values_.SetColCount(n);
}

void TKurvex::SetRowCount(int32_t n)
{
    values_.SetRowCount(n);
}

void TKurvex::SetCell(int32_t col, int32_t row, const std::string& text)
{
    values_.SetCell(col, row, text);
}

void TKurvex::Redraw()
{
    // The series are fitted first, so that the repaint, which does not wait for the event loop as
    // update() would, finds rebuilt objects.
    SyncSeriesWithTable();
    repaint();
}

// ---- owned parts ----

void TKurvex::SetValues(const TKVX_StringArray& v)
{
    // Handing the chart its own table skips the copy, but the series are still fitted to it.
    if (&v != &values_)
        values_.Assign(v);
    SyncSeriesWithTable();
}

void TKurvex::SetSeries(const TKVX_Series& v)
{
    Series().Assign(v);
}

void TKurvex::SetFirstColHeader(bool v)
{
    if (v != values_.FirstColHeader())
        values_.SetFirstColHeader(v);
}

void TKurvex::SetFirstRowHeader(bool v)
{
    if (v != values_.FirstRowHeader())
        values_.SetFirstRowHeader(v);
}

void TKurvex::SetLegendSize(int32_t v)
{
    // Limited before the cast to eight bits: 300 becomes 50, where the bare cast would give 44.
    area_->SetLegendSize(static_cast<uint8_t>(std::clamp<int32_t>(v, 10, 50)));
}

void TKurvex::SetLegendColCount(uint8_t v)
{
    // A legend has at least one column, so 0 is taken as 1.
    area_->SetLegendColCount(v == 0 ? 1 : v);
}

void TKurvex::SetColor(TColor c)
{
    if (c == color_)
        return;
    color_ = c;
    update();
}

void TKurvex::SetBorderStyle(TBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    update();
}

void TKurvex::SetToolbarVisible(bool v)
{
    if (v == toolbarVisible_)
        return;
    toolbarVisible_ = v;
    ArrangeParts();
}

void TKurvex::SetStatusbarVisible(bool v)
{
    if (v == statusbarVisible_)
        return;
    statusbarVisible_ = v;
    ArrangeParts();
}

void TKurvex::ArrangeParts()
{
    // Not yet: the placement of toolbar, status bar and area arrives with the bars.
}

void TKurvex::UpdateMemoryStatus()
{
    // Not yet: the memory panel arrives with the status bar.
}

void TKurvex::UpdateToolbarState()
{
    // Not yet: the button states arrive with the toolbar.
}

// ---- series, type and dimension ----

void TKurvex::SyncSeriesWithTable()
{
    // With invalid values the user gets a message and the series and objects stay as they were.
    if (!values_.CheckValues()) {
        CurrentDialogs().ShowMessage(kInvalidValues);
        return;
    }
    const int32_t hc = values_.FirstValueCol();
    const int32_t hr = values_.FirstValueRow();
    const bool xy = IsXYType(graphicType_);
    const int32_t skip = xy ? 1 : 0;   // the x values are no series

    int32_t count = 0;
    bool named = false;
    auto nameCell = [&](int32_t i) -> const std::string& {
        // The index passes over the header and, for XY types, the x values: with one header
        // column, series 0 takes its name from column 2 of row 0. When the series lie in rows, the
        // same holds with columns and rows exchanged.
        return values_.ValueOrientation() == voCols ? values_.GetCell(i + hc + skip, 0)
                                                    : values_.GetCell(0, i + hr + skip);
    };
    if (values_.ValueOrientation() == voCols) {
        // Four columns with one header column leave two series for an XY type and three for the
        // others.
        count = values_.ColCount() - hc - skip;
        named = values_.FirstRowHeader();
    } else {
        count = values_.RowCount() - hr - skip;
        named = values_.FirstColHeader();
    }

    TKVX_Series& series = Series();
    // A table too small for headers and x values yields a negative count, which is taken as no
    // series.
    series.SetSeriesCount(std::max(count, 0));
    // Names are set anew on each pass, so one given to a series elsewhere does not last. Without a
    // header they count from "Serie 0".
    for (int32_t i = 0; i < series.SeriesCount(); ++i)
        series.Items(i).SetName(named ? nameCell(i) : "Serie " + IntToStr(i));

    RebuildObjects();
}

TKurvex::AxisMemory TKurvex::Remember(const TKVX_XYAxis& axis)
{
    AxisMemory m;
    m.Min = axis.Min();
    m.Max = axis.Max();
    m.Intervall = axis.Intervall();
    m.Base = axis.Base();
    m.Log = axis.Log();
    m.LabelFreq = axis.LabelFreq();
    return m;
}

void TKurvex::Restore(TKVX_XYAxis& axis, const AxisMemory& m)
{
    axis.SetRange(m.Min, m.Max, m.Intervall);
    axis.SetBase(m.Base);
    axis.SetLog(m.Log);
    axis.SetLabelFreq(m.LabelFreq);
}

void TKurvex::SetGraphicType(TKVX_GraphicType v)
{
    if (v == graphicType_)
        return;
    // graphicType_ keeps the old type until the axes are restored, so an exception on the way
    // leaves it unchanged.
    const TKVX_GraphicType old = graphicType_;
    XAxis().Unlock();
    YAxis().Unlock();
    area_->SetBuilding(true);
    try {
        // Bars are shown in 2D only; SetDimension keeps to the same rule while a bar type is
        // active.
        if (IsBarType(v))
            area_->SetDimension(dim2D);
        Series().ClearMarks();

        // Saving comes before restoring, as both work on the same axis objects. Category types
        // save only the y axis, because their builders set the x range.
        if (IsXYType(old)) {
            xyXMemory_ = Remember(XAxis());
            xyYMemory_ = Remember(YAxis());
        } else if (IsCategoryType(old)) {
            categoryYMemory_ = Remember(YAxis());
        }

        // Restores only when the group changes: going from one XY type to another keeps the
        // present axes, and a type in neither group restores nothing.
        if (IsXYType(v) && !IsXYType(old)) {
            Restore(XAxis(), xyXMemory_);
            Restore(YAxis(), xyYMemory_);
        } else if (IsCategoryType(v) && !IsCategoryType(old)) {
            Restore(YAxis(), categoryYMemory_);
        }
    } catch (...) {
        // The building state must not outlast a failure, so it is lifted before the exception goes
        // on.
        area_->SetBuilding(false);
        throw;
    }

    graphicType_ = v;
    area_->SetBuilding(false);
    // Must follow the assignment of graphicType_, which decides whether the first value column or
    // row holds x values or a series.
    SyncSeriesWithTable();
    if (OnGraphicTypeChanged)
        OnGraphicTypeChanged(this);
}

void TKurvex::SetDimension(TKVX_Dimension v)
{
    if (v == area_->Dimension())
        return;
    if (IsBarType(graphicType_))
        v = dim2D;
    area_->SetDimension(v);
    UpdateToolbarState();
    if (OnDimensionChanged)
        OnDimensionChanged(this);
}

// ---- axes ----

void TKurvex::AutoScaleAxis(TKVX_XYAxis* axis)
{
    const int32_t c0 = values_.FirstValueCol();
    const int32_t r0 = values_.FirstValueRow();
    double min = 0, max = 0;

    if (axis == &XAxis()) {
        if (!IsXYType(graphicType_))
            return;   // the category builders set the x range themselves
        // The x values are the first value column, or the first value row when the series lie in
        // rows; only that strip is searched.
        const bool ok = values_.ValueOrientation() == voCols
                            ? values_.FindExtremes(c0, r0, c0, values_.RowCount() - 1, min, max)
                            : values_.FindExtremes(c0, r0, values_.ColCount() - 1, r0, min, max);
        // Without extremes the axis keeps its range.
        if (ok) {
            ToLogScale(*axis, min, max);
            axis->Scale(min, max);
        }
        return;
    }

    if (axis != &YAxis())
        return;
    if (IsCategoryType(graphicType_)) {
        if (!values_.FindExtremes(c0, r0, values_.ColCount() - 1, values_.RowCount() - 1, min, max))
            return;
        // Values from 3 to 8 give an axis from 0 to 8; a negative minimum is kept.
        if (graphicType_ == gtBeams && min > 0)
            min = 0;   // bars grow from 0
    } else if (IsXYType(graphicType_)) {
        const TKVX_XYAxis& x = XAxis();
        double from = x.Min(), to = x.Max();
        // A logarithmic axis holds exponents but the table holds plain values, so the limits are
        // converted back: 0 to 3 with base 10 searches x from 1 to 1000.
        if (x.Log()) {
            from = static_cast<double>(Power(x.Base(), x.Min()));
            to = static_cast<double>(Power(x.Base(), x.Max()));
        }
        // The y range depends on the current x range, so x has to be scaled before y.
        if (!values_.FindExtremesByMinMay(from, to, min, max))
            return;
    } else {
        return;   // 100 % bars have a fixed range
    }
    ToLogScale(*axis, min, max);
    axis->Scale(min, max);
}

void TKurvex::AxisLogChanged()
{
    // The table and the series stay the same, so fitting them again is not needed.
    RebuildObjects();
}

void TKurvex::ShowProgress(const std::string& text)
{
    // Stored before the handler runs, and kept even when none is set.
    progressText_ = text;
    if (OnProgress)
        OnProgress(this, text);
}

// The drawing objects of the chart, built from the value table for each diagram type.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/model/KVX_Builders.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"
#include "platform/Rounding.h"
#include "platform/System.h"

namespace {

// count * 100 / total, rounded half to even, followed by "%". A total of 0 counts as 1.
std::string Percent(int64_t count, int64_t total)
{
    if (total <= 0)
        total = 1;
    return IntToStr(Rnd(static_cast<double>(count) * 100.0 / static_cast<double>(total))) + "%";
}

// Reads value cells of one table as numbers; a text that is no number raises the
// conversion error of ParseCellNumber.
class CellReader {
public:
    explicit CellReader(const TKVX_StringArray& table)
        : table_(table), decimal_(RegionalSettings::Current().decimalSeparator)
    {}

    const TKVX_StringArray& Table() const { return table_; }
    char Decimal() const { return decimal_; }

    double operator()(int32_t col, int32_t row) const
    {
        double v = 0;
        if (table_.TryCellValue(col, row, decimal_, v))
            return v;
        return ParseCellNumber(table_.GetCell(col, row), decimal_);
    }

private:
    const TKVX_StringArray& table_;
    char decimal_;
};

// The values of one table row (rows = true: columns first + p of row `fixed`) or column
// (rows = false: rows first + p of column `fixed`) at positions p. A row is read from the
// table's kept numbers directly; made anew after every progress text, since a callback
// of the progress may change the table.
class ValuesAlong {
public:
    ValuesAlong(const CellReader& cell, bool rows, int32_t fixed, int32_t first)
        : cell_(cell), rows_(rows), fixed_(fixed), first_(first),
          numbers_(rows ? cell.Table().RowValues(fixed, cell.Decimal()) : nullptr),
          count_(rows ? cell.Table().ColCount() : 0)
    {}
    double operator()(int32_t p) const
    {
        const int32_t col = first_ + p;
        if (numbers_ && col < count_) {
            const double v = numbers_[col];
            if (!std::isnan(v))
                return v;
        }
        // No number or no such cell (the reader raises the error), or a column.
        return rows_ ? cell_(col, fixed_) : cell_(fixed_, first_ + p);
    }

private:
    const CellReader& cell_;
    bool rows_;
    int32_t fixed_, first_;
    const double* numbers_;
    int32_t count_;
};

// A value along an axis: on a logarithmic axis only values above 0 exist, as exponents.
class AxisValue {
public:
    explicit AxisValue(const TKVX_XYAxis& axis) : log_(axis.Log()), lnBase_(std::log(axis.Base())) {}
    bool operator()(double& v) const
    {
        if (!log_)
            return true;
        if (!(v > 0))
            return false;
        v = std::log(v) / lnBase_;
        return true;
    }

private:
    bool log_;
    double lnBase_;
};

void Progress(const TKVX_BuildView& view, const std::string& text)
{
    if (view.ShowProgress)
        view.ShowProgress(text);
}

// Runs make(s) for the series 0 ... seriesCount - 1. The progress shows `first` before,
// and `label` with the share of `total` done after each series; make returns its share.
template <class Make>
void ForEachSeriesWithProgress(const TKVX_BuildView& view, const std::string& first, const std::string& label,
                               int32_t seriesCount, int64_t total, Make make)
{
    Progress(view, first);
    int64_t done = 0;
    for (int32_t s = 0; s < seriesCount; ++s) {
        done += make(s);
        Progress(view, label + Percent(done, total));
    }
}

double LogTo(double v, double base) { return std::log(v) / std::log(base); }

// Extremes of an axis that counts in exponents of its base.
void ToLogScale(const TKVX_XYAxis& axis, double& min, double& max)
{
    if (!axis.Log())
        return;
    min = min > 0 ? LogTo(min, axis.Base()) : 0;
    max = max > 0 ? LogTo(max, axis.Base()) : min + 1;
}

// The values of a category diagram: series s, category cat.
class CategoryValues {
public:
    explicit CategoryValues(const TKVX_StringArray& t)
        : c0_(t.FirstValueCol()), r0_(t.FirstValueRow()), rows_(t.ValueOrientation() == voRows),
          seriesCount_(std::max(rows_ ? t.RowCount() - r0_ : t.ColCount() - c0_, 0)), cell_(t)
    {}
    double operator()(int32_t s, int32_t cat) const
    {
        return rows_ ? cell_(c0_ + cat, r0_ + s) : cell_(c0_ + s, r0_ + cat);
    }
    bool Rows() const { return rows_; }
    int32_t SeriesCount() const { return seriesCount_; }

private:
    int32_t c0_, r0_;
    bool rows_;
    int32_t seriesCount_;
    CellReader cell_;
};

// The lines, then the dots of series 0 ... seriesCount - 1 along `positions` places, with
// their progress texts. reader(s) gives a function that reads place p of series s into
// (x, y) and says whether it lies on the axes; it is made anew after every progress text.
// A line joins two neighbouring places on the axes. A dot where lines meet shares their
// point, so the cells are then read once; without dots a line's ends are the only points.
template <class Reader>
void SeriesPointsLinesDots(TKVX_BuildView& view, bool lines, bool dots, int32_t seriesCount, int32_t positions,
                           const std::string& firstLineText, Reader reader)
{
    TKVX_DrawingObjects& o = view.Objects;
    const bool share = lines && dots && positions > 1;
    std::vector<std::pair<uint32_t, uint32_t>> shared;   // the points of each series, when shared
    if (lines) {
        ForEachSeriesWithProgress(
            view, firstLineText, "Linien werden erzeugt ", seriesCount, int64_t(seriesCount) * (positions - 1),
            [&](int32_t s) -> int64_t {
                if (positions <= 1)
                    return 0;
                const auto at = reader(s);
                const auto first = static_cast<uint32_t>(o.Points.size());
                constexpr uint32_t kNone = UINT32_MAX;
                double px = 0, py = 0;
                bool prevOn = at(0, px, py);
                uint32_t prev = prevOn && share ? o.NewPoint(s, px, py) : kNone;
                for (int32_t p = 1; p < positions; ++p) {
                    double x = 0, y = 0;
                    const bool on = at(p, x, y);
                    uint32_t cur = kNone;
                    if (on && prevOn) {
                        if (prev == kNone)
                            prev = o.NewPoint(s, px, py);
                        cur = o.NewPoint(s, x, y);
                        o.NewLineBetween(s, prev, cur);
                    } else if (on && share) {
                        cur = o.NewPoint(s, x, y);
                    }
                    prev = cur;
                    prevOn = on;
                    px = x;
                    py = y;
                }
                if (share)
                    shared.emplace_back(first, static_cast<uint32_t>(o.Points.size()));
                return positions - 1;
            });
    }

    if (dots) {
        ForEachSeriesWithProgress(view, "Punkte werden erzeugt 0%", "Punkte werden erzeugt ", seriesCount,
                                  int64_t(seriesCount) * positions, [&](int32_t s) -> int64_t {
                                      if (share) {
                                          const auto [from, to] = shared[size_t(s)];
                                          for (uint32_t i = from; i < to; ++i)
                                              o.NewDotAt(s, i);
                                          return positions;
                                      }
                                      const auto at = reader(s);
                                      for (int32_t p = 0; p < positions; ++p) {
                                          double x = 0, y = 0;
                                          if (at(p, x, y))
                                              o.NewDot(s, x, y);
                                      }
                                      return std::max(positions, 0);
                                  });
    }
}

// Labels and x range shared by the two category builders; returns the category count.
int32_t PrepareCategories(TKVX_BuildView& view)
{
    const TKVX_StringArray& t = view.Values;
    const int32_t c0 = t.FirstValueCol();
    const int32_t r0 = t.FirstValueRow();
    const bool rows = t.ValueOrientation() == voRows;
    const int32_t k = rows ? t.ColCount() - c0 : t.RowCount() - r0;

    view.XAxis.Unlock();
    view.YAxis.Unlock();

    TKVX_DrawingObjects& o = view.Objects;
    o.LabelsFromList = false;
    std::vector<std::string>& labels = o.CategoryLabels;
    labels.clear();
    labels.reserve(static_cast<size_t>(std::max(k, 0)));
    const bool fromHeader = rows ? t.FirstRowHeader() : t.FirstColHeader();
    for (int32_t i = 0; i < k; ++i) {
        if (fromHeader)
            labels.emplace_back(rows ? t.GetCell(c0 + i, 0) : t.GetCell(0, r0 + i));
        else
            labels.push_back("Wert " + IntToStr(i));
    }
    o.LabelsBetweenTicks = true;
    o.LabelsFromList = true;

    view.XAxis.SetLog(false);
    view.XAxis.SetRange(0, k == 0 ? 1 : k, 1);
    return k;
}

void BuildCategoryObjects(TKVX_BuildView& view)
{
    const int32_t k = PrepareCategories(view);
    AutoScaleAxis(view, view.YAxis);

    const CategoryValues value(view.Values);
    const bool rows = value.Rows();
    const int32_t seriesCount = value.SeriesCount();
    const AxisValue onY(view.YAxis);
    TKVX_DrawingObjects& o = view.Objects;

    const TKVX_GraphicType type = view.GraphicType;
    const bool lines = type == gtLines || type == gtDotsLines;
    const bool dots = type == gtDots || type == gtDotsLines;
    const bool beams = type == gtBeams;
    const size_t perSeries = static_cast<size_t>(std::max(k, 0));
    o.Reserve(beams ? perSeries * seriesCount : 0, dots ? perSeries * seriesCount : 0,
              lines && k > 1 ? (perSeries - 1) * seriesCount : 0, lines || dots ? perSeries * seriesCount : 0);
    const int64_t total = int64_t(seriesCount) * k;

    SeriesPointsLinesDots(view, lines, dots, seriesCount, k, rows ? "Linien werden erzeugt 0%" : "Erzeuge Linien 0%",
                          [&](int32_t s) {
                              return [&value, &onY, s](int32_t cat, double& x, double& y) {
                                  x = cat + 0.5;
                                  y = value(s, cat);
                                  return onY(y);
                              };
                          });

    if (beams) {
        int32_t n = -1;   // read once the build of the bars has begun
        ForEachSeriesWithProgress(view, "Balken werden erzeugt 0%", "Balken werden erzeugt ", seriesCount, total,
                                  [&](int32_t s) -> int64_t {
                                      if (n < 0)
                                          n = view.Series.SeriesCount();
                                      for (int32_t cat = 0; cat < k; ++cat) {
                                          double y = value(s, cat);
                                          if (onY(y)) {
                                              const double x1 = 0.9 / n * s + (cat + 0.05);
                                              const double x2 = 0.9 / n * (s + 1) + (cat + 0.05);
                                              o.NewBeam(s, x1, 0, x2, y);
                                          }
                                      }
                                      return std::max(k, 0);
                                  });
    }

    view.XAxis.Lock();
}

void BuildHundredPercentBeams(TKVX_BuildView& view)
{
    Progress(view, "Erzeuge Balken 0%");
    const int32_t k = PrepareCategories(view);
    view.YAxis.SetLog(false);
    view.YAxis.SetRange(0, 100, 10);

    const CategoryValues value(view.Values);
    const int32_t seriesCount = value.SeriesCount();
    TKVX_DrawingObjects& o = view.Objects;
    o.Reserve(static_cast<size_t>(std::max(k, 0)) * seriesCount, 0, 0, 0);

    // Category by category, all series stacked: the progress counts categories.
    const int64_t total = int64_t(seriesCount) * k;
    int64_t done = 0;
    std::vector<double> magnitudes(static_cast<size_t>(seriesCount));
    for (int32_t cat = 0; cat < k; ++cat) {
        double sum = 0;
        for (int32_t s = 0; s < seriesCount; ++s) {
            magnitudes[size_t(s)] = std::fabs(value(s, cat));
            sum += magnitudes[size_t(s)];
        }
        double cum = 0;
        for (int32_t s = 0; s < seriesCount; ++s) {
            const double h = sum == 0 ? 0 : magnitudes[size_t(s)] * 100 / sum;
            o.NewBeam(s, cat + 0.1, cum, cat + 0.9, cum + h);
            cum += h;
        }
        done += seriesCount;
        Progress(view, "Erzeuge Balken " + Percent(done, total));
    }

    Progress(view, "");
    view.XAxis.Lock();
    view.YAxis.Lock();
}

void BuildXYObjects(TKVX_BuildView& view)
{
    view.XAxis.Unlock();
    view.YAxis.Unlock();
    view.Objects.LabelsFromList = false;
    view.Objects.LabelsBetweenTicks = false;
    AutoScaleAxis(view, view.XAxis);
    AutoScaleAxis(view, view.YAxis);

    const TKVX_StringArray& t = view.Values;
    const int32_t c0 = t.FirstValueCol();
    const int32_t r0 = t.FirstValueRow();
    const bool rows = t.ValueOrientation() == voRows;
    const int32_t seriesCount = std::max(rows ? t.RowCount() - r0 - 1 : t.ColCount() - c0 - 1, 0);
    const int32_t positions = std::max(rows ? t.ColCount() - c0 : t.RowCount() - r0, 0);
    const CellReader cell(t);
    // The x values, and the values of series s.
    auto xs = [&] { return ValuesAlong(cell, rows, rows ? r0 : c0, rows ? c0 : r0); };
    auto series = [&](int32_t s) { return ValuesAlong(cell, rows, rows ? r0 + 1 + s : c0 + 1 + s, rows ? c0 : r0); };
    const AxisValue onX(view.XAxis);
    const AxisValue onY(view.YAxis);
    TKVX_DrawingObjects& o = view.Objects;

    const bool lines = view.GraphicType == gtXYLines || view.GraphicType == gtXYDotsLines;
    const bool dots = view.GraphicType == gtXYDots || view.GraphicType == gtXYDotsLines;

    // The x values are the same for every series: a text among them that is no number
    // raises its error before any object exists.
    if (seriesCount > 0) {
        const ValuesAlong x = xs();
        for (int32_t p = 0; p < positions; ++p)
            x(p);
    }
    o.Reserve(0, dots ? size_t(positions) * seriesCount : 0,
              lines && positions > 1 ? size_t(positions - 1) * seriesCount : 0,
              lines || dots ? size_t(positions) * seriesCount : 0);

    SeriesPointsLinesDots(view, lines, dots, seriesCount, positions, "Linien werden erzeugt 0%", [&](int32_t s) {
        return [x = xs(), value = series(s), &onX, &onY](int32_t p, double& px, double& py) {
            px = x(p);
            py = value(p);
            return onX(px) && onY(py);
        };
    });
}

}   // namespace

void TKVX_DrawingObjects::NewBeam(int32_t seriesIndex, double x1, double y1, double x2, double y2)
{
    Guarded("Fehler in TGraphicArea.NewBeam", [&] { Beams.emplace_back(seriesIndex, x1, y1, x2, y2); });
}

void TKVX_DrawingObjects::NewDot(int32_t seriesIndex, double x, double y)
{
    Guarded("Fehler in TGraphicArea.NewDot", [&] { Dots.emplace_back(seriesIndex, Points.Add(seriesIndex, x, y)); });
}

void TKVX_DrawingObjects::NewLine(int32_t seriesIndex, double x1, double y1, double x2, double y2)
{
    Guarded("Fehler in TGraphicArea.NewLine", [&] {
        const uint32_t a = Points.Add(seriesIndex, x1, y1);
        const uint32_t b = Points.Add(seriesIndex, x2, y2);
        Lines.emplace_back(seriesIndex, a, b, Points);
    });
}

void TKVX_DrawingObjects::ClearBeams()
{
    Guarded("Fehler in TGraphicArea.ClearBeams", [&] { Beams.clear(); });
}

void TKVX_DrawingObjects::ClearDots()
{
    Guarded("Fehler in TGraphicArea.ClearDots", [&] {
        Dots.clear();
        if (Lines.empty())
            Points.clear();
    });
}

void TKVX_DrawingObjects::ClearLines()
{
    Guarded("Fehler in TGraphicArea.ClearLines", [&] {
        Lines.clear();
        if (Dots.empty())
            Points.clear();
    });
}

void TKVX_DrawingObjects::Reserve(size_t beams, size_t dots, size_t lines, size_t points)
{
    Beams.reserve(Beams.size() + beams);
    Dots.reserve(Dots.size() + dots);
    Lines.reserve(Lines.size() + lines);
    Points.reserve(Points.size() + points);
}

void ClearObjects(TKVX_BuildView& view)
{
    Progress(view, "Alte Balken werden entfernt");
    view.Objects.ClearBeams();
    Progress(view, "Alte Punkte werden entfernt");
    view.Objects.ClearDots();
    Progress(view, "Alte Linien werden entfernt");
    view.Objects.ClearLines();
    Progress(view, "Neue Objekte erzeugen");
}

void BuildObjects(TKVX_BuildView& view)
{
    if (IsXYType(view.GraphicType)) {
        view.Objects.LabelsFromList = false;
        view.Objects.LabelsBetweenTicks = false;
    }
    if (view.Series.SeriesCount() <= 0)
        return;
    if (IsCategoryType(view.GraphicType))
        BuildCategoryObjects(view);
    else if (IsXYType(view.GraphicType))
        BuildXYObjects(view);
    else
        BuildHundredPercentBeams(view);
}

void AutoScaleAxis(const TKVX_BuildView& view, TKVX_XYAxis& axis)
{
    TKVX_StringArray& values = view.Values;
    const TKVX_GraphicType type = view.GraphicType;
    const int32_t c0 = values.FirstValueCol();
    const int32_t r0 = values.FirstValueRow();
    double min = 0, max = 0;

    if (&axis == &view.XAxis) {
        if (!IsXYType(type))
            return;   // the category builders set the x range themselves
        const bool ok = values.ValueOrientation() == voCols
            ? values.FindExtremes(c0, r0, c0, values.RowCount() - 1, min, max)
            : values.FindExtremes(c0, r0, values.ColCount() - 1, r0, min, max);
        if (ok) {
            ToLogScale(axis, min, max);
            axis.Scale(min, max);
        }
        return;
    }

    if (&axis != &view.YAxis)
        return;
    if (IsCategoryType(type)) {
        if (!values.FindExtremes(c0, r0, values.ColCount() - 1, values.RowCount() - 1, min, max))
            return;
        if (type == gtBeams && min > 0)
            min = 0;   // bars grow from 0
    } else if (IsXYType(type)) {
        const TKVX_XYAxis& x = view.XAxis;
        double from = x.Min(), to = x.Max();
        if (x.Log()) {
            from = static_cast<double>(Power(x.Base(), x.Min()));
            to = static_cast<double>(Power(x.Base(), x.Max()));
        }
        if (!values.FindExtremesByMinMay(from, to, min, max))
            return;
    } else {
        return;   // 100 % bars have a fixed range
    }
    ToLogScale(axis, min, max);
    axis.Scale(min, max);
}

bool FitSeriesToTable(TKVX_StringArray& values, TKVX_Series& series, TKVX_GraphicType type)
{
    if (!values.CheckValues())
        return false;
    const int32_t hc = values.FirstValueCol();
    const int32_t hr = values.FirstValueRow();
    const int32_t skip = IsXYType(type) ? 1 : 0;   // the x values are no series

    int32_t count = 0;
    bool named = false;
    auto nameCell = [&](int32_t i) -> std::string {
        return std::string(values.ValueOrientation() == voCols ? values.GetCell(i + hc + skip, 0)
                                                               : values.GetCell(0, i + hr + skip));
    };
    if (values.ValueOrientation() == voCols) {
        count = values.ColCount() - hc - skip;
        named = values.FirstRowHeader();
    } else {
        count = values.RowCount() - hr - skip;
        named = values.FirstColHeader();
    }

    series.SetSeriesCount(std::max(count, 0));
    for (int32_t i = 0; i < series.SeriesCount(); ++i)
        series.Items(i).SetName(named ? nameCell(i) : "Serie " + IntToStr(i));
    return true;
}

// The drawing objects of the chart, built from the value table for each diagram type.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/widgets/Kurvex.h"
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
        : table_(table), decimal_(RegionalSettings::Current().decimalSeparator) {}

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
    {
    }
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

} // namespace

// A rebuild asked for while one runs (an axis's Log changed by the running builder, or
// by a callback during the build) is never nested, so that exactly one set of objects
// exists. Before the running pass has created any object it already reads the new
// state, and the request is dropped; afterwards it is remembered and one more pass
// runs when the current one ends.
void TKurvex::RebuildObjects()
{
    if (rebuilding_) {
        if (!area_->Beams().empty() || !area_->Dots().empty() || !area_->Lines().empty())
            rebuildPending_ = true;
        return;
    }
    rebuilding_ = true;
    try {
        do {
            rebuildPending_ = false;
            BuildObjectsOnce();
        } while (rebuildPending_);
    } catch (...) {
        rebuilding_ = false;
        rebuildPending_ = false;
        throw;
    }
    rebuilding_ = false;
    UpdateMemoryStatus();
    UpdateToolbarState();
}

void TKurvex::BuildObjectsOnce()
{
    const bool wasBuilding = area_->Building();
    BusyCursor cursor;
    // Building from the start: every progress text repaints at once, and a paint of the
    // area still pending would otherwise draw the old objects in full first.
    area_->SetBuilding(true);
    try {
        ShowProgress("Alte Balken werden entfernt");
        area_->ClearBeams();
        ShowProgress("Alte Punkte werden entfernt");
        area_->ClearDots();
        ShowProgress("Alte Linien werden entfernt");
        area_->ClearLines();
        ShowProgress("Neue Objekte erzeugen");
    } catch (...) {
        area_->SetBuilding(wasBuilding);
        throw;
    }

    try {
        if (IsXYType(graphicType_)) {
            area_->SetLabelsFromList(false);
            area_->SetLabelsBetweenTicks(false);
        }
        if (Series().SeriesCount() > 0) {
            if (IsCategoryType(graphicType_))
                BuildCategoryObjects();
            else if (IsXYType(graphicType_))
                BuildXYObjects();
            else
                BuildHundredPercentBeams();
        }
    } catch (...) {
        // What was built until the failure stays and is shown.
        area_->SetBuilding(wasBuilding);
        area_->RepaintRequest();
        ShowProgress("");
        throw;
    }
    area_->SetBuilding(wasBuilding);
    ShowProgress("");
    area_->RepaintRequest();
}

int32_t TKurvex::PrepareCategories()
{
    const TKVX_StringArray& t = values_;
    const int32_t c0 = t.FirstValueCol();
    const int32_t r0 = t.FirstValueRow();
    const bool rows = t.ValueOrientation() == voRows;
    const int32_t k = rows ? t.ColCount() - c0 : t.RowCount() - r0;

    XAxis().Unlock();
    YAxis().Unlock();

    area_->SetLabelsFromList(false);
    std::vector<std::string>& labels = area_->CategoryLabels();
    labels.clear();
    labels.reserve(static_cast<size_t>(std::max(k, 0)));
    const bool fromHeader = rows ? t.FirstRowHeader() : t.FirstColHeader();
    for (int32_t i = 0; i < k; ++i) {
        if (fromHeader)
            labels.push_back(rows ? t.GetCell(c0 + i, 0) : t.GetCell(0, r0 + i));
        else
            labels.push_back("Wert " + IntToStr(i));
    }
    area_->SetLabelsBetweenTicks(true);
    area_->SetLabelsFromList(true);

    XAxis().SetLog(false);
    XAxis().SetRange(0, k == 0 ? 1 : k, 1);
    return k;
}

void TKurvex::BuildCategoryObjects()
{
    const int32_t k = PrepareCategories();
    AutoScaleAxis(&YAxis());

    const TKVX_StringArray& t = values_;
    const int32_t c0 = t.FirstValueCol();
    const int32_t r0 = t.FirstValueRow();
    const bool rows = t.ValueOrientation() == voRows;
    const int32_t seriesCount = std::max(rows ? t.RowCount() - r0 : t.ColCount() - c0, 0);
    const CellReader cell(t);
    auto value = [&](int32_t s, int32_t cat) { return rows ? cell(c0 + cat, r0 + s) : cell(c0 + s, r0 + cat); };
    const AxisValue onY(YAxis());

    const bool lines = graphicType_ == gtLines || graphicType_ == gtDotsLines;
    const bool dots = graphicType_ == gtDots || graphicType_ == gtDotsLines;
    const bool beams = graphicType_ == gtBeams;
    const size_t perSeries = static_cast<size_t>(std::max(k, 0));
    area_->ReserveObjects(beams ? perSeries * seriesCount : 0, dots ? perSeries * seriesCount : 0,
                          lines && k > 1 ? (perSeries - 1) * seriesCount : 0);

    if (lines) {
        const int64_t total = int64_t(seriesCount) * (k - 1);
        ShowProgress(rows ? "Linien werden erzeugt 0%" : "Erzeuge Linien 0%");
        int64_t done = 0;
        for (int32_t s = 0; s < seriesCount; ++s) {
            if (k > 1) {
                double y2 = value(s, 0);
                for (int32_t cat = 0; cat + 1 < k; ++cat) {
                    double y1 = y2;
                    y2 = value(s, cat + 1);
                    double ly1 = y1, ly2 = y2;
                    if (onY(ly1) && onY(ly2))
                        area_->NewLine(s, cat + 0.5, ly1, cat + 1.5, ly2);
                }
                done += k - 1;
            }
            ShowProgress("Linien werden erzeugt " + Percent(done, total));
        }
    }

    if (dots) {
        const int64_t total = int64_t(seriesCount) * k;
        ShowProgress("Punkte werden erzeugt 0%");
        int64_t done = 0;
        for (int32_t s = 0; s < seriesCount; ++s) {
            for (int32_t cat = 0; cat < k; ++cat) {
                double y = value(s, cat);
                if (onY(y))
                    area_->NewDot(s, cat + 0.5, y);
            }
            done += std::max(k, 0);
            ShowProgress("Punkte werden erzeugt " + Percent(done, total));
        }
    }

    if (beams) {
        const int64_t total = int64_t(seriesCount) * k;
        ShowProgress("Balken werden erzeugt 0%");
        const int32_t n = Series().SeriesCount();
        int64_t done = 0;
        for (int32_t s = 0; s < seriesCount; ++s) {
            for (int32_t cat = 0; cat < k; ++cat) {
                double y = value(s, cat);
                if (onY(y)) {
                    const double x1 = 0.9 / n * s + (cat + 0.05);
                    const double x2 = 0.9 / n * (s + 1) + (cat + 0.05);
                    area_->NewBeam(s, x1, 0, x2, y);
                }
            }
            done += std::max(k, 0);
            ShowProgress("Balken werden erzeugt " + Percent(done, total));
        }
    }

    XAxis().Lock();
}

void TKurvex::BuildHundredPercentBeams()
{
    ShowProgress("Erzeuge Balken 0%");
    const int32_t k = PrepareCategories();
    YAxis().SetLog(false);
    YAxis().SetRange(0, 100, 10);

    const TKVX_StringArray& t = values_;
    const int32_t c0 = t.FirstValueCol();
    const int32_t r0 = t.FirstValueRow();
    const bool rows = t.ValueOrientation() == voRows;
    const int32_t seriesCount = std::max(rows ? t.RowCount() - r0 : t.ColCount() - c0, 0);
    const CellReader cell(t);
    auto value = [&](int32_t s, int32_t cat) { return rows ? cell(c0 + cat, r0 + s) : cell(c0 + s, r0 + cat); };
    area_->ReserveObjects(static_cast<size_t>(std::max(k, 0)) * seriesCount, 0, 0);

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
            area_->NewBeam(s, cat + 0.1, cum, cat + 0.9, cum + h);
            cum += h;
        }
        done += seriesCount;
        ShowProgress("Erzeuge Balken " + Percent(done, total));
    }

    ShowProgress("");
    XAxis().Lock();
    YAxis().Lock();
}

void TKurvex::BuildXYObjects()
{
    XAxis().Unlock();
    YAxis().Unlock();
    area_->SetLabelsFromList(false);
    area_->SetLabelsBetweenTicks(false);
    AutoScaleAxis(&XAxis());
    AutoScaleAxis(&YAxis());

    const TKVX_StringArray& t = values_;
    const int32_t c0 = t.FirstValueCol();
    const int32_t r0 = t.FirstValueRow();
    const bool rows = t.ValueOrientation() == voRows;
    const int32_t seriesCount = std::max(rows ? t.RowCount() - r0 - 1 : t.ColCount() - c0 - 1, 0);
    const int32_t positions = std::max(rows ? t.ColCount() - c0 : t.RowCount() - r0, 0);
    const CellReader cell(t);
    // The x values, and the values of series s.
    auto xs = [&] { return ValuesAlong(cell, rows, rows ? r0 : c0, rows ? c0 : r0); };
    auto series = [&](int32_t s) { return ValuesAlong(cell, rows, rows ? r0 + 1 + s : c0 + 1 + s, rows ? c0 : r0); };
    const AxisValue onX(XAxis());
    const AxisValue onY(YAxis());

    const bool lines = graphicType_ == gtXYLines || graphicType_ == gtXYDotsLines;
    const bool dots = graphicType_ == gtXYDots || graphicType_ == gtXYDotsLines;

    // The x values are the same for every series: a text among them that is no number
    // raises its error before any object exists.
    if (seriesCount > 0) {
        const ValuesAlong x = xs();
        for (int32_t p = 0; p < positions; ++p)
            x(p);
    }
    area_->ReserveObjects(0, dots ? size_t(positions) * seriesCount : 0,
                          lines && positions > 1 ? size_t(positions - 1) * seriesCount : 0);

    if (lines) {
        const int64_t total = int64_t(seriesCount) * (positions - 1);
        ShowProgress("Linien werden erzeugt 0%");
        int64_t done = 0;
        for (int32_t s = 0; s < seriesCount; ++s) {
            if (positions > 1) {
                const ValuesAlong x = xs(), value = series(s);
                double y2 = value(0);
                for (int32_t p = 0; p + 1 < positions; ++p) {
                    double x1 = x(p), x2 = x(p + 1);
                    double y1 = y2;
                    y2 = value(p + 1);
                    double ly1 = y1, ly2 = y2;
                    if (onX(x1) && onX(x2) && onY(ly1) && onY(ly2))
                        area_->NewLine(s, x1, ly1, x2, ly2);
                }
                done += positions - 1;
            }
            ShowProgress("Linien werden erzeugt " + Percent(done, total));
        }
    }

    if (dots) {
        const int64_t total = int64_t(seriesCount) * positions;
        ShowProgress("Punkte werden erzeugt 0%");
        int64_t done = 0;
        for (int32_t s = 0; s < seriesCount; ++s) {
            const ValuesAlong x = xs(), value = series(s);
            for (int32_t p = 0; p < positions; ++p) {
                double xp = x(p);
                double y = value(p);
                if (onX(xp) && onY(y))
                    area_->NewDot(s, xp, y);
            }
            done += positions;
            ShowProgress("Punkte werden erzeugt " + Percent(done, total));
        }
    }
}

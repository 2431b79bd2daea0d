/*
 * Copies settings between the chart's parts and its dialogs: the fill functions set the dialog's
 * controls, the apply and take functions bring the values back. The full area apply keeps a fixed
 * order: read both axes, set the values while the axes' events are held, repaint or rebuild, then
 * return the resulting numbers to the dialog. The hold classes undo themselves at the end of their
 * scope, so the blocks they stand in decide when the events work again.
 */
#include "chart/dialogs/KVX_DialogExchange.h"

#include <QCheckBox>

#include <algorithm>
#include <cstdint>

#include "chart/dialogs/KVX_GraphicAreaEdit.h"
#include "chart/dialogs/KVX_SeriesEditRuntime.h"
#include "chart/dialogs/KVX_ValuesEdit.h"
#include "chart/view/KVX_GraphicArea.h"
#include "chart/view/KVX_ScopedBuilding.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

namespace {

// Sets logChanged but does not clear it, so one flag can gather the changes of both axes.
void ApplyAxis(TKVX_XYAxis& axis, const TKVX_GraphicAreaEditDlg::AxisInput& in, bool& logChanged)
{
    axis.SetName(in.Name);
    axis.SetShowName(in.ShowName);
    axis.SetLabelFreq(in.LabelFreq);
    // Compared before SetLog and SetBase run; afterwards the old values are gone.
    if (in.Log != axis.Log() || in.Base != axis.Base())
        logChanged = true;
    axis.SetLog(in.Log);
    axis.SetBase(in.Base);
    axis.SetAutomatic(in.Automatic);
    axis.SetRange(in.Min, in.Max, in.Intervall);
    TFloatFormat format;
    // A name that is no known format leaves the axis with the one it has.
    if (FloatFormatFromName(in.NumbType.c_str(), format))
        axis.SetNumbType(format);
    axis.SetNumbPrec(in.NumbPrec);
}

void ApplyZAxis(TKVX_ZAxis& z, const TKVX_GraphicAreaEditDlg& dialog)
{
    // Clamped before the cast, which would wrap: a length of 70000 becomes 65535 here, where the
    // bare cast to 16 bits would give 4464.
    z.SetLength(static_cast<uint16_t>(std::clamp(dialog.ZLength(), 0, 65535)));
    z.SetAngle(static_cast<TKVX_ZAngle>(std::clamp(dialog.ZAngle(), 0, 255)));
    z.SetInverted(dialog.ZInverted());
}

// The axes' own rebuild on a change of Log or Base waits while the dialog is applied:
// the apply decides once at its end.
class LogChangeHold {
public:
    LogChangeHold(TKVX_XYAxis& x, TKVX_XYAxis& y) : x_(x), y_(y), xEvent_(x.OnLogChange), yEvent_(y.OnLogChange)
    {
        x.OnLogChange = nullptr;
        y.OnLogChange = nullptr;
    }
    // The destructor gives the events back, so the axes have them again even when a setter throws.
    ~LogChangeHold()
    {
        x_.OnLogChange = xEvent_;
        y_.OnLogChange = yEvent_;
    }
    LogChangeHold(const LogChangeHold&) = delete;
    LogChangeHold& operator=(const LogChangeHold&) = delete;

private:
    TKVX_XYAxis& x_;
    TKVX_XYAxis& y_;
    TKVX_XYAxis::Event xEvent_, yEvent_;
};

// The dialog's apply events are off while what the apply chose goes back into it.
class ApplyEventsHold {
public:
    // The initialisers copy both events before the body clears them. The dialog must outlive the
    // hold, which keeps a reference to it.
    explicit ApplyEventsHold(TKVX_GraphicAreaEditDlg& dialog)
        : dialog_(dialog), apply_(dialog.OnApply), live_(dialog.OnApplyLive)
    {
        dialog.OnApply = nullptr;
        dialog.OnApplyLive = nullptr;
    }
    ~ApplyEventsHold()
    {
        dialog_.OnApply = apply_;
        dialog_.OnApplyLive = live_;
    }
    ApplyEventsHold(const ApplyEventsHold&) = delete;
    ApplyEventsHold& operator=(const ApplyEventsHold&) = delete;

private:
    TKVX_GraphicAreaEditDlg& dialog_;
    TKVX_GraphicAreaEditDlg::Event apply_, live_;
};

}   // namespace

void FillAreaDialog(TKVX_GraphicAreaEditDlg& dialog, const TKVX_GraphicArea& area)
{
    dialog.FillAxis(dialog.X, area.XAxis());
    dialog.FillAxis(dialog.Y, area.YAxis());
    dialog.FillZAxis(area.ZAxis());
    dialog.ShowDimension(area.Dimension());
    dialog.FillArea(area.HelpLines(), area.Legend(), area.LegendColCount(), area.LegendSize(), area.OnlinePainting());
}

void ApplyAreaDialogTo(TKVX_GraphicArea& area, TKVX_GraphicAreaEditDlg& dialog, const std::function<void()>& rebuild)
{
    // Every number is converted before anything is taken over: a field that holds no
    // number leaves the chart as it was.
    const TKVX_GraphicAreaEditDlg::AxisInput x = dialog.ReadAxis(dialog.X);
    const TKVX_GraphicAreaEditDlg::AxisInput y = dialog.ReadAxis(dialog.Y);

    bool logChanged = false;
    {
        // The block ends before the repaint or rebuild below, so both run with the guards released
        // and the axes' events in place.
        const ScopedBuilding building(area);
        const LogChangeHold hold(area.XAxis(), area.YAxis());
        ApplyAxis(area.XAxis(), x, logChanged);
        ApplyAxis(area.YAxis(), y, logChanged);
        ApplyZAxis(area.ZAxis(), dialog);
        area.SetHelpLines(dialog.HelpLines());
        area.SetLegend(dialog.Legend());
        // Limited to 0..255 first, because a count of 256 would turn into 0 in the cast to
        // uint8_t.
        area.SetLegendColCount(
            LegendColCountInRange(static_cast<uint8_t>(std::clamp(dialog.LegendColCount(), 0, 255))));
        area.SetLegendSize(LegendSizeInRange(dialog.LegendSize()));
        area.SetOnlinePainting(dialog.OnlinePainting());
    }
    // An empty rebuild is allowed; after a change of Log or Base nothing is then started here.
    if (!logChanged)
        area.update();
    else if (rebuild)
        rebuild();

    // What automatic scaling chose goes back into the dialog without calling us again.
    const ApplyEventsHold quiet(dialog);
    dialog.WriteBackAxis(dialog.X, area.XAxis());
    dialog.WriteBackAxis(dialog.Y, area.YAxis());
    dialog.WriteBackZ(area.ZAxis());
}

// Leaves the axis fields unread, so a half-typed number there cannot stop a slider's move from
// showing.
void ApplyAreaDialogLiveTo(TKVX_GraphicArea& area, const TKVX_GraphicAreaEditDlg& dialog)
{
    {
        const ScopedBuilding building(area);
        area.SetOnlinePainting(dialog.OnlinePainting());
        ApplyZAxis(area.ZAxis(), dialog);
    }
    area.update();
}

bool FillSeriesDialog(TKVX_SeriesEditRuntimeDlg& dialog, const TKVX_Series& series)
{
    int32_t marked = 0;
    int32_t first = -1;
    for (int32_t i = 0; i < series.SeriesCount(); ++i) {
        if (series.Items(i).Marked()) {
            if (first < 0)
                first = i;
            ++marked;
        }
    }
    if (marked == 0)
        return false;
    // With series 2 and 5 marked, the dialog goes into multi-edit and shows the values of series
    // 2.
    dialog.SetMultiEdit(marked > 1);
    const TKVX_Serie& s = series.Items(first);
    dialog.SetBorderColor(s.BorderColor());
    dialog.SetFillColor(s.FillColor());
    dialog.SetBrushStyle(s.BrushStyle());
    dialog.SetPenStyle(s.PenStyle());
    dialog.SetPenWidth(s.PenWidth());
    dialog.SetDotWidth(s.DotWidth());
    return true;
}

void ApplySeriesDialogTo(TKVX_GraphicArea& area, const TKVX_SeriesEditRuntimeDlg& dialog)
{
    const bool all = !dialog.MultiEdit();
    // With a single marked series the boxes are ignored and each value is taken; in multi-edit a
    // value needs its tick.
    auto take = [all](const QCheckBox* box) { return all || box->isChecked(); };
    bool changed = false;
    TKVX_Series& series = area.Series();
    for (int32_t i = 0; i < series.SeriesCount(); ++i) {
        TKVX_Serie& s = series.Items(i);
        if (!s.Marked())
            continue;
        // Border and fill colour share one box and go over together.
        if (take(dialog.CheckBoxApplyColor)) {
            s.SetBorderColor(dialog.BorderColor());
            s.SetFillColor(dialog.FillColor());
        }
        if (take(dialog.CheckBoxApplyBrushStyle))
            s.SetBrushStyle(dialog.BrushStyle());
        if (take(dialog.CheckBoxApplyPenStyle))
            s.SetPenStyle(dialog.PenStyle());
        if (take(dialog.CheckBoxApplyPenWidth))
            s.SetPenWidth(dialog.PenWidth());
        if (take(dialog.CheckBoxApplyDotWidth))
            s.SetDotWidth(dialog.DotWidth());
        changed = true;
    }
    if (changed) {
        area.SetPictureDirty(true);
        area.update();
    }
}

void FillValuesDialog(TKVX_ValuesEditDlg& dialog, const TKVX_StringArray& values, const std::string& fileName,
                      char divChar, bool editMode)
{
    // The dialog works on its own copy of the table; edits reach the chart's values through
    // TakeValuesDialog.
    dialog.TableCopy().Assign(values);
    dialog.SetFileName(fileName);
    dialog.SetDivChar(divChar);
    dialog.SetEditMode(editMode);
}

void TakeValuesDialog(const TKVX_ValuesEditDlg& dialog, TKVX_StringArray& values, char& divChar)
{
    // A code field without a number keeps the separator, but not the user's table away.
    int32_t code = 0;
    // The low byte of the code becomes the separator: 44 gives a comma, and so does 300, as 300 &
    // 0xFF is 44.
    if (TryStrToInt(EncodeText(dialog.DivCharOrdText()), code))
        divChar = static_cast<char>(code & 0xFF);
    else
        CurrentDialogs().Error(FormatMessage(kInvalidIntegerMessage, EncodeText(dialog.DivCharOrdText())));
    // An equal table is not assigned, so closing with OK and no edits announces no change.
    // Changed() follows Assign() so that whoever it tells finds the new cells.
    if (!dialog.TableCopy().IsEqual(values)) {
        values.Assign(dialog.TableCopy());
        values.Changed();
    }
}

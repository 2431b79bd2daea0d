/*
 * Ties a value table, a drawing area, a toolbar and a status bar into one chart widget. A table
 * change reported through values_.OnChange, like a new diagram type, goes through
 * SyncSeriesWithTable, which fits the series to the table and then has RebuildObjects clear and
 * rebuild the drawing objects from a BuildView. Axis callbacks enter the same machinery through
 * AutoScaleAxis and AxisLogChanged. Mouse actions on the parts and on the widget itself meet in
 * the Processing methods, which raise the public callbacks. The flags rebuilding_ and
 * rebuildPending_ keep builds from nesting, so callbacks may ask for a rebuild while one is
 * running.
 */
#include "chart/widgets/Kurvex.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "chart/dialogs/KVX_DialogExchange.h"
#include "chart/dialogs/KVX_GraphicAreaEdit.h"
#include "chart/dialogs/KVX_SeriesEditRuntime.h"
#include "chart/dialogs/KVX_ValuesEdit.h"
#include "chart/io/KVX_DefaultFiles.h"
#include "chart/io/KVX_Export.h"
#include "chart/io/KVX_PrintDiagram.h"
#include "chart/io/KVX_Settings.h"
#include "chart/view/KVX_ScopedBuilding.h"
#include "chart/widgets/KVX_AboutBox.h"
#include "chart/widgets/KVX_FileDrop.h"
#include "chart/widgets/KVX_Host.h"
#include "chart/widgets/KVX_Statbar.h"
#include "chart/widgets/KVX_Toolbar.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "platform/ScopeExit.h"
#include "platform/System.h"

namespace {

const char* const kInvalidValues = "Fehlerhafte Werte in der Wertetabelle - Vorgang wurde abgebrochen";

// Qt reports the position in floating point; toPoint rounds to the nearest pixel, so 10.6 becomes
// 11.
QPoint Pos(const QMouseEvent* e) { return e->position().toPoint(); }

// The colour goes through ColorToRGB before its components are read, because constants such as
// clBtnShadow name a system colour and not a mix of red, green and blue.
QColor Rgb(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb)));
}

}   // namespace

// The order matters: the three parts and their callbacks must exist before the first
// SyncSeriesWithTable, because that call already works on the series, the axes and the objects
// inside area_ and reports to both bars.
TKurvex::TKurvex(QWidget* parent) : QWidget(parent)
{
    try {
        setGeometry(0, 0, 300, 200);
        setMouseTracking(true);

        values_.OnChange = [this](TKVX_StringArray*) { SyncSeriesWithTable(); };

        toolbar_ = new TKVX_Toolbar(this);
        toolbar_->OnButtonClick = [this](TKVX_Toolbar*, TKVX_ToolbarButton button) {
            RunUiAction([&] { ToolbarButtonClick(button); });
        };
        toolbarVisible_ = true;
        ForwardNotifications(toolbar_);

        statusbar_ = new TKVX_Statusbar(this);
        statusbarVisible_ = true;
        ForwardNotifications(statusbar_);

        area_ = new TKVX_GraphicArea(this);
        // Only a provisional place; ArrangeParts computes the real one as soon as the component is
        // resized or Loaded runs.
        area_->setGeometry(1, 1, width() - 5, height() - 5);
        area_->SetColor(color_);
        ForwardNotifications(area_);
        // The public callback is tested when the event arrives, not here, so a program may set or
        // change it at any time after construction.
        area_->OnMarkedSeriesChanged = [this](TKVX_GraphicArea*) {
            if (OnMarkedSeriesChanged)
                OnMarkedSeriesChanged(this);
        };
        for (TKVX_XYAxis* axis : {&XAxis(), &YAxis()}) {
            axis->OnRangeChange = [this](TKVX_XYAxis* sender) { AutoScaleAxis(sender); };
            axis->OnLogChange = [this](TKVX_XYAxis*) { AxisLogChanged(); };
        }

        // The chart starts with a category type, so both families begin with the values of the
        // fresh axes. The first change to an XY type then restores these and not the built-in
        // defaults of AxisMemory.
        xyXMemory_ = Remember(XAxis());
        xyYMemory_ = Remember(YAxis());
        categoryYMemory_ = Remember(YAxis());

        SyncSeriesWithTable();
        new TKVX_FileDrop(*this);   // owned by the chart
    } catch (...) {
        // After a throw the members are destroyed and then the base with any parts already
        // created. The table must not call back into the half-built chart meanwhile.
        values_.OnChange = nullptr;
        throw Exception("Fehler in TKurvex.Create");
    }
}

TKurvex::~TKurvex()
{
    // The parts outlive this body (Qt releases them with the base): cut their ways back here.
    values_.OnChange = nullptr;
    if (toolbar_) {
        toolbar_->OnButtonClick = nullptr;
        toolbar_->OnClick = toolbar_->OnDblClick = nullptr;
        toolbar_->OnMouseDown = toolbar_->OnMouseUp = nullptr;
        toolbar_->OnMouseMove = nullptr;
    }
    if (statusbar_) {
        statusbar_->OnClick = statusbar_->OnDblClick = nullptr;
        statusbar_->OnMouseDown = statusbar_->OnMouseUp = nullptr;
        statusbar_->OnMouseMove = nullptr;
    }
    if (area_) {
        area_->OnMarkedSeriesChanged = nullptr;
        area_->OnClick = area_->OnDblClick = nullptr;
        area_->OnMouseDown = area_->OnMouseUp = nullptr;
        area_->OnMouseMove = nullptr;
        // The axes belong to area_, which is deleted as a child widget only after the members of
        // this class are gone, so their callbacks are cut here as well.
        for (TKVX_XYAxis* axis : {&XAxis(), &YAxis()}) {
            axis->OnRangeChange = nullptr;
            axis->OnLogChange = nullptr;
        }
    }
}

void TKurvex::Loaded()
{
    // Set first: without a host, Loading() is just the negation of this flag, and reading the
    // default files should already count as normal operation.
    loaded_ = true;
    ResizeProcessing();
    ReadDefaultFiles(*this);
}

// ---- programming interface ----

void TKurvex::SetColCount(int32_t n) { values_.SetColCount(n); }

// Series and drawing objects stay fitted to the old size until Redraw or SyncSeriesWithTable runs,
// so a program can set the size and many cells and pay for one rebuild.
void TKurvex::SetRowCount(int32_t n) { values_.SetRowCount(n); }

void TKurvex::SetCell(int32_t col, int32_t row, const std::string& text) { values_.SetCell(col, row, text); }

void TKurvex::Redraw()
{
    // The rebuild comes first so that repaint(), which paints at once instead of queueing like
    // update(), shows the new objects. With an invalid table the user sees the message and the
    // previous diagram is painted again.
    SyncSeriesWithTable();
    repaint();
}

// ---- owned parts ----

void TKurvex::SetValues(const TKVX_StringArray& v)
{
    // A caller may pass the chart's own Values() after editing them in place; the copy is then
    // skipped, but the series are still fitted.
    if (&v != &values_)
        values_.Assign(v);
    SyncSeriesWithTable();
}

void TKurvex::SetSeries(const TKVX_Series& v) { Series().Assign(v); }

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

void TKurvex::SetLegendSize(int32_t v) { area_->SetLegendSize(LegendSizeInRange(v)); }

void TKurvex::SetLegendColCount(uint8_t v) { area_->SetLegendColCount(LegendColCountInRange(v)); }

void TKurvex::SetColor(TColor c)
{
    if (c == color_)
        return;
    // Only the component's own colour changes here. The area and the series keep the old one until
    // paintEvent notices the difference.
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

TKVX_ToolbarButtons TKurvex::ToolbarButtons() const { return toolbar_->VisibleButtons(); }

void TKurvex::SetToolbarButtons(TKVX_ToolbarButtons v) { toolbar_->SetVisibleButtons(v); }

// A hidden part keeps its state and is shown again in its place.
void TKurvex::SetToolbarVisible(bool v)
{
    if (v == toolbarVisible_)
        return;
    toolbar_->setHidden(!v);
    // Must be set before ArrangeParts, which decides from this flag, not from the widget, whether
    // the bar takes up room.
    toolbarVisible_ = v;
    ArrangeParts();
}

void TKurvex::SetStatusbarVisible(bool v)
{
    if (v == statusbarVisible_)
        return;
    statusbar_->setHidden(!v);
    statusbarVisible_ = v;
    ArrangeParts();
}

// Toolbar along the top, status bar along the bottom, the area between them with a
// margin of 2 pixels.
void TKurvex::ArrangeParts()
{
    // The bars follow the component's size by themselves, but a hidden component gets
    // no resize notifications: place them now.
    toolbar_->AlignToOwner();
    statusbar_->AlignToOwner();
    const QRect client = contentsRect();
    int top = 2;
    int height = client.height() - 4;
    if (toolbarVisible_) {
        top = toolbar_->height() + 2;
        height = client.height() - toolbar_->height() - 4;
    }
    if (statusbarVisible_)
        height -= statusbar_->height();
    // With a client area of 300 x 200, a toolbar 28 high and a status bar 20 high, top is 30, the
    // height is 200 - 28 - 4 - 20 = 148 and the width 296. When the component is smaller than its
    // bars the differences turn negative, and std::max makes them 0.
    area_->setGeometry(client.left() + 2, client.top() + top, std::max(client.width() - 4, 0), std::max(height, 0));
    area_->RepaintRequest();
}

void TKurvex::ResizeProcessing()
{
    // Raised before the parts are placed, so a handler that changes the size or visibility of a
    // bar is still taken into account by the arrangement that follows.
    if (OnResize)
        OnResize(this);
    ArrangeParts();
}

void TKurvex::UpdateMemoryStatus()
{
    if (statusbar_)
        statusbar_->UpdateMemoryStatus();
}

void TKurvex::UpdateToolbarState()
{
    if (toolbar_)
        toolbar_->ShowChartState(graphicType_, area_->Dimension());
}

void TKurvex::ToolbarButtonClick(TKVX_ToolbarButton button)
{
    if (!toolbar_)
        return;
    // A pressed button went down by itself: show the state that really holds, also after a failure.
    const ScopeExit showState([this] { UpdateToolbarState(); });
    switch (button) {
    case tbButtonLoad: LoadWithDialog(*this); break;
    case tbButtonSave: SaveWithDialog(*this); break;
    case tbButtonEditValues: EditValues(); break;
    case tbButtonEditArea: EditArea(); break;
    case tbButtonEditSeries: EditSeries(); break;
    // Pressing the button of the type already in force changes nothing, since SetGraphicType
    // returns early; showState still puts the button back into its proper state.
    case tbButtonDots: SetGraphicType(gtDots); break;
    case tbButtonLines: SetGraphicType(gtLines); break;
    case tbButtonDotsLines: SetGraphicType(gtDotsLines); break;
    case tbButtonBeams: SetGraphicType(gtBeams); break;
    case tbButtonXYDots: SetGraphicType(gtXYDots); break;
    case tbButtonXYLines: SetGraphicType(gtXYLines); break;
    case tbButtonXYDotsLines: SetGraphicType(gtXYDotsLines); break;
    case tbButtonHundredPercent: SetGraphicType(gtHundredPercentBeams); break;
    case tbButtonDim2D: SetDimension(dim2D); break;
    case tbButtonDim3D: SetDimension(dim3D); break;
    case tbButtonPrint: PrintGraphic(); break;
    case tbButtonCopyToClipboard: CopyToClipboard(); break;
    case tbButtonAbout: ShowAbout(); break;
    }
}

void TKurvex::ShowAbout()
{
    TKVX_AboutBoxDlg dialog(this);
    CurrentDialogs().RunModal(dialog);
}

// ---- series and area dialogs ----

namespace {

const char* const kNoSeriesMarked = "Es wurden keine Werteserien zur Bearbeitung ausgewählt!";

}   // namespace

void TKurvex::EditSeries()
{
    // Comes before the dialog is filled, so a handler can still mark series or change their
    // attributes and have the dialog show the result.
    if (OnBeforeEditSeries)
        OnBeforeEditSeries(this);
    TKVX_SeriesEditRuntimeDlg dialog(this);
    dialog.OnApply = [this](TKVX_SeriesEditRuntimeDlg*) { ApplySeriesDialog(); };
    // A false result means that no series is marked. The method then ends with the message, and
    // OnAfterEditSeries is raised only when the dialog has really run.
    if (!FillSeriesDialog(dialog, Series())) {
        CurrentDialogs().ShowMessage(kNoSeriesMarked);
        return;
    }
    {
        // The pointer refers to a local object, so the guard resets it when the dialog closes and
        // also when RunModal throws. ApplySeriesDialog is public and relies on nullptr meaning
        // that no dialog is open.
        seriesDialog_ = &dialog;
        const ScopeExit forget([this] { seriesDialog_ = nullptr; });
        CurrentDialogs().RunModal(dialog);
    }
    if (OnAfterEditSeries)
        OnAfterEditSeries(this);
}

void TKurvex::ApplySeriesDialog()
{
    if (seriesDialog_)
        ApplySeriesDialogTo(*area_, *seriesDialog_);
}

void TKurvex::EditArea()
{
    if (OnBeforeEditArea)
        OnBeforeEditArea(this);
    TKVX_GraphicAreaEditDlg dialog(this);
    FillAreaDialog(dialog, *area_);
    // Connected after FillAreaDialog, so that setting the controls to the current values cannot be
    // taken for a user's change and applied to the area.
    dialog.OnApply = [this](TKVX_GraphicAreaEditDlg* d) { ApplyAreaDialog(d); };
    dialog.OnApplyLive = [this](TKVX_GraphicAreaEditDlg* d) { ApplyAreaDialogLive(d); };
    CurrentDialogs().RunModal(dialog);
    if (OnAfterEditArea)
        OnAfterEditArea(this);
}

void TKurvex::ApplyAreaDialog(TKVX_GraphicAreaEditDlg* dialog)
{
    // The rebuild is handed over as a callback, leaving it to ApplyAreaDialogTo to decide whether
    // the new values need one.
    if (dialog)
        ApplyAreaDialogTo(*area_, *dialog, [this] { RebuildObjects(); });
}

void TKurvex::ApplyAreaDialogLive(TKVX_GraphicAreaEditDlg* dialog)
{
    if (dialog)
        ApplyAreaDialogLiveTo(*area_, *dialog);
}

// ---- picture export and printing ----

void TKurvex::CopyToClipboard() { ::CopyToClipboard(*area_); }

void TKurvex::PrintGraphic()
{
    if (OnBeforePrintGraphic)
        OnBeforePrintGraphic(this);
    // Also after a failed job.
    const ScopeExit after([this] {
        if (OnAfterPrintGraphic)
            OnAfterPrintGraphic(this);
    });
    PrintDiagram(*area_, ChartPrinter());
}

// ---- surface, size and mouse ----

void TKurvex::SetVisible(bool v)
{
    if (v != visible_)
        setVisible(v);
}

// QWidget's show() and hide() end up in this virtual function, which is how visible_ follows them.
// It is stored before the base call, so events raised by that call already see the new value.
void TKurvex::setVisible(bool visible)
{
    visible_ = visible;
    QWidget::setVisible(visible);
}

void TKurvex::paintEvent(QPaintEvent*)
{
    RunUiAction([this] {
        // The comparison makes this happen once per colour change: after SetColor both colours
        // agree, so the update() requested here does not lead to an endless chain of repaints. The
        // picture is marked dirty because it was drawn on the old background.
        if (area_->Color() != color_) {
            area_->SetColor(color_);
            Series().SetBackgroundColor(color_);
            area_->SetPictureDirty(true);
            area_->update();
        }
    });
    QPainter painter(this);
    painter.fillRect(rect(), Rgb(color_));
    if (borderStyle_ == TBorderStyle::Single) {
        painter.setPen(Rgb(clBtnShadow));
        // drawRect with a thin pen covers one pixel more than the given width and height. For a
        // component of 300 x 200 the rectangle is therefore 299 x 199, which puts the right and
        // bottom lines on pixels 299 and 199 instead of outside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TKurvex::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RunUiAction([this] { ResizeProcessing(); });
}

// Works for any part that offers these five callbacks with the same signatures. The captured part
// pointer cannot outlive the part, because the lambdas are stored in the part itself.
template <class Part>
void TKurvex::ForwardNotifications(Part* part)
{
    part->OnClick = [this](QWidget*) { RunUiAction([this] { ClickProcessing(); }); };
    part->OnDblClick = [this](QWidget*) { RunUiAction([this] { DblClickProcessing(); }); };
    part->OnMouseDown = [this, part](QWidget*, TMouseButton button, TShiftState shift, int x, int y) {
        // Parts report positions relative to themselves. With the area at (2, 30), a press at (10,
        // 5) inside it reaches OnMouseDown as (12, 35).
        RunUiAction([&] { MouseDownProcessing(button, shift, x + part->x(), y + part->y()); });
    };
    part->OnMouseMove = [this, part](QWidget*, TShiftState shift, int x, int y) {
        RunUiAction([&] { MouseMoveProcessing(shift, x + part->x(), y + part->y()); });
    };
    part->OnMouseUp = [this, part](QWidget*, TMouseButton button, TShiftState shift, int x, int y) {
        RunUiAction([&] { MouseUpProcessing(button, shift, x + part->x(), y + part->y()); });
    };
}

void TKurvex::ClickProcessing()
{
    // Calling an empty std::function throws, so this and the following Processing methods test
    // theirs first; an unset callback simply means that nothing happens.
    if (OnClick)
        OnClick(this);
}

void TKurvex::DblClickProcessing()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TKurvex::MouseDownProcessing(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TKurvex::MouseMoveProcessing(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TKurvex::MouseUpProcessing(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TKurvex::mousePressEvent(QMouseEvent* e)
{
    click_.Press(e);
    const QPoint p = Pos(e);
    RunUiAction([&] { MouseDownProcessing(MouseButtonOf(*e), ShiftStateOf(*e), p.x(), p.y()); });
    e->accept();
}

void TKurvex::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = Pos(e);
    // Whether this was a click is settled before OnMouseUp runs, so a handler that moves or hides
    // the chart cannot change the answer. Handlers see OnMouseUp first, then OnClick.
    const bool click = click_.Release(*this, e);
    RunUiAction([&] {
        MouseUpProcessing(MouseButtonOf(*e), ShiftStateOf(*e), p.x(), p.y());
        if (click)
            ClickProcessing();
    });
    e->accept();
}

void TKurvex::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = Pos(e);
    RunUiAction([&] { MouseMoveProcessing(ShiftStateOf(*e), p.x(), p.y()); });
    e->accept();
}

void TKurvex::mouseDoubleClickEvent(QMouseEvent* e)
{
    RunUiAction([this] { DblClickProcessing(); });
    // Qt sends a double-click event in place of the second press, so without this call OnMouseDown
    // would be missing for it. DoubleClicked has to come after it, because mousePressEvent has
    // just registered a new press with click_.
    mousePressEvent(e);
    click_.DoubleClicked();
}

// ---- series, type and dimension ----

void TKurvex::SyncSeriesWithTable()
{
    // On refusal the method ends before the rebuild, so the existing drawing objects stay in
    // place.
    if (!FitSeriesToTable(values_, Series(), graphicType_)) {
        CurrentDialogs().ShowMessage(kInvalidValues);
        return;
    }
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

void TKurvex::StoreGraphicTypeDirect(TKVX_GraphicType v)
{
    graphicType_ = v;
    // Nothing is built here. The objects on screen still belong to the previous type until the
    // caller has the series fitted or the objects rebuilt.
    if (IsBarType(v))
        area_->SetDimension(dim2D);
}

// Changes the type in two stages: under the Building flag the old type's axis values are stored
// and the new family's restored, then the type is switched and everything is rebuilt. A throw in
// the first stage leaves graphicType_ untouched.
void TKurvex::SetGraphicType(TKVX_GraphicType v)
{
    if (v == graphicType_)
        return;
    const TKVX_GraphicType old = graphicType_;
    XAxis().Unlock();
    YAxis().Unlock();
    {
        // A failure leaves the old type, drawn again.
        const ScopeExit repaint([this] { area_->update(); });
        // Declared after the repaint guard and so destroyed before it: the Building flag is
        // released by the time the area is asked to update.
        const ScopedBuilding building(*area_);
        if (IsBarType(v))
            area_->SetDimension(dim2D);
        Series().ClearMarks();

        // The values are stored under the family being left, even when the new type belongs to the
        // same one. For category types only the y axis is remembered, and a type in neither family
        // stores nothing.
        if (IsXYType(old)) {
            xyXMemory_ = Remember(XAxis());
            xyYMemory_ = Remember(YAxis());
        } else if (IsCategoryType(old)) {
            categoryYMemory_ = Remember(YAxis());
        }

        // Restoring happens only when the family is entered from outside. From gtDots to gtXYDots
        // both axes get their last XY values; from gtXYDots to gtXYLines the current scaling
        // simply stays.
        if (IsXYType(v) && !IsXYType(old)) {
            Restore(XAxis(), xyXMemory_);
            Restore(YAxis(), xyYMemory_);
        } else if (IsCategoryType(v) && !IsCategoryType(old)) {
            Restore(YAxis(), categoryYMemory_);
        }
    }

    graphicType_ = v;
    // Needs the new graphicType_, because both the fitting of the series and the builders depend
    // on it. The event comes last, so a handler finds the new diagram in place.
    SyncSeriesWithTable();
    if (OnGraphicTypeChanged)
        OnGraphicTypeChanged(this);
}

void TKurvex::SetDimension(TKVX_Dimension v)
{
    if (v == area_->Dimension())
        return;
    // Bar types exist only flat, so a request for dim3D is turned into dim2D while one is shown. A
    // change of dimension does not rebuild the objects.
    if (IsBarType(graphicType_))
        v = dim2D;
    area_->SetDimension(v);
    UpdateToolbarState();
    if (OnDimensionChanged)
        OnDimensionChanged(this);
}

// ---- building ----

TKVX_BuildView TKurvex::BuildView()
{
    // Designated initializers have to follow the order in which TKVX_BuildView declares its
    // members, so a field added there must be placed accordingly here.
    return TKVX_BuildView{.Values = values_,
                          .Series = Series(),
                          .XAxis = XAxis(),
                          .YAxis = YAxis(),
                          .GraphicType = graphicType_,
                          .Objects = area_->Objects(),
                          .ShowProgress = [this](const std::string& text) { ShowProgress(text); }};
}

// A rebuild asked for while one runs (an axis's Log changed by the running builder, or
// by a callback during the build) is never nested, so that exactly one set of objects
// exists. Before the running pass has created any object it already reads the new
// state, and the request is dropped; afterwards it is remembered and one more pass
// runs when the current one ends.
void TKurvex::RebuildObjects()
{
    if (rebuilding_) {
        // While old objects are still being cleared the list is not empty either, so a request
        // from a progress callback at that point is remembered too and leads to another pass.
        if (!area_->Objects().Empty())
            rebuildPending_ = true;
        return;
    }
    {
        rebuilding_ = true;
        // Runs on failure as well. If rebuilding_ stayed true, every later call would take the
        // early return and the diagram would never be built again.
        const ScopeExit done([this] {
            rebuilding_ = false;
            rebuildPending_ = false;
        });
        // If a callback changes an axis's Log while pass one has objects, the flag is set, pass
        // two runs with the new state, and the loop ends when that pass brings no further request.
        // A callback must therefore not ask for a rebuild on every pass.
        do {
            rebuildPending_ = false;
            BuildObjectsOnce();
        } while (rebuildPending_);
    }
    UpdateMemoryStatus();
    UpdateToolbarState();
}

void TKurvex::BuildObjectsOnce()
{
    BusyCursor cursor;
    // Once the old objects are gone, what is built (until a failure, too) is shown; the
    // Building flag is back by then (it is the younger guard).
    bool cleared = false;
    const ScopeExit show([this, &cleared] {
        // Still false when ClearObjects itself threw; the progress text and the picture are then
        // left as they are.
        if (!cleared)
            return;
        ShowProgress("");
        area_->RepaintRequest();
    });
    // Building from the start: every progress text repaints at once, and a paint of the
    // area still pending would otherwise draw the old objects in full first.
    const ScopedBuilding building(*area_, area_->Building());
    {
        TKVX_BuildView view = BuildView();
        ClearObjects(view);
    }
    cleared = true;
    // A fresh view: a progress callback of the clearing may have changed the type.
    TKVX_BuildView view = BuildView();
    BuildObjects(view);
}

// ---- axes ----

void TKurvex::AutoScaleAxis(TKVX_XYAxis* axis)
{
    // The leading :: selects the free function; without it the name would mean this member.
    if (axis)
        ::AutoScaleAxis(BuildView(), *axis);
}

void TKurvex::AxisLogChanged() { RebuildObjects(); }

void TKurvex::ShowProgress(const std::string& text)
{
    // Stored before anyone is told, so ProgressText() called from an OnProgress handler returns
    // the text just announced. During a build the handler runs in the middle of it, and a rebuild
    // it requests falls under the rules of RebuildObjects.
    progressText_ = text;
    if (statusbar_)
        statusbar_->SetPanelText(TKVX_Statusbar::kProgressPanel, text);
    if (OnProgress)
        OnProgress(this, text);
}

// ---- default files, host and values dialog ----

namespace {

const char* const kSwitchOffQuestion =
    "Achtung : Ihre Wertetabelle enthält Daten !\r\rWenn Sie das Dateisystem deaktivieren, so hat dies die "
    "folgenden Konsequenzen : \r  - Die Wertetabelle und die Serienattribute werden nicht in die Laufzeit "
    "übernommen\r  - Der Inhalt der Wertetabelle und die Serienattribute gehen beim Schließen des Projekts "
    "verloren\r  - Alle anderen Einstellungen (Achsenskalierung, Diagrammtyp etc.) bleiben hingegen erhalten."
    "\r\rHINWEIS: Das Dateisystem wird nur dann benötigt, wenn Ihre Kurvex über eine Standard-Wertetabelle und "
    "über Standard-Serienattribute verfügen soll. Wenn Sie diese jedoch erst zur Laufzeit zuweisen möchten, so "
    "können Sie das Dateisystem bedenkenlos deaktivieren.\r\rMöchten Sie das Dateisystem trotzdem deaktivieren ?";
const char* const kAutoSaveRefusal =
    "Die Option AutoSave ist aktiviert  - Der DefaultFilePrefix wird automatisch bestimmt !";
const char* const kSettingsFilenameEdited =
    "Achtung - Die Eigenschaft SettingsFilename ist nur noch aus Kompatibilitätsgründen vorhanden. Änderungen "
    "haben keine Bedeutung mehr. Als Ersatz wurde die Eigenschaft DefaultFilePrefix eingeführt.";

// Only spaces count as blank: an empty string and three spaces give true, a tab gives false.
bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}   // namespace

bool TKurvex::Designing() const { return host_ && host_->Designing(); }

// A host knows when stored properties are being applied. Without one the chart counts as loading
// until Loaded has been called.
bool TKurvex::Loading() const { return host_ ? host_->Loading() : !loaded_; }

bool TKurvex::Destroying() const { return host_ && host_->Destroying(); }

void TKurvex::SetUseDefaultFiles(bool v)
{
    if (v == useDefaultFiles_)
        return;
    // A table of 1 x 1, the size a new chart has, is switched off without asking; one row with
    // four columns already brings up the question. Any answer but yes leaves the setting on.
    if (!v && (values_.RowCount() > 1 || values_.ColCount() > 1)
        && !CurrentDialogs().AskYesNo(kSwitchOffQuestion, MsgKind::Warning))
        return;
    useDefaultFiles_ = v;
}

void TKurvex::SetDefaultFilePrefix(const std::string& v)
{
    if (v == defaultFilePrefix_)
        return;
    // While stored properties are applied the prefix is accepted even with AutoSave on, but it
    // still has to pass the check for a valid file prefix below.
    if (autoSave_ && !Loading()) {
        CurrentDialogs().ShowMessage(kAutoSaveRefusal);
        return;
    }
    if (!IsValidFilePrefix(v)) {
        CurrentDialogs().ShowMessage(InvalidFilePrefixMessage(v));
        return;
    }
    defaultFilePrefix_ = v;
}

void TKurvex::SetSettingsFilename(const std::string& v)
{
    if (!Designing() || v == settingsFilename_)
        return;
    // Outside loading, a change in the designer can only be the user's edit, which is answered
    // with a warning and not stored.
    if (!Loading()) {
        EditSettingsFilename(v);
        return;
    }
    // A prefix shows that the chart already uses the new files, so the old name is dropped. This
    // works only if the stored prefix has been applied before this property.
    if (!IsBlank(defaultFilePrefix_)) {
        settingsFilename_.clear();
        return;
    }
    CurrentDialogs().Information(
        "ACHTUNG: Das soeben geladene Projekt enthält mit " + objectName().toStdString() + " "
        + "eine Instanz der Komponente TKurvex, die noch über das alte Dateisystem verfügt. Es erfolgt eine "
          "automatische Konvertierung auf das neue Dateisystem. Die Eigenschaften SettingsFilename und DataFilename "
          "werden nicht mehr benötigt. SettingsFilename ist zwar noch im Objektinspektor enthalten, hat aber keinerlei "
          "Bedeutung mehr. Die Dateinamen werden von nun an in der Eigenschaft DefaultFilePrefix festgelegt. Die "
          "bisherigen Einstellungen werden beibehalten und beim nächsten Speichern des Projekts im neuen Format "
          "gesichert. Falls das Projekt jetzt nicht neu gespeichert wird, so erscheinen diese und die folgenden "
          "Meldungen beim nächsten Öffnen dieses Projekts erneut.");
    settingsFilename_ = v;
}

void TKurvex::EditSettingsFilename(const std::string& v)
{
    if (!Designing() || v == settingsFilename_)
        return;
    CurrentDialogs().Warning(kSettingsFilenameEdited);
    settingsFilename_.clear();
}

std::string TKurvex::DefaultSettingsFileName()
{
    // A prefix "Chart1" gives "Chart1.kxs". Otherwise the old name is used without its directory
    // and then forgotten, so the conversion notice appears once and a second call has no old name
    // to fall back on.
    if (!IsBlank(defaultFilePrefix_))
        return defaultFilePrefix_ + ".kxs";
    const std::string name = ExtractFileName(settingsFilename_);
    // Without an old file name there is nothing to convert.
    if (!settingsFilename_.empty())
        CurrentDialogs().Information(
            "In der Instanz " + objectName().toStdString()
            + " der Komponente Kurvex wurde soeben die Konvertierung "
              "auf das neue Dateisystem vollzogen. Die alte Datei "
            + settingsFilename_
            + " und die zugehörige Wertetabellendatei werden nicht mehr benötigt. Nach dem nächsten Speichervorgang "
              "stehen Einstellungen bzw. Wertetabellen in den Dateien "
            + defaultFilePrefix_
            + ".kxs und .kxd. Sollten Sie andere Namen wünschen, so ändern Sie die Eigenschaft DefaultFilePrefix VOR "
              "dem nächsten Speichern des Projekts");
    settingsFilename_.clear();
    return name;
}

void TKurvex::WriteState() { WriteDefaultFiles(*this); }

// ---- what the file routines need ----

namespace {

// Lets the getters below work without testing for a host: a chart without one shares a single
// default host, created on first use and never changed.
const TKVX_Host& HostOf(const TKurvex& chart)
{
    static const TKVX_Host runMode;
    return chart.Host() ? *chart.Host() : runMode;
}

}   // namespace

void TKurvex::SetReadingSettings(bool v)
{
    // Calls come in pairs: true before the settings are read, false afterwards. Only the second
    // asks for a paint, so the area is drawn once with all the values in place.
    area_->SetBuilding(v);
    if (!v)
        area_->update();
}

std::string TKurvex::ProgramDirectory() const { return HostOf(*this).ProgramDirectory(); }

std::string TKurvex::CurrentDirectory() const { return HostOf(*this).CurrentDirectory(); }

// An owner "Form1" and a component "Kurvex1" give "Form1_Kurvex1". The owner's name keeps charts
// of the same name on different windows apart.
std::string TKurvex::AutomaticFilePrefix() const { return HostOf(*this).OwnerName(*this) + "_" + ComponentName(); }

std::string TKurvex::ComponentName() const { return objectName().toStdString(); }

void TKurvex::EditValues()
{
    if (OnBeforeEditValues)
        OnBeforeEditValues(this);
    {
        TKVX_ValuesEditDlg dialog(this);
        // In the designer the table can always be edited; in run mode canEditValues_ decides.
        FillValuesDialog(dialog, values_, dataFileName_, divChar_, Designing() || canEditValues_);
        // A cancelled dialog leaves table and separator alone. No rebuild is requested here, since
        // changes to values_ come back through the OnChange set in the constructor. The inner
        // block destroys the dialog before OnAfterEditValues, which is raised after a cancel too.
        if (CurrentDialogs().RunModal(dialog) == QDialog::Accepted)
            TakeValuesDialog(dialog, values_, divChar_);
    }
    if (OnAfterEditValues)
        OnAfterEditValues(this);
}

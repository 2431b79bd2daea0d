#include "chart/view/KVX_GraphicArea.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPen>
#include <QTimer>

#include <cmath>
#include <exception>
#include <new>
#include <optional>

#include "chart/view/KVX_Frame.h"
#include "chart/view/KVX_HitTest.h"
#include "chart/view/KVX_Layout.h"
#include "chart/view/KVX_Legend.h"
#include "chart/view/KVX_ObjectPainter.h"
#include "chart/view/KVX_Positions.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/QtCanvas.h"
#include "platform/ScaledCanvas.h"

TKVX_GraphicArea::TKVX_GraphicArea(QWidget* parent) : QWidget(parent)
{
    resize(250, 170);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);   // the paint fills the whole area itself
    xAxis_.OnChange = [this](TKVX_XYAxis*) { RepaintRequest(); };
    yAxis_.OnChange = [this](TKVX_XYAxis*) { RepaintRequest(); };
    zAxis_.OnChange = [this](TKVX_ZAxis*) { RepaintRequest(); };
}

TKVX_GraphicArea::~TKVX_GraphicArea()
{
    xAxis_.OnChange = nullptr;
    yAxis_.OnChange = nullptr;
    zAxis_.OnChange = nullptr;
    try {
        objects_.ClearBeams();
        objects_.ClearDots();
        objects_.ClearLines();
    } catch (...) {
        // Nothing sensible is left to do while the area goes away.
    }
}

void TKVX_GraphicArea::PictureChanged()
{
    pictureDirty_ = true;
    update();
}

void TKVX_GraphicArea::SetLabelsFromList(bool v)
{
    if (v == objects_.LabelsFromList)
        return;
    objects_.LabelsFromList = v;
    PictureChanged();
}

void TKVX_GraphicArea::SetLabelsBetweenTicks(bool v)
{
    if (v == objects_.LabelsBetweenTicks)
        return;
    objects_.LabelsBetweenTicks = v;
    PictureChanged();
}

void TKVX_GraphicArea::SetDimension(TKVX_Dimension v)
{
    if (v == dimension_)
        return;
    dimension_ = v;
    RepaintRequest();
}

void TKVX_GraphicArea::SetHelpLines(TKVX_HelpLines v)
{
    if (v == helpLines_)
        return;
    helpLines_ = v;
    PictureChanged();
}

void TKVX_GraphicArea::SetLegend(TKVX_Legend v)
{
    if (v == legend_)
        return;
    legend_ = v;
    RepaintRequest();
}

void TKVX_GraphicArea::SetLegendSize(uint8_t v)
{
    if (v == legendSize_)
        return;
    legendSize_ = v;
    RepaintRequest();
}

void TKVX_GraphicArea::SetLegendColCount(uint8_t v)
{
    if (v == legendColCount_)
        return;
    legendColCount_ = v;
    PictureChanged();
}

void TKVX_GraphicArea::SetColor(TColor c)
{
    if (c == color_)
        return;
    color_ = c;
    PictureChanged();
}

void TKVX_GraphicArea::RepaintRequest()
{
    layoutDirty_ = true;
    pictureDirty_ = true;
    update();
}

TKVX_PlotView TKVX_GraphicArea::View()
{
    return TKVX_PlotView{.XAxis = xAxis_,
                         .YAxis = yAxis_,
                         .ZAxis = zAxis_,
                         .Series = series_,
                         .Beams = objects_.Beams,
                         .Dots = objects_.Dots,
                         .Lines = objects_.Lines,
                         .Points = objects_.Points,
                         .CategoryLabels = objects_.CategoryLabels,
                         .LabelsFromList = objects_.LabelsFromList,
                         .LabelsBetweenTicks = objects_.LabelsBetweenTicks,
                         .Dimension = dimension_,
                         .HelpLines = helpLines_,
                         .Legend = legend_,
                         .LegendSize = legendSize_,
                         .LegendColCount = legendColCount_,
                         .Printing = printing_,
                         .PrintScale = printScale_,
                         .PageWidth = pageWidth_,
                         .PageHeight = pageHeight_,
                         .AreaColor = color_,
                         .Layout = layout_};
}

void TKVX_GraphicArea::CalcLayout(Canvas* measure)
{
    TKVX_PlotView view = View();
    layout_.Width = width();
    layout_.Height = height();
    if (measure && !printing_) {
        CalcLayoutMetrics(view, *measure);
    } else {
        // A picture of screen resolution measures text as the window does.
        QImage probe(1, 1, QImage::Format_RGB32);
        QtCanvas screen(&probe);
        if (measure)
            printTextHeight_ = CalcPrintLayoutMetrics(view, screen, *measure);
        else
            CalcLayoutMetrics(view, screen);
    }
    CalcObjectPositions(view);
    layoutDirty_ = false;
}

// Legend, frame, lines, dots and (in 2D) bars; with alsoOnline every stage is drawn
// there as well right after it was drawn on the target.
void TKVX_GraphicArea::DrawStages(Canvas& target, Canvas* alsoOnline)
{
    const TKVX_PlotView view = View();
    const bool flat = dimension_ == dim2D;
    auto stage = [&](void (*draw)(const TKVX_PlotView&, Canvas&)) {
        draw(view, target);
        if (alsoOnline)
            draw(view, *alsoOnline);
    };
    stage(&DrawLegend);
    stage(flat ? &DrawFrame2D : &DrawFrame3D);
    stage([](const TKVX_PlotView& v, Canvas& c) { DrawLines(v, c, false); });
    stage([](const TKVX_PlotView& v, Canvas& c) { DrawDots(v, c, false); });
    if (flat)
        stage([](const TKVX_PlotView& v, Canvas& c) { DrawBeams(v, c, false); });
}

void TKVX_GraphicArea::PaintPicture(Canvas& canvas, bool calcLayout)
{
    if (calcLayout)
        CalcLayout(&canvas);
    DrawStages(canvas, nullptr);
    if (calcLayout)
        RepaintRequest();   // the window's layout is measured on the window again
}

double TKVX_GraphicArea::PixelRatio() const
{
    const double r = devicePixelRatioF();
    return r > 0 ? r : 1;
}

QSize TKVX_GraphicArea::DeviceSize(QSize size, double ratio)
{
    if (ratio == 1)
        return size;
    auto side = [ratio](int v) { return int(std::floor(v * ratio + 0.5)); };
    return QSize(side(size.width()), side(size.height()));
}

void TKVX_GraphicArea::DrawPicture(QImage& into, double ratio, Canvas* alsoOnline)
{
    into.setDevicePixelRatio(1);   // drawn in device pixels
    QtCanvas device(&into);
    std::optional<ScaledCanvas> scaled;
    if (ratio != 1)
        scaled.emplace(device, ratio, ScaledCanvas::Kind::Picture);
    Canvas& canvas = scaled ? static_cast<Canvas&>(*scaled) : device;
    canvas.SetPen(TPen{color_, 1, psSolid, pmCopy});
    canvas.SetBrush(TBrush{color_, bsSolid});
    canvas.Rectangle(0, 0, width(), height());
    canvas.SetPen(TPen{});
    canvas.SetBrush(TBrush{});
    DrawStages(canvas, alsoOnline);
}

QImage TKVX_GraphicArea::PictureAt(double ratio)
{
    if (layoutDirty_)
        CalcLayout(nullptr);
    QImage picture(DeviceSize(size(), ratio), QImage::Format_RGB32);
    if (picture.isNull())
        throw std::bad_alloc();
    DrawPicture(picture, ratio, nullptr);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void TKVX_GraphicArea::PaintPlot(Canvas& window)
{
    if (building_)
        return;
    const double ratio = PixelRatio();
    const QSize deviceSize = DeviceSize(size(), ratio);
    if (!printing_ && (picture_.size() != deviceSize || picture_.devicePixelRatio() != ratio)) {
        // A picture of another size or resolution is of no use: resized or moved to another
        // screen without a repaint request.
        layoutDirty_ = true;
        pictureDirty_ = true;
    }
    if (layoutDirty_ || pictureDirty_) {
        // At a ratio the window measures at its own scale: the layout is that of a screen picture.
        if (layoutDirty_)
            CalcLayout(ratio == 1 ? &window : nullptr);
        if (printing_) {
            DrawStages(window, nullptr);
            pictureDirty_ = false;
            return;
        }
        if (picture_.size() != deviceSize) {
            picture_ = QImage();   // the old one goes first: a big chart needs the room
            picture_ = QImage(deviceSize, QImage::Format_RGB32);
        }
        DrawPicture(picture_, ratio, onlinePainting_ ? &window : nullptr);
        picture_.setDevicePixelRatio(ratio);
        pictureDirty_ = false;
        if (!onlinePainting_)
            window.Draw(0, 0, picture_);
    } else if (!printing_) {
        window.Draw(0, 0, picture_);
    }
    if (printing_)
        return;
    // Marks live on the window only: the next copy of the picture removes them.
    const TKVX_PlotView view = View();
    DrawLines(view, window, true);
    DrawDots(view, window, true);
    if (dimension_ == dim2D)
        DrawBeams(view, window, true);
}

void TKVX_GraphicArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The panel's background first; while Building it is all that is shown.
    const TColor rgb = ColorToRGB(color_);
    painter.fillRect(rect(), QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb))));
    if (printing_)
        return;   // the print routine owns the layout until it ends
    try {
        const double ratio = PixelRatio();
        if (ratio == 1) {
            QtCanvas window(&painter);
            PaintPlot(window);
        } else {
            // The window's own device pixels: the picture lands on them one to one and the
            // marks are drawn at the same resolution.
            painter.scale(1 / ratio, 1 / ratio);
            QtCanvas device(&painter);
            ScaledCanvas window(device, ratio, ScaledCanvas::Kind::Picture);
            PaintPlot(window);
        }
        paintFailure_.clear();
    } catch (const std::exception& e) {
        ReportPaintFailure(ExceptionText(e));
    }
    if (hasFocus()) {
        // The keyboard's place: a dotted frame just inside the edge, over the picture and
        // never in it.
        painter.resetTransform();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TKVX_GraphicArea::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void TKVX_GraphicArea::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

// Shown after the paint has ended: a message box must not open inside a paint event.
void TKVX_GraphicArea::ReportPaintFailure(const std::string& message)
{
    if (message == paintFailure_)
        return;
    paintFailure_ = message;
    QTimer::singleShot(0, this, [message] { CurrentDialogs().Error(message); });
}

bool TKVX_GraphicArea::ClickObjects(TShiftState shift, int x, int y)
{
    TKVX_PlotView view = View();
    if (!HitTestWanted(view, canClickObjects_, shift.Contains(ssRight), x, y))
        return false;
    const bool changed = HitTest(view, shift.Contains(ssLeft), shift.Contains(ssCtrl), x, y);
    // Only the copy and the marks are drawn anew; a layout or picture still pending
    // from an earlier change is kept.
    update();
    if (changed && OnMarkedSeriesChanged)
        OnMarkedSeriesChanged(this);
    return changed;
}

namespace {
QPoint Pos(const QMouseEvent* e) { return e->position().toPoint(); }
}   // namespace

void TKVX_GraphicArea::mousePressEvent(QMouseEvent* e)
{
    click_.Press(e);
    const QPoint p = Pos(e);
    RunUiAction([&] { ClickObjects(ShiftStateOf(*e), p.x(), p.y()); });
    // Passed on whatever the picking did.
    RunUiAction([&] {
        if (OnMouseDown)
            OnMouseDown(this, MouseButtonOf(*e), ShiftStateOf(*e), p.x(), p.y());
    });
    e->accept();
}

void TKVX_GraphicArea::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = Pos(e);
    const bool click = click_.Release(*this, e);
    RunUiAction([&] {
        if (OnMouseUp)
            OnMouseUp(this, MouseButtonOf(*e), ShiftStateOf(*e), p.x(), p.y());
        if (click && OnClick)
            OnClick(this);
    });
    e->accept();
}

void TKVX_GraphicArea::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = Pos(e);
    RunUiAction([&] {
        if (OnMouseMove)
            OnMouseMove(this, ShiftStateOf(*e), p.x(), p.y());
    });
    e->accept();
}

void TKVX_GraphicArea::mouseDoubleClickEvent(QMouseEvent* e)
{
    RunUiAction([&] {
        if (OnDblClick)
            OnDblClick(this);
    });
    mousePressEvent(e);
    click_.DoubleClicked();
}

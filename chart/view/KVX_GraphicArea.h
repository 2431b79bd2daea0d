#pragma once
// The chart's drawing area: owner of the three axes, the series attributes and the
// drawing objects, with the flags that decide when the picture is laid out and drawn.
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/model/KVX_Builders.h"
#include "chart/model/KVX_Diverses.h"
#include "chart/model/KVX_GraphicItems.h"
#include "chart/view/KVX_PartEvents.h"
#include "chart/view/KVX_PlotView.h"
#include "chart/model/KVX_Series.h"
#include "chart/model/KurvexTypes.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/MouseClick.h"
#include "platform/UiAction.h"

class TKVX_GraphicArea : public QWidget {
public:
    using Event = std::function<void(TKVX_GraphicArea* sender)>;

    explicit TKVX_GraphicArea(QWidget* parent = nullptr);
    ~TKVX_GraphicArea() override;

    // Owned parts.
    TKVX_XYAxis& XAxis() { return xAxis_; }
    TKVX_XYAxis& YAxis() { return yAxis_; }
    TKVX_ZAxis& ZAxis() { return zAxis_; }
    const TKVX_XYAxis& XAxis() const { return xAxis_; }
    const TKVX_XYAxis& YAxis() const { return yAxis_; }
    const TKVX_ZAxis& ZAxis() const { return zAxis_; }
    TKVX_Series& Series() { return series_; }
    const TKVX_Series& Series() const { return series_; }

    // Drawing objects in creation order. The layout writes their pixels and InView.
    TKVX_DrawingObjects& Objects() { return objects_; }
    TKVX_BeamList& Beams() { return objects_.Beams; }
    TKVX_DotList& Dots() { return objects_.Dots; }
    TKVX_LineList& Lines() { return objects_.Lines; }
    const TKVX_BeamList& Beams() const { return objects_.Beams; }
    const TKVX_DotList& Dots() const { return objects_.Dots; }
    const TKVX_LineList& Lines() const { return objects_.Lines; }
    const TKVX_PointList& Points() const { return objects_.Points; }

    // Texts of the X axis for category diagrams.
    std::vector<std::string>& CategoryLabels() { return objects_.CategoryLabels; }
    const std::vector<std::string>& CategoryLabels() const { return objects_.CategoryLabels; }
    bool LabelsFromList() const { return objects_.LabelsFromList; }
    bool LabelsBetweenTicks() const { return objects_.LabelsBetweenTicks; }
    void SetLabelsFromList(bool v);
    void SetLabelsBetweenTicks(bool v);

    // Settings forwarded by the component; each repaints when it changed.
    TKVX_Dimension Dimension() const { return dimension_; }
    TKVX_HelpLines HelpLines() const { return helpLines_; }
    TKVX_Legend Legend() const { return legend_; }
    uint8_t LegendSize() const { return legendSize_; }
    uint8_t LegendColCount() const { return legendColCount_; }
    void SetDimension(TKVX_Dimension v);
    void SetHelpLines(TKVX_HelpLines v);
    void SetLegend(TKVX_Legend v);
    void SetLegendSize(uint8_t v);
    void SetLegendColCount(uint8_t v);
    // Stored only: they act at the next click or paint.
    bool CanClickObjects() const { return canClickObjects_; }
    bool OnlinePainting() const { return onlinePainting_; }
    void SetCanClickObjects(bool v) { canClickObjects_ = v; }
    void SetOnlinePainting(bool v) { onlinePainting_ = v; }

    // Background of the area; the component keeps it equal to its own colour.
    TColor Color() const { return color_; }
    void SetColor(TColor c);

    // Layout and picture state.
    bool LayoutDirty() const { return layoutDirty_; }
    bool PictureDirty() const { return pictureDirty_; }
    bool Building() const { return building_; }
    bool Printing() const { return printing_; }
    void SetLayoutDirty(bool v) { layoutDirty_ = v; }
    void SetPictureDirty(bool v) { pictureDirty_ = v; }
    void SetBuilding(bool v) { building_ = v; }
    void SetPrinting(bool v) { printing_ = v; }

    // Print state, set by the printing of the diagram: the plot is scaled by PrintScale
    // percent and centred on a page of the given size in device pixels.
    int32_t PrintScale() const { return printScale_; }
    void SetPrintScale(int32_t percent) { printScale_ = percent; }
    int32_t PageWidth() const { return pageWidth_; }
    int32_t PageHeight() const { return pageHeight_; }
    void SetPageSize(int32_t width, int32_t height)
    {
        pageWidth_ = width;
        pageHeight_ = height;
    }
    // The font height the last print layout chose for the text on paper: 0 for the
    // default font at its readable size, else the negative pixel height of smaller text.
    int32_t PrintTextHeight() const { return printTextHeight_; }

    // Layout and picture must be made anew: set both dirty flags and schedule a paint.
    void RepaintRequest();

    // The parts and settings as the layout, the painters and the hit test see them.
    TKVX_PlotView View();
    const TKVX_Layout& Layout() const { return layout_; }
    // Label metrics, plot geometry and object positions for the area's current size;
    // texts are measured on `measure` (a screen-like picture when none is given). While
    // printing, `measure` is the page and gets the font the printed text is drawn with.
    // Clears LayoutDirty. Exceptions of the axis getters propagate.
    void CalcLayout(Canvas* measure = nullptr);

    // The diagram without marks (legend, frame, lines, dots and, in 2D, bars) on any
    // canvas, e.g. a picture for export. With calcLayout the layout is first computed
    // on that canvas, and the window's layout and picture are requested anew afterwards.
    void PaintPicture(Canvas& canvas, bool calcLayout = true);
    // The window's painting: lays out and draws the off-screen picture when something
    // is dirty, copies it onto `window` and draws the marks of the marked series over
    // the copy. Nothing while Building. The paint event calls it with the window.
    void PaintPlot(Canvas& window);
    // The off-screen picture as last drawn (no marks in it).
    const QImage& Picture() const { return picture_; }

    // A mouse press at (x, y): picks the object there and marks its series (when clicking
    // is enabled, the press lies in the plot and the right button is not held). Returns
    // whether the marks changed or an object was hit; OnMarkedSeriesChanged is then raised.
    bool ClickObjects(TShiftState shift, int x, int y);

    // Raised when the marking of series changed by clicking.
    Event OnMarkedSeriesChanged;
    // Clicks and mouse actions on the area, after the picking of objects.
    TKVX_NotifyEvent OnClick, OnDblClick;
    TKVX_MouseEvent OnMouseDown, OnMouseUp;
    TKVX_MouseMoveEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PictureChanged();
    void DrawStages(Canvas& target, Canvas* alsoOnline);
    void ReportPaintFailure(const std::string& message);

    TKVX_XYAxis xAxis_;
    TKVX_XYAxis yAxis_;
    TKVX_ZAxis zAxis_;
    TKVX_Series series_;

    TKVX_DrawingObjects objects_;

    TKVX_Dimension dimension_ = dim2D;
    TKVX_HelpLines helpLines_;
    TKVX_Legend legend_ = leNone;
    uint8_t legendSize_ = 20;
    uint8_t legendColCount_ = 3;
    bool canClickObjects_ = true;
    bool onlinePainting_ = false;
    TColor color_ = clBtnFace;

    bool layoutDirty_ = true;
    bool pictureDirty_ = true;
    bool building_ = false;
    bool printing_ = false;
    int32_t printScale_ = 100;
    int32_t pageWidth_ = 0, pageHeight_ = 0;
    int32_t printTextHeight_ = 0;

    TKVX_Layout layout_;
    QImage picture_;
    TClickTracker click_;
    // The message of the last failed paint, so that a picture that cannot be drawn
    // reports its failure once and not with every repaint.
    std::string paintFailure_;
};

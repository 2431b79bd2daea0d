/*
 * Holds the beams, dots and lines of a chart together with the view settings, and tracks how much
 * of the picture has become stale. A setter that gets a new value marks either the picture alone,
 * through PictureChanged, or the layout as well, through RepaintRequest; changes reported by the
 * three axes take the second way. Both ways only schedule a paint event. Adding, reserving or
 * clearing objects marks nothing, so whoever fills the lists must ask for the repaint afterwards.
 */
#include "chart/KVX_GraphicArea.h"

#include <QColor>
#include <QPainter>

#include "platform/Exception.h"

TKVX_GraphicArea::TKVX_GraphicArea(QWidget* parent) : QWidget(parent)
{
    resize(250, 170);
    xAxis_.OnChange = [this](TKVX_XYAxis*) { RepaintRequest(); };
    yAxis_.OnChange = [this](TKVX_XYAxis*) { RepaintRequest(); };
    zAxis_.OnChange = [this](TKVX_ZAxis*) { RepaintRequest(); };
}

TKVX_GraphicArea::~TKVX_GraphicArea()
{
    // The handlers capture this, so they are cut before the lists are emptied.
    xAxis_.OnChange = nullptr;
    yAxis_.OnChange = nullptr;
    zAxis_.OnChange = nullptr;
    // An exception that left a destructor would end the program, so it stops here.
    try {
        ClearBeams();
        ClearDots();
        ClearLines();
    } catch (...) {
        // Nothing sensible is left to do while the area goes away.
    }
}

void TKVX_GraphicArea::NewBeam(int32_t seriesIndex, double x1, double y1, double x2, double y2)
{
    Guarded("Fehler in TGraphicArea.NewBeam", [&] { beams_.emplace_back(seriesIndex, x1, y1, x2, y2); });
}

void TKVX_GraphicArea::NewDot(int32_t seriesIndex, double x, double y)
{
    Guarded("Fehler in TGraphicArea.NewDot", [&] { dots_.emplace_back(seriesIndex, x, y); });
}

void TKVX_GraphicArea::NewLine(int32_t seriesIndex, double x1, double y1, double x2, double y2)
{
    Guarded("Fehler in TGraphicArea.NewLine", [&] { lines_.emplace_back(seriesIndex, x1, y1, x2, y2); });
}

// Clearing keeps the lists' storage: the next build usually creates as many objects again.
void TKVX_GraphicArea::ClearBeams()
{
    Guarded("Fehler in TGraphicArea.ClearBeams", [&] { beams_.clear(); });
}

void TKVX_GraphicArea::ClearDots()
{
    Guarded("Fehler in TGraphicArea.ClearDots", [&] { dots_.clear(); });
}

void TKVX_GraphicArea::ClearLines()
{
    Guarded("Fehler in TGraphicArea.ClearLines", [&] { lines_.clear(); });
}

void TKVX_GraphicArea::ReserveObjects(size_t beams, size_t dots, size_t lines)
{
    // The arguments count additional objects: with 10 dots present and 100 announced, room for 110
    // is reserved.
    beams_.reserve(beams_.size() + beams);
    dots_.reserve(dots_.size() + dots);
    lines_.reserve(lines_.size() + lines);
}

void TKVX_GraphicArea::PictureChanged()
{
    // layoutDirty_ stays as it is, so a layout change still pending is not lost.
    pictureDirty_ = true;
    update();
}

void TKVX_GraphicArea::SetLabelsFromList(bool v)
{
    if (v == labelsFromList_)
        return;
    labelsFromList_ = v;
    PictureChanged();
}

void TKVX_GraphicArea::SetLabelsBetweenTicks(bool v)
{
    if (v == labelsBetweenTicks_)
        return;
    labelsBetweenTicks_ = v;
    PictureChanged();
}

void TKVX_GraphicArea::SetDimension(TKVX_Dimension v)
{
    if (v == dimension_)
        return;
    dimension_ = v;
    // The dimension counts as a layout change, unlike the label settings above.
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
    // Only the picture is marked here, whereas the legend's kind and size also mark the layout.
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

void TKVX_GraphicArea::paintEvent(QPaintEvent*)
{
    // Only the background so far; the diagram is drawn over it unless Building is set.
    QPainter painter(this);
    // The colour is resolved to plain RGB before its three bytes are taken apart.
    const TColor rgb = ColorToRGB(color_);
    painter.fillRect(rect(), QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb))));
}

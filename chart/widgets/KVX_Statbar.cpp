/*
 * Draws a row of sunken text panels and keeps it on the owner's bottom edge. PanelWidth is the
 * single source of the layout: PanelRect adds the widths up, and painting, tooltips and partial
 * repaints go by PanelRect. The texts are held as UTF-8 in texts_; SetPanelText changes them and
 * repaints just the panel concerned. Events of the bar and of its owner go through the
 * TKVX_ChartBar base, which has the bar placed again when the owner changes.
 */
#include "chart/widgets/KVX_Statbar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "platform/Color.h"
#include "platform/NumberText.h"
#include "platform/Repaint.h"

namespace {

constexpr int kFixedWidths[TKVX_Statusbar::kPanelCount - 1] = {90, 90, 150};

QColor Rgb(TColor c)
{
    // A system colour such as clBtnFace has to be resolved first; its red, green and blue cannot
    // be read from the constant itself.
    const TColor rgb = ColorToRGB(c);
    return QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb)));
}

}   // namespace

TKVX_Statusbar::TKVX_Statusbar(QWidget* owner) : QWidget(owner), TKVX_ChartBar(this)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Rgb(clBtnFace));
    pal.setColor(QPalette::WindowText, Rgb(clBtnText));
    setPalette(pal);
    // paintEvent draws only edges and text, so the face colour behind them comes from this fill.
    setAutoFillBackground(true);
    setMouseTracking(true);
    setGeometry(0, owner ? owner->contentsRect().height() - kHeight : 0, owner ? owner->contentsRect().width() : 0,
                kHeight);
    // The geometry above also gives a bar without an owner its height; with an owner, this places
    // the bar on it and follows its resizes.
    WatchOwner();
}

int TKVX_Statusbar::PanelWidth(int index) const
{
    if (index < 0 || index >= kPanelCount)
        return 0;
    if (index < kPanelCount - 1)
        return kFixedWidths[index];
    int used = 0;
    for (int w : kFixedWidths)
        used += w;
    // The fixed panels take 330: a bar 500 wide leaves 170 for the last one, a bar of 330 or less
    // leaves 0 instead of a negative width.
    return std::max(0, width() - used);
}

QRect TKVX_Statusbar::PanelRect(int index) const
{
    int left = 0;
    // Panel 2 starts at 90 + 90 = 180. An index past the last panel gives a rectangle of width 0
    // behind the panels.
    for (int i = 0; i < index && i < kPanelCount; ++i)
        left += PanelWidth(i);
    return QRect(left, 0, PanelWidth(index), height());
}

void TKVX_Statusbar::SetPanelText(int index, const std::string& text)
{
    // An index outside 0 to 3 throws std::out_of_range here, whereas PanelWidth answers it with 0.
    std::string& slot = texts_.at(size_t(index));
    // The repaint below is immediate, so a caller that repeats the same text is spared it.
    if (slot == text)
        return;
    slot = text;
    RepaintNow(*this, PanelRect(index));
}

std::string TKVX_Statusbar::MemoryStatusText(const MemoryStatus& status)
{
    return "Restspeicher - Phys: " + FloatToStrF(status.PhysFreePercent(), ffFixed, 5, 1)
        + "% / Page: " + FloatToStrF(status.PageFreePercent(), ffFixed, 5, 1) + "%";
}

void TKVX_Statusbar::UpdateMemoryStatus(const MemoryStatus& status)
{
    SetPanelText(kMemoryPanel, MemoryStatusText(status));
}

void TKVX_Statusbar::UpdateMemoryStatus() { UpdateMemoryStatus(MemoryStatus::Read()); }

void TKVX_Statusbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor light = Rgb(clBtnHighlight), dark = Rgb(clBtnShadow);
    for (int i = 0; i < kPanelCount; ++i) {
        // Each panel a sunken box with a two-pixel gap to the next.
        const QRect r = PanelRect(i).adjusted(0, 2, -2, 0);
        if (r.width() <= 0)
            continue;
        p.setPen(dark);
        p.drawLine(r.topLeft(), QPoint(r.right(), r.top()));
        p.drawLine(r.topLeft(), QPoint(r.left(), r.bottom()));
        // Drawn after the dark edges, so the bottom-left and top-right corners end up light.
        p.setPen(light);
        p.drawLine(QPoint(r.left(), r.bottom()), r.bottomRight());
        p.drawLine(QPoint(r.right(), r.top()), r.bottomRight());
        // A panel 90 wide has a box of 88 and leaves 83 for its text.
        const QRect textRect = r.adjusted(3, 1, -2, -1);
        if (texts_[size_t(i)].empty() || textRect.width() <= 0)
            continue;
        p.setPen(palette().color(QPalette::WindowText));
        // Keeps a long text off the box's right edge and out of the next panel. The clip is lifted
        // after the text, as the next panel's edges lie outside it.
        p.setClipRect(textRect);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromUtf8(texts_[size_t(i)].data(), qsizetype(texts_[size_t(i)].size())));
        p.setClipping(false);
    }
}

// ------------------------------------------------------------------ placement and mouse

bool TKVX_Statusbar::event(QEvent* e)
{
    BarEvent(e);
    // A panel is often narrower than its text (the free memory in a small chart): its
    // tooltip shows the whole text.
    if (e->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(e)->pos();
        for (int i = 0; i < kPanelCount; ++i) {
            if (PanelRect(i).contains(at) && !texts_[size_t(i)].empty()) {
                // Given the panel's rectangle, Qt takes the tip down when the mouse leaves it, so
                // a neighbouring panel can show its own.
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), PanelToolTip(i), this, PanelRect(i));
                return true;
            }
        }
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

QString TKVX_Statusbar::PanelToolTip(int index) const
{
    if (index < 0 || index >= kPanelCount)
        return {};
    const std::string& text = texts_[size_t(index)];
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool TKVX_Statusbar::eventFilter(QObject* watched, QEvent* e)
{
    OwnerEvent(watched, e);
    return QWidget::eventFilter(watched, e);
}

// Along the owner's bottom edge, over its whole width.
void TKVX_Statusbar::AlignToOwner()
{
    if (!Owner())
        return;
    // Measured inside the owner's frame: contents 300 high from top 0 put the bar at 280.
    const QRect r = Owner()->contentsRect();
    setGeometry(r.left(), r.top() + r.height() - kHeight, r.width(), kHeight);
}

void TKVX_Statusbar::mousePressEvent(QMouseEvent* e) { MousePressed(e); }
void TKVX_Statusbar::mouseReleaseEvent(QMouseEvent* e) { MouseReleased(e); }
void TKVX_Statusbar::mouseMoveEvent(QMouseEvent* e) { MouseMoved(e); }
void TKVX_Statusbar::mouseDoubleClickEvent(QMouseEvent* e) { MouseDoubleClicked(e); }

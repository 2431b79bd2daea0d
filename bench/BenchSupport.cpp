/*
 * Gives the benchmark cases their input, a chart of known pixel size and a record of what was
 * painted or refused. Sine data are built on first request and copied cell by cell into a chart's
 * table. Preparing a chart sizes it, shows it and sizes it again, then drains the event queue
 * before timing starts. Paints are counted from outside through an event filter, and message texts
 * are collected from the scripted dialogs and cleared in the same call.
 */
#include "bench/BenchSupport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"

namespace bench {

const SineData& Sine(int n)
{
    static std::map<int, std::unique_ptr<SineData>> cache;
    // A new n gets a null entry here, so the test below is true once per size. Later insertions
    // leave references handed out earlier valid.
    auto& slot = cache[n];
    if (!slot) {
        slot = std::make_unique<SineData>();
        const RegionalSettings rs = RegionalSettings::German();
        slot->x.resize(n);
        slot->y.resize(n);
        slot->xText.resize(n);
        slot->yText.resize(n);
        for (int i = 0; i < n; ++i) {
            slot->x[i] = i;
            slot->y[i] = std::sin(i / 100.0);
            slot->xText[i] = FloatToStr(slot->x[i], rs);
            slot->yText[i] = FloatToStr(slot->y[i], rs);
        }
    }
    return *slot;
}

void FillXYTable(TKurvex& chart, const SineData& d)
{
    const int n = static_cast<int>(d.x.size());
    chart.SetColCount(n);
    chart.SetRowCount(2);
    for (int c = 0; c < n; ++c) {
        chart.SetCell(c, 0, d.xText[c]);
        chart.SetCell(c, 1, d.yText[c]);
    }
}

void FillCategoryTable(TKurvex& chart, const SineData& d)
{
    FillXYTable(chart, d);   // row 0 becomes the labels through the header flag
}

bool SizeDrawingArea(TKurvex& chart, int w, int h)
{
    TKVX_GraphicArea& area = chart.GraphicArea();
    // Twice: the first pass learns the component's margins, toolbar and status bar.
    for (int pass = 0; pass < 2; ++pass) {
        if (area.width() == w && area.height() == h)
            return true;
        // What the component needs around its area: a chart 1100 wide with an area of 1080 gives
        // 20, so w = 1000 asks for 1020.
        const int dw = chart.width() - area.width();
        const int dh = chart.height() - area.height();
        chart.resize(w + dw, h + dh);
    }
    if (area.width() != w || area.height() != h) {
        // The component does not place its area on a resize: do it here, keeping its origin.
        chart.resize(std::max(chart.width(), area.x() + w + 4), std::max(chart.height(), area.y() + h + 4));
        area.resize(w, h);
    }
    return area.width() == w && area.height() == h;
}

bool ShowExposed(QWidget& w)
{
    w.show();
    QElapsedTimer waited;
    waited.start();
    // The window handle is null until the native window exists. After 5 seconds the wait gives up
    // and the result is false.
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    return w.windowHandle() && w.windowHandle()->isExposed();
}

void PrepareChart(TKurvex& chart, TKVX_GraphicType type, int w, int h)
{
    chart.SetGraphicType(type);
    chart.SetFirstRowHeader(!IsXYType(type));
    chart.XAxis().SetAutomatic(kAllAutomatics);
    chart.YAxis().SetAutomatic(kAllAutomatics);
    SizeDrawingArea(chart, w, h);
    ShowExposed(chart);
    SizeDrawingArea(chart, w, h);
    // Nothing left pending, so that the first timed Redraw is not charged for a paint of
    // the chart as it was before.
    QApplication::processEvents();
}

PaintCounter::PaintCounter(TKVX_GraphicArea& area) : area_(area) { area_.installEventFilter(this); }

// The area must outlive the counter, which still uses it here.
PaintCounter::~PaintCounter() { area_.removeEventFilter(this); }

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &area_ && event->type() == QEvent::Paint) {
        ++paints_;
        // The filter runs before the area handles the event, so the flags still show whether this
        // paint has to draw.
        if (!area_.Building() && (area_.LayoutDirty() || area_.PictureDirty()))
            ++drawn_;
    }
    // False passes the event on; true would keep the area from painting.
    return false;
}

std::string TakeMessages()
{
    ScriptedDialogs* d = CurrentScriptedDialogs();
    // Without scripted dialogs the result is empty, just as when no message was shown.
    if (!d)
        return {};
    std::string all;
    for (const std::string& t : d->Texts())
        all += (all.empty() ? "" : " | ") + t;
    d->Clear();
    return all;
}

}   // namespace bench

/*
 * Lets a chart take a file dropped on it by filtering the chart's own drag events.
 * DroppedChartFile decides for both the drag and the drop, so what the cursor promises and what is
 * loaded agree. An accepted drop only queues the load; LoadStartFile runs from the event loop
 * after eventFilter has returned.
 */
#include "chart/widgets/KVX_FileDrop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "chart/io/KVX_StartFile.h"
#include "chart/widgets/Kurvex.h"
#include "platform/UiAction.h"

std::optional<std::string> DroppedChartFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return std::nullopt;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        for (const char* ext : {".kxs", ".kxd", ".csv"})
            if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
                return QFile::encodeName(path).toStdString();
    }
    return std::nullopt;
}

TKVX_FileDrop::TKVX_FileDrop(TKurvex& chart) : QObject(&chart), chart_(chart)
{
    chart.setAcceptDrops(true);
    chart.installEventFilter(this);
}

bool TKVX_FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &chart_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (DroppedChartFile(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<std::string> file = DroppedChartFile(drop->mimeData());
        if (!file) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Loaded once the drop has ended: the program that dragged the file is not kept
        // waiting behind a message box.
        QPointer<TKurvex> chart(&chart_);
        // The path is copied because file is gone when the timer fires. With the chart as context
        // object, the call is dropped if the chart is destroyed first.
        QTimer::singleShot(0, &chart_, [chart, path = *file] {
            if (chart)
                RunUiAction([&] { LoadStartFile(*chart, path); });
        });
        return true;
    }
    default: return false;
    }
}

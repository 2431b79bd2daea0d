#pragma once
// Files dropped on a chart: a settings file (.kxs) loads as the load button loads it, a
// data file (.kxd) or a CSV file (.csv) goes into the table and is drawn. Anything else
// is refused while it is dragged, so the drop does nothing.
#include <QObject>

#include <optional>
#include <string>

class QMimeData;
class TKurvex;

// The file of a drag that the chart takes: the first local file with one of the three
// extensions (any case); none when the drag brings no such file.
std::optional<std::string> DroppedChartFile(const QMimeData* mime);

class TKVX_FileDrop : public QObject {
public:
    // Owned by the chart, which it makes accept drops.
    explicit TKVX_FileDrop(TKurvex& chart);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKurvex& chart_;
};

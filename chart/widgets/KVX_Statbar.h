#pragma once
// The chart's status bar: four fixed-width text panels along the bottom edge of its
// owner. Panel 2 carries the progress of a rebuild, panel 3 the free memory.
#include <QWidget>

#include <array>
#include <string>

#include "chart/widgets/KVX_ChartBar.h"
#include "platform/System.h"

class TKVX_Statusbar : public QWidget, public TKVX_ChartBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 4;
    static constexpr int kHeight = 20;
    static constexpr int kProgressPanel = 2;
    static constexpr int kMemoryPanel = 3;

    explicit TKVX_Statusbar(QWidget* owner = nullptr);

    // Widths 90, 90, 150; the last panel takes the rest of the bar.
    int PanelWidth(int index) const;
    QRect PanelRect(int index) const;
    const std::string& PanelText(int index) const { return texts_.at(size_t(index)); }
    // Shows the text at once, before the caller goes on (a rebuild keeps the event
    // loop waiting, and its progress must still be seen).
    void SetPanelText(int index, const std::string& text);
    // The whole text of a panel, as its tooltip shows it.
    QString PanelToolTip(int index) const;

    // "Restspeicher - Phys: 42,7% / Page: 81,0%" in panel 3.
    void UpdateMemoryStatus();
    void UpdateMemoryStatus(const MemoryStatus& status);
    static std::string MemoryStatusText(const MemoryStatus& status);

    void AlignToOwner() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::array<std::string, kPanelCount> texts_;
};

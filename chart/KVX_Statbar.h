#pragma once
// The chart's status bar: four fixed-width text panels along the bottom edge of its
// owner. Panel 2 carries the progress of a rebuild, panel 3 the free memory.
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "platform/System.h"

// Notifications that the chart's parts pass on to their owner (declared alike in
// KVX_Toolbar.h). Mouse positions are in the sender's coordinates.
using TKVX_NotifyEvent = std::function<void(QWidget* sender)>;
using TKVX_MouseEvent =
    std::function<void(QWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;

class TKVX_Statusbar : public QWidget {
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

    // "Restspeicher - Phys: 42,7% / Page: 81,0%" in panel 3.
    void UpdateMemoryStatus();
    void UpdateMemoryStatus(const MemoryStatus& status);
    static std::string MemoryStatusText(const MemoryStatus& status);

    // Follows its owner's size by itself (also when placed into another owner);
    // an owner may call this to place it at once.
    void AlignToOwner();

    TKVX_NotifyEvent OnClick, OnDblClick;
    TKVX_MouseEvent OnMouseDown, OnMouseMove, OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void WatchOwner();

    std::array<std::string, kPanelCount> texts_;
    QPointer<QWidget> watchedOwner_;
    bool pressed_ = false;
};

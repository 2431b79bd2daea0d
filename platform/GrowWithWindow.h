#pragma once
// Lets one control of a window laid out by fixed positions grow with the window: its right
// and bottom edges keep their distance from the window's, and the controls below it in its
// column move down with its bottom edge. At the window's stored size (or smaller) every
// control stands where the stored description puts it.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

class TGrowWithWindow : public QObject {
public:
    // Takes the window's present size and the controls' present places as the stored layout.
    TGrowWithWindow(QWidget& window, QWidget& grower);

    // Places the controls for the window's present size.
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Moved {
        QPointer<QWidget> widget;
        QRect stored;
    };
    QWidget& window_;
    QPointer<QWidget> grower_;
    QSize storedSize_;
    QRect storedGrower_;
    std::vector<Moved> below_;
};

#pragma once
// Clicks as the suite's widgets count them.
class QMouseEvent;
class QWidget;

// A left press released inside the widget is a click; the release that ends a
// double-click is none.
class TClickTracker {
public:
    void Press(const QMouseEvent* e);
    // Whether the release e over w completes a click.
    bool Release(const QWidget& w, const QMouseEvent* e);
    // From the widget's double-click, after its press handling.
    void DoubleClicked() { pressed_ = false; }

private:
    bool pressed_ = false;
};

#pragma once
// What the benchmarks share: the picture size, the sine data in numbers and in cell
// texts, a chart sized so that its drawing area has exactly the picture size, and the
// check that nothing was refused with a message.
#include <QObject>
#include <string>
#include <vector>

#include "chart/model/KurvexTypes.h"

class QWidget;
class TKurvex;
class TKVX_GraphicArea;

namespace bench {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// x = 0 ... n-1, y = sin(x / 100), and their texts as FloatToStr writes them.
struct SineData {
    std::vector<double> x, y;
    std::vector<std::string> xText, yText;
};
// Made once per n and kept for the program's run.
const SineData& Sine(int n);

// Two rows without headers: row 0 the x values, row 1 the y values. Only the
// table operations a program has, so that Redraw pays for everything else.
void FillXYTable(TKurvex& chart, const SineData& d);
// Row 0 the category labels (a header row), row 1 the values.
void FillCategoryTable(TKurvex& chart, const SineData& d);

// Shows a top-level widget and waits until the platform has exposed it: before that
// a repaint paints nothing.
bool ShowExposed(QWidget& w);

// Type and automatics set, shown, and the drawing area exactly w x h.
void PrepareChart(TKurvex& chart, TKVX_GraphicType type, int w = kWidth, int h = kHeight);
// Resizes the component so that its drawing area gets w x h; places the area itself
// when the component does not arrange its parts. False when it cannot be reached.
bool SizeDrawingArea(TKurvex& chart, int w, int h);

// Counts the paint events of a drawing area, and among them those that draw the
// picture anew (layout or picture dirty, not Building) instead of copying it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(TKVX_GraphicArea& area);
    ~PaintCounter() override;
    int Paints() const { return paints_; }
    int Drawn() const { return drawn_; }
    void Reset() { paints_ = drawn_ = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKVX_GraphicArea& area_;
    int paints_ = 0;
    int drawn_ = 0;
};

// Texts of the message boxes shown since the last call (the benchmarks answer none).
std::string TakeMessages();

}   // namespace bench

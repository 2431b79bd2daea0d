#pragma once
// The trainer window with the win-count views: a grid of every neuron's wins at one
// stored iteration, and a chart of one neuron's wins over the iterations. The chart
// is filled only through its table operations and shown with its Redraw.
#include <memory>
#include <string>

#include "som/NetzkartFormBase.h"

class QCheckBox;
class QLineEdit;
class QScrollBar;
class TKurvex;
class TStringGrid;

namespace Ui {
class NetzkartForm;
}

class TNetzkartForm : public TNetzkartFormBase {
    Q_OBJECT

public:
    explicit TNetzkartForm(QWidget* parent = nullptr);
    ~TNetzkartForm() override;

    TKurvex* Graphic() const;

    // Event handlers of the win-count views.
    void NumberEditChange() override;
    void iEditChange();
    void jEditChange();
    void PotScrollChange();

    // Message for a neuron index outside the grid.
    static std::string NeuronIndexMeldung(int index);

protected:
    void FormCreateEnde() override;

private:
    // The chart's settings as the window stores them, applied once before its first show.
    void GraphicEinstellen();
    // The chart's step after its stored settings (its own Loaded, once it offers one).
    void GraphicGeladen();

    // The neuron chosen in iEdit and jEdit; a message and false when it is none.
    bool NeuronLesen(int& i, int& j);
    // Row 1 of the chart, columns 1 ... bis: the chosen neuron's wins after each iteration.
    // False when no neuron is chosen; the chart is then left as it was.
    bool SiegeInGraphic(int bis);
    void NeuronVerlaufZeigen();

    std::unique_ptr<Ui::NetzkartForm> ui_;
};

#include "som/NetzkartForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/GrowWithWindow.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "som/NetzkartControls.h"
#include "som/StringGrid.h"
#include "ui_NetzkartForm.h"

namespace {

// The chart reports its own failures (a table the user made smaller in its values
// dialog, say); the window shows them and goes on, as the top-level handler would,
// without unwinding through the control that raised the change.
template <class F>
void MitMeldung(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        CurrentDialogs().Error(ExceptionText(e));
    }
}

}   // namespace

TNetzkartForm::TNetzkartForm(QWidget* parent)
    : TNetzkartFormBase(kNetzkartVariante, parent), ui_(std::make_unique<Ui::NetzkartForm>())
{
    ui_->setupUi(this);
    move(11, 106);   // the stored description's place on the screen
    // An enlarged window gives its room to the chart, so that its whole toolbar shows.
    new TGrowWithWindow(*this, *ui_->Graphic);
    GraphicEinstellen();
    GraphicGeladen();

    Bind(NetzkartControlsOf(*ui_));
    connect(ui_->iEdit, &QLineEdit::textChanged, this, [this] { iEditChange(); });
    connect(ui_->jEdit, &QLineEdit::textChanged, this, [this] { jEditChange(); });
    // A position the program sets runs the handler too, as long as it is a new one;
    // a maximum below the position moves it down and so runs it as well.
    connect(ui_->PotScroll, &QScrollBar::valueChanged, this, [this] { PotScrollChange(); });
    FormCreate();
}

TNetzkartForm::~TNetzkartForm() = default;

TKurvex* TNetzkartForm::Graphic() const { return ui_->Graphic; }

std::string TNetzkartForm::NeuronIndexMeldung(int index)
{
    char text[120];
    std::snprintf(text, sizeof text, "Der Index %d liegt außerhalb des Bereichs 1 … %d.", index, TNetz::kSeite);
    return text;
}

void TNetzkartForm::GraphicEinstellen()
{
    TKurvex& g = *ui_->Graphic;
    g.SetAutoSave(true);
    g.SetBorderStyle(TKurvex::TBorderStyle::Single);
    g.SetCanClickObjects(true);
    g.SetCanEditValues(true);
    g.SetDimension(dim2D);
    g.SetFirstColHeader(false);
    g.SetFirstRowHeader(true);
    g.SetGraphicType(gtDots);
    g.SetHelpLines(TKVX_HelpLines{});
    g.SetLegend(leNone);
    g.SetLegendSize(20);
    g.SetLegendColCount(3);
    g.SetOnlinePainting(false);
    g.SetStatusbarVisible(true);
    g.SetToolbarVisible(true);
    TKVX_ToolbarButtons buttons;
    for (int b = tbButtonLoad; b <= tbButtonAbout; ++b)
        buttons.Include(static_cast<TKVX_ToolbarButton>(b));
    buttons.Exclude(tbButtonAbout);
    g.SetToolbarButtons(buttons);
    g.SetUseDefaultFiles(false);

    // In the order the axes declare their settings. Ranges under an automatic are
    // ignored by the setters, as when the window is loaded.
    TKVX_XYAxis& x = g.XAxis();
    x.SetAutomatic(TKVX_XYAutomatic{aaAutoLabelFreq, aaAutoMin, aaAutoMax});
    x.SetBase(2);
    x.SetIntervall(1);
    x.SetLabelFreq(1);
    x.SetLog(false);
    x.SetMax(1);
    x.SetNumbPrec("05:02");
    x.SetNumbType(ffGeneral);
    x.SetShowName(false);

    TKVX_XYAxis& y = g.YAxis();
    y.SetAutomatic(kAllAutomatics);
    y.SetBase(2);
    y.SetIntervall(0.1);
    y.SetLabelFreq(2);
    y.SetLog(false);
    y.SetMax(0.5);
    y.SetMin(-0.5);
    y.SetNumbPrec("05:02");
    y.SetNumbType(ffGeneral);
    y.SetShowName(false);

    TKVX_ZAxis& z = g.ZAxis();
    z.SetAngle(30);
    z.SetInverted(false);
    z.SetLength(50);
}

void TNetzkartForm::GraphicGeladen()
{
    // The chart arranges its parts once its settings are in.
    ui_->Graphic->Loaded();
}

void TNetzkartForm::FormCreateEnde()
{
    MitMeldung([&] {
        TKurvex& g = *ui_->Graphic;
        g.SetColCount(Anzahl() + 1);
        g.SetRowCount(2);
        for (int n = 1; n <= Anzahl(); ++n)
            g.SetCell(n, 0, IntToStr(n));
    });
}

void TNetzkartForm::NumberEditChange()
{
    if (!AnzahlUebernehmen())
        return;
    // The scroll bar keeps its minimum 1, so its maximum cannot follow a count below 1.
    ui_->PotScroll->setMaximum(std::max(Anzahl(), ui_->PotScroll->minimum()));
    MitMeldung([&] {
        TKurvex& g = *ui_->Graphic;
        // Below 1 the chart keeps its column 0 alone.
        g.SetColCount(std::max(Anzahl(), 0) + 1);
        for (int k = 1; k <= Anzahl(); ++k)
            g.SetCell(k, 0, IntToStr(k));
    });
}

bool TNetzkartForm::NeuronLesen(int& i, int& j)
{
    int ei = 0, ej = 0;
    if (!EditZahl(ui_->iEdit, ei) || !EditZahl(ui_->jEdit, ej))
        return false;
    for (int index : {ei, ej}) {
        if (index < 1 || index > TNetz::kSeite) {
            CurrentDialogs().Error(NeuronIndexMeldung(index));
            return false;
        }
    }
    i = ei;
    j = ej;
    return true;
}

bool TNetzkartForm::SiegeInGraphic(int bis)
{
    // Nothing to fill, nothing to read: the edits are not looked at.
    if (bis < 1)
        return true;
    int i = 0, j = 0;
    if (!NeuronLesen(i, j))
        return false;
    TKurvex& g = *ui_->Graphic;
    const TNetzModell& m = Modell();
    for (int k = 1; k <= bis; ++k)
        g.SetCell(k, 1, IntToStr(m.SiegeInIteration(k, i, j)));
    return true;
}

void TNetzkartForm::NeuronVerlaufZeigen()
{
    MitMeldung([&] {
        if (SiegeInGraphic(Anzahl()))
            ui_->Graphic->Redraw();
    });
}

void TNetzkartForm::iEditChange() { NeuronVerlaufZeigen(); }

void TNetzkartForm::jEditChange() { NeuronVerlaufZeigen(); }

void TNetzkartForm::PotScrollChange()
{
    const int n = ui_->PotScroll->value();
    IterationAnzeigen(n);
    if (!Modell().HistorieIndexGueltig(n))
        return;   // IterationAnzeigen has said why
    for (int i = 1; i <= TNetz::kSeite; ++i)
        for (int j = 1; j <= TNetz::kSeite; ++j)
            ui_->PotGrid->SetCell(j, i, IntToStr(Modell().SiegeInIteration(n, i, j)));
    if (ui_->GraphikOut->isChecked()) {
        MitMeldung([&] {
            if (SiegeInGraphic(n))
                ui_->Graphic->Redraw();
        });
    }
}

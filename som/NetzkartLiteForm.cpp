#include "som/NetzkartLiteForm.h"

#include "platform/NumberText.h"
#include "som/StringGrid.h"
#include "ui_NetzkartLiteForm.h"

namespace lite {

TNetzkartForm::TNetzkartForm(QWidget* parent)
    : TNetzkartFormBase(kNetzkartLiteVariante, parent), ui_(std::make_unique<Ui::NetzkartLiteForm>())
{
    ui_->setupUi(this);
    move(200, 108);   // the stored description's place on the screen
    TNetzkartControls c;
    c.EndBut = ui_->EndBut;
    c.NetzBreiteScroll = ui_->NetzBreiteScroll;
    c.NeuronenBreiteScroll = ui_->NeuronenBreiteScroll;
    c.InitialisierungsBreiteScroll = ui_->InitialisierungsBreiteScroll;
    c.SensitivitaetsScroll = ui_->SensitivitaetsScroll;
    c.LernIterationBut = ui_->LernIterationBut;
    c.NumberEdit = ui_->NumberEdit;
    c.StepEdit = ui_->StepEdit;
    c.ProgressBar = ui_->ProgressBar;
    c.ArrayOutBut = ui_->ArrayOutBut;
    c.CounterEdit = ui_->CounterEdit;
    c.IndexEdit = ui_->IndexEdit;
    c.ArrayIndexOutBut = ui_->ArrayIndexOutBut;
    c.SelectOut = ui_->SelectOut;
    c.NetzVertikalScroll = ui_->NetzVertikalScroll;
    c.NetzHorizontalScroll = ui_->NetzHorizontalScroll;
    c.ARGrid = ui_->ARGrid;
    Bind(c);
    FormCreate();
}

TNetzkartForm::~TNetzkartForm() = default;

TStringGrid* TNetzkartForm::ARDGrid() const
{
    return ui_->ARDGrid;
}

void TNetzkartForm::AusgabeSchritt(int t)
{
    TNetzkartFormBase::AusgabeSchritt(t);
    const int r = t / Schritt();
    ui_->ARDGrid->SetCell(0, r, FloatToStrF(Modell().LernrateProIteration(t), ffFixed, 6, 4));
    ui_->ARDGrid->SetCell(1, r, IntToStr(Modell().RadiusProIteration(t)));
}

} // namespace lite

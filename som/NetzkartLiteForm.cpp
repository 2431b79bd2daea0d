/*
 * Builds the window from its form description, hands the controls to the base class, and then logs
 * learning rate and radius to ARDGrid during a run.
 */
#include "som/NetzkartLiteForm.h"

#include "platform/NumberText.h"
#include "som/NetzkartControls.h"
#include "som/StringGrid.h"
#include "ui_NetzkartLiteForm.h"

namespace lite {

TNetzkartForm::TNetzkartForm(QWidget* parent)
    : TNetzkartFormBase(kNetzkartLiteVariante, parent), ui_(std::make_unique<Ui::NetzkartLiteForm>())
{
    ui_->setupUi(this);
    move(200, 108);   // the stored description's place on the screen
    Bind(NetzkartControlsOf(*ui_));
    FormCreate();
}

TNetzkartForm::~TNetzkartForm() = default;

TStringGrid* TNetzkartForm::ARDGrid() const { return ui_->ARDGrid; }

void TNetzkartForm::AusgabeSchritt(int t)
{
    TNetzkartFormBase::AusgabeSchritt(t);
    // The row follows the iteration: with a step of 10, iteration 30 goes to row 3.
    const int r = t / Schritt();
    ui_->ARDGrid->SetCell(0, r, FloatToStrF(Modell().LernrateProIteration(t), ffFixed, 6, 4));
    ui_->ARDGrid->SetCell(1, r, IntToStr(Modell().RadiusProIteration(t)));
}

}   // namespace lite

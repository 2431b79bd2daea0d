/*
 * Runs the main window: its constructor takes the controls from the form, publishes the window as
 * DemoForm and sets the start state. Drawing goes through Zeichenmethode, which reaches the
 * controls through DemoForm again.
 */
#include "demos/rahmenschau/USteuerung.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "demos/rahmenschau/UTypenMethoden.h"
#include "ui_RahmenschauDemoForm.h"

namespace Rahmenschau {

TDemoForm* DemoForm = nullptr;

TDemoForm::TDemoForm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::RahmenschauDemoForm>())
{
    ui_->setupUi(this);
    // The form file's geometry gives a top-level window only its size.
    move(186, 103);
    DrawPanel = ui_->DrawPanel;
    DrawBut = ui_->DrawBut;
    ContEdit = ui_->ContEdit;
    CreateBut = ui_->CreateBut;
    EndBut = ui_->EndBut;
    DemoForm = this;
    FormCreate();
}

TDemoForm::~TDemoForm()
{
    // If a later window has taken over the pointer, it stays untouched.
    if (DemoForm == this)
        DemoForm = nullptr;
}

void TDemoForm::FormCreate()
{
    Parameter = 0;
    DrawPanel->setText(QString::fromUtf8("Zeichenfläche"));
    ContEdit->setText(" ");
}

void TDemoForm::DrawButClick() { Zeichenmethode(Parameter); }

void TDemoForm::CreateButClick() { FormCreate(); }

void TDemoForm::EndButClick() { close(); }

}   // namespace Rahmenschau

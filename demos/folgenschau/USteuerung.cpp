#include "demos/folgenschau/USteuerung.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chart/widgets/Kurvex.h"
#include "platform/ProgramApplication.h"
#include "chart/widgets/KurvexStoredProperties.h"
#include "demos/folgenschau/UTypenMethoden.h"
#include "platform/GrowWithWindow.h"
#include "platform/NumberText.h"
#include "ui_FolgenschauDemoForm.h"

namespace Folgenschau {

TDemoForm* DemoForm = nullptr;

TDemoForm::TDemoForm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FolgenschauDemoForm>())
{
    ui_->setupUi(this);
    // The form file's geometry gives a top-level window only its size.
    move(253, 189);
    // An enlarged window gives its room to the chart, so that its whole toolbar shows.
    new TGrowWithWindow(*this, *ui_->Graphic);
    Label1 = ui_->Label1;
    DrawPanel = ui_->DrawPanel;
    DrawBut = ui_->DrawBut;
    EndBut = ui_->EndBut;
    ParaEdit = ui_->ParaEdit;
    Graphic = ui_->Graphic;
    // The chart is created with the window; its stored properties follow, then it completes.
    ApplyStoredProperties(*Graphic);
    ChartLoaded(*Graphic);
    DemoForm = this;
    FormCreate();
}

TDemoForm::~TDemoForm()
{
    if (DemoForm == this)
        DemoForm = nullptr;
}

void TDemoForm::FormCreate()
{
    Parameter = 0;
    ParaEdit->setText("0");
    // No redraw: the chart goes on showing what it built while the window was created.
    Graphic->SetColCount(10);
    Graphic->SetRowCount(2);
}

void TDemoForm::DrawButClick()
{
    // A failure is shown as the application shows any uncaught one, but caught here:
    // an exception must not unwind through the toolkit's signal dispatch.
    DeliverGuarded([this] {
        const int32_t N = StrToInt(ParaEdit->text().toStdString());
        Parameter = N;
        Zeichenmethode(N);
        return true;
    });
}

void TDemoForm::EndButClick() { close(); }

}   // namespace Folgenschau

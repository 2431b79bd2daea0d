#pragma once
// The program's main window and its event handlers.
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TKurvex;
namespace Ui {
class FolgenschauDemoForm;
}

namespace Folgenschau {

class TDemoForm : public QWidget {
    Q_OBJECT
public:
    // Builds the window from its stored description, gives the chart its stored
    // properties, then runs FormCreate.
    explicit TDemoForm(QWidget* parent = nullptr);
    ~TDemoForm() override;

    // The controls of the stored window description, in creation order.
    QLabel* Label1 = nullptr;
    QLabel* DrawPanel = nullptr;   // lies under the chart
    QPushButton* DrawBut = nullptr;
    QPushButton* EndBut = nullptr;
    QLineEdit* ParaEdit = nullptr;
    TKurvex* Graphic = nullptr;

public slots:
    void FormCreate();
    // A text that is no integer is reported in a message box; parameter and chart stay as they were.
    void DrawButClick();
    void EndButClick();

private:
    std::unique_ptr<Ui::FolgenschauDemoForm> ui_;
};

// The main window while it exists.
extern TDemoForm* DemoForm;

}   // namespace Folgenschau

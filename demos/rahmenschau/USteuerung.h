#pragma once
// The program's main window and its event handlers.
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class RahmenschauDemoForm;
}

namespace Rahmenschau {

class TDemoForm : public QWidget {
    Q_OBJECT
public:
    explicit TDemoForm(QWidget* parent = nullptr);
    ~TDemoForm() override;

    // The controls of the stored window description.
    QLabel* DrawPanel = nullptr;   // the drawing surface
    QPushButton* DrawBut = nullptr;
    QLineEdit* ContEdit = nullptr;   // status line
    QPushButton* CreateBut = nullptr;
    QPushButton* EndBut = nullptr;

public slots:
    void FormCreate();
    void DrawButClick();
    void CreateButClick();
    void EndButClick();

private:
    std::unique_ptr<Ui::RahmenschauDemoForm> ui_;
};

// The main window while it exists.
extern TDemoForm* DemoForm;

}   // namespace Rahmenschau

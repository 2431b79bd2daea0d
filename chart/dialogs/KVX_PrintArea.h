#pragma once
// "Diagramm drucken": scale, copies, orientation and printer set-up for printing the
// diagram, with the sizes of the graphic and of the printable part of the page.
#include <QDialog>

#include <functional>
#include <memory>

class Printer;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TKVX_SpinEdit;

namespace Ui {
class KVX_PrintAreaDlg;
}

class TKVX_PrintAreaDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKVX_PrintAreaDlg(QWidget* parent = nullptr);
    ~TKVX_PrintAreaDlg() override;

    // Set by the caller before the dialog is shown.
    int GraphicWidth = 0, GraphicHeight = 0;
    Printer* printer = nullptr;
    // Runs the print preview for the scale and copies now in the dialog.
    std::function<void(int scale, int copies)> OnPreview;

    int Scale() const;
    void SetScale(int percent);
    int Copies() const;
    int ScaleMax() const;

    // Graphic size at the scale; nothing while the scale field is empty.
    void CalcWidthHeight();
    // 95 % of the page, and the largest whole percentage at which the graphic fits into it.
    void SetPrinterWidthHeight();

    // Handlers.
    void FormShow();
    void RadioGroupFormatClick();
    void BitBtnOKClick();
    void SpinEditScaleChange();
    void ButtonOriginalScaleClick();
    void ButtonMaxScaleClick();
    void ButtonPrinterSetupClick();
    void ButtonPreviewClick();

    TKVX_SpinEdit* SpinEditScale = nullptr;
    QLineEdit* EditScaleMax = nullptr;
    QPushButton* ButtonOriginalScale = nullptr;
    QPushButton* ButtonMaxScale = nullptr;
    TKVX_SpinEdit* SpinEditCopies = nullptr;
    QPushButton* ButtonPrinterSetup = nullptr;
    QPushButton* ButtonPreview = nullptr;
    QLineEdit* EditGrafikWidth = nullptr;
    QLineEdit* EditGrafikHeight = nullptr;
    QLineEdit* EditPrinterWidth = nullptr;
    QLineEdit* EditPrinterHeight = nullptr;
    QGroupBox* RadioGroupFormat = nullptr;
    QRadioButton* RadioGroupFormatItem0 = nullptr;   // "Hochformat"
    QRadioButton* RadioGroupFormatItem1 = nullptr;   // "Querformat"
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnAbort = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowOrientation();
    std::unique_ptr<Ui::KVX_PrintAreaDlg> ui_;
};

// The largest whole percentage at which a graphic of gw x gh pixels fits into pw x ph
// pixels; 0 for a graphic without area.
int MaxPrintScale(int pw, int ph, int gw, int gh);

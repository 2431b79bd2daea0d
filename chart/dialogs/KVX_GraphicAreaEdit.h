#pragma once
// The axis and area dialog "Diagramm konfigurieren": x and y axis, z axis, help lines,
// legend and online painting. It changes nothing by itself: the component fills it and
// takes its settings over through OnApply (everything) and OnApplyLive (online painting
// and the z axis, at once while a slider moves).
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "chart/model/KVX_Diverses.h"
#include "chart/model/KurvexTypes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace Ui {
class KVX_GraphicAreaEdit;
}

class TKVX_GraphicAreaEditDlg : public QDialog {
    Q_OBJECT
public:
    using Event = std::function<void(TKVX_GraphicAreaEditDlg* sender)>;

    // The controls of one axis page (x or y).
    struct AxisControls {
        QWidget* Page = nullptr;
        QLineEdit* Name = nullptr;
        QCheckBox* ShowName = nullptr;
        QGroupBox* Skalierung = nullptr;
        QLineEdit* Min = nullptr;
        QLineEdit* Max = nullptr;
        QLineEdit* Intervall = nullptr;
        QLabel* LabelMin = nullptr;
        QLabel* LabelMax = nullptr;
        QLabel* LabelIntervall = nullptr;
        QCheckBox* AutoMin = nullptr;
        QCheckBox* AutoMax = nullptr;
        QCheckBox* AutoIntervall = nullptr;
        QCheckBox* Log = nullptr;
        QLineEdit* Base = nullptr;
        QLabel* LabelBase = nullptr;
        QComboBox* NumbType = nullptr;
        QLineEdit* NumbPrec = nullptr;
        QSpinBox* LabelFreq = nullptr;
        QLabel* LabelLabelFreq = nullptr;
        QCheckBox* AutoLabelFreq = nullptr;
    };

    // What the dialog holds for one axis, numbers converted.
    struct AxisInput {
        std::string Name;
        bool ShowName = false;
        int32_t LabelFreq = 0;
        bool Log = false;
        double Base = 2;
        TKVX_XYAutomatic Automatic;
        double Min = 0, Max = 0, Intervall = 0;
        std::string NumbType;   // the selected item's text
        std::string NumbPrec;   // without surrounding blanks
    };

    explicit TKVX_GraphicAreaEditDlg(QWidget* parent = nullptr);
    ~TKVX_GraphicAreaEditDlg() override;

    // Unset callbacks do nothing.
    Event OnApply;
    Event OnApplyLive;

    // Filling, in the order the component fills the dialog. A locked axis hides its
    // "Skalierung"; 2D hides the page "z - Achse", 3D the box "Punkte".
    void FillAxis(AxisControls& c, const TKVX_XYAxis& axis);
    void FillZAxis(const TKVX_ZAxis& z);
    void ShowDimension(TKVX_Dimension d);
    void FillArea(TKVX_HelpLines helpLines, TKVX_Legend legend, int legendColCount, int legendSize,
                  bool onlinePainting);

    // Reading. ReadAxis converts Min, Max, Intervall and Base and throws EConvertError
    // ("'%s' ist kein gültiger Gleitkommawert") for a field that holds no number.
    AxisInput ReadAxis(const AxisControls& c) const;
    int ZLength() const;
    int ZAngle() const;
    bool ZInverted() const;
    TKVX_HelpLines HelpLines() const;
    TKVX_Legend Legend() const;
    int LegendColCount() const;
    int LegendSize() const;
    bool OnlinePainting() const;

    // What the component changed by itself after an apply (automatic scaling).
    void WriteBackAxis(AxisControls& c, const TKVX_XYAxis& axis);
    void WriteBackZ(const TKVX_ZAxis& z);

    // A spin edit's value: the integer of its text, else its minimum (range not applied).
    static int SpinValue(const QSpinBox* spin);

    AxisControls X, Y;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetZAchse = nullptr;
    QWidget* TabSheetH = nullptr;
    QWidget* TabSheetLegend = nullptr;
    QWidget* TabSheetOptions = nullptr;
    QSpinBox* SpinEdit_ZAxisLength = nullptr;
    QSpinBox* SpinEdit_ZAxisAngle = nullptr;
    QCheckBox* CheckBox_ZAxisInverted = nullptr;
    QSlider* TrackBarZAxisLength = nullptr;
    QSlider* TrackBarZAxisAngle = nullptr;
    QCheckBox* CheckBox_hlDots = nullptr;
    QCheckBox* CheckBox_hlHoriz = nullptr;
    QCheckBox* CheckBox_hlVert = nullptr;
    QCheckBox* CheckBox_hlHorizZeroLine = nullptr;
    QCheckBox* CheckBox_hlVertZeroLine = nullptr;
    QGroupBox* RadioGroupPosition = nullptr;
    QRadioButton* RadioGroupPositionItems[3] = {};
    QSpinBox* SpinEditSize = nullptr;
    QSpinBox* SpinEditColCount = nullptr;
    QCheckBox* CheckBoxOnlinePainting = nullptr;
    QPushButton* ButtonUebernehmen = nullptr;
    QPushButton* ButtonClose = nullptr;
    QPushButton* BitBtnOK = nullptr;

    // "Abbruch", Escape and the close box: the saved z values go back, OnApplyLive.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectAxis(AxisControls& c);
    void Changed();
    void AutomatikClick(QCheckBox* box, QWidget* field, QLabel* label);
    void LogClick(const AxisControls& c);
    void MinExit(const AxisControls& c);
    void MaxExit(const AxisControls& c);
    void BaseExit(const AxisControls& c);
    void SliderChanged(QSlider* slider);
    void TakeSavedZ();
    void ButtonUebernehmenClick();
    void BitBtnOKClick();
    // False, after a message naming the field, for a range that could not be drawn.
    bool RangesDrawable();
    bool RangeDrawable(const AxisControls& c);
    void CallApply();
    void CallApplyLive();
    static void SetSlider(QSlider* slider, int value);

    std::unique_ptr<Ui::KVX_GraphicAreaEdit> ui_;
    int savedLength_ = 50;
    int savedAngle_ = 30;
    bool savedInverted_ = false;
};

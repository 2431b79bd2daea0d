#pragma once
// The series dialog: colours, line width, dot size, line style and fill pattern of the
// marked series, with a preview of a dot, a line and a bar drawn as the chart draws them.
// It changes nothing by itself: "&Übernehmen" and OK call the apply callback.
#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Color.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace Ui {
class KVX_SeriesEditRuntime;
}

class TKVX_SeriesEditRuntimeDlg : public QDialog {
    Q_OBJECT
public:
    using ApplyEvent = std::function<void(TKVX_SeriesEditRuntimeDlg* sender)>;

    explicit TKVX_SeriesEditRuntimeDlg(QWidget* parent = nullptr);
    ~TKVX_SeriesEditRuntimeDlg() override;

    // Called by "&Übernehmen" and OK; unset does nothing.
    ApplyEvent OnApply;

    // More than one series is edited: the "Übernehmen" boxes are shown.
    bool MultiEdit() const { return multiEdit_; }
    void SetMultiEdit(bool v);

    // The values of the controls; each setter fills its control and redraws the preview.
    TColor BorderColor() const { return borderColor_; }
    TColor FillColor() const { return fillColor_; }
    int PenWidth() const;   // 1 when the field is empty
    int DotWidth() const;   // 5 when the field is empty
    TPenStyle PenStyle() const;
    TBrushStyle BrushStyle() const;   // solid when nothing is selected
    void SetBorderColor(TColor c);
    void SetFillColor(TColor c);
    void SetPenWidth(int v);
    void SetDotWidth(int v);
    void SetPenStyle(TPenStyle v);
    void SetBrushStyle(TBrushStyle v);   // a pattern without an entry (clear) selects "Farbfüllung"

    // The three previews as last drawn.
    const QImage& DotPreview() const { return dotPreview_; }
    const QImage& LinePreview() const { return linePreview_; }
    const QImage& BeamPreview() const { return beamPreview_; }

    // Controls by their names.
    QFrame* Panel1 = nullptr;
    QGroupBox* GroupBoxColor = nullptr;
    QGroupBox* GroupBoxVorschau = nullptr;
    QGroupBox* GroupBoxAttribute = nullptr;
    QFrame* ShapeBorderColor = nullptr;
    QFrame* ShapeFillColor = nullptr;
    QCheckBox* CheckBoxApplyColor = nullptr;
    QLabel* ImageDotPreview = nullptr;
    QLabel* ImageLinePreview = nullptr;
    QLabel* ImageBeamPreview = nullptr;
    QSpinBox* SpinEditPenWidth = nullptr;
    QCheckBox* CheckBoxApplyPenWidth = nullptr;
    QSpinBox* SpinEditDotWidth = nullptr;
    QCheckBox* CheckBoxApplyDotWidth = nullptr;
    QComboBox* ComboBoxPenStyle = nullptr;
    QCheckBox* CheckBoxApplyPenStyle = nullptr;
    QComboBox* ComboBoxBrushStyle = nullptr;
    QCheckBox* CheckBoxApplyBrushStyle = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnAbort = nullptr;
    QPushButton* BitBtnUebernehmen = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShapeColorMouseDown(QFrame* shape);
    void DataChanged();
    void DrawPreview();
    void ShowColor(QFrame* shape, TColor c);
    void BitBtnUebernehmenClick();
    void BitBtnOKClick();

    std::unique_ptr<Ui::KVX_SeriesEditRuntime> ui_;
    bool multiEdit_ = false;
    TColor borderColor_ = clBlack;
    TColor fillColor_ = clWhite;
    QImage dotPreview_, linePreview_, beamPreview_;
};

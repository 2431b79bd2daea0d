/*
 * Edits the look of one or several series in a dialog and redraws three sample images after each
 * change. The two colours live in members, while widths and styles live in their controls and are
 * read back through the getters. The controls' signals, the colour setters and the colour chooser
 * lead to DrawPreview(), which fills a temporary series from those getters and paints it. Apply
 * and OK hand the dialog itself to OnApply, which can read the same getters, so preview and
 * applied values share one source.
 */
#include "chart/dialogs/KVX_SeriesEditRuntime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include "chart/model/KVX_Series.h"
#include "chart/view/KVX_GraphicArea.h"   // RunUiAction
#include "chart/view/KVX_ObjectPainter.h"
#include "platform/Dialogs.h"
#include "platform/QtCanvas.h"
#include "ui_KVX_SeriesEditRuntime.h"

namespace {

// The position here is the combo box index, so the entries of ComboBoxPenStyle must stand in the
// same order; index 2, for instance, means psDot.
constexpr TPenStyle kPenStyles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
// Tied to the entries of ComboBoxBrushStyle in the same way: index 3 means bsCross. A new pattern
// needs its place in both.
constexpr TBrushStyle kBrushStyles[] = {bsSolid,     bsFDiagonal,  bsBDiagonal, bsCross,
                                        bsDiagCross, bsHorizontal, bsVertical};

QColor Rgb(TColor c)
{
    // Converted first, because the channel macros below expect a plain RGB value.
    const TColor rgb = ColorToRGB(c);
    return QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb)));
}

// An empty field reads as the given value; anything else as the spin box holds it.
int SpinOrDefault(const QSpinBox* spin, int empty) { return spin->text().trimmed().isEmpty() ? empty : spin->value(); }

}   // namespace

// The order matters: setupUi() creates the widgets, then the members are filled, and only then are
// the signals connected. Values set during setupUi() therefore can't reach DataChanged() while the
// control pointers are still null.
TKVX_SeriesEditRuntimeDlg::TKVX_SeriesEditRuntimeDlg(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::KVX_SeriesEditRuntime>())
{
    ui_->setupUi(this);
    // This replaces the whole set of window flags, so each title bar element that is wanted has to
    // be listed.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // These members only point to widgets that belong to the dialog's widget tree; they must not
    // be deleted and are valid as long as the dialog lives.
    Panel1 = ui_->Panel1;
    GroupBoxColor = ui_->GroupBoxColor;
    GroupBoxVorschau = ui_->GroupBoxVorschau;
    GroupBoxAttribute = ui_->GroupBoxAttribute;
    ShapeBorderColor = ui_->ShapeBorderColor;
    ShapeFillColor = ui_->ShapeFillColor;
    CheckBoxApplyColor = ui_->CheckBoxApplyColor;
    ImageDotPreview = ui_->ImageDotPreview;
    ImageLinePreview = ui_->ImageLinePreview;
    ImageBeamPreview = ui_->ImageBeamPreview;
    SpinEditPenWidth = ui_->SpinEditPenWidth;
    CheckBoxApplyPenWidth = ui_->CheckBoxApplyPenWidth;
    SpinEditDotWidth = ui_->SpinEditDotWidth;
    CheckBoxApplyDotWidth = ui_->CheckBoxApplyDotWidth;
    ComboBoxPenStyle = ui_->ComboBoxPenStyle;
    CheckBoxApplyPenStyle = ui_->CheckBoxApplyPenStyle;
    ComboBoxBrushStyle = ui_->ComboBoxBrushStyle;
    CheckBoxApplyBrushStyle = ui_->CheckBoxApplyBrushStyle;
    BitBtnOK = ui_->BitBtnOK;
    BitBtnAbort = ui_->BitBtnAbort;
    BitBtnUebernehmen = ui_->BitBtnUebernehmen;

    BitBtnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtnAbort->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtnUebernehmen->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));

    // A QFrame has no clicked signal, so eventFilter() picks up mouse, keyboard and focus events
    // for the two colour fields.
    ShapeBorderColor->installEventFilter(this);
    ShapeFillColor->installEventFilter(this);
    // The colour fields by keyboard: Tab reaches them, Enter or Space opens the chooser.
    ShapeBorderColor->setFocusPolicy(Qt::StrongFocus);
    ShapeFillColor->setFocusPolicy(Qt::StrongFocus);
    ShapeBorderColor->setAccessibleName(QString::fromUtf8("Randfarbe"));
    ShapeFillColor->setAccessibleName(QString::fromUtf8("Füllfarbe"));
    ShapeBorderColor->setAccessibleDescription(QString::fromUtf8("Eingabe oder Leertaste öffnet die Farbauswahl"));
    ShapeFillColor->setAccessibleDescription(QString::fromUtf8("Eingabe oder Leertaste öffnet die Farbauswahl"));
    setTabOrder(ShapeBorderColor, ShapeFillColor);
    setTabOrder(ShapeFillColor, CheckBoxApplyColor);
    // A new number can fire both valueChanged and textChanged and so draw the preview twice; that
    // changes nothing, since DrawPreview() builds the images from scratch each time.
    connect(SpinEditPenWidth, &QSpinBox::valueChanged, this, [this] { DataChanged(); });
    connect(SpinEditDotWidth, &QSpinBox::valueChanged, this, [this] { DataChanged(); });
    connect(SpinEditPenWidth, &QSpinBox::textChanged, this, [this] { DataChanged(); });
    connect(SpinEditDotWidth, &QSpinBox::textChanged, this, [this] { DataChanged(); });
    connect(ComboBoxPenStyle, &QComboBox::currentIndexChanged, this, [this] { DataChanged(); });
    connect(ComboBoxBrushStyle, &QComboBox::currentIndexChanged, this, [this] { DataChanged(); });
    connect(BitBtnUebernehmen, &QPushButton::clicked, this,
            [this] { RunUiAction([this] { BitBtnUebernehmenClick(); }); });
    // Not connected to accept() directly, because the apply callback has to run before the dialog
    // closes.
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { RunUiAction([this] { BitBtnOKClick(); }); });
    // Closes without calling OnApply; what an earlier click on Apply handed over is not taken
    // back.
    connect(BitBtnAbort, &QPushButton::clicked, this, &QDialog::reject);

    // The colours are shown through ShowColor() and not through their setters, so the first
    // preview is drawn once, after everything is in place.
    SetMultiEdit(false);
    ShowColor(ShapeBorderColor, borderColor_);
    ShowColor(ShapeFillColor, fillColor_);
    DrawPreview();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
TKVX_SeriesEditRuntimeDlg::~TKVX_SeriesEditRuntimeDlg() = default;

// Changes only the visibility: a hidden box keeps its checked state, so that state means something
// only together with MultiEdit().
void TKVX_SeriesEditRuntimeDlg::SetMultiEdit(bool v)
{
    multiEdit_ = v;
    for (QCheckBox* box : {CheckBoxApplyColor, CheckBoxApplyPenWidth, CheckBoxApplyDotWidth, CheckBoxApplyPenStyle,
                           CheckBoxApplyBrushStyle})
        box->setVisible(v);
    // The dialog opens with the focus on the first box or field, not on a colour field.
    (v ? static_cast<QWidget*>(CheckBoxApplyColor) : SpinEditPenWidth)->setFocus();
}

// Looks at the text first, since an emptied field leaves value() at the last number.
int TKVX_SeriesEditRuntimeDlg::PenWidth() const { return SpinOrDefault(SpinEditPenWidth, 1); }

int TKVX_SeriesEditRuntimeDlg::DotWidth() const { return SpinOrDefault(SpinEditDotWidth, 5); }

TPenStyle TKVX_SeriesEditRuntimeDlg::PenStyle() const
{
    // The index is -1 when nothing is selected; the range check catches that as well as an entry
    // beyond the five styles of the table.
    const int i = ComboBoxPenStyle->currentIndex();
    return i >= 0 && i < int(std::size(kPenStyles)) ? kPenStyles[i] : psSolid;
}

TBrushStyle TKVX_SeriesEditRuntimeDlg::BrushStyle() const
{
    const int i = ComboBoxBrushStyle->currentIndex();
    return i >= 0 && i < int(std::size(kBrushStyles)) ? kBrushStyles[i] : bsSolid;
}

// A colour has no input control whose signal could trigger the redraw, so the colour setters
// repaint the field and the preview themselves.
void TKVX_SeriesEditRuntimeDlg::SetBorderColor(TColor c)
{
    borderColor_ = c;
    ShowColor(ShapeBorderColor, c);
    DrawPreview();
}

void TKVX_SeriesEditRuntimeDlg::SetFillColor(TColor c)
{
    fillColor_ = c;
    ShowColor(ShapeFillColor, c);
    DrawPreview();
}

// The spin box limits the value to its own range, and its signals bring the redraw; setting the
// number it already holds draws nothing new.
void TKVX_SeriesEditRuntimeDlg::SetPenWidth(int v) { SpinEditPenWidth->setValue(v); }

void TKVX_SeriesEditRuntimeDlg::SetDotWidth(int v) { SpinEditDotWidth->setValue(v); }

void TKVX_SeriesEditRuntimeDlg::SetPenStyle(TPenStyle v)
{
    // Index 0, solid, stays when the style is not in the table. psDashDot, for example, is found
    // at index 3.
    int index = 0;
    for (int i = 0; i < int(std::size(kPenStyles)); ++i)
        if (kPenStyles[i] == v)
            index = i;
    ComboBoxPenStyle->setCurrentIndex(index);
}

void TKVX_SeriesEditRuntimeDlg::SetBrushStyle(TBrushStyle v)
{
    // Searches the table backwards from pattern to index: bsHorizontal gives 5, and bsClear, which
    // has no entry, leaves 0.
    int index = 0;
    for (int i = 0; i < int(std::size(kBrushStyles)); ++i)
        if (kBrushStyles[i] == v)
            index = i;
    ComboBoxBrushStyle->setCurrentIndex(index);
}

// Mouse presses and the opening keys are consumed; focus changes only adjust the border and go on
// to the base class, as does everything else.
bool TKVX_SeriesEditRuntimeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two frames pass this test, which is what makes the casts to QFrame below valid.
    const bool colourField = watched == ShapeBorderColor || watched == ShapeFillColor;
    if (event->type() == QEvent::MouseButtonPress && colourField) {
        QFrame* shape = static_cast<QFrame*>(watched);
        RunUiAction([&] { ShapeColorMouseDown(shape); });
        return true;
    }
    if (event->type() == QEvent::KeyPress && colourField) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            QFrame* shape = static_cast<QFrame*>(watched);
            RunUiAction([&] { ShapeColorMouseDown(shape); });
            return true;   // not the default button's Enter
        }
    }
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && colourField) {
        // The field with the focus shows it by a thicker border.
        static_cast<QFrame*>(watched)->setLineWidth(event->type() == QEvent::FocusIn ? 3 : 1);
    }
    return QDialog::eventFilter(watched, event);
}

void TKVX_SeriesEditRuntimeDlg::ShapeColorMouseDown(QFrame* shape)
{
    // A reference to the member itself, so the assignment below changes the dialog's colour and
    // not a copy.
    TColor& color = shape == ShapeBorderColor ? borderColor_ : fillColor_;
    // An empty result means no colour was chosen, and the old one stays.
    if (const std::optional<TColor> chosen = CurrentDialogs().ChooseColor(color)) {
        color = *chosen;
        ShowColor(shape, color);
    }
    DrawPreview();
}

void TKVX_SeriesEditRuntimeDlg::DataChanged() { DrawPreview(); }

// Only displays the colour; storing it is up to the caller. The text role, with which a plain
// frame draws its border, is kept black whatever the fill.
void TKVX_SeriesEditRuntimeDlg::ShowColor(QFrame* shape, TColor c)
{
    QPalette p = shape->palette();
    p.setColor(QPalette::Window, Rgb(c));
    p.setColor(QPalette::WindowText, Qt::black);
    shape->setPalette(p);
}

// The previews take the pens and brushes the chart itself draws a series with.
void TKVX_SeriesEditRuntimeDlg::DrawPreview()
{
    // A throwaway series, so the chart's own pen and brush functions can be used without touching
    // a real one.
    TKVX_Serie serie;
    serie.SetBorderColor(borderColor_);
    serie.SetFillColor(fillColor_);
    serie.SetPenWidth(PenWidth());
    serie.SetDotWidth(DotWidth());
    serie.SetPenStyle(PenStyle());
    serie.SetBrushStyle(BrushStyle());

    // The samples are painted on the dialog's own window colour, so the images blend into it.
    const QColor face = palette().color(QPalette::Window);
    const TColor background = RGB(face.red(), face.green(), face.blue());
    struct Target {
        QLabel* label;
        QImage* image;
    };
    for (const Target& t : {Target{ImageDotPreview, &dotPreview_}, Target{ImageLinePreview, &linePreview_},
                            Target{ImageBeamPreview, &beamPreview_}}) {
        *t.image = QImage(t.label->size(), QImage::Format_RGB32);
        QtCanvas canvas(t.image);
        // A new QImage holds undefined pixels, so the ground is painted first; the pen has the
        // same colour to leave no visible outline.
        canvas.SetBrush(TBrush{background, bsSolid});
        canvas.SetPen(TPen{background, 1, psSolid, pmCopy});
        canvas.Rectangle(0, 0, width(), height());
        const int w = t.image->width(), h = t.image->height();
        if (t.image == &dotPreview_) {
            // Integer division keeps the dot centred on pixel 10: width 5 gives half 2 and corners
            // 8 and 13, and width 4 gives the same corners.
            const int half = DotWidth() / 2;
            canvas.SetBrush(SerieDotBrush(serie));
            canvas.SetPen(SerieDotPen(serie));
            canvas.Rectangle(10 - half, 10 - half, 10 + half + 1, 10 + half + 1);
        } else if (t.image == &linePreview_) {
            canvas.SetBrush(SerieLineBrush(serie));
            canvas.SetPen(SerieLinePen(serie));
            canvas.MoveTo(4, h - 4);
            canvas.LineTo(w - 4, 4);
        } else {
            canvas.SetBrush(SerieBeamBrush(serie));
            canvas.SetPen(SerieBeamPen(serie, serie.PenWidth()));
            canvas.Rectangle(20, 5, w - 20, h - 5);
        }
    }
    // By now each canvas has gone out of scope, so painting on the images has ended before they
    // are converted.
    ImageDotPreview->setPixmap(QPixmap::fromImage(dotPreview_));
    ImageLinePreview->setPixmap(QPixmap::fromImage(linePreview_));
    ImageBeamPreview->setPixmap(QPixmap::fromImage(beamPreview_));
}

// Leaves the dialog open, so further changes can be applied again.
void TKVX_SeriesEditRuntimeDlg::BitBtnUebernehmenClick()
{
    if (OnApply)
        OnApply(this);
}

void TKVX_SeriesEditRuntimeDlg::BitBtnOKClick()
{
    // Applied before closing: if the callback throws, accept() is not reached and the dialog stays
    // open.
    if (OnApply)
        OnApply(this);
    accept();
}

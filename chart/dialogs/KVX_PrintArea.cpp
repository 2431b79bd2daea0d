/*
 * Lets the user choose scale, copies and orientation for a printout and shows how large the
 * graphic and the usable page are. The caller sets the graphic size and the printer first, because
 * showing the dialog fills all size fields from them. A new scale changes the graphic's size at
 * once, while a new orientation goes straight to the printer, whose page size is then read again.
 * Scale and copies stay in the spin edits, where the caller reads them after OK or receives them
 * through the preview callback.
 */
#include "chart/dialogs/KVX_PrintArea.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QBitmap>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "chart/dialogs/KVX_SpinEdit.h"
#include "chart/view/KVX_Glyphs.h"
#include "platform/Printer.h"
#include "platform/Rounding.h"
#include "ui_KVX_PrintArea.h"

namespace {

QString Number(int v) { return QString::number(v); }

}   // namespace

int MaxPrintScale(int pw, int ph, int gw, int gh)
{
    // A graphic without area has no scale that fits it (and nothing to divide by).
    if (gw <= 0 || gh <= 0)
        return 0;
    // The tighter direction decides. Rounding may go up past what fits, so the next test takes one
    // percent off again: a 600 x 300 graphic on 1000 x 1000 pixels gives 166.67, rounded 167, but
    // 600 * 1.67 is 1002, so the result is 166.
    int s = Rnd(std::min(double(pw) / gw * 100, double(ph) / gh * 100));
    if (pw < double(gw) * s / 100 || ph < double(gh) * s / 100)
        s = s - 1;
    return s;
}

TKVX_PrintAreaDlg::TKVX_PrintAreaDlg(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::KVX_PrintAreaDlg>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // These public pointers alias the widgets that setupUi has just created; they own nothing and
    // are null before that call.
    SpinEditScale = ui_->SpinEditScale;
    EditScaleMax = ui_->EditScaleMax;
    ButtonOriginalScale = ui_->ButtonOriginalScale;
    ButtonMaxScale = ui_->ButtonMaxScale;
    SpinEditCopies = ui_->SpinEditCopies;
    ButtonPrinterSetup = ui_->ButtonPrinterSetup;
    ButtonPreview = ui_->ButtonPreview;
    EditGrafikWidth = ui_->EditGrafikWidth;
    EditGrafikHeight = ui_->EditGrafikHeight;
    EditPrinterWidth = ui_->EditPrinterWidth;
    EditPrinterHeight = ui_->EditPrinterHeight;
    RadioGroupFormat = ui_->RadioGroupFormat;
    RadioGroupFormatItem0 = ui_->RadioGroupFormatItem0;
    RadioGroupFormatItem1 = ui_->RadioGroupFormatItem1;
    BitBtnOK = ui_->BitBtnOK;
    BitBtnAbort = ui_->BitBtnAbort;

    SpinEditScale->SetBlankValue(100);
    SpinEditCopies->SetBlankValue(1);
    // The printer glyph of the toolbar, in its normal look.
    const QPixmap glyphs(QString::fromStdString(ToolbarGlyphResource(tbButtonPrint)));
    // Only the left half of the picture is used for the icon. Without the picture the button
    // simply keeps its look.
    if (!glyphs.isNull()) {
        // The glyph's bottom-left colour is its transparent background.
        QPixmap glyph = glyphs.copy(0, 0, glyphs.width() / 2, glyphs.height());
        const QColor key = glyph.toImage().pixelColor(0, glyph.height() - 1);
        glyph.setMask(glyph.createMaskFromColor(key));
        ButtonPrinterSetup->setIcon(QIcon(glyph));
    }

    // Connected to the text and not to the value, so the sizes follow each keystroke and the
    // handler also sees an emptied field.
    connect(SpinEditScale, &QSpinBox::textChanged, this, [this] { SpinEditScaleChange(); });
    connect(ButtonOriginalScale, &QPushButton::clicked, this, [this] { ButtonOriginalScaleClick(); });
    connect(ButtonMaxScale, &QPushButton::clicked, this, [this] { ButtonMaxScaleClick(); });
    connect(ButtonPrinterSetup, &QPushButton::clicked, this, [this] { ButtonPrinterSetupClick(); });
    connect(ButtonPreview, &QPushButton::clicked, this, [this] { ButtonPreviewClick(); });
    connect(RadioGroupFormatItem0, &QRadioButton::clicked, this, [this] { RadioGroupFormatClick(); });
    connect(RadioGroupFormatItem1, &QRadioButton::clicked, this, [this] { RadioGroupFormatClick(); });
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(BitBtnAbort, &QPushButton::clicked, this, &QDialog::reject);
}

TKVX_PrintAreaDlg::~TKVX_PrintAreaDlg() = default;

int TKVX_PrintAreaDlg::Scale() const { return SpinEditScale->value(); }

void TKVX_PrintAreaDlg::SetScale(int percent) { SpinEditScale->setValue(percent); }

int TKVX_PrintAreaDlg::Copies() const { return SpinEditCopies->value(); }

// Reads back the shown text, so it is current only after SetPrinterWidthHeight; a text that is no
// integer gives 0.
int TKVX_PrintAreaDlg::ScaleMax() const { return EditScaleMax->text().toInt(); }

void TKVX_PrintAreaDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TKVX_PrintAreaDlg::CalcWidthHeight()
{
    if (SpinEditScale->Empty())
        return;
    // A double, so that dividing by 100 keeps the fraction: 150 percent of a width of 640 shows
    // 960, where integer division would give 640.
    const double scale = SpinEditScale->cleanText().trimmed().toInt();
    EditGrafikWidth->setText(Number(Rnd(scale / 100 * GraphicWidth)));
    EditGrafikHeight->setText(Number(Rnd(scale / 100 * GraphicHeight)));
}

void TKVX_PrintAreaDlg::SetPrinterWidthHeight()
{
    if (!printer)
        return;
    // The maximum scale below is worked out from these reduced sizes, so it refers to the same
    // page area that the fields show.
    const int pw = Rnd(printer->PageWidth() * 0.95);
    const int ph = Rnd(printer->PageHeight() * 0.95);
    EditPrinterWidth->setText(Number(pw));
    EditPrinterHeight->setText(Number(ph));
    EditScaleMax->setText(Number(MaxPrintScale(pw, ph, GraphicWidth, GraphicHeight)));
}

void TKVX_PrintAreaDlg::ShowOrientation()
{
    // Without a printer portrait is shown. setChecked emits no clicked signal, so
    // RadioGroupFormatClick is not started from here and nothing is written back to the printer.
    if (printer && printer->Orientation() == poLandscape)
        RadioGroupFormatItem1->setChecked(true);
    else
        RadioGroupFormatItem0->setChecked(true);
}

void TKVX_PrintAreaDlg::FormShow()
{
    ShowOrientation();
    CalcWidthHeight();
    SetPrinterWidthHeight();
}

void TKVX_PrintAreaDlg::RadioGroupFormatClick()
{
    if (printer)
        printer->SetOrientation(RadioGroupFormatItem1->isChecked() ? poLandscape : poPortrait);
    // Reads the orientation back from the printer, so the radio buttons show what the printer
    // reports, and renews the page sizes and the maximum scale, which depend on it.
    FormShow();
}

void TKVX_PrintAreaDlg::BitBtnOKClick()
{
    // A field still being typed in counts as left.
    SpinEditScale->interpretText();
    SpinEditCopies->interpretText();
    // Hands the shown orientation to the printer once more before closing, so it is set even if no
    // radio button was clicked.
    RadioGroupFormatClick();
    accept();
}

void TKVX_PrintAreaDlg::SpinEditScaleChange() { CalcWidthHeight(); }

void TKVX_PrintAreaDlg::ButtonOriginalScaleClick() { SetScale(100); }

void TKVX_PrintAreaDlg::ButtonMaxScaleClick() { SetScale(ScaleMax()); }

void TKVX_PrintAreaDlg::ButtonPrinterSetupClick()
{
    if (!printer)
        return;
    // The number of copies goes into the set-up and comes back after it, so both dialogs show the
    // same one. A cancelled set-up leaves the fields here untouched.
    printer->SetCopies(Copies());
    if (!printer->Setup())
        return;
    SetPrinterWidthHeight();
    ShowOrientation();
    SpinEditCopies->setValue(printer->Copies());
}

void TKVX_PrintAreaDlg::ButtonPreviewClick()
{
    SpinEditScale->interpretText();
    SpinEditCopies->interpretText();
    if (OnPreview)
        OnPreview(Scale(), Copies());
}

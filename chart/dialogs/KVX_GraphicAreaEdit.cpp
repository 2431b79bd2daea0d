/*
 * Edits the axes, help lines, legend and painting options of a chart and leaves the applying to
 * two callbacks. The owner fills the controls, shows the dialog and, when OnApply runs, reads them
 * back through ReadAxis and the getters; a slider's move uses OnApplyLive instead. Both axes share
 * their code through AxisControls, a set of pointers to one tab's widgets. Leaving a field
 * corrects it, and an apply first refuses ranges that could not be drawn. The z values are saved
 * on showing and after an apply, and reject() goes back to them.
 */
#include "chart/dialogs/KVX_GraphicAreaEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>

#include <cmath>

#include "chart/view/KVX_GraphicArea.h"   // RunUiAction
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/StringUtil.h"
#include "platform/TextCodec.h"
#include "ui_KVX_GraphicAreaEdit.h"

namespace {

const char* const kBaseTooSmall = "Basis muß > 1 sein !";

// Number conversion works on the program's encoded text, hence the detour through EncodeText here
// and DecodeText in SetText.
std::string Text(const QLineEdit* e) { return EncodeText(e->text()); }

void SetText(QLineEdit* e, const std::string& text) { e->setText(DecodeText(text)); }

// Looks at the text, because value() still gives the last number while the field is empty.
bool IsBlank(const QSpinBox* spin) { return spin->text().trimmed().isEmpty(); }

}   // namespace

TKVX_GraphicAreaEditDlg::TKVX_GraphicAreaEditDlg(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::KVX_GraphicAreaEdit>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    Ui::KVX_GraphicAreaEdit& u = *ui_;
    // The widgets are matched to the members of AxisControls by position. Two of the same type in
    // the wrong order would compile and exchange their roles, so a new member needs its widget at
    // the same place in both lists.
    X = AxisControls{u.TabSheetXAchse,
                     u.EditXName,
                     u.CheckBoxXShowName,
                     u.GroupBoxXSkalierung,
                     u.EditXMin,
                     u.EditXMax,
                     u.EditXIntervall,
                     u.LabelEditXMin,
                     u.LabelEditXMax,
                     u.LabelEditXIntervall,
                     u.CheckBoxXAutoMin,
                     u.CheckBoxXAutoMax,
                     u.CheckBoxXAutoIntervall,
                     u.CheckBoxXLog,
                     u.EditXBase,
                     u.LabelEditXBase,
                     u.ComboXNumbType,
                     u.EditXNumbPrec,
                     u.EditXLabelFreq,
                     u.LabelEditXLabelFreq,
                     u.CheckBoxXAutoLabelFreq};
    Y = AxisControls{u.TabSheetYAchse,
                     u.EditYName,
                     u.CheckBoxYShowName,
                     u.GroupBoxYSkalierung,
                     u.EditYMin,
                     u.EditYMax,
                     u.EditYIntervall,
                     u.LabelEditYMin,
                     u.LabelEditYMax,
                     u.LabelEditYIntervall,
                     u.CheckBoxYAutoMin,
                     u.CheckBoxYAutoMax,
                     u.CheckBoxYAutoIntervall,
                     u.CheckBoxYLog,
                     u.EditYBase,
                     u.LabelEditYBase,
                     u.ComboYNumbType,
                     u.EditYNumbPrec,
                     u.EditYLabelFreq,
                     u.LabelEditYLabelFreq,
                     u.CheckBoxYAutoLabelFreq};
    PageControl1 = u.PageControl1;
    TabSheetZAchse = u.TabSheetZAchse;
    TabSheetH = u.TabSheetH;
    TabSheetLegend = u.TabSheetLegend;
    TabSheetOptions = u.TabSheetOptions;
    SpinEdit_ZAxisLength = u.SpinEdit_ZAxisLength;
    SpinEdit_ZAxisAngle = u.SpinEdit_ZAxisAngle;
    CheckBox_ZAxisInverted = u.CheckBox_ZAxisInverted;
    TrackBarZAxisLength = u.TrackBarZAxisLength;
    TrackBarZAxisAngle = u.TrackBarZAxisAngle;
    CheckBox_hlDots = u.CheckBox_hlDots;
    CheckBox_hlHoriz = u.CheckBox_hlHoriz;
    CheckBox_hlVert = u.CheckBox_hlVert;
    CheckBox_hlHorizZeroLine = u.CheckBox_hlHorizZeroLine;
    CheckBox_hlVertZeroLine = u.CheckBox_hlVertZeroLine;
    RadioGroupPosition = u.RadioGroupPosition;
    RadioGroupPositionItems[0] = u.RadioGroupPositionItem0;
    RadioGroupPositionItems[1] = u.RadioGroupPositionItem1;
    RadioGroupPositionItems[2] = u.RadioGroupPositionItem2;
    SpinEditSize = u.SpinEditSize;
    SpinEditColCount = u.SpinEditColCount;
    CheckBoxOnlinePainting = u.CheckBoxOnlinePainting;
    ButtonUebernehmen = u.ButtonUebernehmen;
    ButtonClose = u.ButtonClose;
    BitBtnOK = u.BitBtnOK;

    BitBtnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ButtonClose->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ButtonUebernehmen->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));

    // The connections come after the pointers above are set, since they are made on those widgets.
    // X and Y are passed as members because ConnectAxis keeps a reference to its argument.
    ConnectAxis(X);
    ConnectAxis(Y);
    auto changed = [this] { Changed(); };
    for (QSpinBox* spin : {SpinEdit_ZAxisLength, SpinEdit_ZAxisAngle, SpinEditSize, SpinEditColCount}) {
        connect(spin, &QSpinBox::textChanged, this, changed);
        spin->installEventFilter(this);
    }
    for (QCheckBox* box : {CheckBox_ZAxisInverted, CheckBox_hlDots, CheckBox_hlHoriz, CheckBox_hlVert,
                           CheckBox_hlHorizZeroLine, CheckBox_hlVertZeroLine, CheckBoxOnlinePainting})
        connect(box, &QCheckBox::toggled, this, changed);
    for (QRadioButton* r : RadioGroupPositionItems)
        connect(r, &QRadioButton::toggled, this, changed);
    for (QSlider* slider : {TrackBarZAxisLength, TrackBarZAxisAngle})
        connect(slider, &QSlider::valueChanged, this, [this, slider] { RunUiAction([&] { SliderChanged(slider); }); });
    connect(ButtonUebernehmen, &QPushButton::clicked, this,
            [this] { RunUiAction([this] { ButtonUebernehmenClick(); }); });
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { RunUiAction([this] { BitBtnOKClick(); }); });
    connect(ButtonClose, &QPushButton::clicked, this, &TKVX_GraphicAreaEditDlg::reject);
}

TKVX_GraphicAreaEditDlg::~TKVX_GraphicAreaEditDlg() = default;

void TKVX_GraphicAreaEditDlg::ConnectAxis(AxisControls& c)
{
    auto changed = [this] { Changed(); };
    for (QLineEdit* e : {c.Name, c.Min, c.Max, c.Intervall, c.Base, c.NumbPrec})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(c.ShowName, &QCheckBox::toggled, this, changed);
    connect(c.NumbType, &QComboBox::currentIndexChanged, this, changed);
    connect(c.LabelFreq, &QSpinBox::textChanged, this, changed);
    // Ties a box to the field and label that its automatic makes read-only for the user.
    struct Auto {
        QCheckBox* box;
        QWidget* field;
        QLabel* label;
    };
    // The handler copies the entry: this list is gone when the loop ends, long before the first
    // click.
    for (const Auto& a :
         {Auto{c.AutoMin, c.Min, c.LabelMin}, Auto{c.AutoMax, c.Max, c.LabelMax},
          Auto{c.AutoIntervall, c.Intervall, c.LabelIntervall}, Auto{c.AutoLabelFreq, c.LabelFreq, c.LabelLabelFreq}})
        connect(a.box, &QCheckBox::toggled, this, [this, a] { AutomatikClick(a.box, a.field, a.label); });
    // Holds a reference to c, which must therefore live as long as the dialog; X and Y do.
    connect(c.Log, &QCheckBox::toggled, this, [this, &c] { LogClick(c); });
    // Their FocusOut events go to eventFilter, which corrects the field that is being left.
    for (QWidget* w : std::initializer_list<QWidget*>{c.Min, c.Max, c.Base, c.LabelFreq})
        w->installEventFilter(this);
}

// ---- filling and reading ----

void TKVX_GraphicAreaEditDlg::FillAxis(AxisControls& c, const TKVX_XYAxis& axis)
{
    SetText(c.Name, axis.Name());
    c.ShowName->setChecked(axis.ShowName());
    SetText(c.Min, FloatToStr(axis.Min()));
    SetText(c.Max, FloatToStr(axis.Max()));
    c.LabelFreq->setValue(axis.LabelFreq());
    SetText(c.Intervall, FloatToStr(axis.Intervall()));
    c.Log->setChecked(axis.Log());
    SetText(c.Base, FloatToStr(axis.Base()));
    const TKVX_XYAutomatic a = axis.Automatic();
    c.AutoIntervall->setChecked(a.Contains(aaAutoIntervall));
    c.AutoLabelFreq->setChecked(a.Contains(aaAutoLabelFreq));
    c.AutoMin->setChecked(a.Contains(aaAutoMin));
    c.AutoMax->setChecked(a.Contains(aaAutoMax));
    // The entries of the combo box must stand in the order of the format's numbers 0 to 4; any
    // other number shows entry 0. ReadAxis goes by the entry's text instead, so the texts must be
    // the format names that the apply looks up.
    const int type = int(axis.NumbType());
    c.NumbType->setCurrentIndex(type >= 0 && type <= 4 ? type : 0);
    SetText(c.NumbPrec, axis.NumbPrec());
    // A locked axis hides its scaling group, and RangeDrawable takes the hidden group as the sign
    // to skip its check.
    c.Skalierung->setVisible(!axis.Locked());
}

void TKVX_GraphicAreaEditDlg::FillZAxis(const TKVX_ZAxis& z)
{
    SpinEdit_ZAxisLength->setValue(z.Length());
    SpinEdit_ZAxisAngle->setValue(z.Angle());
    CheckBox_ZAxisInverted->setChecked(z.Inverted());
    // The sliders need their own setting, as the spin edits are not connected to them. SetSlider
    // keeps this from counting as a user's move.
    SetSlider(TrackBarZAxisLength, z.Length());
    SetSlider(TrackBarZAxisAngle, z.Angle());
}

void TKVX_GraphicAreaEditDlg::ShowDimension(TKVX_Dimension d)
{
    // A hidden tab stays in the control, so its page is still found when the chart changes back to
    // three dimensions.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetZAchse), d == dim3D);
    CheckBox_hlDots->setVisible(d == dim2D);
}

void TKVX_GraphicAreaEditDlg::FillArea(TKVX_HelpLines helpLines, TKVX_Legend legend, int legendColCount, int legendSize,
                                       bool onlinePainting)
{
    CheckBox_hlDots->setChecked(helpLines.Contains(hlDots));
    CheckBox_hlHoriz->setChecked(helpLines.Contains(hlHoriz));
    CheckBox_hlVert->setChecked(helpLines.Contains(hlVert));
    CheckBox_hlHorizZeroLine->setChecked(helpLines.Contains(hlHorizZeroLine));
    CheckBox_hlVertZeroLine->setChecked(helpLines.Contains(hlVertZeroLine));
    // Legend() is the reverse of this mapping: button 1 is the top, 2 the right, and 0 stands for
    // any other value and reads back as leNone.
    const int index = legend == leAlignTop ? 1 : legend == leAlignRight ? 2 : 0;
    RadioGroupPositionItems[index]->setChecked(true);
    SpinEditColCount->setValue(legendColCount);
    SpinEditSize->setValue(legendSize);
    CheckBoxOnlinePainting->setChecked(onlinePainting);
}

// The first of Base, Min, Max and Intervall that holds no number raises the conversion error and
// no result is returned. This goes for greyed fields too, since their text is read whatever the
// automatic boxes say. LabelFreq raises nothing, because SpinValue has a fallback.
TKVX_GraphicAreaEditDlg::AxisInput TKVX_GraphicAreaEditDlg::ReadAxis(const AxisControls& c) const
{
    AxisInput in;
    in.Name = Text(c.Name);
    in.ShowName = c.ShowName->isChecked();
    in.LabelFreq = SpinValue(c.LabelFreq);
    in.Log = c.Log->isChecked();
    in.Base = StrToFloat(Text(c.Base));
    in.Automatic.Set(aaAutoIntervall, c.AutoIntervall->isChecked());
    in.Automatic.Set(aaAutoLabelFreq, c.AutoLabelFreq->isChecked());
    in.Automatic.Set(aaAutoMin, c.AutoMin->isChecked());
    in.Automatic.Set(aaAutoMax, c.AutoMax->isChecked());
    in.Min = StrToFloat(Text(c.Min));
    in.Max = StrToFloat(Text(c.Max));
    in.Intervall = StrToFloat(Text(c.Intervall));
    in.NumbType = EncodeText(c.NumbType->currentText());
    in.NumbPrec = std::string(TrimBlanks(Text(c.NumbPrec)));
    return in;
}

int TKVX_GraphicAreaEditDlg::SpinValue(const QSpinBox* spin)
{
    int32_t v = 0;
    // Reads the text as it stands, so a blank or unfinished entry gives the minimum and not the
    // last value. The text of a spin box includes its prefix and suffix, so these boxes must have
    // neither, or the conversion would fail.
    return TryStrToInt(EncodeText(spin->text().trimmed()), v) ? v : spin->minimum();
}

int TKVX_GraphicAreaEditDlg::ZLength() const { return SpinValue(SpinEdit_ZAxisLength); }

int TKVX_GraphicAreaEditDlg::ZAngle() const { return SpinValue(SpinEdit_ZAxisAngle); }

bool TKVX_GraphicAreaEditDlg::ZInverted() const { return CheckBox_ZAxisInverted->isChecked(); }

// Collects the set from the boxes as they are, including CheckBox_hlDots when ShowDimension has
// hidden it.
TKVX_HelpLines TKVX_GraphicAreaEditDlg::HelpLines() const
{
    TKVX_HelpLines h;
    h.Set(hlDots, CheckBox_hlDots->isChecked());
    h.Set(hlHoriz, CheckBox_hlHoriz->isChecked());
    h.Set(hlVert, CheckBox_hlVert->isChecked());
    h.Set(hlVertZeroLine, CheckBox_hlVertZeroLine->isChecked());
    h.Set(hlHorizZeroLine, CheckBox_hlHorizZeroLine->isChecked());
    return h;
}

TKVX_Legend TKVX_GraphicAreaEditDlg::Legend() const
{
    if (RadioGroupPositionItems[1]->isChecked())
        return leAlignTop;
    if (RadioGroupPositionItems[2]->isChecked())
        return leAlignRight;
    return leNone;
}

int TKVX_GraphicAreaEditDlg::LegendColCount() const { return SpinValue(SpinEditColCount); }

int TKVX_GraphicAreaEditDlg::LegendSize() const { return SpinValue(SpinEditSize); }

bool TKVX_GraphicAreaEditDlg::OnlinePainting() const { return CheckBoxOnlinePainting->isChecked(); }

// Refreshes the numbers that automatic scaling can choose and leaves the rest as typed. The new
// texts send textChanged, which enables ButtonUebernehmen again through Changed().
void TKVX_GraphicAreaEditDlg::WriteBackAxis(AxisControls& c, const TKVX_XYAxis& axis)
{
    SetText(c.Min, FloatToStr(axis.Min()));
    SetText(c.Max, FloatToStr(axis.Max()));
    SetText(c.Intervall, FloatToStr(axis.Intervall()));
    c.LabelFreq->setValue(axis.LabelFreq());
}

// Moves the sliders only; the spin edits keep the user's numbers, even those beyond a slider's
// end.
void TKVX_GraphicAreaEditDlg::WriteBackZ(const TKVX_ZAxis& z)
{
    SetSlider(TrackBarZAxisLength, z.Length());
    SetSlider(TrackBarZAxisAngle, z.Angle());
}

// A position set by the program is no move of the user's: the spin edit keeps a value
// beyond the slider's end (a length of 1100 shows the slider at 1000).
void TKVX_GraphicAreaEditDlg::SetSlider(QSlider* slider, int value)
{
    // Without the blocker, valueChanged would lead to SliderChanged, which would write the
    // slider's 1000 over the 1100 in the spin edit and apply it live.
    const QSignalBlocker blocker(slider);
    slider->setValue(value);
}

// ---- events ----

void TKVX_GraphicAreaEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ButtonUebernehmen->setEnabled(true);
    // The z values found now are the ones a cancel returns to, so the dialog must be filled before
    // it is shown.
    TakeSavedZ();
}

void TKVX_GraphicAreaEditDlg::Changed() { ButtonUebernehmen->setEnabled(true); }

void TKVX_GraphicAreaEditDlg::AutomatikClick(QCheckBox* box, QWidget* field, QLabel* label)
{
    // A ticked automatic locks its field, but the text stays there and is still read by the apply.
    field->setEnabled(!box->isChecked());
    label->setEnabled(!box->isChecked());
    Changed();
}

void TKVX_GraphicAreaEditDlg::LogClick(const AxisControls& c)
{
    c.Base->setEnabled(c.Log->isChecked());
    c.LabelBase->setEnabled(c.Log->isChecked());
    Changed();
}

// Acts on a field when it loses the focus, then passes the event on so that the widget still does
// its own work. The same event comes when the whole window loses the focus, so the corrections run
// then as well.
bool TKVX_GraphicAreaEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);
    // A blank spin edit gets a fixed number on leaving: 0 for the label frequency, 10 for the z
    // length and 45 for the z angle.
    RunUiAction([&] {
        for (const AxisControls* c : {&X, &Y}) {
            if (watched == c->Min)
                MinExit(*c);
            else if (watched == c->Max)
                MaxExit(*c);
            else if (watched == c->Base)
                BaseExit(*c);
            else if (watched == c->LabelFreq && IsBlank(c->LabelFreq))
                c->LabelFreq->setValue(0);
        }
        // Seen before the spin box would put its old value back.
        if (watched == SpinEdit_ZAxisLength && IsBlank(SpinEdit_ZAxisLength))
            SpinEdit_ZAxisLength->setValue(10);
        else if (watched == SpinEdit_ZAxisAngle && IsBlank(SpinEdit_ZAxisAngle))
            SpinEdit_ZAxisAngle->setValue(45);
    });
    return QDialog::eventFilter(watched, event);
}

// The field just left wins and the other end gives way: with Min 12 and Max 10, Max becomes 13.
// Equal ends count as wrong too. Both texts are converted first, so one that holds no number
// raises its error before a field is changed.
void TKVX_GraphicAreaEditDlg::MinExit(const AxisControls& c)
{
    const double min = StrToFloat(Text(c.Min));
    const double max = StrToFloat(Text(c.Max));
    if (min >= max)
        SetText(c.Max, FloatToStr(min + 1));
}

// The mirror of MinExit: with Max 5 and Min 5, Min becomes 4.
void TKVX_GraphicAreaEditDlg::MaxExit(const AxisControls& c)
{
    const double min = StrToFloat(Text(c.Min));
    const double max = StrToFloat(Text(c.Max));
    if (max <= min)
        SetText(c.Min, FloatToStr(max - 1));
}

void TKVX_GraphicAreaEditDlg::BaseExit(const AxisControls& c)
{
    // Refuses 1 itself, whose logarithm is 0 and cannot serve as a divisor. Written as a negation
    // so that a NaN, which fails any comparison, is refused as well.
    if (!(StrToFloat(Text(c.Base)) > 1)) {
        CurrentDialogs().ShowMessage(kBaseTooSmall);
        SetText(c.Base, "2");
    }
}

void TKVX_GraphicAreaEditDlg::SliderChanged(QSlider* slider)
{
    (slider == TrackBarZAxisLength ? SpinEdit_ZAxisLength : SpinEdit_ZAxisAngle)->setValue(slider->value());
    // Comes after the spin edit has the new number, since ZLength() and ZAngle() read the spin
    // edits and not the sliders.
    CallApplyLive();
}

void TKVX_GraphicAreaEditDlg::TakeSavedZ()
{
    // A blank field is saved as 50 for the length or 30 for the angle, where SpinValue alone would
    // give the spin box's minimum.
    savedLength_ = IsBlank(SpinEdit_ZAxisLength) ? 50 : SpinValue(SpinEdit_ZAxisLength);
    savedAngle_ = IsBlank(SpinEdit_ZAxisAngle) ? 30 : SpinValue(SpinEdit_ZAxisAngle);
    savedInverted_ = CheckBox_ZAxisInverted->isChecked();
}

void TKVX_GraphicAreaEditDlg::CallApply()
{
    // An empty event is normal: the exchange code clears both while it writes values back, and the
    // calls then do nothing.
    if (OnApply)
        OnApply(this);
}

void TKVX_GraphicAreaEditDlg::CallApplyLive()
{
    if (OnApplyLive)
        OnApplyLive(this);
}

// A range with more ticks than any loop could run, or wider than a number holds, would
// be taken over and then fail when painted: it is refused before the chart sees it. The
// fields the automatic takes over are checked with the values they show.
bool TKVX_GraphicAreaEditDlg::RangeDrawable(const AxisControls& c)
{
    // isHidden() tells whether the group itself was hidden by FillAxis. isVisible() would also be
    // false for an axis whose tab is just not in front, and its range would go unchecked.
    if (c.Skalierung->isHidden())
        return true;
    double min = 0, max = 0, intervall = 0;
    // Fields that hold no number, Min not below Max and an Intervall not above 0 get the
    // messages of the apply and of the axis.
    if (!TryStrToFloat(Text(c.Min), min) || !TryStrToFloat(Text(c.Max), max) || !(min < max))
        return true;
    const std::string axis = EncodeText(PageControl1->tabText(PageControl1->indexOf(c.Page)));
    QLineEdit* field = nullptr;
    std::string text;
    // From -1e308 to 1e308 the width is 2e308, above the largest double of about 1.8e308, so it
    // comes out as infinite. With Min or Max on automatic this test is passed over.
    if (!std::isfinite(static_cast<double>(static_cast<long double>(max) - min)) && !c.AutoMin->isChecked()
        && !c.AutoMax->isChecked()) {
        field = c.Max;
        text = "Maximum der " + axis + ": Der Bereich von " + Text(c.Min) + " bis " + Text(c.Max)
               + " ist zu groß, um gezeichnet zu werden.";
    } else if (!c.AutoIntervall->isChecked() && TryStrToFloat(Text(c.Intervall), intervall) && intervall > 0) {
        // The count itself is not used here; what matters is whether RangeTics could give one.
        // From 0 to 1e10 with an interval of 1 there would be 1e10 steps, more than an int32_t can
        // hold.
        int32_t tics = 0;
        if (!RangeTics(min, max, intervall, tics)) {
            field = c.Intervall;
            text = "Intervall der " + axis + ": Der Bereich von " + Text(c.Min) + " bis " + Text(c.Max)
                   + " lässt sich mit dem Intervall " + Text(c.Intervall)
                   + " nicht zeichnen (zu viele Teilstriche). Bitte ein größeres Intervall eingeben.";
        }
    }
    if (!field)
        return true;
    CurrentDialogs().ShowMessage(text);
    // The page comes to the front before the focus is set, because a field on a hidden page cannot
    // take the keyboard.
    PageControl1->setCurrentWidget(c.Page);
    field->setFocus();
    field->selectAll();
    return false;
}

// Y is looked at only when X passes, so the user gets one message at a time and the focus stays on
// the field it names.
bool TKVX_GraphicAreaEditDlg::RangesDrawable() { return RangeDrawable(X) && RangeDrawable(Y); }

void TKVX_GraphicAreaEditDlg::ButtonUebernehmenClick()
{
    if (!RangesDrawable())
        return;
    CallApply();
    // Disabled after the apply, not before: values written back during CallApply() change the
    // fields, and Changed() would enable the button again. When the apply raises an error, neither
    // this line nor TakeSavedZ() is reached.
    ButtonUebernehmen->setEnabled(false);
    TakeSavedZ();
}

void TKVX_GraphicAreaEditDlg::BitBtnOKClick()
{
    if (!RangesDrawable())
        return;
    // An error raised by the apply skips accept(), so the dialog stays open with the user's input.
    CallApply();
    TakeSavedZ();
    accept();
}

// Overrides QDialog's own, so Esc and the window's close button come here as well as ButtonClose.
// Opened with length 100, applied at 200 and then dragged to 300, the chart goes back to 200,
// because the apply renewed the saved values.
void TKVX_GraphicAreaEditDlg::reject()
{
    SpinEdit_ZAxisLength->setValue(savedLength_);
    SpinEdit_ZAxisAngle->setValue(savedAngle_);
    CheckBox_ZAxisInverted->setChecked(savedInverted_);
    // Setting the spin edits does not apply anything by itself, so one live call after all three
    // values are back takes the slider's preview off the chart.
    RunUiAction([this] { CallApplyLive(); });
    QDialog::reject();
}

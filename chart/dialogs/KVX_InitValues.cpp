/*
 * Takes one number text from the user to stand in for cells that hold no number. OK goes through
 * the check and closes the dialog only when the text passes; a refused text leaves it open for
 * another try. The text stays in the input field, and InitValue reads it from there on every call.
 */
#include "chart/dialogs/KVX_InitValues.h"

#include "ui_KVX_InitValues.h"

#include "chart/model/KVX_StringArray.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

TKVX_InitValuesDlg::TKVX_InitValuesDlg(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TKVX_InitValuesDlg>())
{
    ui_->setupUi(this);
    // The stored size, wider where this system's fonts need more room for the texts.
    setFixedSize(QSize(427, 343).expandedTo(sizeHint()));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    connect(ui_->BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(ui_->BitBtnAbort, &QPushButton::clicked, this, &QDialog::reject);
}

TKVX_InitValuesDlg::~TKVX_InitValuesDlg() = default;

std::string TKVX_InitValuesDlg::InitValue() const { return EncodeText(ui_->EditInitValue->text()); }

bool TKVX_InitValuesDlg::TestInitValue()
{
    const std::string text = InitValue();
    double value = 0;
    // Both tests have to pass: the text must parse with the regional decimal separator and be a
    // number text by the table's own rule. The parsed value is dropped, as the text itself is
    // handed on.
    if (TryParseCellNumber(text, RegionalSettings::Current().decimalSeparator, value)
        && TKVX_StringArray::IsValidNumberText(text))
        return true;
    CurrentDialogs().ShowMessage("Der Initialisierungswert ist ungültig !");
    ui_->EditInitValue->setText(QStringLiteral("0"));
    ui_->EditInitValue->setFocus();
    return false;
}

void TKVX_InitValuesDlg::BitBtnOKClick()
{
    if (TestInitValue())
        accept();
}

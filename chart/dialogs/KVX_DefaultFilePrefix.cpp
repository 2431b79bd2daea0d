/*
 * Asks for a file prefix in a dialog of fixed size. The setters decode the program's text into the
 * widgets and Prefix() encodes what the field shows, so the field itself holds the answer
 * whichever of the two buttons ended the dialog.
 */
#include "chart/dialogs/KVX_DefaultFilePrefix.h"

#include "ui_KVX_DefaultFilePrefix.h"

#include "platform/TextCodec.h"

TKVX_DefaultFilePrefixDlg::TKVX_DefaultFilePrefixDlg(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TKVX_DefaultFilePrefixDlg>())
{
    ui_->setupUi(this);
    // The fonts come before the size is fixed, since sizeHint() measures the texts in them.
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    QFont nameFont = dialogFont;
    nameFont.setPixelSize(13);
    ui_->LabelComponentName->setFont(nameFont);
    // The stored size, wider where this system's fonts need more room for the texts.
    setFixedSize(QSize(434, 324).expandedTo(sizeHint()));
    // Only the system menu: no help and no size buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    connect(ui_->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TKVX_DefaultFilePrefixDlg::~TKVX_DefaultFilePrefixDlg() = default;

void TKVX_DefaultFilePrefixDlg::SetComponentName(const std::string& name)
{
    ui_->LabelComponentName->setText(DecodeText(name));
}

void TKVX_DefaultFilePrefixDlg::SetAutoPrefix(const std::string& prefix)
{
    autoPrefix_ = prefix;
    ui_->EditPrefix->setText(DecodeText(prefix));
}

std::string TKVX_DefaultFilePrefixDlg::Prefix() const { return EncodeText(ui_->EditPrefix->text()); }

void TKVX_DefaultFilePrefixDlg::BitBtn2Click()
{
    // Put back before closing, so a caller that reads Prefix() after a cancel gets the automatic
    // prefix and not a half-typed one.
    ui_->EditPrefix->setText(DecodeText(autoPrefix_));
    reject();
}

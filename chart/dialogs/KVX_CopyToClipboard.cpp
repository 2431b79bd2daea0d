#include "chart/dialogs/KVX_CopyToClipboard.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/SafeFile.h"
#include "platform/TextCodec.h"
#include "ui_KVX_CopyToClipboard.h"

namespace {

const char* const kBitmapFilter = "Bitmap (*.BMP)|*.BMP";
const char* const kMetafileFilter = "Erweiterte Windows Metadatei (*.EMF)|*.EMF";

bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

}   // namespace

std::string ExportFileNameFor(const std::string& name, bool bitmap)
{
    std::string result = Blank(name) ? std::string("PICTURE") : name;
    const size_t folder = result.find_last_of("/\\");
    const size_t dot = result.rfind('.');
    if (dot != std::string::npos && (folder == std::string::npos || dot > folder))
        result.erase(dot);
    return result + (bitmap ? ".BMP" : ".EMF");
}

std::string UpperCaseFileName(const std::string& path)
{
    const size_t folder = path.find_last_of("/\\");
    const size_t start = folder == std::string::npos ? 0 : folder + 1;
    return path.substr(0, start) + EncodeText(DecodeText(path.substr(start)).toUpper());
}

TKVX_CopyToClipboardDlg::TKVX_CopyToClipboardDlg(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::KVX_CopyToClipboardDlg>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    RadioGroupFormat = ui_->RadioGroupFormat;
    RadioGroupFormatItem0 = ui_->RadioGroupFormatItem0;
    RadioGroupFormatItem1 = ui_->RadioGroupFormatItem1;
    RadioButtonClipboard = ui_->RadioButtonClipboard;
    RadioButtonFile = ui_->RadioButtonFile;
    EditFilename = ui_->EditFilename;
    ButtonDurchsuchen = ui_->ButtonDurchsuchen;
    BitBtnOK = ui_->BitBtnOK;
    BitBtnAbort = ui_->BitBtnAbort;

    SaveDialog.defaultExt = "BMP";
    SaveDialog.filter = kBitmapFilter;
    SaveDialog.overwritePrompt = true;
    SaveDialog.hideReadOnly = true;
    SaveDialog.pathMustExist = true;

    connect(RadioGroupFormatItem0, &QRadioButton::clicked, this, [this] { RadioGroupFormatClick(); });
    connect(RadioGroupFormatItem1, &QRadioButton::clicked, this, [this] { RadioGroupFormatClick(); });
    connect(RadioButtonFile, &QRadioButton::clicked, this, [this] { RadioButtonFileClick(); });
    connect(RadioButtonClipboard, &QRadioButton::clicked, this, [this] { RadioButtonClipboardClick(); });
    connect(ButtonDurchsuchen, &QPushButton::clicked, this, [this] { ButtonDurchsuchenClick(); });
    connect(EditFilename, &QLineEdit::textEdited, this, [this](const QString& t) { UpperCaseInput(t); });
    connect(EditFilename, &QLineEdit::editingFinished, this, [this] {
        const QString name = DecodeText(FileName());
        if (name != EditFilename->text())
            EditFilename->setText(name);
    });
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnAbort, &QPushButton::clicked, this, &QDialog::reject);
}

TKVX_CopyToClipboardDlg::~TKVX_CopyToClipboardDlg() = default;

int TKVX_CopyToClipboardDlg::FormatIndex() const { return RadioGroupFormatItem1->isChecked() ? 1 : 0; }

bool TKVX_CopyToClipboardDlg::ToFile() const { return RadioButtonFile->isChecked(); }

std::string TKVX_CopyToClipboardDlg::FileName() const { return UpperCaseFileName(EncodeText(EditFilename->text())); }

// A plain name turns upper case as it is typed. In a path, letters typed now may become
// part of a folder later, so there the name is turned when the field is left.
void TKVX_CopyToClipboardDlg::UpperCaseInput(const QString& text)
{
    if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')))
        return;
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    const int cursor = EditFilename->cursorPosition();
    EditFilename->setText(upper);
    EditFilename->setCursorPosition(cursor);
}

void TKVX_CopyToClipboardDlg::RadioGroupFormatClick()
{
    const bool bitmap = FormatIndex() == 0;
    EditFilename->setText(DecodeText(ExportFileNameFor(FileName(), bitmap)));
    SaveDialog.filter = bitmap ? kBitmapFilter : kMetafileFilter;
    SaveDialog.defaultExt = bitmap ? "BMP" : "EMF";
}

void TKVX_CopyToClipboardDlg::RadioButtonFileClick()
{
    EditFilename->setEnabled(true);
    ButtonDurchsuchen->setEnabled(true);
}

void TKVX_CopyToClipboardDlg::RadioButtonClipboardClick()
{
    EditFilename->setEnabled(false);
    ButtonDurchsuchen->setEnabled(false);
}

void TKVX_CopyToClipboardDlg::ButtonDurchsuchenClick()
{
    FileDialogOptions options = SaveDialog;
    options.fileName = FileName();
    if (const auto chosen = CurrentDialogs().SaveFile(options))
        EditFilename->setText(DecodeText(UpperCaseFileName(chosen->fileName)));
}

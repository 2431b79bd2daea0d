#include "chart/dialogs/KVX_CopyToClipboard.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "platform/SafeFile.h"
#include "platform/TextCodec.h"
#include "ui_KVX_CopyToClipboard.h"

namespace {

const char* const kBitmapFilter = "Bitmap (*.BMP)|*.BMP";
const char* const kMetafileFilter = "Erweiterte Windows Metadatei (*.EMF)|*.EMF";

bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Position after the last folder separator (0 without one).
qsizetype NameStart(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

// The text as the field shows it: the file-name part in upper case, letter by letter so
// that it keeps its length, the folders as typed.
QString Shown(const QString& typed)
{
    QString shown = typed;
    for (qsizetype i = NameStart(typed); i < shown.size(); ++i)
        shown[i] = shown[i].toUpper();
    return shown;
}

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

std::string DefaultExportFileName(bool bitmap)
{
    return EncodeText(QDir::current().absoluteFilePath(QString::fromLatin1(bitmap ? "PICTURE.BMP" : "PICTURE.EMF")));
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
    // The default lands in the current folder: the field says which one.
    EditFilename->setText(DecodeText(DefaultExportFileName(true)));
    TakeProgramText();
    connect(EditFilename, &QLineEdit::textEdited, this, [this](const QString& t) { UpperCaseInput(t); });
    connect(EditFilename, &QLineEdit::textChanged, this, [this] { TakeProgramText(); });
    connect(EditFilename, &QLineEdit::editingFinished, this, [this] {
        const QString name = DecodeText(FileName());
        if (name != EditFilename->text())
            EditFilename->setText(name);
    });
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(BitBtnAbort, &QPushButton::clicked, this, &QDialog::reject);
}

// The field loses the focus while the window is taken down: by then this dialog is only a
// QDialog, and its handlers must not run any more.
TKVX_CopyToClipboardDlg::~TKVX_CopyToClipboardDlg() { EditFilename->disconnect(this); }

int TKVX_CopyToClipboardDlg::FormatIndex() const { return RadioGroupFormatItem1->isChecked() ? 1 : 0; }

bool TKVX_CopyToClipboardDlg::ToFile() const { return RadioButtonFile->isChecked(); }

std::string TKVX_CopyToClipboardDlg::FileName() const { return UpperCaseFileName(EncodeText(EditFilename->text())); }

// Text the program (or a paste the field handled itself) put there is taken as it is.
// An edit of the user's arrives first through UpperCaseInput, which already took it.
void TKVX_CopyToClipboardDlg::TakeProgramText()
{
    const QString now = EditFilename->text();
    if (now == shown_)
        return;
    typed_ = now;
    shown_ = now;
}

// The file name turns upper case as it is typed. Letters typed into what becomes a
// folder later (a separator typed after them) get back the case they were typed in, for
// the file system tells folders apart by it.
void TKVX_CopyToClipboardDlg::UpperCaseInput(const QString& text)
{
    QString typed = text;
    if (typed_.size() == shown_.size()) {
        // The edit replaced the middle of the old text: its ends keep their typed case.
        const qsizetype most = std::min(shown_.size(), text.size());
        qsizetype head = 0;
        while (head < most && shown_[head] == text[head])
            ++head;
        qsizetype tail = 0;
        while (tail < most - head && shown_[shown_.size() - 1 - tail] == text[text.size() - 1 - tail])
            ++tail;
        typed = typed_.left(head) + text.mid(head, text.size() - head - tail) + typed_.right(tail);
    }
    typed_ = typed;
    shown_ = Shown(typed);
    if (shown_ == text)
        return;
    const int cursor = EditFilename->cursorPosition();
    EditFilename->setText(shown_);
    EditFilename->setCursorPosition(cursor);
}

void TKVX_CopyToClipboardDlg::BitBtnOKClick()
{
    if (ToFile()) {
        const QString typed = typed_.size() == EditFilename->text().size() ? typed_ : EditFilename->text();
        const QString name = DecodeText(FileName());
        if (NameStart(name) == name.size() || QFileInfo(typed).isDir() || QFileInfo(name).isDir()) {
            CurrentDialogs().Warning("\"" + EncodeText(typed) + "\" ist ein Ordner. Bitte geben Sie einen Dateinamen an.");
            EditFilename->setFocus();
            return;
        }
    }
    accept();
}

void TKVX_CopyToClipboardDlg::RadioGroupFormatClick()
{
    const bool bitmap = FormatIndex() == 0;
    const std::string name = FileName();
    EditFilename->setText(DecodeText(Blank(name) ? DefaultExportFileName(bitmap) : ExportFileNameFor(name, bitmap)));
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

#pragma once
// "Grafik exportieren": bitmap or metafile, to the clipboard or into a file.
#include <QDialog>
#include <QString>

#include <memory>
#include <string>

#include "platform/Dialogs.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class KVX_CopyToClipboardDlg;
}

class TKVX_CopyToClipboardDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKVX_CopyToClipboardDlg(QWidget* parent = nullptr);
    ~TKVX_CopyToClipboardDlg() override;

    // The chosen format: 0 bitmap, 1 metafile.
    int FormatIndex() const;
    bool ToFile() const;
    std::string FileName() const;

    // Handlers.
    // OK: a file name that names a folder is refused with a message and the dialog stays.
    void BitBtnOKClick();
    void RadioGroupFormatClick();
    void RadioButtonFileClick();
    void RadioButtonClipboardClick();
    void ButtonDurchsuchenClick();

    // The settings of the file-save dialog that ButtonDurchsuchen opens.
    FileDialogOptions SaveDialog;

    QGroupBox* RadioGroupFormat = nullptr;
    QRadioButton* RadioGroupFormatItem0 = nullptr;   // "Bitmap"
    QRadioButton* RadioGroupFormatItem1 = nullptr;   // "Vectorgrafik"
    QRadioButton* RadioButtonClipboard = nullptr;
    QRadioButton* RadioButtonFile = nullptr;
    QLineEdit* EditFilename = nullptr;
    QPushButton* ButtonDurchsuchen = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnAbort = nullptr;

private:
    void UpperCaseInput(const QString& text);
    void TakeProgramText();
    std::unique_ptr<Ui::KVX_CopyToClipboardDlg> ui_;
    // The field's text with the case the user typed (the folders of a path keep it), and
    // the text the field showed last, of the same length.
    QString typed_;
    QString shown_;
};

// The name a format switch leaves in the file field: "PICTURE" for an empty or blank
// name, then the extension ".BMP" (bitmap) or ".EMF" in place of the old one.
std::string ExportFileNameFor(const std::string& name, bool bitmap);
// The default name in the current folder, with its absolute path.
std::string DefaultExportFileName(bool bitmap);
// Upper case for the file-name part; the folders of a path keep their case, for the
// file system tells them apart by it.
std::string UpperCaseFileName(const std::string& path);

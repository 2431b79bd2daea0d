/*
 * Puts questions to the user in modal Qt dialogs and converts text and paths between std::string
 * and QString on the way in and out. Callers reach the dialogs through CurrentDialogs, which falls
 * back to a built-in QtDialogs while nothing is installed. Both message methods share Show, and
 * both file methods share RunFileDialog, which asks again until the choice passes its checks or
 * the user cancels. Printer settings last between calls because PrinterSetup edits the one shared
 * printer, which RenewSharedPrinter can replace.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>

#include <memory>
#include <stdexcept>

#include "platform/TextCodec.h"

namespace {

// Not owned: whoever installs an object must install another, or nullptr, before destroying it,
// because CurrentDialogs dereferences this pointer.
Dialogs* g_current = nullptr;

QtDialogs& BuiltInDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}

// Null while no window of the application is active; the dialog then opens without a parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// Paths use Qt's file name encoding, whereas titles, filters and messages go through DecodeText;
// mixing the two can spoil names with umlauts.
QString PathToQt(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string PathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

// "Beschreibung (*.a)|*.a|Alle (*.*)|*.*" -> Qt name filters; the masks are put into
// the parentheses Qt reads its patterns from, separated by blanks.
QStringList QtNameFilters(const std::string& filter)
{
    QStringList parts = DecodeText(filter).split(QLatin1Char('|'));
    QStringList result;
    // Takes whole pairs only: a last description without a mask is dropped, and an empty filter
    // gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString mask = parts[i + 1].trimmed();
        QString patterns = mask;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Collapses repeated blanks, so "*.txt; *.asc" also becomes "*.txt *.asc".
        patterns = patterns.simplified();
        const QString written = QLatin1Char('(') + mask + QLatin1Char(')');
        // Removes the mask only where the description repeats it exactly, so that it is not shown
        // twice: "Texte (*.txt;*.asc)" is cut to "Texte" and gets "(*.txt *.asc)" below. "Bitmap"
        // has nothing to cut and becomes "Bitmap (*.bmp)".
        if (description.endsWith(written))
            description.chop(written.size());
        description = description.trimmed();
        result << (description.isEmpty() ? patterns : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

// Enter answers Ja; Escape and the close box answer Nein, so only a click or key on Ja returns
// true.
bool Confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    DialogParent());
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void Notice(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    DialogParent());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

// Each `continue` discards the dialog and builds a new one from the original options. The result
// is empty only when the user cancels or nothing is selected.
std::optional<FileDialogResult> RunFileDialog(const FileDialogOptions& o, bool save)
{
    const QStringList filters = QtNameFilters(o.filter);
    for (;;) {
        QFileDialog dialog(DialogParent(), DecodeText(o.title));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The overwrite question is asked below, in German and after the default extension.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving must accept names that do not exist yet, so there fileMustExist is enforced only
        // by the check after the dialog closes.
        dialog.setFileMode(!save && o.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // From 1-based to list position: 2 of 3 filters selects filters[1], while 0 or 4 falls
            // back to the first.
            const int index = o.filterIndex >= 1 && o.filterIndex <= filters.size() ? o.filterIndex : 1;
            dialog.selectNameFilter(filters[index - 1]);
        }
        if (!o.defaultExt.empty())
            dialog.setDefaultSuffix(DecodeText(o.defaultExt));
        QString initialDir = PathToQt(o.initialDir);
        const QFileInfo proposed(PathToQt(o.fileName));
        // An explicit initialDir wins over the directory in the proposed name. "/daten/plan.kxs"
        // supplies "/daten"; a bare "plan.kxs" has the path "." and leaves the directory unset.
        if (initialDir.isEmpty() && !o.fileName.empty() && proposed.path() != QStringLiteral("."))
            initialDir = proposed.path();
        if (!initialDir.isEmpty())
            dialog.setDirectory(initialDir);
        if (!o.fileName.empty())
            dialog.selectFile(proposed.fileName());

        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // The default suffix is already added here: "plan" typed with the extension "kxs" is
        // checked and returned as "plan.kxs".
        const QString chosen = dialog.selectedFiles().first();
        const QFileInfo info(chosen);
        const QString nativeName = QDir::toNativeSeparators(chosen);
        // The tests run from refusals to questions, so the user is not asked about a name that
        // would be refused anyway.
        if (o.fileMustExist && !info.exists()) {
            Notice(nativeName + QStringLiteral("\nDie Datei wurde nicht gefunden."));
            continue;
        }
        if (o.pathMustExist && !info.absoluteDir().exists()) {
            Notice(nativeName + QStringLiteral("\nDer Pfad existiert nicht."));
            continue;
        }
        if (o.overwritePrompt && save && info.exists()
            && !Confirm(nativeName + QStringLiteral(" existiert bereits.\nWollen Sie die Datei ersetzen?")))
            continue;
        if (o.createPrompt && !info.exists()
            && !Confirm(nativeName + QStringLiteral(" existiert nicht.\nWollen Sie die Datei erstellen?")))
            continue;

        FileDialogResult result;
        result.fileName = PathFromQt(chosen);
        // Back to the 1-based number: the second filter gives 2. Without a match, as with an empty
        // filter list, it is 1; of two identical filter texts the first one counts.
        const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
        result.filterIndex = index >= 0 ? static_cast<int>(index) + 1 : 1;
        return result;
    }
}

}   // namespace

std::vector<std::string> QtFileFilters(const std::string& filter)
{
    std::vector<std::string> result;
    for (const QString& f : QtNameFilters(filter))
        result.push_back(EncodeText(f));
    return result;
}

Dialogs& CurrentDialogs() { return g_current ? *g_current : BuiltInDialogs(); }

void SetCurrentDialogs(Dialogs* d) { g_current = d; }

namespace {

// Kept apart from SharedPrinter so that the cleanup routine and RenewSharedPrinter can reach the
// slot without creating a printer.
std::unique_ptr<QPrinter>& SharedPrinterSlot()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

}   // namespace

QPrinter& SharedPrinter()
{
    // Destroyed with the application object: a printer may not outlive Qt's print support.
    std::unique_ptr<QPrinter>& printer = SharedPrinterSlot();
    // The cleanup routine reads the slot when it runs, so it also frees a printer that
    // RenewSharedPrinter has put there since.
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (QCoreApplication::instance())
            qAddPostRoutine([] { SharedPrinterSlot().reset(); });
    }
    return *printer;
}

void RenewSharedPrinter()
{
    QPrinter& old = SharedPrinter();
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The queue (or the PDF format) first: it chooses the print engine the rest goes to.
    if (old.outputFormat() == QPrinter::NativeFormat && !old.printerName().isEmpty())
        fresh->setPrinterName(old.printerName());
    else
        fresh->setOutputFormat(old.outputFormat());
    fresh->setOutputFileName(old.outputFileName());
    fresh->setResolution(old.resolution());
    fresh->setFullPage(old.fullPage());
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setCollateCopies(old.collateCopies());
    fresh->setColorMode(old.colorMode());
    fresh->setDuplex(old.duplex());
    fresh->setPageOrder(old.pageOrder());
    fresh->setDocName(old.docName());
    fresh->setCreator(old.creator());
    // Destroys the old printer, so every setting must be copied before this line and `old` must
    // not be used after it.
    SharedPrinterSlot() = std::move(fresh);
}

// ---- QtDialogs ----

MsgResult QtDialogs::Message(MsgKind kind, const std::string& text, MsgButtons buttons, const std::string& caption)
{
    return Show(kind, text, {}, buttons, caption);
}

MsgResult QtDialogs::MessageWithDetail(MsgKind kind, const std::string& text, const std::string& detail)
{
    return Show(kind, text, detail, MsgButtons::Ok, {});
}

// Carries out both message methods: an empty detail leaves out the second text, an empty caption
// shows the application's display name.
MsgResult QtDialogs::Show(MsgKind kind, const std::string& text, const std::string& detail, MsgButtons buttons,
                          const std::string& caption)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case MsgKind::Plain: icon = QMessageBox::NoIcon; break;
    case MsgKind::Warning: icon = QMessageBox::Warning; break;
    case MsgKind::Information: icon = QMessageBox::Information; break;
    case MsgKind::Error: icon = QMessageBox::Critical; break;
    case MsgKind::Confirmation: icon = QMessageBox::Question; break;
    }
    const QString title = caption.empty() ? QApplication::applicationDisplayName() : DecodeText(caption);
    QMessageBox box(icon, title, DecodeText(text), QMessageBox::NoButton, DialogParent());
    if (!detail.empty())
        box.setInformativeText(DecodeText(detail));

    struct Button {
        QPushButton* button;
        MsgResult result;
    };
    // In the order added, which decides the default button (first) and the escape button (last).
    // The position on screen follows from the roles and the platform's style instead.
    std::vector<Button> shown;
    auto add = [&](const char* label, QMessageBox::ButtonRole role, MsgResult result) {
        shown.push_back({box.addButton(QString::fromUtf8(label), role), result});
    };
    switch (buttons) {
    case MsgButtons::Ok: add("OK", QMessageBox::AcceptRole, MsgResult::Ok); break;
    case MsgButtons::YesNo:
        add("&Ja", QMessageBox::YesRole, MsgResult::Yes);
        add("&Nein", QMessageBox::NoRole, MsgResult::No);
        break;
    case MsgButtons::YesNoCancel:
        add("&Ja", QMessageBox::YesRole, MsgResult::Yes);
        add("&Nein", QMessageBox::NoRole, MsgResult::No);
        add("Abbrechen", QMessageBox::RejectRole, MsgResult::Cancel);
        break;
    case MsgButtons::OkCancel:
        add("OK", QMessageBox::AcceptRole, MsgResult::Ok);
        add("Abbrechen", QMessageBox::RejectRole, MsgResult::Cancel);
        break;
    }
    box.setDefaultButton(shown.front().button);
    // Escape and the close box answer with the last button: Abbrechen, else Nein, else OK.
    box.setEscapeButton(shown.back().button);
    box.exec();
    // Buttons added by label have no standard code that exec() could return, so the clicked one is
    // matched by its pointer.
    for (const Button& b : shown)
        if (box.clickedButton() == b.button)
            return b.result;
    // Reached when the box closed without a click on one of its buttons; it gives the same answer
    // as Escape.
    return shown.back().result;
}

std::optional<FileDialogResult> QtDialogs::OpenFile(const FileDialogOptions& options)
{
    return RunFileDialog(options, false);
}

std::optional<FileDialogResult> QtDialogs::SaveFile(const FileDialogOptions& options)
{
    return RunFileDialog(options, true);
}

std::optional<TColor> QtDialogs::ChooseColor(TColor initial)
{
    const TColor rgb = ColorToRGB(initial);
    const QColor chosen = QColorDialog::getColor(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)), DialogParent(),
                                                 QString(), QColorDialog::DontUseNativeDialog);
    // Cancelling yields an invalid colour, which keeps it distinct from a chosen black.
    if (!chosen.isValid())
        return std::nullopt;
    return RGB(chosen.red(), chosen.green(), chosen.blue());
}

bool QtDialogs::PrinterSetup()
{
    // The dialog works on the shared printer itself, so accepted settings apply to later printing
    // without being copied back.
    QPrintDialog dialog(&SharedPrinter(), DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

// Defined here because the header only forward-declares QDialog.
int Dialogs::RunModal(QDialog& dialog) { return dialog.exec(); }

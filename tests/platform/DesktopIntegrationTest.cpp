/*
 * Holds three independent checks of the desktop set-up, run against real Qt objects. The dialog
 * test builds the standard dialogs one after another, shows each, collects the texts of its child
 * widgets and compares them with the German wording and the window font. The locale test and the
 * icon test need no dialog. Application font and default locale belong to the whole process, so
 * the tests that change them save the old value first and put it back at the end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringList>

#include <functional>
#include <memory>

#include "platform/DesktopIntegration.h"
#include "platform/Dialogs.h"

namespace {

// Everything a user reads on a dialog: labels, buttons, group titles, actions, the caption.
QStringList VisibleTexts(QWidget& dialog)
{
    // The caption comes first; the four searches below are recursive, so texts in nested panels
    // count as well, hidden ones included.
    QStringList texts{dialog.windowTitle()};
    for (QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        texts << group->title();
    for (QAction* action : dialog.findChildren<QAction*>())
        texts << action->text();
    return texts;
}

// Asks for the family the font system really picks, not the one requested. Comparing two resolved
// names keeps the test valid on a machine that substitutes another font.
QString ResolvedFamily(const QFont& font) { return QFontInfo(font).family(); }

// The application font as the programs set it, restored afterwards for the other tests.
class DesktopDialogs : public ::testing::Test {
protected:
    // The font has to be saved before UseWindowFontForDialogs, or TearDown would restore the
    // changed one. A failed assertion here skips the test body, yet TearDown still runs.
    void SetUp() override
    {
        saved_ = QApplication::font();
        ASSERT_TRUE(InstallGermanQtTranslations()) << "qtbase_de is missing (Debian qt6-translations-l10n)";
        UseWindowFontForDialogs();
    }
    void TearDown() override { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

// Holds a factory instead of a finished dialog, so that each dialog is built inside the loop and
// destroyed before the next one.
struct DialogCase {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> make;
    QStringList german;   // texts that must appear
};

TEST_F(DesktopDialogs, QtDialogsSpeakGermanAndUseTheWindowsFont)
{
    // Declared ahead of the table because the two print factories capture it by reference.
    QPrinter printer;
    const DialogCase cases[] =
        {
            {"open dialog",
             [] {
        auto d = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Einstellungen laden"));
        // A native dialog has no Qt child widgets to search, so the labels and buttons would not
        // be found.
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setAcceptMode(QFileDialog::AcceptOpen);
        return std::unique_ptr<QWidget>(std::move(d));
             },
             {"Suchen in:", "Datei&name:", "Dateien des Typs:", "&Öffnen", "Abbrechen"}},
            {"save dialog",
             [] {
        auto d = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Einstellungen speichern"));
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setAcceptMode(QFileDialog::AcceptSave);
        return std::unique_ptr<QWidget>(std::move(d));
             },
             {"Suchen in:", "Datei&name:", "S&peichern", "Abbrechen"}},
                     {"colour dialog",
                      [] {
        auto d = std::make_unique<QColorDialog>();
        d->setOption(QColorDialog::DontUseNativeDialog);
        return std::unique_ptr<QWidget>(std::move(d));
                      },
                      {"Farbauswahl", "Grundfar&ben", "&Benutzerdefinierte Farben", "Farb&ton:", "Abbrechen"}},
        {"print dialog",
         [&] { return std::unique_ptr<QWidget>(std::make_unique<QPrintDialog>(&printer)); },
         {"Drucken", "Drucker", "&Eigenschaften", "Abbrechen"}},
        {"print preview",
         [&] { return std::unique_ptr<QWidget>(std::make_unique<QPrintPreviewDialog>(&printer)); },
         {"Druckvorschau", "Nächste Seite", "Seite einrichten", "Drucken"}},
        {"message box",
         [] {
        auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Folgenschau"),
                                                 QStringLiteral("Achtung"),
                                                 QMessageBox::Save | QMessageBox::Cancel | QMessageBox::Close);
        return std::unique_ptr<QWidget>(std::move(box));
         },
         {"Speichern", "Abbrechen", "Schließen"}},
        };

    // Resolved the same way as the dialog fonts below, which makes the two names comparable.
    const QString windowFamily = ResolvedFamily(QFont(WindowFontFamily(), WindowFontPointSize()));
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> dialog = c.make();
        // Texts and font are read only after showing the dialog and delivering its pending events,
        // in the state a user would see.
        dialog->show();
        QApplication::processEvents();
        const QStringList texts = VisibleTexts(*dialog);
        // Whole strings are compared, mnemonic marks included: "Öffnen" would not match a button
        // labelled "&Öffnen".
        for (const QString& expected : c.german)
            EXPECT_TRUE(texts.contains(expected))
                << expected.toStdString() << " not among: " << texts.join(" | ").toStdString();
        EXPECT_EQ(ResolvedFamily(dialog->font()), windowFamily);
        EXPECT_EQ(QFontInfo(dialog->font()).pointSize(), WindowFontPointSize());
        dialog->close();
    }
}

TEST(DesktopLocale, QtsOwnNumberTextsAreGermanUnderTheNeutralLocale)
{
    // A default-constructed QLocale copies the default in force now, so it serves both the
    // comparison and the restore.
    const QLocale saved;
    UseGermanLocaleWhenNeutral();
    // What is expected depends on the machine: under the C locale the German comma must appear,
    // otherwise the default must be untouched.
    if (QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(QLocale().toString(1.5), "1,5");
        EXPECT_EQ(QLocale().formattedDataSize(531), "531 Bytes");
    } else {
        EXPECT_EQ(QLocale(), saved);   // a user's own locale is kept
    }
    QLocale::setDefault(saved);
}

TEST(ProgramIcons, EveryProgramHasAnIconAtTheUsualSizes)
{
    for (const char* program : {"Folgenschau", "Netzkart", "NetzkartLite", "Rahmenschau"}) {
        SCOPED_TRACE(program);
        const QIcon icon = ProgramIcon(ProgramIconName(QString::fromLatin1(program)));
        ASSERT_FALSE(icon.isNull());
        for (const int size : {16, 48, 256}) {
            // QIcon may hand out a smaller pixmap than requested, so comparing the size shows that
            // the icon really reaches 256 pixels.
            const QImage image = icon.pixmap(size, size).toImage();
            EXPECT_EQ(image.size(), QSize(size, size));
            // Drawn, not empty: the middle of the icon is opaque.
            EXPECT_GT(qAlpha(image.pixel(size / 2, size / 2)), 200);
        }
    }
    // These two take the icon name directly, without ProgramIconName; an unknown name yields a
    // null icon.
    EXPECT_TRUE(ProgramIcon(QStringLiteral("kurvex")).availableSizes().contains(QSize(32, 32)));
    EXPECT_TRUE(ProgramIcon(QStringLiteral("kein-programm")).isNull());
}

}   // namespace

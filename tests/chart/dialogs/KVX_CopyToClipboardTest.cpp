// "Grafik exportieren" as the user handles it: format and target switches, the file
// name field and its save dialog.
#include "chart/dialogs/KVX_CopyToClipboard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"

namespace {

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

// The default name in the folder the program runs in.
std::string InCurrentFolder(const char* name) { return QDir::current().absoluteFilePath(name).toStdString(); }

// A radio button takes clicks on its circle and caption only, not on the rest of its width.
void Click(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

class CopyToClipboardDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentScriptedDialogs()->Clear();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    // A user empties the file field and types text into it.
    void Type(const char* text)
    {
        dlg.EditFilename->clear();
        QTest::keyClicks(dlg.EditFilename, QString::fromUtf8(text));
    }
    TKVX_CopyToClipboardDlg dlg;
};

TEST_F(CopyToClipboardDlgTest, OpensForABitmapOnTheClipboard)
{
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Grafik exportieren");
    EXPECT_EQ(dlg.size(), QSize(395, 256));
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    EXPECT_EQ(dlg.RadioGroupFormat->title().toStdString(), "Grafikformat");
    EXPECT_EQ(dlg.RadioGroupFormatItem0->text().toStdString(), "Bitmap           (.BMP)");
    EXPECT_EQ(dlg.RadioGroupFormatItem1->text().toStdString(), "Vectorgrafik   (.EMF)");
    EXPECT_EQ(dlg.FormatIndex(), 0);
    EXPECT_TRUE(dlg.RadioButtonClipboard->isChecked());
    EXPECT_FALSE(dlg.ToFile());
    EXPECT_EQ(Text(dlg.EditFilename), InCurrentFolder("PICTURE.BMP"));
    EXPECT_FALSE(dlg.EditFilename->isEnabled());
    EXPECT_FALSE(dlg.ButtonDurchsuchen->isEnabled());
    EXPECT_EQ(dlg.ButtonDurchsuchen->text().toStdString(), "Durchsuchen...");
    EXPECT_EQ(dlg.BitBtnOK->text().toStdString(), "OK");
    EXPECT_EQ(dlg.BitBtnAbort->text().toStdString(), "Abbruch");
    EXPECT_EQ(dlg.SaveDialog.filter, "Bitmap (*.BMP)|*.BMP");
    EXPECT_EQ(dlg.SaveDialog.defaultExt, "BMP");
    EXPECT_TRUE(dlg.SaveDialog.overwritePrompt);
    EXPECT_TRUE(dlg.SaveDialog.pathMustExist);
    EXPECT_TRUE(dlg.SaveDialog.hideReadOnly);
}

TEST_F(CopyToClipboardDlgTest, TheTargetSwitchEnablesTheFileControls)
{
    Click(dlg.RadioButtonFile);
    EXPECT_TRUE(dlg.ToFile());
    EXPECT_TRUE(dlg.EditFilename->isEnabled());
    EXPECT_TRUE(dlg.ButtonDurchsuchen->isEnabled());
    Click(dlg.RadioButtonClipboard);
    EXPECT_FALSE(dlg.ToFile());
    EXPECT_FALSE(dlg.EditFilename->isEnabled());
    EXPECT_FALSE(dlg.ButtonDurchsuchen->isEnabled());
}

TEST_F(CopyToClipboardDlgTest, AFormatSwitchSetsExtensionFilterAndDefaultExtension)
{
    Click(dlg.RadioButtonFile);
    struct Case {
        const char* typed;
        QRadioButton* TKVX_CopyToClipboardDlg::*format;
        std::string name;
    };
    const Case cases[] = {
        {"", &TKVX_CopyToClipboardDlg::RadioGroupFormatItem1, InCurrentFolder("PICTURE.EMF")},
        {"", &TKVX_CopyToClipboardDlg::RadioGroupFormatItem0, InCurrentFolder("PICTURE.BMP")},
        {"   ", &TKVX_CopyToClipboardDlg::RadioGroupFormatItem1, InCurrentFolder("PICTURE.EMF")},
        {"umsatz.bmp", &TKVX_CopyToClipboardDlg::RadioGroupFormatItem1, "UMSATZ.EMF"},
        {"bild", &TKVX_CopyToClipboardDlg::RadioGroupFormatItem0, "BILD.BMP"},
        {"a.b.emf", &TKVX_CopyToClipboardDlg::RadioGroupFormatItem0, "A.B.BMP"},
        // A dot in a folder name is no extension.
        {"/tmp/Neu.Ordner/bild", &TKVX_CopyToClipboardDlg::RadioGroupFormatItem1, "/tmp/Neu.Ordner/BILD.EMF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Start from the other format, so that the click is a switch.
        QRadioButton* other = c.format == &TKVX_CopyToClipboardDlg::RadioGroupFormatItem0 ? dlg.RadioGroupFormatItem1
                                                                                          : dlg.RadioGroupFormatItem0;
        other->setChecked(true);
        Type(c.typed);
        Click(dlg.*c.format);
        EXPECT_EQ(Text(dlg.EditFilename), c.name);
        EXPECT_EQ(dlg.FileName(), c.name);
        const bool bitmap = c.format == &TKVX_CopyToClipboardDlg::RadioGroupFormatItem0;
        EXPECT_EQ(dlg.FormatIndex(), bitmap ? 0 : 1);
        EXPECT_EQ(dlg.SaveDialog.filter,
                  bitmap ? "Bitmap (*.BMP)|*.BMP" : "Erweiterte Windows Metadatei (*.EMF)|*.EMF");
        EXPECT_EQ(dlg.SaveDialog.defaultExt, bitmap ? "BMP" : "EMF");
    }
}

TEST_F(CopyToClipboardDlgTest, TypedNamesBecomeUpperCaseButFoldersKeepTheirCase)
{
    Click(dlg.RadioButtonFile);
    Type("gr");
    // Keys outside ASCII arrive as text.
    QTest::sendKeyEvent(QTest::Click, dlg.EditFilename, Qt::Key_unknown, QString::fromUtf8("ü"), Qt::NoModifier);
    QTest::keyClicks(dlg.EditFilename, "n.bmp");
    EXPECT_EQ(Text(dlg.EditFilename), "GRÜN.BMP");
    // In a path too the name turns as it is typed; a folder keeps the case it was typed
    // in, also when it was typed as the name before its separator.
    dlg.EditFilename->setFocus();
    Type("/home/Anna/Bilder/kurve.emf");
    EXPECT_EQ(Text(dlg.EditFilename), "/home/Anna/Bilder/KURVE.EMF");
    EXPECT_EQ(dlg.FileName(), "/home/Anna/Bilder/KURVE.EMF");
    dlg.ButtonDurchsuchen->setFocus();
    EXPECT_EQ(Text(dlg.EditFilename), "/home/Anna/Bilder/KURVE.EMF");

    // The default name with its folder: the name is replaced, typed in small letters.
    Click(dlg.RadioGroupFormatItem1);
    Type("");
    Click(dlg.RadioGroupFormatItem0);
    dlg.EditFilename->setFocus();
    dlg.EditFilename->end(false);
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(dlg.EditFilename, Qt::Key_Backspace);
    QTest::keyClicks(dlg.EditFilename, "klein.bmp");
    EXPECT_EQ(Text(dlg.EditFilename), InCurrentFolder("KLEIN.BMP"));
    // Typing into a folder of the path keeps its case.
    dlg.EditFilename->setCursorPosition(1);
    QTest::keyClicks(dlg.EditFilename, "x");
    EXPECT_EQ(Text(dlg.EditFilename).substr(0, 2), "/x");
}

// OK with a name that names a folder (a separator at its end, or a folder that exists)
// would write a file named like the folder: it is refused and the dialog stays open.
TEST_F(CopyToClipboardDlgTest, AFolderNameIsRefusedAndTheDialogStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("bilder"));
    const std::string folder = dir.filePath("bilder").toStdString();
    Click(dlg.RadioButtonFile);
    for (const std::string& typed : {folder, folder + "/"}) {
        SCOPED_TRACE(typed);
        CurrentScriptedDialogs()->Clear();
        Type(typed.c_str());
        Click(dlg.BitBtnOK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(CurrentScriptedDialogs()->Texts(),
                  std::vector<std::string>{"\"" + typed + "\" ist ein Ordner. Bitte geben Sie einen Dateinamen an."});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"bilder"});

    // A name inside the folder goes through.
    CurrentScriptedDialogs()->Clear();
    Type((folder + "/kurve.bmp").c_str());
    Click(dlg.BitBtnOK);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(CurrentScriptedDialogs()->Texts().empty());
}

TEST_F(CopyToClipboardDlgTest, TheSaveDialogStartsWithTheNameAndWritesTheChoiceBack)
{
    ScriptedDialogs& d = *CurrentScriptedDialogs();
    Click(dlg.RadioButtonFile);
    Click(dlg.RadioGroupFormatItem1);
    d.PushFile("/tmp/Export/diagramm.emf");
    Click(dlg.ButtonDurchsuchen);
    ASSERT_EQ(d.Log().size(), 1u);
    EXPECT_EQ(d.Log()[0].request, ScriptedDialogs::Request::SaveFile);
    EXPECT_EQ(d.Log()[0].file.fileName, InCurrentFolder("PICTURE.EMF"));
    EXPECT_EQ(d.Log()[0].file.filter, "Erweiterte Windows Metadatei (*.EMF)|*.EMF");
    EXPECT_EQ(d.Log()[0].file.defaultExt, "EMF");
    EXPECT_TRUE(d.Log()[0].file.overwritePrompt);
    EXPECT_EQ(Text(dlg.EditFilename), "/tmp/Export/DIAGRAMM.EMF");

    // Cancelled: the name stays.
    Click(dlg.ButtonDurchsuchen);
    EXPECT_EQ(d.Log().back().file.fileName, "/tmp/Export/DIAGRAMM.EMF");
    EXPECT_EQ(Text(dlg.EditFilename), "/tmp/Export/DIAGRAMM.EMF");
}

TEST_F(CopyToClipboardDlgTest, OkAndAbbruchCloseTheDialog)
{
    Click(dlg.BitBtnOK);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    Click(dlg.BitBtnAbort);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

}   // namespace

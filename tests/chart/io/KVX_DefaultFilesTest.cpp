// The default files driven through the host as a designer and a program use it:
// store in design mode writes both files, load in run mode reads them back; the
// property rules with their messages; the prefix dialog; unusable prefixes.
#include "chart/io/KVX_DefaultFiles.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "chart/io/KVX_Settings.h"
#include "chart/widgets/KVX_Host.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

ScriptedDialogs& Shown() { return *CurrentScriptedDialogs(); }

// A host whose program folder is a folder of the test.
class TestHost : public TKVX_Host {
public:
    // Set by the fixture to its "prog" folder, so run mode looks for the default files there and
    // not beside the test program.
    std::string programDir;
    std::string ProgramDirectory() const override { return programDir; }
};

const char* const kAutoSaveRefusal =
    "Die Option AutoSave ist aktiviert  - Der DefaultFilePrefix wird automatisch bestimmt !";

// Gives each test two separate places: the current folder, used in design mode, and "prog" below
// it as the program's folder. A file found in one is thus not found by accident in the other.
class DefaultFilesTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        Shown().Clear();
        // The current folder belongs to the whole process. It is remembered before the change and
        // restored in TearDown, so later tests do not run in a folder that has been removed.
        oldCurrent_ = QDir::currentPath();
        QDir().mkpath(dir_.filePath("prog"));
        QDir::setCurrent(dir_.path());
        // The trailing slash is part of the folder, so a file name can be appended directly.
        host.programDir = Path("prog") + "/";
    }
    void TearDown() override { QDir::setCurrent(oldCurrent_); }

    // A window 'DemoForm' holding the chart 'Graphic', loaded by the host.
    TKurvex& NewChart(const std::function<void(TKurvex&)>& stored = {})
    {
        // Replacing the form deletes the previous one together with its chart, so references from
        // an earlier call must not be used any more.
        form = std::make_unique<QWidget>();
        form->setObjectName("DemoForm");
        // The form owns the chart and deletes it; the raw pointer only gives access.
        chart = new TKurvex(form.get());
        chart->setObjectName("Graphic");
        // The callback sets properties while the host is loading, as if they came from a stored
        // form. Some setters behave differently then: a prefix is accepted here that AutoSave
        // refuses later.
        host.Load(*chart, [&] {
            if (stored)
                stored(*chart);
        });
        return *chart;
    }
    static void Fill(TKurvex& c)
    {
        c.SetColCount(3);
        c.SetRowCount(2);
        // The text of a cell tells its place: column 2, row 1 holds 2 * 10 + 1 = "21".
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 2; ++row)
                c.SetCell(col, row, std::to_string(col * 10 + row));
    }

    TestHost host;
    std::unique_ptr<QWidget> form;
    TKurvex* chart = nullptr;

private:
    QString oldCurrent_;
};

}   // namespace

TEST_F(DefaultFilesTest, WithoutUseDefaultFilesNoFileIsReadOrWritten)
{
    host.SetDesigning(true);
    // Nothing is set while loading, so the default files are off.
    TKurvex& c = NewChart();
    Fill(c);
    host.Store(c);
    host.SetDesigning(false);
    // A second chart, now in run mode, covers the reading side.
    NewChart();
    // The filter ".kx" catches both the settings and the data file.
    EXPECT_TRUE(Entries().filter(".kx").isEmpty()) << Entries().join(",").toStdString();
    EXPECT_TRUE(Shown().Log().empty());
}

TEST_F(DefaultFilesTest, StoringWithAutoSaveWritesTheOwnersFilesWhichTheProgramReadsBack)
{
    host.SetDesigning(true);
    TKurvex& designed = NewChart([](TKurvex& k) { k.SetUseDefaultFiles(true); });
    Fill(designed);
    designed.SetGraphicType(gtLines);
    // Loading found no files yet and may have said so; only storing is examined from here on.
    Shown().Clear();
    host.Store(designed);
    // The prefix was empty until now. Storing builds it from the names of the form and the chart,
    // joined by an underscore.
    EXPECT_EQ(designed.DefaultFilePrefix(), "DemoForm_Graphic");
    ASSERT_TRUE(FileExists(Path("DemoForm_Graphic.kxs")));
    ASSERT_TRUE(FileExists(Path("DemoForm_Graphic.kxd")));
    // The settings name the data file without a folder, so the pair still fits together after it
    // is copied to "prog".
    EXPECT_NE(Read(Path("DemoForm_Graphic.kxs")).find("DataFileName=DemoForm_Graphic.kxd"), std::string::npos);
    EXPECT_TRUE(Shown().Texts().empty());

    // The program starts: its folder holds the files.
    for (const char* name : {"DemoForm_Graphic.kxs", "DemoForm_Graphic.kxd"})
        ASSERT_TRUE(QFile::copy(QString::fromStdString(Path(name)), QString::fromStdString(Path("prog/") + name)));
    // In run mode the files are read from "prog". The prefix comes with the stored properties and
    // is not worked out again.
    host.SetDesigning(false);
    TKurvex& run = NewChart([](TKurvex& k) {
        k.SetUseDefaultFiles(true);
        k.SetDefaultFilePrefix("DemoForm_Graphic");
    });
    EXPECT_TRUE(Shown().Texts().empty());
    EXPECT_EQ(run.Values().ColCount(), 3);
    EXPECT_EQ(run.Values().GetCell(2, 1), "21");
    EXPECT_EQ(run.GraphicType(), gtLines);
}

TEST_F(DefaultFilesTest, DesignModeReadsFromTheCurrentFolder)
{
    // This chart has no host; it only produces the two files. They lie in the current folder and
    // not in "prog", so reading them shows which folder design mode uses.
    TKurvex source;
    Fill(source);
    ASSERT_TRUE(SaveSettings(source, Path("Umsatz.kxs"), Path("Umsatz.kxd")));
    host.SetDesigning(true);
    TKurvex& c = NewChart([](TKurvex& k) {
        k.SetAutoSave(false);
        k.SetUseDefaultFiles(true);
        k.SetDefaultFilePrefix("Umsatz");
    });
    EXPECT_TRUE(Shown().Texts().empty());
    EXPECT_EQ(c.Values().GetCell(1, 1), "11");
}

TEST_F(DefaultFilesTest, AFixedPrefixWithoutAutoSaveNamesTheFilesAndAsksNothing)
{
    host.SetDesigning(true);
    TKurvex& c = NewChart([](TKurvex& k) {
        k.SetAutoSave(false);
        k.SetUseDefaultFiles(true);
        k.SetDefaultFilePrefix("Umsatz");
    });
    Shown().Clear();   // loading missed the files that are not written yet
    host.Store(c);
    EXPECT_TRUE(FileExists(Path("Umsatz.kxs")));
    EXPECT_TRUE(FileExists(Path("Umsatz.kxd")));
    // A prefix that is already there is used without the dialog.
    EXPECT_TRUE(Shown().Log().empty());
}

TEST_F(DefaultFilesTest, AnEmptyPrefixIsAskedForOnceCancelGivesTheAutomaticOneOkTheTypedOne)
{
    // Both cases type a text into the dialog. BitBtn2 cancels, so its text is dropped for the
    // automatic prefix; BitBtn1 confirms, and the typed prefix is taken.
    struct Case {
        const char* button;
        const char* typed;
        const char* prefix;
    } cases[] = {{"BitBtn2", "Versuch", "DemoForm_Graphic"}, {"BitBtn1", "Umsatz", "Umsatz"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.button);
        Shown().Clear();
        host.SetDesigning(true);
        TKurvex& c = NewChart([](TKurvex& x) {
            x.SetAutoSave(false);
            x.SetUseDefaultFiles(true);
        });
        Shown().Clear();
        std::string componentName, proposed;
        // The label and the proposal are read before the field is overwritten, and the click at
        // the end closes the dialog.
        Shown().PushModal([&](QDialog& dlg) {
            componentName = dlg.findChild<QLabel*>("LabelComponentName")->text().toStdString();
            QLineEdit* edit = dlg.findChild<QLineEdit*>("EditPrefix");
            proposed = edit->text().toStdString();
            edit->setText(QString::fromLatin1(k.typed));
            QTest::mouseClick(dlg.findChild<QPushButton*>(k.button), Qt::LeftButton);
        });
        host.Store(c);
        // Only one reaction was pushed and only one log entry is expected from the two calls.
        host.Store(c);   // the prefix is fixed now: no second question
        ASSERT_EQ(Shown().Log().size(), 1u);
        EXPECT_EQ(Shown().Log()[0].text, "Individuellen File-Prefix angeben");
        EXPECT_EQ(componentName, "Graphic");
        EXPECT_EQ(proposed, "DemoForm_Graphic");
        EXPECT_EQ(c.DefaultFilePrefix(), k.prefix);
        EXPECT_TRUE(FileExists(Path(std::string(k.prefix) + ".kxs")));
    }
}

TEST_F(DefaultFilesTest, SwitchingOffAsksOnlyWhenTheTableHoldsData)
{
    // A table of one cell, as a new chart has it, is given up without a question. Yes switches the
    // default files off, and No leaves them on.
    struct Case {
        int cols, rows;
        bool asks;
        MsgResult answer;
        bool after;
    } cases[] = {
        {1, 1, false, MsgResult::Yes, false}, {2, 1, true, MsgResult::Yes, false}, {1, 2, true, MsgResult::No, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.cols << "x" << k.rows);
        Shown().Clear();
        TKurvex& c = NewChart([](TKurvex& x) { x.SetUseDefaultFiles(true); });
        Shown().Clear();
        // Only the size is changed and no cell is filled. Even so 2 x 1 and 1 x 2 count as data,
        // so the question depends on the size.
        c.SetColCount(k.cols);
        c.SetRowCount(k.rows);
        // Pushed only when a question is due, so that no answer is left over for the next case.
        if (k.asks)
            k.answer == MsgResult::Yes ? Shown().Push(MsgResult::Yes) : Shown().Push(MsgResult::No);
        c.SetUseDefaultFiles(false);
        EXPECT_EQ(c.UseDefaultFiles(), k.after);
        ASSERT_EQ(Shown().Texts().size(), k.asks ? 1u : 0u);
        if (k.asks) {
            const auto& s = Shown().Log()[0];
            EXPECT_EQ(s.kind, MsgKind::Warning);
            EXPECT_EQ(s.buttons, MsgButtons::YesNo);
            // A result of 0 from rfind with position 0 means that the text starts with these
            // words.
            EXPECT_EQ(s.text.rfind("Achtung : Ihre Wertetabelle enthält Daten !\r\rWenn Sie", 0), 0u);
            EXPECT_NE(s.text.find("\r\rMöchten Sie das Dateisystem trotzdem deaktivieren ?"), std::string::npos);
        }
    }
}

TEST_F(DefaultFilesTest, AMissingDefaultFileInRunModeWarnsAndOffersTheOpenDialog)
{
    // The chart loads in run mode with a prefix for which "prog" has no files.
    NewChart([](TKurvex& k) {
        k.SetUseDefaultFiles(true);
        k.SetDefaultFilePrefix("Fehlt");
    });
    const auto& log = Shown().Log();
    // The warning comes first, then the open dialog, which is cancelled because no file name was
    // pushed.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, MsgKind::Warning);
    EXPECT_EQ(
        log[0].text,
        "Das Standarddiagramm konnte nicht geöffnet werden - Die Datei Fehlt.kxs liegt nicht im Programmverzeichnis !");
    EXPECT_EQ(log[1].request, ScriptedDialogs::Request::OpenFile);
    EXPECT_EQ(chart->Values().ColCount(), 1);   // cancelled: the chart as created
}

TEST_F(DefaultFilesTest, AutoSaveRefusesAPrefixOnceTheStoredPropertiesAreApplied)
{
    // AutoSave is on here, yet a prefix set while loading is taken silently, since it was stored
    // with the form.
    TKurvex& c = NewChart([](TKurvex& k) { k.SetDefaultFilePrefix("Gespeichert"); });
    EXPECT_EQ(c.DefaultFilePrefix(), "Gespeichert");
    EXPECT_TRUE(Shown().Texts().empty());
    // The same setter after loading is refused with a message and keeps the old prefix. Once
    // AutoSave is off it works.
    c.SetDefaultFilePrefix("Neu");
    EXPECT_EQ(Shown().Texts(), std::vector<std::string>{kAutoSaveRefusal});
    EXPECT_EQ(Shown().Log()[0].kind, MsgKind::Plain);
    EXPECT_EQ(c.DefaultFilePrefix(), "Gespeichert");
    c.SetAutoSave(false);
    c.SetDefaultFilePrefix("Neu");
    EXPECT_EQ(c.DefaultFilePrefix(), "Neu");
}

TEST_F(DefaultFilesTest, APrefixThatIsNoBareFileNameStemIsRefused)
{
    // AutoSave is off, so a refusal can only come from the prefix itself.
    TKurvex& c = NewChart([](TKurvex& k) { k.SetAutoSave(false); });
    // The list covers steps to other folders with both kinds of slash, a drive letter, wildcards,
    // quotes, redirection signs and a control character.
    for (const char* bad : {"../Umsatz", "..", "sub/Umsatz", "sub\\Umsatz", "C:Umsatz", "Um*satz", "Um?satz", "a\"b",
                            "a<b", "a|b", "Um\tsatz"}) {
        SCOPED_TRACE(bad);
        Shown().Clear();
        c.SetDefaultFilePrefix(bad);
        EXPECT_EQ(c.DefaultFilePrefix(), "");
        ASSERT_EQ(Shown().Texts().size(), 1u);
        EXPECT_EQ(Shown().Texts()[0], InvalidFilePrefixMessage(bad));
    }
    Shown().Clear();
    // Blanks, digits, a hyphen and an umlaut are allowed.
    c.SetDefaultFilePrefix("Umsatz 2026 - März");
    EXPECT_EQ(c.DefaultFilePrefix(), "Umsatz 2026 - März");
    EXPECT_TRUE(Shown().Texts().empty());

    // The prefix dialog cannot bring one in either: nothing is written.
    host.SetDesigning(true);
    TKurvex& d = NewChart([](TKurvex& k) {
        k.SetAutoSave(false);
        k.SetUseDefaultFiles(true);
    });
    Shown().Clear();
    // The dialog is accepted with a bad prefix. Storing then ends with the message, and the prefix
    // stays empty.
    Shown().PushModal([](QDialog& dlg) {
        dlg.findChild<QLineEdit*>("EditPrefix")->setText("../weg");
        dlg.accept();
    });
    host.Store(d);
    EXPECT_EQ(d.DefaultFilePrefix(), "");
    EXPECT_EQ(Shown().Texts(), std::vector<std::string>{InvalidFilePrefixMessage("../weg")});
    EXPECT_TRUE(Entries().filter(".kx").isEmpty());
    // "../weg" would have put its files one level above the test's folder, so that folder is
    // searched too.
    EXPECT_TRUE(QDir(dir_.filePath("..")).entryList({"weg.kx?"}).isEmpty());
}

TEST_F(DefaultFilesTest, APrefixOfBlanksHasNoSettingsNameButABlankDataName)
{
    host.SetDesigning(true);
    TKurvex& c = NewChart([](TKurvex& k) {
        k.SetAutoSave(false);
        k.SetUseDefaultFiles(true);
    });
    Shown().Clear();
    // Blanks pass as a prefix but give no settings name. The data name is simply the prefix with
    // its extension.
    c.SetDefaultFilePrefix("   ");
    EXPECT_EQ(c.DefaultSettingsFileName(), "");
    EXPECT_EQ(c.DefaultDataFileName(), "   .kxd");
    // Storing writes nothing rather than a file named after the folder.
    host.Store(c);
    // Without a settings name neither file is written, not even the data file whose name would
    // exist.
    EXPECT_TRUE(Entries().filter(".kx").isEmpty());
    ASSERT_EQ(Shown().Texts().size(), 1u);
    EXPECT_EQ(Shown().Texts()[0],
              "Die Standarddateien wurden nicht gespeichert: Es ist kein DefaultFilePrefix festgelegt.");
}

TEST_F(DefaultFilesTest, AnOldSettingsFilenameIsConvertedOnceInDesignModeAndIgnoredInRunMode)
{
    TKurvex source;
    Fill(source);
    ASSERT_TRUE(SaveSettings(source, Path("alt.kxs"), Path("alt.kxd")));

    // Run mode: ignored.
    TKurvex& run = NewChart([](TKurvex& k) { k.SetSettingsFilename("C:\\Projekt\\alt.kxs"); });
    EXPECT_EQ(run.SettingsFilename(), "");
    EXPECT_TRUE(Shown().Log().empty());

    // Design mode, stored with a prefix: dropped without a word.
    host.SetDesigning(true);
    // The default files stay off and a new prefix is already stored, so there is nothing to
    // convert.
    TKurvex& withPrefix = NewChart([](TKurvex& k) {
        k.SetDefaultFilePrefix("Neu");
        k.SetSettingsFilename("C:\\Projekt\\alt.kxs");
    });
    EXPECT_EQ(withPrefix.SettingsFilename(), "");
    EXPECT_TRUE(Shown().Log().empty());

    // Design mode without a prefix: the notice while loading, the old file read under
    // its file name, the conversion notice, and the name is gone.
    TKurvex& old = NewChart([](TKurvex& k) {
        k.SetUseDefaultFiles(true);
        k.SetSettingsFilename("C:\\Projekt\\alt.kxs");
    });
    const std::vector<std::string> texts = Shown().Texts();
    // Two notices in a fixed order: the first belongs to loading, the second to the finished
    // conversion.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("ACHTUNG: Das soeben geladene Projekt enthält mit Graphic eine Instanz der Komponente "
                             "TKurvex, die noch über das alte Dateisystem verfügt.",
                             0),
              0u);
    EXPECT_EQ(texts[1].rfind("In der Instanz Graphic der Komponente Kurvex wurde soeben die Konvertierung auf das neue "
                             "Dateisystem vollzogen. Die alte Datei C:\\Projekt\\alt.kxs und die zugehörige",
                             0),
              0u);
    EXPECT_EQ(Shown().Log()[0].kind, MsgKind::Information);
    EXPECT_EQ(old.SettingsFilename(), "");
    // The cell comes from the old file, which shows that it was really read.
    EXPECT_EQ(old.Values().GetCell(2, 1), "21");
    EXPECT_EQ(old.DefaultSettingsFileName(), "");   // a second call: nothing left to convert

    // The designer's user edits the property: a warning, and it stays empty.
    Shown().Clear();
    // This is the way of an edit by hand, apart from the setter used while loading. It warns and
    // does not store the name.
    old.EditSettingsFilename("anders.kxs");
    EXPECT_EQ(old.SettingsFilename(), "");
    ASSERT_EQ(Shown().Log().size(), 1u);
    EXPECT_EQ(Shown().Log()[0].kind, MsgKind::Warning);
    EXPECT_EQ(
        Shown().Log()[0].text.rfind("Achtung - Die Eigenschaft SettingsFilename ist nur noch aus Kompatibilitäts", 0),
        0u);
}

TEST_F(DefaultFilesTest, ADestroyedComponentKeepsItsPrefixButStillWritesItsFiles)
{
    host.SetDesigning(true);
    TKurvex& c = NewChart([](TKurvex& k) {
        k.SetUseDefaultFiles(true);
        k.SetDefaultFilePrefix("Bleibt");
    });
    // Set after loading, so only storing sees it. The owner's names are no longer used then: the
    // prefix stays "Bleibt" and does not become "DemoForm_Graphic", and the files are written
    // under it.
    host.SetDestroying(true);
    host.Store(c);
    EXPECT_EQ(c.DefaultFilePrefix(), "Bleibt");
    EXPECT_TRUE(FileExists(Path("Bleibt.kxs")));
}

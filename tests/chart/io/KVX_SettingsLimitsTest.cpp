// The settings reader and writer against hostile files and a full disk.
#include "chart/io/KVX_Settings.h"
#include "chart/io/KVX_Export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "tests/chart/io/SettingsFixture.h"
#include "tests/support/FileFaults.h"

// A huge SeriesCount in a small file makes no more series than the table can give: with
// invalid values the series are not fitted afterwards, so what was made stays visible.
TEST_F(SettingsTest, AHugeSeriesCountMakesNoMoreSeriesThanTheTableCanGive)
{
    chart->Values().SetColCount(3);
    struct Case {
        const char* count;
        const char* data;   // nullptr: no data file
        int32_t most;
    } cases[] = {
        {"100000", nullptr, 3},   // the table keeps its 1 x 3 cells
        {"2147483647", nullptr, 3},
        {"2147483647", "x;y\r\n", 6},   // at most one row or column per byte of the data file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + (c.data ? " with data" : ""));
        Write("huge.kxs", Ini({"[File]", "DataFileName=huge.kxd", "[Series]", std::string("SeriesCount=") + c.count}));
        QFile::remove(QString::fromStdString(Path("huge.kxd")));
        if (c.data)
            Write("huge.kxd", c.data);
        chart->Values().SetCell(0, 0, "3 ");   // invalid again after each load, yet convertible
        EXPECT_TRUE(LoadSettings(*chart, Path("huge.kxs")));
        EXPECT_LE(chart->Series().SeriesCount(), c.most);
    }
}

// The chart's writers on a really full disk: the German cause in the message, the old files
// byte for byte, no temporary file.
TEST_F(SettingsTest, EveryChartWriterKeepsTheOldFilesOnAFullDisk)
{
    FullFolder full;
    if (!full.Mounted())
        std::cerr << "[   NOTE   ] " << full.Why() << '\n';
    chart->SetColCount(2);
    chart->SetCell(0, 0, std::string(100000, '1'));
    const std::string settings = full.Path("a.kxs"), data = full.Path("a.kxd");
    const struct {
        const char* name;
        std::function<void()> write;
        std::string shown;
    } writers[] =
        {
            {"SaveSettings", [&] { EXPECT_FALSE(SaveSettings(*chart, settings, data)); },
             "Die Einstellungen und Daten wurden nicht gespeichert: Die Datei " + settings
                 + " konnte nicht geschrieben werden: " + full.Reason()
                 + ". Die bisherigen Dateien bleiben unverändert."},
            {"SaveToFile",
             [&] {
        try {
            chart->Values().SaveToFile(data, ';');
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            CurrentDialogs().Error(e.what());
        }
             },
             "Fehler in TStringArray.SaveToFile"},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        WriteFileAtomically(settings, "[File]\r\nDataFileName=a.kxd\r\n");
        WriteFileAtomically(data, "alt;1\r\n");
        CurrentScriptedDialogs()->Clear();
        full.WhileFull(w.write);
        EXPECT_EQ(Shown(), std::vector<std::string>{w.shown});
        EXPECT_EQ(Read(settings), "[File]\r\nDataFileName=a.kxd\r\n");
        EXPECT_EQ(Read(data), "alt;1\r\n");
        EXPECT_EQ(full.Files(), (QStringList{"a.kxd", "a.kxs"}));
    }
}

// Pipes and devices are refused by name without being opened for a blocking read: as the
// settings file, and as its data file.
TEST_F(SettingsTest, PipesAndDevicesAreNoRegularFiles)
{
    ASSERT_EQ(::mkfifo(Path("rohr.kxs").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Path("rohr.kxd").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", Path("null.kxd").c_str()), 0);
    Write("mit-rohr.kxs", Ini({"[File]", "DataFileName=rohr.kxd"}));
    Write("mit-null.kxs", Ini({"[File]", "DataFileName=null.kxd"}));

    EXPECT_FALSE(LoadSettings(*chart, Path("rohr.kxs")));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Die Datei " + Path("rohr.kxs") + " ist keine reguläre Datei !"});
    for (const char* data : {"rohr.kxd", "null.kxd"}) {
        SCOPED_TRACE(data);
        CurrentScriptedDialogs()->Clear();
        EXPECT_TRUE(LoadSettings(*chart, Path(std::string(data) == "rohr.kxd" ? "mit-rohr.kxs" : "mit-null.kxs")));
        EXPECT_EQ(Shown(),
                  std::vector<std::string>{"Die Wertetabelle konnte nicht gelesen werden - Die Datei " + Path(data)
                                           + " ist keine reguläre Datei !"});
        EXPECT_EQ(chart->Values().RowCount(), 1);
    }
}

// The picture export to a file (bitmap and metafile) on a really full disk: its message,
// and the old file byte for byte.
TEST_F(SettingsTest, ThePictureExportKeepsTheOldFileOnAFullDisk)
{
    FullFolder full;
    if (!full.Mounted())
        std::cerr << "[   NOTE   ] " << full.Why() << '\n';
    chart->resize(300, 200);
    for (const bool bitmap : {true, false}) {
        SCOPED_TRACE(bitmap ? "BMP" : "EMF");
        const std::string file = full.Path(bitmap ? "bild.bmp" : "bild.emf");
        WriteFileAtomically(file, "altes Bild");
        std::string message = "(no error)";
        full.WhileFull([&] {
            try {
                ExportPicture(chart->GraphicArea(), bitmap, true, file);
            } catch (const Exception& e) {
                message = e.what();
            }
        });
        EXPECT_EQ(message, "TGraphicArea.CopyToClipboard: Konnte nicht in Datei " + file + " schreiben");
        EXPECT_EQ(Read(file), "altes Bild");
        EXPECT_EQ(full.Files(), QStringList{QString::fromStdString(ExtractFileName(file))});
        ::unlink(file.c_str());
    }
}

// A crash journal shipped beside a settings file (in an archive, say) that names a file in
// another folder: opening the settings warns, loads them, and deletes nothing.
TEST_F(SettingsTest, APreparedCrashJournalDeletesNothing)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("fremd"));
    Write("fremd/wichtig.txt", "wichtig");
    Write("a.kxs", Ini({"[File]", "DataFileName=a.kxd"}));
    Write("a.kxd", "1;2\r\n3;4\r\n");
    Write(".a.kxs.neu", "neu");
    const std::string real = QFileInfo(dir_.path()).canonicalFilePath().toStdString() + "/";
    std::string journal = "kvx-paar 1\n";
    for (const std::string& f : {real + "a.kxs", real + ".a.kxs.neu", real + "fremd/wichtig.txt",
                                 real + "fremd/.wichtig.txt.neu", std::string()})
        journal += std::to_string(f.size()) + ":" + f + "\n";
    Write(".a.kxs.journal", journal + "0\nende\n");
    ASSERT_EQ(::chmod(Path(".a.kxs.journal").c_str(), 0600), 0);

    EXPECT_TRUE(LoadSettings(*chart, Path("a.kxs")));
    ASSERT_EQ(CurrentScriptedDialogs()->Log().size(), 1u);
    EXPECT_EQ(CurrentScriptedDialogs()->Log()[0].kind, MsgKind::Warning);
    EXPECT_EQ(Shown()[0], "Die Protokolldatei " + real
                              + ".a.kxs.journal einer unterbrochenen Speicherung bleibt unberührt: sie nennt eine Datei"
                                " außerhalb ihres Ordners !");
    EXPECT_EQ(Read(Path("fremd/wichtig.txt")), "wichtig");
    EXPECT_EQ(chart->Values().GetCell(1, 1), "4");
    EXPECT_EQ(Entries(), (QStringList{".a.kxs.journal", ".a.kxs.neu", "a.kxd", "a.kxs", "fremd"}));
}

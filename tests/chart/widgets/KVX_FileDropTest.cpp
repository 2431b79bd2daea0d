// Files dropped on a chart, through the drag and drop events a desktop sends.
#include "chart/widgets/KVX_FileDrop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>

#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

// Gives the message texts recorded so far. The result is dereferenced at once, so scripted dialogs
// must be installed as the current ones before a test runs.
ScriptedDialogs& Shown() { return *CurrentScriptedDialogs(); }

// The recorded texts are shared by the whole program. They are cleared on both sides of a test, so
// that no message from elsewhere counts here and none is left behind.
class FileDropTest : public TempFolderTest {
protected:
    void SetUp() override { Shown().Clear(); }
    void TearDown() override { Shown().Clear(); }

    // Drags the files over the chart and, where the chart takes them, drops them; the
    // load follows once the drop has ended. Returns whether the chart took the drag.
    bool Drop(TKurvex& chart, const QList<QUrl>& urls)
    {
        // The events keep a pointer to the mime data and no copy, so it has to outlive both of
        // them.
        QMimeData mime;
        mime.setUrls(urls);
        const QPointF at(chart.width() / 2.0, chart.height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &enter);
        // A refused drag gets no drop event, just as a desktop would end it. The caller then sees
        // false and an unchanged chart.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &drop);
        EXPECT_TRUE(drop.isAccepted());
        // Runs the load that waits in the event queue. Without it the callers would look at the
        // table before the file has been read.
        QApplication::processEvents();
        return true;
    }
    static QUrl Url(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }
};

}   // namespace

TEST_F(FileDropTest, ACsvFileGoesIntoTheTableAndIsDrawn)
{
    TKurvex chart;
    chart.resize(400, 300);
    chart.show();
    const std::string csv = Path("werte.csv");
    WriteFileAtomically(csv, "1.5,2\n3,4.25\n");
    EXPECT_TRUE(chart.acceptDrops());
    // The text file comes first in the list, so the chart has to look past it to find the CSV
    // file.
    EXPECT_TRUE(Drop(chart, {Url(Path("notiz.txt")), Url(csv)}));
    EXPECT_EQ(chart.Values().RowCount(), 2);
    // The file has decimal points and the table shows decimal commas: 1.5 becomes "1,5".
    EXPECT_EQ(chart.Values().GetCell(0, 0), "1,5");
    EXPECT_EQ(chart.Values().GetCell(1, 1), "4,25");
    // Saving writes the chart's own data file beside the CSV file.
    EXPECT_EQ(chart.DataFileName(), Path("werte.kxd"));
    EXPECT_TRUE(Shown().Texts().empty());
}

TEST_F(FileDropTest, ADataFileAndASettingsFileLoadAsIfOpened)
{
    TKurvex chart;
    const std::string kxd = Path("werte.kxd");
    WriteFileAtomically(kxd, "1;2;3\r\n4;5;6\r\n");
    EXPECT_TRUE(Drop(chart, {Url(kxd)}));
    EXPECT_EQ(chart.Values().ColCount(), 3);
    // GetCell takes the column first: column 2 of row 1 is the third field of the second line,
    // "6".
    EXPECT_EQ(chart.Values().GetCell(2, 1), "6");
    EXPECT_EQ(chart.DataFileName(), kxd);

    const std::string kxs = KVX_TEST_DATA_DIR "/settings/umsatz.kxs";
    // The second drop goes to the same chart, which already holds a data file.
    EXPECT_TRUE(Drop(chart, {Url(kxs)}));
    EXPECT_EQ(chart.LastSettingsFile(), kxs);
}

TEST_F(FileDropTest, AnythingElseIsRefusedAndChangesNothing)
{
    TKurvex chart;
    const std::string txt = Path("notiz.txt");
    WriteFileAtomically(txt, "1;2\r\n");
    // The content would do as a table of two columns, so it is the kind of file that is refused.
    // The address below ends in .csv but is not a local file.
    EXPECT_FALSE(Drop(chart, {Url(txt)}));
    EXPECT_FALSE(Drop(chart, {QUrl(QStringLiteral("https://example.org/werte.csv"))}));
    // Text without a file: refused too.
    QMimeData text;
    text.setText(QStringLiteral("1;2"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // One row with "0" in its first cell is what a new chart holds.
    EXPECT_EQ(chart.Values().RowCount(), 1);
    EXPECT_EQ(chart.Values().GetCell(0, 0), "0");
}

TEST_F(FileDropTest, ABadCsvFileIsReportedAndTheTableStays)
{
    TKurvex chart;
    const std::string csv = Path("krumm.csv");
    WriteFileAtomically(csv, "1,2\n3\n");
    // The drag is taken, because the fault shows only when the file is read after the drop.
    EXPECT_TRUE(Drop(chart, {Url(csv)}));
    EXPECT_EQ(Shown().Texts(), (std::vector<std::string>{"Fehler in der CSV-Datei " + csv
                                                         + ": Zeile 2, Feld 2: Das Feld fehlt. Die Zeile hat 1 Feld, "
                                                           "Zeile 1 hat 2."}));
    // The first line of the file is well formed, yet its 1 must not arrive: a file with a fault in
    // any line leaves the table as it was.
    EXPECT_EQ(chart.Values().GetCell(0, 0), "0");
}

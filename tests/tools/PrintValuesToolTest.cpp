// kurvex print-values as its users run it: a PDF of every print job, or the layout as JSON.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include "tests/tools/ToolProcess.h"

namespace {

const QString kSettings = QStringLiteral(KVX_TEST_DATA_DIR "/settings/umsatz.kxs");

// Puts the verb in front and hands the result back unjudged, so a test can expect a failing exit
// code as well as success.
ToolRun PrintValues(const QStringList& args)
{
    return RunProcess(QStringLiteral(KURVEX_EXECUTABLE), QStringList{"print-values"} << args);
}

// The checks are EXPECTs because an ASSERT cannot return from a function with a result. After a
// failure the caller goes on with an empty object, whose lookups give 0 and empty strings.
QJsonObject Layout(const QStringList& args)
{
    const ToolRun r = PrintValues(QStringList{"--layout-json"} << args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// 25 data rows of 4 columns, no headers.
QString WriteTwentyFiveRows(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("werte.kxd");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (int r = 0; r < 25; ++r) {
        QStringList cells;
        // Row 0 holds 0,5 to 3,5 and row 24 holds 96,5 to 99,5; the decimal comma leaves ';' to
        // divide the cells.
        for (int c = 0; c < 4; ++c)
            cells << QString::number(r * 4 + c) + ",5";
        f.write((cells.join(';') + "\r\n").toUtf8());
    }
    // f is closed, and so flushed, by its destructor on return, before the tool opens the file.
    return path;
}

TEST(PrintValuesTool, LayoutJsonOfASettingsFile)
{
    const QJsonObject j = Layout({kSettings, "--copies", "2", "--dpi", "300"});
    const QJsonObject u = j["pageUsage"].toObject();
    // voCols, both headers: 2 series of 2 values; the printout keeps the table's layout
    EXPECT_EQ(u["rows"].toInt(), 2);
    EXPECT_EQ(u["cols"].toInt(), 2);
    // Both capacities must exceed the two rows and columns in use, or the page would have no
    // unused cell R3C3 to look at below.
    EXPECT_GT(u["rowsPerPage"].toInt(), 2);
    EXPECT_GT(u["colsPerPage"].toInt(), 2);
    EXPECT_EQ(u["ausdehnung"].toString(), "Z: 1 / S: 1");
    EXPECT_EQ(u["gesamtSeiten"].toInt(), 1);
    const QJsonObject page = j["page"].toObject();
    EXPECT_EQ(page["dpiX"].toInt(), 300);
    EXPECT_EQ(page["dpiY"].toInt(), 300);
    // At 300 dpi 210 mm are 210 / 25.4 * 300 = 2480.3 px and 297 mm are 3507.9; the tolerance of 2
    // leaves room for rounding.
    EXPECT_NEAR(page["widthPx"].toInt(), 2480, 2);   // A4 portrait
    EXPECT_NEAR(page["heightPx"].toInt(), 3508, 2);

    const QJsonArray jobs = j["jobs"].toArray();
    ASSERT_EQ(jobs.size(), 2);   // one page, two copies
    for (const QJsonValue& job : jobs)
        EXPECT_EQ(job["title"].toString(), "Wertetabelle - Seite Z:1 S:1");
    const QJsonArray cells = jobs[0]["cells"].toArray();
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(cells[0]["name"].toString(), "Header");
    EXPECT_EQ(cells[0]["text"].toString(), "Wertetabelle      Seite Z:1 S:1");
    EXPECT_EQ(cells[0]["fontHeight"].toInt(), -39);   // 0,33 cm at 300 dpi
    const QJsonArray rect = cells[0]["rect"].toArray();
    ASSERT_EQ(rect.size(), 4);
    EXPECT_EQ(rect[0].toInt(), 118);   // the 1-cm margin
    // Both lists grow together, so the index of a name is also the index of its text and of its
    // cell.
    QStringList names, texts;
    for (const QJsonValue& c : cells) {
        names << c["name"].toString();
        texts << c["text"].toString();
        ASSERT_EQ(c["borders"].toArray().size(), 4);
    }
    EXPECT_EQ(names.indexOf("TopCellHeaderC1"), 1);
    EXPECT_EQ(texts[names.indexOf("TopCellHeaderC1")], "Nord");
    EXPECT_EQ(texts[names.indexOf("LeftCellHeaderR1")], "Jan");
    EXPECT_EQ(texts[names.indexOf("CellsR2C2")], "3");
    const QJsonObject data = cells[names.indexOf("CellsR1C1")].toObject();
    EXPECT_EQ(data["alignment"].toInt(), 1);
    EXPECT_EQ(data["layout"].toInt(), 1);
    EXPECT_EQ(data["borders"].toArray()[0].toObject()["style"].toString(), "psSolid");
    // Row 3 and column 3 lie outside the 2 by 2 table: the page's grid goes on past the data with
    // cells of empty text, and the border tested here is not drawn.
    const QJsonObject unused = cells[names.indexOf("CellsR3C3")].toObject();
    EXPECT_EQ(unused["borders"].toArray()[2].toObject()["style"].toString(), "psClear");
    EXPECT_EQ(unused["text"].toString(), "");
}

TEST(PrintValuesTool, APdfOfEveryJobLooksLikeTheTable)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils) is needed: scripts/install-deps.sh";
    QTemporaryDir dir;
    const QString data = WriteTwentyFiveRows(dir);
    const QString pdf = dir.filePath("werte.pdf");
    // 25 rows at ten a page make three pages, the last with five rows; two copies make six jobs.
    // The same list goes to both runs, so the ten rows read from the JSON hold for the PDF too.
    const QStringList layout{data, "--margins", "10,10,25,25", "--cell-height", "19", "--copies", "2", "--dpi", "150"};
    const QJsonObject j = Layout(layout);
    ASSERT_EQ(j["pageUsage"].toObject()["rowsPerPage"].toInt(), 10);
    const ToolRun r = PrintValues(QStringList(layout) << "-o" << pdf);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const ToolRun pages = RunProcess(pdftoppm, {"-r", "30", "-png", pdf, dir.filePath("seite")});
    ASSERT_EQ(pages.exitCode, 0) << pages.err.toStdString();
    std::vector<QImage> images;
    // Asks for one image more than the six expected, so a surplus page shows up in the count; a
    // file that does not exist loads as a null image and is left out.
    for (int n = 1; n <= 7; ++n) {
        QImage img(dir.filePath(QString("seite-%1.png").arg(n)));
        if (!img.isNull())
            images.push_back(img.convertToFormat(QImage::Format_RGB32));
    }
    ASSERT_EQ(images.size(), 6u);   // three pages, two jobs each, in order
    EXPECT_EQ(images[0], images[1]);
    EXPECT_EQ(images[4], images[5]);
    EXPECT_NE(images[0], images[4]);
    // The third page: ink in the five filled rows, none where the five empty ones would be.
    auto inkBelow = [](const QImage& img, double fromFraction) {
        // The comparison adds 1 for a pixel darker than middle gray, so pale antialiased edges do
        // not count.
        int ink = 0;
        for (int y = static_cast<int>(img.height() * fromFraction); y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ink += qGray(img.pixel(x, y)) < 128;
        return ink;
    };
    const QImage& third = images[4];
    // A4 is 297 mm high, so 0.55 starts at about 163 mm. Five rows of 19 mm take 95 mm and end
    // above it, ten take 190 mm and reach past it; the first page proves that the check can find
    // ink there.
    EXPECT_GT(inkBelow(images[0], 0.55), 0);
    EXPECT_EQ(inkBelow(third, 0.55), 0);
    EXPECT_GT(inkBelow(third, 0.2), 0);
}

TEST(PrintValuesTool, NoRoomForDataWritesNoFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("leer.pdf");
    // Each value is within its range, but together they leave no room: 210 - 50 - 50 = 110 mm,
    // less 100 for the heading column, leaves 10, and a data cell is 15 wide by default. Hence
    // exit code 1, not the 2 of bad arguments.
    const ToolRun r = PrintValues({kSettings, "--margins", "50,50,10,10", "--header-col-width", "100", "-o", pdf});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("keine Datenspalte")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // Asked for the layout only, the tool exits with 0 for the same values and reports no pages.
    const QJsonObject j = Layout({kSettings, "--margins", "50,50,10,10", "--header-col-width", "100"});
    EXPECT_EQ(j["pageUsage"].toObject()["gesamtSeiten"].toInt(), 0);
    EXPECT_TRUE(j["jobs"].toArray().isEmpty());
}

TEST(PrintValuesTool, UnusableArgumentsAreRefused)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("x.pdf");
    struct Case {
        QStringList args;
        const char* says;
    };
    // Some numbers sit just outside a limit: copies 0, a margin of 4, a width of 31. The last case
    // passes the argument checks and fails at the missing file, with the same exit code.
    const Case cases[] = {
        {{kSettings}, "-o"},
        {{kSettings, "-o", dir.filePath("x.png")}, ".pdf"},
        {{kSettings, "-o", pdf, "--copies", "0"}, "--copies"},
        {{kSettings, "-o", pdf, "--margins", "10,10,10"}, "--margins"},
        {{kSettings, "-o", pdf, "--margins", "10,10,10,4"}, "--margins"},
        {{kSettings, "-o", pdf, "--cell-width", "31"}, "--cell-width"},
        {{kSettings, "-o", pdf, "--paper", "B5"}, "--paper"},
        {{kSettings, "-o", pdf, "--dpi", "zehn"}, "--dpi"},
        {{kSettings, "-o", pdf, "--type", "gtLines"}, "--type"},
        {{kSettings, "--layout-json", "-o", pdf}, "--layout-json"},
        {{kSettings, "-o", pdf, "--first-row-header"}, "Datendateien"},
        {{dir.filePath("fehlt.kxd"), "-o", pdf}, "fehlt.kxd"},
    };
    for (const Case& c : cases) {
        const ToolRun r = PrintValues(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(pdf));
    const ToolRun help = PrintValues({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--layout-json"));
}

TEST(PrintValuesTool, DataFileOptionsShapeTheTable)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("xy.kxd");
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("X\t1\t2\t3\r\nA\t4\t5\t6\r\nB\t7\t8\t9\r\n");
    // Closed by hand, as f lives to the end of the test and the tool must find the rows on disk.
    f.close();
    const QJsonObject j = Layout({data, "--separator", "tab", "--first-col-header", "--xy", "--mirror"});
    // X row as headings, mirrored: the X values head the rows, the series the columns
    QStringList rowHeads, colHeads;
    for (const QJsonValue& c : j["jobs"].toArray()[0].toObject()["cells"].toArray()) {
        const QString name = c["name"].toString();
        if (name.startsWith("LeftCellHeaderR") && !c["text"].toString().isEmpty())
            rowHeads << c["text"].toString();
        if (name.startsWith("TopCellHeaderC") && !c["text"].toString().isEmpty())
            colHeads << c["text"].toString();
    }
    EXPECT_EQ(rowHeads, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(colHeads, (QStringList{"A", "B"}));
    EXPECT_EQ(j["pageUsage"].toObject()["rows"].toInt(), 3);
    EXPECT_EQ(j["pageUsage"].toObject()["cols"].toInt(), 2);
}

}   // namespace

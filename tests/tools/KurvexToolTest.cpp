// The kurvex tool as its users run it: a process with arguments, files, output and exit status.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/support/FileFaults.h"
#include "tests/tools/ToolProcess.h"

namespace {

const QString kSettings = QStringLiteral(KVX_TEST_DATA_DIR "/settings/umsatz.kxs");
const QString kData = QStringLiteral(KVX_TEST_DATA_DIR "/settings/umsatz.kxd");

// Runs inspect and expects success in passing. Output that is no JSON is recorded as a failure and
// comes back as an empty object, so the caller's comparisons go on with default values.
QJsonObject Inspect(const QStringList& args)
{
    const ToolRun r = Kurvex(QStringList{"inspect"} << args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// An entry that is no string becomes an empty one, and a value that is no array becomes an empty
// list.
QStringList Strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& item : v.toArray())
        out << item.toString();
    return out;
}

TEST(KurvexTool, InspectsASettingsFileWithItsData)
{
    const QJsonObject j = Inspect({kSettings});
    EXPECT_EQ(j["graphicType"].toString(), "gtBeams");
    EXPECT_EQ(j["dimension"].toString(), "2D");
    const QJsonObject v = j["values"].toObject();
    // Both counts include the header row and column. Three by three therefore leaves two series of
    // two values each, hence the two series and the four beams further down.
    EXPECT_EQ(v["cols"].toInt(), 3);
    EXPECT_EQ(v["rows"].toInt(), 3);
    EXPECT_TRUE(v["firstRowHeader"].toBool());
    EXPECT_TRUE(v["firstColHeader"].toBool());
    EXPECT_EQ(v["orientation"].toString(), "voCols");
    EXPECT_EQ(v["divChar"].toInt(), 59);

    const QJsonArray series = j["series"].toArray();
    ASSERT_EQ(series.size(), 2);
    const QJsonObject s0 = series[0].toObject();
    EXPECT_EQ(s0["name"].toString(), "Nord");
    EXPECT_EQ(s0["borderColor"].toString(), "clNavy");
    EXPECT_EQ(s0["fillColor"].toString(), "$02302010");
    EXPECT_EQ(s0["brushStyle"].toString(), "bsCross");
    EXPECT_EQ(s0["penWidth"].toInt(), 2);
    const QJsonObject s1 = series[1].toObject();
    EXPECT_EQ(s1["name"].toString(), QString::fromUtf8("Süd"));
    EXPECT_EQ(s1["penStyle"].toString(), "psDash");
    EXPECT_EQ(s1["dotWidth"].toInt(), 8);

    const QJsonObject x = j["xAxis"].toObject();
    EXPECT_TRUE(x["automatic"].toArray().isEmpty());   // the reader's default
    EXPECT_EQ(x["base"].toDouble(), 10);
    EXPECT_TRUE(x["locked"].toBool());
    EXPECT_EQ(Strings(x["labels"]), (QStringList{"Jan", "Feb", ""}));
    const QJsonObject y = j["yAxis"].toObject();
    EXPECT_EQ(Strings(y["automatic"]), (QStringList{"aaAutoIntervall", "aaAutoLabelFreq", "aaAutoMin", "aaAutoMax"}));
    EXPECT_EQ(y["min"].toDouble(), -0.5);
    EXPECT_EQ(y["max"].toDouble(), 3);
    EXPECT_EQ(y["tics"].toInt(), 10);
    const QStringList yLabels = Strings(y["labels"]);
    // Ten tics divide the axis into ten steps, and ten steps have eleven ends: the first label is
    // the minimum -0.5, the last the maximum 3. Labels are text with a decimal comma, while min
    // and max are JSON numbers.
    ASSERT_EQ(yLabels.size(), 11);
    EXPECT_EQ(yLabels.front(), "-0,5");
    EXPECT_EQ(yLabels.back(), "3");
    EXPECT_EQ(j["zAxis"].toObject()["angle"].toInt(), 45);

    EXPECT_EQ(j["legend"].toString(), "leAlignRight");
    EXPECT_EQ(j["legendSize"].toInt(), 30);
    EXPECT_EQ(j["legendColCount"].toInt(), 1);
    const QJsonObject objects = j["objects"].toObject();
    EXPECT_EQ(objects["beams"].toInt(), 4);
    EXPECT_EQ(objects["dots"].toInt(), 0);
    EXPECT_EQ(objects["inView"].toInt(), 4);
    const QJsonObject layout = j["layout"].toObject();
    EXPECT_EQ(layout["width"].toInt(), 600);
    EXPECT_EQ(layout["height"].toInt(), 400);
    const QJsonArray legend = layout["legendRect"].toArray();
    // The first of the four numbers is the left edge. It has to lie beyond plotLeft + plotWidth,
    // because the legend is aligned right.
    ASSERT_EQ(legend.size(), 4);
    EXPECT_GT(legend[0].toInt(), layout["plotLeft"].toInt() + layout["plotWidth"].toInt());   // right of the plot
    EXPECT_TRUE(j["messages"].toArray().isEmpty());
}

TEST(KurvexTool, InspectsADataFileWithTheGivenOptions)
{
    // What a settings file would say about the table is given as options here. With both headers
    // and voCols the table again yields two series of two values: four dots, and one line per
    // series.
    const QJsonObject j = Inspect({kData, "--type", "gtDotsLines", "--dimension", "3D", "--orientation", "voCols",
                                   "--first-row-header", "--first-col-header", "--separator", ";"});
    EXPECT_EQ(j["graphicType"].toString(), "gtDotsLines");
    EXPECT_EQ(j["dimension"].toString(), "3D");
    EXPECT_EQ(j["values"].toObject()["orientation"].toString(), "voCols");
    const QJsonArray series = j["series"].toArray();
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0].toObject()["borderColor"].toString(), "clRed");   // a new chart's palette
    EXPECT_EQ(series[1].toObject()["borderColor"].toString(), "clBlue");
    const QJsonObject objects = j["objects"].toObject();
    EXPECT_EQ(objects["dots"].toInt(), 4);
    EXPECT_EQ(objects["lines"].toInt(), 2);
    const QJsonObject layout = j["layout"].toObject();
    EXPECT_NE(layout["depthX"].toInt(), 0);
    EXPECT_EQ(layout["width"].toInt(), 600);

    const QJsonObject small = Inspect({kData, "--size", "300x200", "--first-row-header", "--first-col-header"});
    EXPECT_EQ(small["layout"].toObject()["width"].toInt(), 300);
    EXPECT_EQ(small["layout"].toObject()["height"].toInt(), 200);
    EXPECT_EQ(small["series"].toArray().size(), 2);   // a series per row: Jan, Feb

    // Without the options the same file is a table of texts: one message, no stop.
    const ToolRun plain = Kurvex({"inspect", kData});
    EXPECT_EQ(plain.exitCode, 0);
    const QJsonObject p = QJsonDocument::fromJson(plain.out.toUtf8()).object();
    EXPECT_EQ(Strings(p["messages"]),
              (QStringList{"Fehlerhafte Werte in der Wertetabelle - Vorgang wurde abgebrochen"}));
    // The message goes both ways, into the JSON for a program and to standard error for a person,
    // while the status stays 0.
    EXPECT_TRUE(plain.err.contains("Fehlerhafte Werte in der Wertetabelle")) << plain.err.toStdString();
    // A type of its own checks the table once too: one message, not one per step.
    for (const char* type : {"gtXYDotsLines", "gtLines"}) {
        SCOPED_TRACE(type);
        const QJsonObject typed = Inspect({kData, "--type", type});
        EXPECT_EQ(Strings(typed["messages"]),
                  (QStringList{"Fehlerhafte Werte in der Wertetabelle - Vorgang wurde abgebrochen"}));
    }
}

// inspect still describes the chart and ends with 0, which Inspect() checks. Writing a picture
// from the same settings file would take --keep-going.
TEST(KurvexTool, AMissingDataFileIsAMessageNotAnError)
{
    const QString settings = QStringLiteral(KVX_TEST_DATA_DIR "/settings/ohne-daten.kxs");
    const QJsonObject j = Inspect({settings});
    EXPECT_EQ(j["graphicType"].toString(), "gtLines");
    EXPECT_EQ(Strings(j["messages"]),
              (QStringList{"Die Wertetabelle konnte nicht gelesen werden - Die Datei " KVX_TEST_DATA_DIR
                           "/settings/fehlt.kxd wurde nicht gefunden !"}));
}

TEST(KurvexTool, RendersThePictureFormatsAtTheDrawingAreasSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* file;
        QStringList size;
        int width, height;
    };
    // Without --size the picture is 600x400. The suffix decides the format, in capitals too.
    const Case cases[] = {
        {"a.png", {}, 600, 400},
        {"b.PNG", {"--size", "320x240"}, 320, 240},
        {"c.bmp", {"--size", "123x45"}, 123, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString out = dir.filePath(c.file);
        const ToolRun r = Kurvex(QStringList{"render", kSettings, "-o", out} << c.size);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage picture(out);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
    }

    const QString svg = dir.filePath("d.svg");
    ASSERT_EQ(Kurvex({"render", kSettings, "-o", svg, "--size", "300x200"}).exitCode, 0);
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    // The SVG is checked as text: the last two numbers of its viewBox are width and height.
    EXPECT_TRUE(svgText.contains("viewBox=\"0 0 300 200\"")) << svgText.left(400).toStdString();
    EXPECT_TRUE(svgText.contains("<rect") || svgText.contains("<path"));   // something was drawn

    const QString pdf = dir.filePath("e.pdf");
    ASSERT_EQ(Kurvex({"render", kSettings, "-o", pdf}).exitCode, 0);
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.readAll().startsWith("%PDF-"));
}

TEST(KurvexTool, TheRenderedPictureShowsThePlotFrameWhereTheLayoutPutsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("frame.png");
    ASSERT_EQ(Kurvex({"render", kSettings, "-o", out}).exitCode, 0);
    const QImage picture(out);
    ASSERT_EQ(picture.size(), QSize(600, 400));
    // inspect lays out for 600x400 by default, the size of the picture, so its coordinates serve
    // as pixels without scaling.
    const QJsonObject layout = Inspect({kSettings})["layout"].toObject();
    const int left = layout["plotLeft"].toInt(), bottom = layout["plotBottom"].toInt();
    const int width = layout["plotWidth"].toInt(), height = layout["plotHeight"].toInt();
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    // The left border one pixel left of the plot, the bottom border one pixel below it;
    // the background (silver) just outside them, between two ticks.
    const int betweenTicks = bottom - height / 2 - height / 20;
    // With ten tics one step is height / 10. height / 2 reaches the fifth tick and height / 20
    // adds half a step: for a height of 300 that is 165 above the bottom, between the ticks at 150
    // and 180. On a tick, the pixels outside the frame could belong to its mark and not to the
    // background.
    EXPECT_EQ(picture.pixel(left - 1, betweenTicks), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(left + width / 3, bottom + 1), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(left - 2, betweenTicks), qRgb(192, 192, 192));
    EXPECT_EQ(picture.pixel(left + width / 3, bottom + 2), qRgb(192, 192, 192));
}

TEST(KurvexTool, AFailedWriteKeepsAnOldPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("ordner.png");
    // A folder with the name of the output cannot be replaced by a file. Unlike a read-only file,
    // it stops the write for root as well.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner.png"));
    const ToolRun r = Kurvex({"render", kSettings, "-o", out});
    // 1 stands for an output that failed, 2 for arguments or input that cannot be used.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("konnte nicht geschrieben werden")) << r.err.toStdString();
}

void WriteBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& file)
{
    QFile f(file);
    // A file that is gone fails here by itself, so a lost picture is told apart from an emptied
    // one.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

// Every format on a really full disk (or, where no tmpfs can be mounted, under a file-size
// limit): status 1 with the cause, and the old picture byte for byte.
TEST(KurvexTool, AFullDiskKeepsTheOldPictureInEveryFormat)
{
    FullFolder full;
    // Without a mount the test still runs, in its second form; the note tells which of the two a
    // log belongs to.
    if (!full.Mounted())
        std::cerr << "[   NOTE   ] " << full.Why() << '\n';
    const QByteArray old("das alte Bild");
    // The pictures of every format, and the value table's print jobs as PDF.
    for (const char* ext : {"png", "bmp", "svg", "pdf", "werte.pdf"}) {
        SCOPED_TRACE(ext);
        const QString out = QString::fromStdString(full.Path(std::string("bild.") + ext));
        WriteBytes(out, old);
        // "werte.pdf" is no format but marks the print job. The file is bild.werte.pdf, which
        // still ends in .pdf, and print-values writes it.
        const QString command = std::string(ext) == "werte.pdf" ? "print-values" : "render";
        ToolRun r;
        full.WhileFull([&] { r = Kurvex({command, kSettings, "-o", out}); });
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        // The cause depends on how the folder was made full, so the expected text comes from
        // full.Reason().
        EXPECT_TRUE(r.err.contains(QString::fromStdString("konnte nicht geschrieben werden: " + full.Reason())))
            << r.err.toStdString();
        EXPECT_EQ(ReadBytes(out), old);
        // The one file left is the old picture, so the failed write leaves no temporary file
        // behind. The removal below keeps this true for the next format.
        EXPECT_EQ(full.Files(), QStringList{QString("bild.") + ext});
        QFile::remove(out);
    }
}

// Inputs that once aborted the tool, blocked it or read for ever: each ends with a status
// and a German line, and an old picture stays.
TEST(KurvexTool, BadInputsEndWithAStatusAndAMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The span from -1e308 to 1e308 is 2e308, more than a double can hold (about 1.8e308), so it
    // becomes infinite.
    WriteBytes(dir.filePath("riesig.kxd"), "1e308;-1e308\r\n");
    // The other extreme: 4.9e-324 is the smallest positive double and 1e-323 is twice that. Their
    // distance cannot be divided further, as a tenth of it rounds to zero.
    WriteBytes(dir.filePath("winzig.kxd"), "4,9e-324;1e-323\r\n");
    // Steps of 1 from 0 to 3000000000 ask for more tics than a signed 32-bit integer can count
    // (2147483647).
    WriteBytes(dir.filePath("achsen.kxs"),
               "[File]\r\nDataFileName=achsen.kxd\r\n[YAxis]\r\nMin=0\r\n"
               "Max=3000000000\r\nIntervall=1\r\n");
    WriteBytes(dir.filePath("achsen.kxd"), "1;2\r\n");
    const std::string fifo = dir.filePath("rohr").toStdString();
    // Opening a pipe for reading normally blocks until someone writes, and no one does here, so
    // the tool has to recognise the kind of file instead of reading it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // This time the pipe is the data file. The settings themselves load, so inspect ends with 0
    // and a message, and render with 3.
    WriteBytes(dir.filePath("rohrdaten.kxs"), "[File]\r\nDataFileName=rohr\r\n");
    // The link has the suffix of a settings file but leads to the pipe, so the check has to follow
    // links.
    ASSERT_EQ(::symlink(fifo.c_str(), dir.filePath("rohr.kxs").toStdString().c_str()), 0);

    const QString tics = "Fehler in TKVX_XYAxis.GetTics";
    const struct {
        QString input;
        // For the three axis errors render ends with 1 and inspect with 2, hence one expected
        // status for each command.
        int render, inspect;   // exit status of each command
        QString message;
    } cases[] = {
        {dir.filePath("riesig.kxd"), 1, 2, tics},
        {dir.filePath("winzig.kxd"), 1, 2, tics},
        {dir.filePath("achsen.kxs"), 1, 2, tics},
        {dir.filePath("rohr"), 2, 2, "kurvex: Die Datei " + dir.filePath("rohr") + " ist keine reguläre Datei"},
        {"/dev/zero", 2, 2, "kurvex: Die Datei /dev/zero ist keine reguläre Datei"},
        {dir.filePath("rohr.kxs"), 2, 2, "ist keine reguläre Datei"},
        // The chart could not take its data: nothing is written unless --keep-going says so.
        {dir.filePath("rohrdaten.kxs"), 3, 0,
         "kurvex: Meldung: Die Wertetabelle konnte nicht gelesen werden - Die Datei " + dir.filePath("rohr")
             + " ist keine reguläre Datei !"},
    };
    const QString out = dir.filePath("alt.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        WriteBytes(out, "alt");
        const ToolRun render = Kurvex({"render", c.input, "-o", out});
        EXPECT_EQ(render.exitCode, c.render) << render.err.toStdString();
        EXPECT_TRUE(render.err.contains(c.message)) << render.err.toStdString();
        if (c.render != 0) {
            EXPECT_EQ(ReadBytes(out), "alt");
        }
        const ToolRun inspect = Kurvex({"inspect", c.input});
        EXPECT_EQ(inspect.exitCode, c.inspect) << inspect.err.toStdString();
        EXPECT_TRUE(inspect.err.contains(c.message)) << inspect.err.toStdString();
        // The C++ runtime prints this word when an exception is not caught.
        EXPECT_FALSE(render.err.contains("terminate") || inspect.err.contains("terminate"));
    }
}

TEST(KurvexTool, UnusableArgumentsEndWithStatus2AndOneLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("x.png");
    // Near misses are errors too: gtlines differs from gtLines just in case, 0 and 10001 lie
    // outside the permitted sizes, and ;; is more than one separator. --first-row-header is
    // refused for a settings file but accepted for a data file. A missing file and a folder are
    // listed because an unreadable input shares status 2.
    const QStringList cases[] = {
        {},
        {"draw", kSettings},
        {"inspect"},
        {"inspect", kSettings, kData},
        {"render", kSettings},
        {"render", kSettings, "-o", dir.filePath("x.gif")},
        {"render", kSettings, "-o", png, "--size", "0x10"},
        {"render", kSettings, "-o", png, "--size", "600"},
        {"render", kSettings, "-o", png, "--size", "10001x10"},
        {"inspect", kData, "--type", "gtlines"},
        {"inspect", kData, "--dimension", "4D"},
        {"inspect", kData, "--orientation", "rows"},
        {"inspect", kData, "--separator", ";;"},
        {"inspect", kData, "--frobnicate"},
        {"inspect", kSettings, "--first-row-header"},
        {"inspect", dir.filePath("fehlt.kxd")},
        {"inspect", dir.path()},
        {"inspect", QStringLiteral(KVX_TEST_DATA_DIR "/settings/written.kxs"), "-o", png},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun r = Kurvex(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("kurvex: ")) << r.err.toStdString();
        // One newline means that no help text follows the refusal.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(png));
}

TEST(KurvexTool, AnInconsistentDataFileIsUnreadable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath("krumm.kxd");
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1;2\r\n3\r\n");
    // Flushes the buffer; without it the tool could find an empty file.
    f.close();
    const ToolRun r = Kurvex({"inspect", data});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    // The chart's own message and, on the next line, the line that breaks the file; the file
    // is readable, so no "not readable" after it.
    EXPECT_EQ(r.err.toStdString(), ("kurvex: Meldung: Fehler beim Laden der Datei " + data
                                    + " !\nkurvex: Zeile 2 hat 1 Zelle, Zeile 1 hat 2\n").toStdString());
}

TEST(KurvexTool, HelpNamesBothCommands)
{
    const ToolRun r = Kurvex({"--help"});
    // Help that was asked for is a result: it goes to standard output with 0, while a call without
    // arguments is refused with 2.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith("Aufruf: kurvex render EINGABE -o AUSGABE"));
    EXPECT_TRUE(r.out.contains("kurvex inspect EINGABE"));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

}   // namespace

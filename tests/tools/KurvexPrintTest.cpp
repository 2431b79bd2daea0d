// kurvex print, inspect --print and render -o X.emf as their users run them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>
#include "tests/tools/ToolProcess.h"

namespace {

const QString kSettings = QStringLiteral(KVX_TEST_DATA_DIR "/settings/umsatz.kxs");

// A file that cannot be opened fails the test but does not stop it; the caller then gets an empty
// array.
QByteArray Bytes(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

// The word boundary keeps the page tree out: in "/Type /Pages" an "s" follows "Page", so it does
// not match. Latin-1 turns each byte into one character, so binary streams in the file do no harm.
// Page objects must stand uncompressed in the file to be counted.
int PdfPages(const QByteArray& pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page\\b")));
}

// Runs inspect with --print and returns just the "print" object; the options are appended last. A
// failed run is reported here, and the caller goes on with whatever was printed, possibly an empty
// object.
QJsonObject PrintInspect(const QStringList& options)
{
    const ToolRun r = Kurvex(QStringList{"inspect", kSettings, "--print"} << options);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object()["print"].toObject();
}

TEST(KurvexPrint, OneJobWithAPagePerCopyInAPdf)
{
    QTemporaryDir dir;
    struct Case {
        QStringList options;
        int pages;
        // A piece of a regular expression: \S* takes up decimals after the width, since paper
        // sizes in millimetres give no whole points.
        const char* mediaBox;   // in points
    };
    // A4 is about 595 x 842 points. A5 is 420 x 595 upright, so --landscape makes it 595 wide and
    // 420 high.
    const Case cases[] = {
        {{}, 1, "595\\S* 842"},
        {{"--copies", "3"}, 3, "595\\S* 842"},
        {{"--copies", "2", "--landscape", "--paper", "A5", "--scale", "max"}, 2, "595\\S* 420"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QString out = dir.filePath("druck.pdf");
        const ToolRun r = Kurvex(QStringList{"print", kSettings, "-o", out} << c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QByteArray pdf = Bytes(out);
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_EQ(PdfPages(pdf), c.pages);
        EXPECT_TRUE(QString::fromLatin1(pdf).contains(QRegularExpression(QString("/MediaBox \\[0 0 ") + c.mediaBox)))
            << c.mediaBox;
    }
}

TEST(KurvexPrint, InspectShowsPageDialogFieldsAndThePrintedLayout)
{
    // A4 at 600 dpi is 4958 x 7017 pixels; 95 % of it 4710 x 6666. 4710 / 400 = 1177,5
    // rounds to 1178, which is two pixels too wide: the maximum is 1177.
    QJsonObject p = PrintInspect({"--size", "400x300", "--scale", "50"});
    EXPECT_EQ(p["pageWidth"].toInt(), 4958);
    EXPECT_EQ(p["pageHeight"].toInt(), 7017);
    EXPECT_EQ(p["printerWidth"].toInt(), 4710);
    EXPECT_EQ(p["printerHeight"].toInt(), 6666);
    // 50 % of 400 x 300.
    EXPECT_EQ(p["graphicWidth"].toInt(), 200);
    EXPECT_EQ(p["graphicHeight"].toInt(), 150);
    EXPECT_EQ(p["scale"].toInt(), 50);
    EXPECT_EQ(p["scaleMax"].toInt(), 1177);
    const QJsonObject layout = p["layout"].toObject();
    for (const char* key :
         {"width", "height", "plotLeft", "plotBottom", "plotWidth", "plotHeight", "depthX", "depthY", "legendRect"})
        EXPECT_TRUE(layout.contains(key)) << key;
    // Centred on the page: the half-size picture starts a quarter of the way in.
    EXPECT_GT(layout["plotLeft"].toInt(), (4958 - 200) / 2);
    // The picture's bottom edge lies at (7017 + 150) / 2 = 3583; the plot must end there or above,
    // as layout coordinates count from the page's corner.
    EXPECT_LT(layout["plotBottom"].toInt(), (7017 + 150) / 2 + 1);

    p = PrintInspect({"--size", "400x300", "--landscape", "--scale", "max", "--dpi", "300"});
    EXPECT_EQ(p["pageWidth"].toInt(), 3508);
    EXPECT_EQ(p["pageHeight"].toInt(), 2479);
    EXPECT_EQ(p["printerWidth"].toInt(), 3333);
    EXPECT_EQ(p["printerHeight"].toInt(), 2355);
    EXPECT_EQ(p["scale"].toInt(), p["scaleMax"].toInt());
    // The height is the tighter side here: 2355 / 300 gives 785 %, while 3333 / 400 would allow
    // 833 %. 785 % of 400 is the graphic width of 3140.
    EXPECT_EQ(p["scaleMax"].toInt(), 785);
    EXPECT_EQ(p["graphicWidth"].toInt(), 3140);
}

// On A4 at 600 dpi the plot keeps at least half of its share of the graphic that it has
// on screen, at every scale: the text on paper keeps its readable 69 pixels where the
// labels leave that room, and shrinks with the scale where they would not.
TEST(KurvexPrint, ThePlotKeepsHalfItsScreenShareAtEveryScale)
{
    struct Case {
        const char* scale;
        bool readableText;
    };
    // Must stay in rising order of scale, since each text size is compared with the one before it;
    // "max" is above 100 for this picture.
    const Case cases[] = {{"1", false}, {"30", false}, {"42", false}, {"100", true}, {"max", true}};
    int lastText = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const ToolRun r = Kurvex({"inspect", kSettings, "--print", "--scale", c.scale});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject all = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QJsonObject screen = all["layout"].toObject();
        const QJsonObject print = all["print"].toObject();
        const QJsonObject paper = print["layout"].toObject();
        // Shares of the picture, not pixels, are compared, because screen and paper differ in
        // resolution. On paper the divisor is the graphic's own size, not the page's, as the
        // graphic may fill just a small part of the page.
        const double screenX = screen["plotWidth"].toDouble() / screen["width"].toDouble();
        const double screenY = screen["plotHeight"].toDouble() / screen["height"].toDouble();
        // Makes sure the screen plot is large enough for half its share to be a meaningful bound:
        // above 0.5 on screen means above 0.25 on paper.
        ASSERT_GT(screenX, 0.5);
        ASSERT_GT(screenY, 0.5);
        EXPECT_GE(paper["plotWidth"].toDouble() / print["graphicWidth"].toDouble(), screenX / 2);
        EXPECT_GE(paper["plotHeight"].toDouble() / print["graphicHeight"].toDouble(), screenY / 2);
        const int text = print["textPixels"].toInt();
        if (c.readableText)
            EXPECT_EQ(text, 69);
        else
            EXPECT_LT(text, 69);
        // In the first case lastText is 0, so the bound is 1 and the text may not vanish even at 1
        // %.
        EXPECT_GE(text, std::max(1, lastText));   // never larger at a smaller scale
        lastText = text;
    }
}

TEST(KurvexPrint, AnUnwritablePdfKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("alt.pdf");
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    // The folder "fehlt" does not exist, so the PDF cannot be created. Such a failure while
    // writing gives exit code 1, whereas refused options give 2.
    const QString missing = dir.filePath("fehlt/neu.pdf");
    ToolRun r = Kurvex({"print", kSettings, "-o", missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(missing)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    // A folder that bears the output's name cannot be opened for writing, whatever rights the user
    // has, so this case fails for root as well.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner.pdf"));
    r = Kurvex({"print", kSettings, "-o", dir.filePath("ordner.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Bytes(out), "alt");
}

TEST(KurvexPrint, UnusableOptionsAreRefused)
{
    // Each line has one fault: no output or a wrong type, a value out of range or unknown (0 and
    // 101 lie just outside the accepted copies), or a print option given to render or to inspect
    // without --print.
    const QStringList bad[] = {
        {"print", kSettings},
        {"print", kSettings, "-o", "x.png"},
        {"print", kSettings, "-o", "x.pdf", "--copies", "0"},
        {"print", kSettings, "-o", "x.pdf", "--copies", "101"},
        {"print", kSettings, "-o", "x.pdf", "--scale", "viel"},
        {"print", kSettings, "-o", "x.pdf", "--paper", "B5"},
        {"print", kSettings, "-o", "x.pdf", "--dpi", "10"},
        {"render", kSettings, "-o", "x.png", "--copies", "2"},
        {"render", kSettings, "-o", "x.png", "--print"},
        {"inspect", kSettings, "--landscape"},
    };
    for (const QStringList& args : bad) {
        const ToolRun r = Kurvex(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("kurvex: ")) << r.err.toStdString();
    }
}

TEST(KurvexPrint, RenderWritesTheMetafileThatAReaderShows)
{
    QTemporaryDir dir;
    const QString emf = dir.filePath("umsatz.emf");
    const ToolRun r = Kurvex({"render", kSettings, "-o", emf, "--size", "320x240"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray bytes = Bytes(emf);
    // 108 bytes is the full size of an EMF header; the fields read below lie inside it.
    ASSERT_GE(bytes.size(), 108);
    uint32_t type, right, bottom;
    // The record type is at offset 0 and is 1 for a header. The bounds start at offset 8 with left
    // and top, so right is at 16 and bottom at 20. They are inclusive: 320 x 240 pixels end at 319
    // and 239. memcpy avoids reading through a misaligned pointer.
    std::memcpy(&type, bytes.constData(), 4);
    std::memcpy(&right, bytes.constData() + 16, 4);
    std::memcpy(&bottom, bytes.constData() + 20, 4);
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(right, 319u);
    EXPECT_EQ(bottom, 239u);

    const QString tool = QStandardPaths::findExecutable("emf2svg-conv");
    // The converter has to be on the PATH; without it the test fails and is not skipped.
    ASSERT_FALSE(tool.isEmpty());
    const QString svg = dir.filePath("umsatz.svg");
    QProcess p;
    p.start(tool, {"-i", emf, "-o", svg});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0);
    const QString text = QString::fromUtf8(Bytes(svg));
    // The labels are found only if the metafile holds them as text and not as drawn outlines;
    // "Süd" shows that a letter outside ASCII survives as well.
    EXPECT_TRUE(text.contains("Nord"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Süd")));
    EXPECT_TRUE(text.contains("Jan"));
}

}   // namespace

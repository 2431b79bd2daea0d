// kurvex in scripts: exit statuses a script can act on, standard input and output, several
// inputs in one process, machine-readable messages, write errors, any platform, completion.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <string>

#include "tests/tools/ToolProcess.h"

namespace {

const QString kSettings = QStringLiteral(KVX_TEST_DATA_DIR "/settings/umsatz.kxs");
const QString kNoData = QStringLiteral(KVX_TEST_DATA_DIR "/settings/ohne-daten.kxs");
// The script lies two folders above the test data, so moving either tree breaks this path.
// Complete() then ends with status 9, its mark for a script that cannot be sourced.
const QString kCompletion = QStringLiteral(KVX_TEST_DATA_DIR "/../../tools/kurvex/kurvex.bash-completion");

// What one process left behind. The streams stay raw bytes because the tests compare pictures byte
// for byte and check text for valid UTF-8, which a conversion to QString would hide. The -1 marks
// a crash and equals none of the statuses expected here.
struct Piped {
    int exitCode = -1;
    QByteArray out, err;
};

// Starts from the environment of the test itself and replaces three entries; offscreen draws
// without a display server. insert() overwrites, so a test can take this result and set another
// platform on top.
QProcessEnvironment ToolEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C");
    env.insert("LANG", "C");
    return env;
}

// The tool with bytes on its standard input and, if named, its standard output into a file.
Piped RunTool(const QStringList& args, const QByteArray& input = {}, const QProcessEnvironment& env = ToolEnvironment(),
          const QString& stdoutFile = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    // The redirection has to be set before start(), which applies it when launching the process.
    // The bytes then go to the file and Piped::out stays empty.
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QStringLiteral(KURVEX_EXECUTABLE), args);
    // EXPECT and not ASSERT: a failed ASSERT leaves with a plain return, which does not compile in
    // a function that returns a value.
    EXPECT_TRUE(p.waitForStarted());
    p.write(input);
    // Closing the channel is what gives the tool an end of file. This is needed for empty input
    // too: a tool told to read "-" would otherwise wait for more until the timeout below.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    Piped r;
    // After a crash exitCode() carries no meaning, so the kind of exit is asked first. A test that
    // expects a status thereby also checks that the tool did not crash.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

void WriteBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty. Comparisons with "alt" or "%PDF-" fail on that just
// as on wrong content, so those callers need no check that the file exists.
QByteArray ReadBytes(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool IsUtf8(const QByteArray& bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8);
    // The decoder works lazily: decode(bytes) yields an object that is converted when it is
    // assigned to a QString. The variable is therefore needed although nothing reads it; without
    // the conversion hasError() would stay false for any input.
    const QString text = decode(bytes);
    return !decode.hasError();
}

// ---- input the chart did not take as asked ----

struct RefusedCase {
    const char* what;
    QString input;
    QStringList options;
};

// Writes its files anew on each call. The returned paths are good as long as the caller's
// QTemporaryDir lives, since its destructor removes the folder. All four inputs are expected to
// end with status 3, not with the 2 of an unreadable input.
std::vector<RefusedCase> RefusedInputs(const QTemporaryDir& dir)
{
    // A file with decimal points read with German conventions; a settings file without its
    // data file; one with a number that is none; one whose data file has rows of unequal length.
    WriteBytes(dir.filePath("punkt.csv"), "Monat,Nord,Sued\r\nJan,1.5,2.5\r\nFeb,3.5,4.5\r\n");
    WriteBytes(dir.filePath("zahl.kxs"), "[File]\r\nDataFileName=zahl.kxd\r\n[YAxis]\r\nMin=abc\r\n");
    WriteBytes(dir.filePath("zahl.kxd"), "1;2\r\n");
    WriteBytes(dir.filePath("krumm.kxs"), "[File]\r\nDataFileName=krumm.kxd\r\n");
    // Two cells in the first row, one in the second. Reached through a settings file this is
    // status 3; the same bytes given directly as the input are status 2, as the stream test below
    // shows.
    WriteBytes(dir.filePath("krumm.kxd"), "1;2\r\n3\r\n");
    return {
        {"decimal points", dir.filePath("punkt.csv"), {"--separator", ",", "--first-row-header"}},
        {"missing data file", kNoData, {}},
        {"conversion error", dir.filePath("zahl.kxs"), {}},
        {"inconsistent data file", dir.filePath("krumm.kxs"), {}},
    };
}

TEST(KurvexRefusedInput, WritesNothingKeepsTheOldFileAndExits3)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const RefusedCase& c : RefusedInputs(dir)) {
        for (const char* verb : {"render", "print", "print-values"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + verb);
            const QString out = dir.filePath(std::string(verb) == "render" ? "alt.png" : "alt.pdf");
            // These three bytes are no picture and no PDF, so finding them again after the run
            // proves that the file was neither replaced nor truncated.
            WriteBytes(out, "alt");
            const Piped r = RunTool(QStringList{verb, c.input, "-o", out} << c.options);
            EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("kurvex: Meldung: ")) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("nicht wie verlangt übernommen")) << r.err.toStdString();
            EXPECT_EQ(ReadBytes(out), "alt");
            // Into standard output: nothing at all.
            const Piped piped = RunTool(QStringList{verb, c.input, "-o", "-", "--format", "pdf"} << c.options);
            EXPECT_EQ(piped.exitCode, 3);
            EXPECT_TRUE(piped.out.isEmpty());
        }
    }
}

// With --keep-going the same four inputs end with 0 instead of 3: the message still appears, but
// the output is written. inspect needs no such option, since the messages are part of its result.
TEST(KurvexRefusedInput, KeepGoingWritesWhatTheChartShowsAndInspectReportsTheMessages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const RefusedCase& c : RefusedInputs(dir)) {
        SCOPED_TRACE(c.what);
        const QString png = dir.filePath("bild.png");
        WriteBytes(png, "alt");
        const Piped r = RunTool(QStringList{"render", c.input, "-o", png, "--keep-going"} << c.options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("kurvex: Meldung: ")) << r.err.toStdString();
        EXPECT_FALSE(QImage(png).isNull());
        const QString pdf = dir.filePath("druck.pdf");
        EXPECT_EQ(RunTool(QStringList{"print", c.input, "-o", pdf, "--keep-going"} << c.options).exitCode, 0);
        EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF-"));

        const Piped inspect = RunTool(QStringList{"inspect", c.input} << c.options);
        EXPECT_EQ(inspect.exitCode, 0) << inspect.err.toStdString();
        // Each step of this chain yields an empty value when its input is missing or is no JSON,
        // so the check below also fails on unreadable output.
        const QJsonArray messages = QJsonDocument::fromJson(inspect.out).object()["messages"].toArray();
        EXPECT_FALSE(messages.isEmpty());
    }
}

// ---- standard input and output ----

TEST(KurvexStreams, ADataFileFromStandardInputIsTheFileItHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray data = "1;2;3\r\n4;5;6\r\n";
    WriteBytes(dir.filePath("werte.kxd"), data);
    const QString png = dir.filePath("werte.png");
    ASSERT_EQ(RunTool({"render", dir.filePath("werte.kxd"), "-o", png, "--size", "320x200"}).exitCode, 0);

    const Piped piped = RunTool({"render", "-", "-o", "-", "--format", "png", "--size", "320x200"}, data);
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_TRUE(piped.err.isEmpty()) << piped.err.toStdString();   // nothing but the output
    // Equality holds only if nothing that differs between the runs, such as a time or the name of
    // the input, gets into the PNG.
    EXPECT_EQ(piped.out, ReadBytes(png));
    EXPECT_EQ(QImage::fromData(piped.out).size(), QSize(320, 200));

    const Piped inspect = RunTool({"inspect", "-"}, data);
    ASSERT_EQ(inspect.exitCode, 0) << inspect.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(inspect.out).object()["values"].toObject()["cols"].toInt(), 3);

    // A table the chart cannot read names standard input, not a file of the tool's own.
    const Piped bad = RunTool({"inspect", "-"}, "1;2\r\n3\r\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("Fehler beim Laden der Datei (Standardeingabe) !")) << bad.err.toStdString();
    EXPECT_FALSE(bad.err.contains("kurvex-eingabe")) << bad.err.toStdString();
}

TEST(KurvexStreams, EveryFormatGoesToStandardOutput)
{
    const struct {
        QStringList args;
        // The first bytes of the format. The EMF entry states its length of 4, because a
        // QByteArray built from the pointer alone would end at the first zero byte and compare a
        // single byte.
        QByteArray starts;
    } cases[] = {
        {{"render", kSettings, "-o", "-", "--format", "png"}, "\x89PNG"},
        {{"render", kSettings, "-o", "-", "--format", "bmp"}, "BM"},
        {{"render", kSettings, "-o", "-", "--format", "svg"}, "<?xml"},
        {{"render", kSettings, "-o", "-", "--format", "pdf"}, "%PDF-"},
        {{"render", kSettings, "-o", "-", "--format", "emf"}, QByteArray("\x01\x00\x00\x00", 4)},
        {{"print", kSettings, "-o", "-"}, "%PDF-"},
        {{"print-values", kSettings, "-o", "-"}, "%PDF-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Piped r = RunTool(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(c.starts)) << r.out.left(16).toHex().toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    // Output and format that do not fit together: "-" has no suffix to tell the format from, a
    // suffix and --format disagree, print is asked for a picture, inspect takes no format, gif is
    // unknown. print above needs no --format for "-".
    const struct {
        QStringList args;
        const char* why;
    } refused[] = {
        {{"render", kSettings, "-o", "-"}, "-o - braucht --format"},
        {{"render", kSettings, "-o", "bild.png", "--format", "svg"}, "--format widerspricht der Endung"},
        {{"print", kSettings, "-o", "-", "--format", "png"}, "schreiben PDF"},
        {{"inspect", kSettings, "--format", "png"}, "--format gilt nur für render, print und print-values"},
        {{"render", kSettings, "-o", "-", "--format", "gif"}, "--format erwartet png, bmp, svg, pdf oder emf"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Piped r = RunTool(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.why)) << r.err.toStdString();
    }
}

// ---- several inputs ----

TEST(KurvexBatch, SeveralInputsIntoOneFolderWithALinePerFileAndTheWorstStatus)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteBytes(dir.filePath("a.kxd"), "1;2;3\r\n");
    WriteBytes(dir.filePath("b.kxd"), "4;5\r\n6;7\r\n");
    const QString out = dir.filePath("aus");
    ASSERT_TRUE(QDir(dir.path()).mkdir("aus"));
    const QString missing = dir.filePath("fehlt.kxd");
    // The missing file stands third of four, so b.png in the folder shows that the tool goes on
    // after a failed input. The inputs end with 0, 0, 2 and 0, and the process reports the
    // highest.
    const Piped r = RunTool({"render", dir.filePath("a.kxd"), kSettings, missing, dir.filePath("b.kxd"), "--output-dir", out});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();   // the missing file's status
    const QString err = QString::fromUtf8(r.err);
    EXPECT_TRUE(err.contains("a.kxd: " + out + "/a.png geschrieben")) << err.toStdString();
    EXPECT_TRUE(err.contains("umsatz.kxs: " + out + "/umsatz.png geschrieben")) << err.toStdString();
    EXPECT_TRUE(err.contains("fehlt.kxd: Die Datei " + missing + " kann nicht gelesen werden")) << err.toStdString();
    // entryList() sorts by name, so the expected order is not that of the command line. The exact
    // list also rules out a picture for the missing input.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"a.png", "b.png", "umsatz.png"}));
    // Each picture as one process of its own makes it.
    const QString single = dir.filePath("einzeln.png");
    for (const QString& input : {dir.filePath("a.kxd"), kSettings, dir.filePath("b.kxd")}) {
        SCOPED_TRACE(input.toStdString());
        ASSERT_EQ(RunTool({"render", input, "-o", single}).exitCode, 0);
        // Cuts the last suffix and adds .png, so umsatz.kxs becomes umsatz.png, the name the tool
        // has to derive by itself for --output-dir.
        const QString name = QFileInfo(input).completeBaseName() + ".png";
        EXPECT_EQ(ReadBytes(out + "/" + name), ReadBytes(single));
    }

    // Two inputs of one name: the second does not overwrite the first.
    const QString svg = dir.filePath("svg");
    ASSERT_TRUE(QDir(dir.path()).mkdir("svg"));
    WriteBytes(dir.filePath("umsatz.kxd"), "1;2\r\n");
    const Piped twice = RunTool({"render", kSettings, dir.filePath("umsatz.kxd"), "--output-dir", svg, "--format", "svg"});
    // The first picture is written and the second refused. That makes 1, because the output failed
    // and not the arguments or an input.
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(twice.err.contains("ist schon aus")) << twice.err.toStdString();
    EXPECT_EQ(QDir(svg).entryList(QDir::Files), QStringList{"umsatz.svg"});
    EXPECT_TRUE(ReadBytes(svg + "/umsatz.svg").contains("<svg"));

    // The value tables of several charts.
    const Piped values = RunTool({"print-values", kSettings, dir.filePath("b.kxd"), "--output-dir", out});
    EXPECT_EQ(values.exitCode, 0) << values.err.toStdString();
    EXPECT_TRUE(ReadBytes(out + "/b.pdf").startsWith("%PDF-"));

    // Here the output names would not be settled: standard input has no file name to derive one
    // from, a folder and a file are given at once, or two inputs share a single file. All three
    // are usage errors.
    for (const QStringList& args : {QStringList{"render", kSettings, "-", "--output-dir", out},
                                    QStringList{"render", kSettings, "--output-dir", out, "-o", single},
                                    QStringList{"render", kSettings, dir.filePath("a.kxd"), "-o", single}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(RunTool(args).exitCode, 2);
    }
}

// ---- messages for scripts ----

QList<QJsonObject> JsonLines(const QByteArray& err)
{
    QList<QJsonObject> lines;
    // A final newline makes split() yield an empty last piece, which is skipped. Plain text
    // between the objects fails the parse check below.
    for (const QByteArray& line : err.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        const QJsonObject o = doc.object();
        // keys() returns the names sorted, so this list is alphabetical and says nothing of the
        // order in the output. A missing or additional key fails too, which lets callers read the
        // three values without asking whether they exist.
        EXPECT_EQ(o.keys(), (QStringList{"file", "kind", "text"})) << line.toStdString();
        lines << o;
    }
    return lines;
}

TEST(KurvexMessages, JsonMessagesAreOneObjectALineThatTellsARefusalFromAnEmptyTable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString punkt = dir.filePath("punkt.csv");
    WriteBytes(punkt, "Monat,Nord\r\nJan,1.5\r\n");
    const Piped refused = RunTool({"render", punkt, "--separator", ",", "--first-row-header", "-o",
                               dir.filePath("p.png"), "--messages", "json"});
    EXPECT_EQ(refused.exitCode, 3);
    const QList<QJsonObject> lines = JsonLines(refused.err);
    // ASSERT, because both entries are indexed below. The first names the cause in the table, the
    // second is the refusal that follows from it.
    ASSERT_EQ(lines.size(), 2) << refused.err.toStdString();
    EXPECT_EQ(lines[0]["file"].toString(), punkt);
    EXPECT_EQ(lines[0]["kind"].toString(), "error");
    EXPECT_EQ(lines[0]["text"].toString(), "Fehlerhafte Werte in der Wertetabelle - Vorgang wurde abgebrochen");
    EXPECT_EQ(lines[1]["kind"].toString(), "error");

    // An empty table is no message at all.
    WriteBytes(dir.filePath("leer.kxd"), "");
    const Piped empty = RunTool({"inspect", dir.filePath("leer.kxd"), "--messages=json"});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_TRUE(empty.err.isEmpty()) << empty.err.toStdString();

    // A refused command line too; a file name that is no UTF-8 comes out as valid JSON.
    const Piped usage = RunTool({"render", "--messages", "json", "--frobnicate"});
    const QList<QJsonObject> u = JsonLines(usage.err);
    ASSERT_EQ(u.size(), 1);
    // A faulty command line belongs to no input, so the value is JSON null. A missing key would be
    // undefined, for which isNull() is false.
    EXPECT_TRUE(u[0]["file"].isNull());
    EXPECT_TRUE(u[0]["text"].toString().startsWith("unbekannte Option '--frobnicate'"));

    const QString settings = dir.filePath("alt.kxs");
    // The literal is split because a hex escape takes in all hex digits that follow: in one piece,
    // \xFCd would be one number too large for a char. 0xFC is ü in Windows-1252 and no valid UTF-8
    // here.
    WriteBytes(settings, "[File]\r\nDataFileName=S\xFC" "d.kxd\r\n");
    const Piped latin = RunTool({"inspect", settings, "--messages", "json"});
    const QList<QJsonObject> l = JsonLines(latin.err);
    ASSERT_EQ(l.size(), 1) << latin.err.toStdString();
    EXPECT_TRUE(l[0]["text"].toString().contains(QString::fromUtf8("Süd.kxd"))) << latin.err.toStdString();
}

// ---- standard output that refuses the output ----

TEST(KurvexStandardOutput, AFullStandardOutputIsStatus1WithTheReason)
{
    // /dev/full is a device that opens normally and fails each write with "no space left". Systems
    // without it skip the test.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "/dev/full fehlt";
    // Covers JSON, help texts and a picture. A short text may sit in a buffer until the end, so
    // the tool also has to notice a failure that comes with the last flush.
    for (const QStringList& args : {QStringList{"inspect", kSettings}, QStringList{"print-values", kSettings, "--layout-json"},
                                    QStringList{"--help"}, QStringList{"print-values", "--help"},
                                    QStringList{"render", kSettings, "-o", "-", "--format", "png"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Piped r = RunTool(args, {}, ToolEnvironment(), "/dev/full");
        EXPECT_EQ(r.exitCode, 1);
        // The reason is expected in German although ToolEnvironment() sets the C locale, so the
        // system's own English error text would not match.
        EXPECT_TRUE(r.err.contains("Die Standardausgabe konnte nicht geschrieben werden: Kein Speicherplatz auf dem "
                                   "Datenträger"))
            << r.err.toStdString();
    }
}

// ---- the platform ----

TEST(KurvexPlatform, PlatformsThatCannotStartAreNeverUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* platform : {"xcb", "wayland;xcb", "", "keine-plattform"}) {
        SCOPED_TRACE(platform);
        QProcessEnvironment env = ToolEnvironment();
        env.insert("QT_QPA_PLATFORM", platform);
        // On a desktop these two variables would let xcb or wayland connect, and the test would
        // prove nothing about platforms that cannot start.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        const Piped help = RunTool({"--help"}, {}, env);
        EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith("Aufruf: kurvex render"));
        // Qt reports a platform it cannot load on standard error, so silence means that no such
        // attempt was made.
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
        const QString png = dir.filePath("bild.png");
        const Piped render = RunTool({"render", kSettings, "-o", png}, {}, env);
        EXPECT_EQ(render.exitCode, 0) << render.err.toStdString();
        EXPECT_EQ(QImage(png).size(), QSize(600, 400));
    }
}

// ---- arguments ----

TEST(KurvexArguments, RefusalsSayWhatIsWrongAndTheInputCannotSteerTheTerminal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath("werte.kxd");
    WriteBytes(data, "1;2\r\n");
    // "ä" is one character but two bytes in UTF-8. An empty list starts the tool without
    // arguments. An option right after -o counts as a missing file name, so --help is not carried
    // out there. The last entry holds the sequence that clears a terminal; it has to come back as
    // the visible text \x1B[2J.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"inspect", data, "--separator", QString::fromUtf8("ä")}, "ist mehr als ein Byte"},
        {{"inspect", data, "--separator", "\r"}, "ein Zeilenende kann keine Zellen trennen"},
        {{"inspect", data, "--separator", "\n"}, "ein Zeilenende kann keine Zellen trennen"},
        {{"draw", data}, "unbekannter Befehl 'draw' (render, inspect, print oder print-values)"},
        {{}, "kein Befehl angegeben (render, inspect, print oder print-values)"},
        {{"render", data, "-o", "--help"}, "-o braucht einen Dateinamen"},
        {{"print-values", data, "--output", "--layout-json"}, "--output braucht einen Dateinamen"},
        {{"inspect", data, "--frob\x1b[2J"}, "unbekannte Option '--frob\\x1B[2J'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Piped r = RunTool(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.left(80).toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // A character of one byte still divides the cells.
    WriteBytes(dir.filePath("pipe.kxd"), "1|2|3\r\n");
    const Piped pipe = RunTool({"inspect", dir.filePath("pipe.kxd"), "--separator", "|"});
    EXPECT_EQ(QJsonDocument::fromJson(pipe.out).object()["values"].toObject()["cols"].toInt(), 3);

    // Control characters and bytes that are no UTF-8 from a file come out escaped.
    const QString settings = dir.filePath("steuer.kxs");
    // 0xFF occurs in no valid UTF-8, and 0x1B would start a colour sequence in a terminal. The
    // data file does not exist, so its name gets into the message.
    WriteBytes(settings, "[File]\r\nDataFileName=\x1b[31mrot\xff.kxd\r\n");
    const Piped r = RunTool({"render", settings, "-o", dir.filePath("x.png")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains("rot\\xFF.kxd")) << r.err.toStdString();
    EXPECT_TRUE(IsUtf8(r.err)) << r.err.toStdString();
    // No file is created here; the name on the command line is itself what the message repeats.
    // 0x7F is the delete character, which follows the printable ASCII range.
    const Piped named = RunTool({"inspect", dir.filePath("\x1b[31mrot\x7f.kxd")});
    EXPECT_EQ(named.exitCode, 2);
    EXPECT_FALSE(named.err.contains('\x1b')) << named.err.toStdString();
    EXPECT_TRUE(named.err.contains("\\x1B[31mrot\\x7F.kxd kann nicht gelesen werden")) << named.err.toStdString();
}

// ---- print-values and inspect --print ----

TEST(KurvexPrintDescriptions, LayoutJsonIsUtf8AndCopiesAreLaidOutOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A data file of an older version: Windows-1252.
    const QString data = dir.filePath("alt.kxd");
    // The single byte 0xFC has to leave the tool as the two bytes of a UTF-8 ü; passed through
    // unchanged, it would make the JSON invalid.
    WriteBytes(data, "Nord;S\xFC" "d\r\n1;2\r\n");
    const Piped r = RunTool({"print-values", data, "--first-row-header", "--layout-json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(IsUtf8(r.out));
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(r.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    QStringList texts;
    for (const QJsonValue& job : doc["jobs"].toArray())
        for (const QJsonValue& cell : job.toObject()["cells"].toArray())
            texts << cell.toObject()["text"].toString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Süd"))) << texts.join('|').toStdString();

    // The description of a job of many copies is that of one.
    const Piped one = RunTool({"inspect", kSettings, "--print", "--copies", "1"});
    const Piped many = RunTool({"inspect", kSettings, "--print", "--copies", "100"});
    ASSERT_EQ(many.exitCode, 0) << many.err.toStdString();
    // Byte equality also means that the number of copies must not appear in the description.
    EXPECT_EQ(one.out, many.out);
}

// ---- bash completion ----

QStringList Complete(const QStringList& words, const QString& folder = QDir::currentPath())
{
    // Becomes the inside of a bash array, each word in single quotes so that an empty word
    // survives as an element. Nothing is escaped, so neither words nor folder may contain an
    // apostrophe.
    QString array;
    for (const QString& w : words)
        array += " '" + w + "'";
    // Does what bash does on the tab key: fills COMP_WORDS with the command line, sets COMP_CWORD
    // to the index of the word being typed, calls the function and reads COMPREPLY. With kurvex as
    // element 0 the last word has the index words.size(): "render" and an empty word give (kurvex
    // 'render' '') and 2. Exit code 8 means that the folder could not be entered.
    const QString script = "source '" + kCompletion + "' || exit 9; cd '" + folder + "' || exit 8; COMP_WORDS=(kurvex"
                           + array + "); COMP_CWORD=" + QString::number(words.size())
                           + "; _kurvex; printf '%s\\n' \"${COMPREPLY[@]}\"";
    QProcess p;
    p.start("bash", {"--norc", "-c", script});
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Without a match printf still prints one empty line; SkipEmptyParts drops it, so the result
    // is an empty list.
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    out.sort();
    return out;
}

// The options the help texts name, as "--name".
QStringList HelpOptions(const QStringList& args)
{
    QStringList names;
    const QString help = QString::fromUtf8(RunTool(args).out);
    for (const QString& line : help.split('\n')) {
        if (!line.startsWith("  -"))
            continue;
        // Takes names until the first word without a dash: a line like "  -o, --output DATEI"
        // yields -o and --output, and its description is not searched. Empty words come from runs
        // of spaces, and a lone "-" is no option.
        for (const QString& word : line.trimmed().split(' ')) {
            if (word.startsWith('-') && word.size() > 1)
                names << QString(word).remove(',');
            else if (!word.isEmpty() && !word.startsWith('-'))
                break;
        }
    }
    return names;
}

TEST(KurvexCompletion, CompletesVerbsOptionsValuesAndFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(Complete({""}), (QStringList{"--help", "inspect", "print", "print-values", "render"}));
    EXPECT_EQ(Complete({"render", "--format", ""}), (QStringList{"bmp", "emf", "pdf", "png", "svg"}));
    EXPECT_EQ(Complete({"print", "--format", ""}), QStringList{"pdf"});
    EXPECT_EQ(Complete({"inspect", "--type", "gtXY"}), (QStringList{"gtXYDots", "gtXYDotsLines", "gtXYLines"}));
    EXPECT_EQ(Complete({"render", "--messages", ""}), (QStringList{"json", "text"}));
    EXPECT_EQ(Complete({"print-values", "--paper", ""}), (QStringList{"A3", "A4", "A5", "Letter"}));

    WriteBytes(dir.filePath("a.kxs"), "");
    WriteBytes(dir.filePath("b.KXD"), "");
    WriteBytes(dir.filePath("c.txt"), "");
    WriteBytes(dir.filePath("d.png"), "");
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner"));
    // b.KXD shows that the suffix is matched without regard to case; c.txt and d.png are no
    // inputs. The folder is offered as well, and "-" stands for standard input.
    EXPECT_EQ(Complete({"render", ""}, dir.path()), (QStringList{"-", "a.kxs", "b.KXD", "ordner"}));
    EXPECT_EQ(Complete({"render", "a.kxs", "-o", ""}, dir.path()), (QStringList{"-", "d.png", "ordner"}));

    // Every option of the help texts is offered where it belongs, and each offered one is known.
    for (const char* verb : {"render", "inspect", "print", "print-values"}) {
        SCOPED_TRACE(verb);
        const QStringList offered = Complete({verb, "-"});
        // print-values has a help text of its own. The other three verbs share the general one, so
        // options that belong to another verb have to be taken out below.
        const QStringList help = std::string(verb) == "print-values" ? HelpOptions({"print-values", "--help"})
                                                                      : HelpOptions({"--help"});
        // Printing options belong to print and inspect, outputs to the verbs that write.
        QStringList elsewhere{"-h"};
        if (std::string(verb) == "render")
            elsewhere << "--scale" << "--copies" << "--landscape" << "--paper" << "--dpi";
        if (std::string(verb) == "inspect")
            elsewhere << "-o" << "--output" << "--output-dir" << "--format";
        for (const QString& option : help) {
            if (!elsewhere.contains(option)) {
                EXPECT_TRUE(offered.contains(option)) << option.toStdString();
            }
        }
        // The way back: each option is given bare, without input or value, so a run may well be
        // refused. Only a refusal as unknown would show that script and tool disagree.
        for (const QString& option : offered) {
            const Piped r = RunTool({verb, option});
            EXPECT_FALSE(r.err.contains("unbekannte Option")) << option.toStdString() << ": " << r.err.toStdString();
        }
    }
}

}   // namespace

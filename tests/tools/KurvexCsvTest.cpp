// kurvex with CSV input as other programs write it.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <string>

#include "tests/tools/ToolProcess.h"

namespace {

class KurvexCsv : public testing::Test {
protected:
    // Returns the full path for the command line. The file is closed when f goes out of scope, so
    // the bytes are on disk before the tool starts; a name used twice in one test overwrites the
    // first file.
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Output that is no JSON gives an empty object, whose lookups yield 0, empty strings and empty
    // arrays instead of stopping the test.
    static QJsonObject Json(const ToolRun& r) { return QJsonDocument::fromJson(r.out.toUtf8()).object(); }

    QTemporaryDir dir_;
};

}   // namespace

TEST_F(KurvexCsv, ReadsACsvDataSetWithItsTextColumnAsHeader)
{
    const QStringList options{"--first-row-header", "--first-col-header", "--orientation", "voCols", "--type", "gtLines"};
    const QString csv = Write("blumen.csv", "\"Art\",\"Kelch.Länge\",\"Kelch.Breite\"\n\"alba\",5.1,3.5\n"
                                            "\"rubra\",7.0,3.2\n\"lutea\",6.3,3\n");
    const ToolRun r = Kurvex(QStringList{"inspect", csv} << options);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QJsonObject j = Json(r);
    EXPECT_EQ(j["values"].toObject()["cols"].toInt(), 3);
    // The header line counts as a table row: 1 + 3 data lines = 4. The text column likewise counts
    // among the 3 columns, which leaves two series.
    EXPECT_EQ(j["values"].toObject()["rows"].toInt(), 4);
    const QJsonArray series = j["series"].toArray();
    // Has to stop the test here, because the next lines index the array.
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0].toObject()["name"].toString(), QString::fromUtf8("Kelch.Länge"));
    EXPECT_EQ(series[1].toObject()["name"].toString(), QString::fromUtf8("Kelch.Breite"));
    // The smallest value of the table is 3 (lutea), and the axis starts there.
    EXPECT_EQ(j["yAxis"].toObject()["labels"].toArray().first().toString(), "3");

    // A missing value is an empty cell, which the chart refuses like any invalid cell.
    const QString na = Write("na.csv", "Art,x\nalba,NA\n");
    const ToolRun missing = Kurvex(QStringList{"inspect", na} << options);
    EXPECT_EQ(Json(missing)["messages"].toArray().first().toString(),
              "Fehlerhafte Werte in der Wertetabelle - Vorgang wurde abgebrochen");
}

TEST_F(KurvexCsv, ACountLineIsANoteOnStandardError)
{
    // The first line holds one field, the others two, so it is skipped as a count line and does
    // not fail the file.
    const QString csv = Write("zahlen.csv", "2\r\n1.5,2.5\r\n3,4\r\n");
    const QString png = dir_.filePath("bild.png");
    const ToolRun r = Kurvex({"render", csv, "-o", png});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The whole of standard error is compared, so a second note would fail the test too, although
    // the exit code stays 0.
    EXPECT_EQ(r.err.toStdString(), ("kurvex: Hinweis: CSV-Datei " + csv
                                    + ": Zeile 1 hat 1 Feld, die Tabelle 2; sie wurde übersprungen.\n")
                                       .toStdString());
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(KurvexCsv, TheDecimalMarkAndTheSeparatorCanBeGiven)
{
    const QString csv = Write("punkt.csv", "1.5;2\n3;4\n");
    // Without options the semicolon is found as separator and the point as decimal mark: two
    // columns and no message.
    const ToolRun detected = Kurvex({"inspect", csv});
    EXPECT_EQ(detected.exitCode, 0) << detected.err.toStdString();
    EXPECT_TRUE(Json(detected)["messages"].toArray().isEmpty()) << detected.out.toStdString();
    EXPECT_EQ(Json(detected)["values"].toObject()["cols"].toInt(), 2);

    // Taken as they stand, "1.5" is no number of the table.
    const ToolRun comma = Kurvex({"inspect", csv, "--decimal", "comma"});
    // Refused cell values do not make the run fail; they turn up in "messages" while the exit code
    // stays 0.
    EXPECT_EQ(comma.exitCode, 0) << comma.err.toStdString();
    EXPECT_FALSE(Json(comma)["messages"].toArray().isEmpty());

    // No line contains a comma, so "1.5;2" stays one field and the table has one column.
    const ToolRun one = Kurvex({"inspect", csv, "--separator", ","});
    EXPECT_EQ(Json(one)["values"].toObject()["cols"].toInt(), 1);

    const ToolRun bad = Kurvex({"inspect", csv, "--decimal", "dot"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.startsWith("kurvex: --decimal erwartet point oder comma, nicht 'dot'")) << bad.err.toStdString();

    const QString kxd = Write("daten.kxd", "1;2\r\n");
    // The content would be readable either way; the option is refused because of the file's
    // extension.
    const ToolRun notCsv = Kurvex({"inspect", kxd, "--decimal", "point"});
    EXPECT_EQ(notCsv.exitCode, 2);
    EXPECT_EQ(notCsv.err.toStdString(), "kurvex: --decimal gilt nur für CSV-Dateien (.csv)\n");
}

TEST_F(KurvexCsv, ABadCsvFileNamesLineAndFieldAndFails)
{
    const QString csv = Write("krumm.csv", "a,b,c\n1,2,3\n4,5\n");
    const ToolRun r = Kurvex({"inspect", csv});
    EXPECT_EQ(r.exitCode, 2);
    // No partial JSON may come out before the error is found.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.toStdString(), ("kurvex: Meldung: Fehler in der CSV-Datei " + csv
                                    + ": Zeile 3, Feld 3: Das Feld fehlt. Die Zeile hat 2 Felder, Zeile 1 hat 3.\n")
                                       .toStdString());
}

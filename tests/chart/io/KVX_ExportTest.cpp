// The picture export as the user starts it from the toolbar: the dialog, the files and
// clipboard contents it makes, the failures and the repaint afterwards.
#include "chart/io/KVX_Export.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/dialogs/KVX_CopyToClipboard.h"
#include "chart/widgets/KVX_Toolbar.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

// Exports pictures from a live chart by real mouse and key events, then checks the files,
// clipboard data and messages that result. ExportTest builds a shown chart for each test; Export
// queues a scripted answer, clears the area's two dirty flags and clicks the toolbar button, and
// that order matters because the click opens a modal dialog. The queued script works the dialog's
// own widgets according to an ExportChoice. Results are read back with Qt's image readers or, for
// metafiles, by walking the raw records. The dirty flags afterwards tell whether the area will lay
// itself out and repaint.
const char* const kFailurePrefix = "TGraphicArea.CopyToClipboard: Konnte nicht in Datei ";

// Clicks near the left edge, where a radio button has its indicator. In the middle of a wide
// button the click can land beyond the label, where Qt ignores it.
void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

// What a user does in "Grafik exportieren": pick the format, the target and a name, then OK.
struct ExportChoice {
    bool metafile = false;
    bool toFile = false;
    std::string name = {};   // typed into the file field when not empty
    bool ok = true;
};

// The choice is copied into the script, which runs later, inside the modal dialog.
ScriptedDialogs::ModalScript Answer(const ExportChoice& c)
{
    return [c](QDialog& dialog) {
        // The cast to a reference throws if some other dialog opens, so a wrong dialog cannot be
        // answered by mistake.
        auto& dlg = dynamic_cast<TKVX_CopyToClipboardDlg&>(dialog);
        // False clicks nothing: the tests count on a fresh dialog starting with bitmap and
        // clipboard.
        if (c.metafile)
            Click(dlg.RadioGroupFormatItem1);
        if (c.toFile) {
            Click(dlg.RadioButtonFile);
            if (!c.name.empty()) {
                // keyClicks inserts at the cursor, so a name already in the field would otherwise
                // mix with the typed one.
                dlg.EditFilename->clear();
                QTest::keyClicks(dlg.EditFilename, QString::fromStdString(c.name));
            }
        }
        QTest::mouseClick(c.ok ? dlg.BitBtnOK : dlg.BitBtnAbort, Qt::LeftButton);
    };
}

// Splits a metafile into pairs of record type and whole record. A record begins with its type and
// its size, 4 bytes each, and the size includes these 8 bytes; offsets into the returned string
// therefore count from the record's start. At a broken record the test fails and the records found
// so far are returned.
std::vector<std::pair<uint32_t, std::string>> EmfRecords(const std::string& bytes)
{
    std::vector<std::pair<uint32_t, std::string>> out;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        uint32_t type, size;
        std::memcpy(&type, bytes.data() + at, 4);
        std::memcpy(&size, bytes.data() + at + 4, 4);
        // A size of 0 would keep the loop on the same spot for ever. The last condition stops
        // records that run past the end: size 12 at offset 92 of 100 bytes gives 104 and is
        // refused.
        if (size < 8 || size % 4 || at + size > bytes.size()) {
            ADD_FAILURE() << "broken record at " << at;
            break;
        }
        out.emplace_back(type, bytes.substr(at, size));
        at += size;
    }
    return out;
}

// Copies the bytes because the offset need not be aligned for a direct read. The caller must see
// to it that at + 4 does not pass the end.
uint32_t U32(const std::string& s, size_t at)
{
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

// Puts a zero byte after each byte, which is little-endian UTF-16 for ASCII only: "Jan" becomes J
// 0 a 0 n 0. "Mär" could not be searched this way.
std::string Utf16(const std::string& s)
{
    std::string out;
    for (char c : s) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

class ExportTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        CurrentScriptedDialogs()->Clear();
        chart = std::make_unique<TKurvex>();
        chart->resize(604, 404);
        chart->Loaded();
        chart->show();
        chart->SetFirstRowHeader(true);
        chart->SetFirstColHeader(true);
        // The first row gives the category names and the first column the series names, which
        // leaves two series of three values.
        const std::vector<std::vector<std::string>> rows = {
            {"", "Jan", "Feb", "Mär"}, {"Umsatz", "3", "5", "4"}, {"Kosten", "2", "1", "3"}};
        chart->SetRowCount(3);
        chart->SetColCount(4);
        // SetCell takes the column before the row, the reverse of the index order in rows.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                chart->SetCell(int32_t(c), int32_t(r), rows[r][c]);
        chart->SetGraphicType(gtDotsLines);
        chart->SetLegend(leAlignRight);
        chart->SetLegendSize(30);
        chart->SetLegendColCount(1);
        chart->Redraw();
        // The clipboard belongs to the whole application, so contents from an earlier test could
        // pass for an export.
        QApplication::clipboard()->clear();
    }
    TKVX_GraphicArea& Area() { return chart->GraphicArea(); }
    // The toolbar's export button with the dialog answered as given.
    void Export(const ExportChoice& c)
    {
        ScriptedDialogs::Answer answer(Answer(c));
        CurrentScriptedDialogs()->Push(answer);
        // Both flags start false, so a true one afterwards comes from the export and not from
        // building the chart.
        Area().SetLayoutDirty(false);
        Area().SetPictureDirty(false);
        QTest::mouseClick(chart->Toolbar().Button(tbButtonCopyToClipboard), Qt::LeftButton);
    }
    // Holds messages only: the export dialog itself appears in Log but not here, so an empty list
    // means nothing was reported.
    std::vector<std::string> Shown() const { return CurrentScriptedDialogs()->Texts(); }

    std::unique_ptr<TKurvex> chart;
};

TEST_F(ExportTest, TheToolbarButtonIsEnabledAndOpensTheDialog)
{
    EXPECT_TRUE(chart->Toolbar().ButtonEnabled(tbButtonCopyToClipboard));
    Export({.ok = false});
    const auto& log = CurrentScriptedDialogs()->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].request, ScriptedDialogs::Request::RunModal);
    EXPECT_EQ(log[0].text, "Grafik exportieren");
}

TEST_F(ExportTest, ABitmapFileShowsTheDiagramOnWhiteAndTheAreaRepaints)
{
    const std::string name = Path("UMSATZ.BMP");
    Export({.toFile = true, .name = name});
    EXPECT_TRUE(Shown().empty());
    QImage written;
    ASSERT_TRUE(written.load(QString::fromStdString(name), "BMP"));
    EXPECT_EQ(written.size(), Area().size());
    EXPECT_EQ(written.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);   // white, not the window's grey
    // The same picture the bitmap renderer gives: frame, legend and objects, no marks.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              RenderBitmap(Area()).convertToFormat(QImage::Format_RGB32));
    const TKVX_Layout& L = Area().Layout();
    // The frame runs one pixel outside the plot rectangle; with alpha masked off, black is 0.
    EXPECT_EQ(written.pixel(L.PlotLeft - 1, L.PlotBottom + 1) & 0xFFFFFF, 0u);   // the frame's corner
    EXPECT_TRUE(Area().LayoutDirty());
    EXPECT_TRUE(Area().PictureDirty());
}

TEST_F(ExportTest, AMetafileOfThreeDWithLegendHoldsHeaderTextsAndEnd)
{
    chart->SetDimension(dim3D);
    const std::string name = Path("DIAGRAMM.EMF");
    Export({.metafile = true, .toFile = true, .name = name});
    EXPECT_TRUE(Shown().empty());
    const std::string bytes = ReadFileBytes(name);
    const auto records = EmfRecords(bytes);
    ASSERT_GE(records.size(), 3u);
    const std::string& header = records.front().second;
    EXPECT_EQ(records.front().first, 1u);
    EXPECT_EQ(U32(header, 4), 108u + 36u);   // header and its description
    // The bounds are inclusive: an area 600 wide has 599 as its right edge.
    EXPECT_EQ(U32(header, 16), uint32_t(Area().width() - 1));
    EXPECT_EQ(U32(header, 20), uint32_t(Area().height() - 1));
    // The header's totals must agree with the real file length and with the number of records
    // walked.
    EXPECT_EQ(U32(header, 48), bytes.size());
    EXPECT_EQ(U32(header, 52), records.size());
    // Type 14 is the end-of-file record, so nothing may follow it.
    EXPECT_EQ(records.back().first, 14u);
    // The legend's series names and a category label are texts of the file.
    for (const char* text : {"Umsatz", "Kosten", "Jan"})
        EXPECT_NE(bytes.find(Utf16(text)), std::string::npos) << text;
    // Frame first, then the legend: the first text is a tick label, not a series name.
    size_t firstText = 0;
    while (firstText < records.size() && records[firstText].first != 84)
        ++firstText;
    // Without a text record the index would stand past the end in the next line.
    ASSERT_LT(firstText, records.size());
    EXPECT_EQ(records[firstText].second.find(Utf16("Umsatz")), std::string::npos);
    EXPECT_TRUE(Area().LayoutDirty());
}

TEST_F(ExportTest, TheClipboardGetsBitmapAndPngOrMetafileAndSvg)
{
    Export(ExportChoice{});
    const QMimeData* bitmap = QApplication::clipboard()->mimeData();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->hasImage());
    QImage bmp, png;
    ASSERT_TRUE(bmp.loadFromData(bitmap->data("image/bmp"), "BMP"));
    ASSERT_TRUE(png.loadFromData(bitmap->data("image/png"), "PNG"));
    EXPECT_EQ(bmp.size(), Area().size());
    // QImage treats images of different formats as unequal, so both are brought to one format
    // first.
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), png.convertToFormat(QImage::Format_RGB32));

    Export({.metafile = true});
    // Fetched again because the second export replaces the clipboard contents; the earlier pointer
    // must not be used from here on.
    const QMimeData* vector = QApplication::clipboard()->mimeData();
    ASSERT_NE(vector, nullptr);
    for (const char* type : kEmfMimeTypes) {
        const QByteArray emf = vector->data(type);
        // Stops before the signature at bytes 40 to 43 is read from data that is too short.
        ASSERT_GE(emf.size(), 108) << type;
        EXPECT_EQ(std::memcmp(emf.constData() + 40, " EMF", 4), 0);
    }
    const QByteArray svg = vector->data("image/svg+xml");
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("Umsatz"));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ExportTest, AnUnwritableFileIsReportedAndTheOldFileStays)
{
    const std::string name = Path("ALT.BMP");
    WriteFileAtomically(name, "altes Bild");
    {
        // The old file's 10 bytes are written before the limit, and the block confines the limit
        // to this one export.
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Applied());
        Export({.toFile = true, .name = name});
    }
    EXPECT_EQ(Shown(), std::vector<std::string>{kFailurePrefix + name + " schreiben"});
    EXPECT_EQ(ReadFileBytes(name), "altes Bild");
    // The old file is the only entry, so no half-written temporary file stays beside it.
    EXPECT_EQ(Entries(), QStringList{"ALT.BMP"});
    // A failed export asks for the repaint just as a successful one does.
    EXPECT_TRUE(Area().LayoutDirty());
    EXPECT_TRUE(Area().PictureDirty());

    // A folder that does not exist, for the metafile.
    CurrentScriptedDialogs()->Clear();
    const std::string missing = Path("fehlt") + "/BILD.EMF";
    Export({.metafile = true, .toFile = true, .name = missing});
    EXPECT_EQ(Shown(), std::vector<std::string>{kFailurePrefix + missing + " schreiben"});
    EXPECT_FALSE(FileExists(missing));
    EXPECT_TRUE(Area().LayoutDirty());
}

TEST_F(ExportTest, CancellingChangesNothing)
{
    QApplication::clipboard()->setText("vorher");
    const std::string name = Path("NICHT.BMP");
    // Target and name are filled in before the abort, so the test shows that entered choices are
    // dropped.
    Export({.toFile = true, .name = name, .ok = false});
    EXPECT_FALSE(FileExists(name));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "vorher");
    // Unlike a failure, a cancelled export leaves both flags as Export set them.
    EXPECT_FALSE(Area().LayoutDirty());
    EXPECT_FALSE(Area().PictureDirty());
    EXPECT_TRUE(Shown().empty());
}

}   // namespace

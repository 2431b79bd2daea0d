// The metafile canvas: its records read back one by one, and the file read by a real
// EMF reader (emf2svg-conv), whose SVG must show what was drawn.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/EmfCanvas.h"
#include "platform/Exception.h"
#include "platform/QtCanvas.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

// One record with its two leading fields kept in the data, so the offsets used in the tests count
// from the start of the record: type at 0, size at 4, contents from 8.
struct EmfRecord {
    uint32_t type = 0;
    std::string data;   // the whole record, type and size included
    uint32_t U32(size_t at) const
    {
        // Copied bytewise because the offset need not be aligned in the string. The caller has to
        // make sure that four bytes are there.
        uint32_t v = 0;
        std::memcpy(&v, data.data() + at, 4);
        return v;
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
};

// Splits a metafile into its records; a size that is no multiple of 4 or runs past
// the end fails the test.
std::vector<EmfRecord> Records(const std::string& bytes)
{
    std::vector<EmfRecord> out;
    size_t at = 0;
    // Eight bytes are the least a record needs for type and size. A shorter remainder ends the
    // loop and is reported by the final comparison with the file size.
    while (at + 8 <= bytes.size()) {
        uint32_t type, size;
        std::memcpy(&type, bytes.data() + at, 4);
        std::memcpy(&size, bytes.data() + at + 4, 4);
        EXPECT_EQ(size % 4, 0u) << "record " << type << " at " << at;
        EXPECT_GE(size, 8u);
        // Leaving the loop is essential: a size of 0 would never advance, and one that is too
        // large would yield a truncated record whose fields cannot be read.
        if (size < 8 || at + size > bytes.size()) {
            ADD_FAILURE() << "record " << type << " at " << at << " runs past the end";
            break;
        }
        out.push_back({type, bytes.substr(at, size)});
        at += size;
    }
    EXPECT_EQ(at, bytes.size());
    return out;
}

// Keeps the order of the file, so indexes into the result follow the order of drawing.
std::vector<EmfRecord> OfType(const std::vector<EmfRecord>& records, uint32_t type)
{
    std::vector<EmfRecord> out;
    for (const EmfRecord& r : records)
        if (r.type == type)
            out.push_back(r);
    return out;
}

// The position is in bytes and the count in UTF-16 units, so twice as many bytes are copied. The
// range is not checked.
std::u16string Utf16At(const EmfRecord& r, size_t at, size_t count)
{
    std::u16string s(count, u'\0');
    std::memcpy(s.data(), r.data.data() + at, count * 2);
    return s;
}

class EmfFileTest : public TempFolderTest {};

// Record type numbers of the EMF format that the tests look for; records of other types are passed
// over by OfType.
constexpr uint32_t kHeader = 1, kPolylineTo = 6, kEof = 14, kSetRop2 = 20, kSetTextColor = 24, kMoveTo = 27,
                   kIntersectClip = 30, kSaveDc = 33, kRestoreDc = 34, kSelectObject = 37, kCreatePen = 38,
                   kCreateBrush = 39, kEllipse = 42, kRectangle = 43, kLineTo = 54, kStretchDiBits = 81,
                   kCreateFont = 82, kTextOut = 84, kExtCreatePen = 95;

TEST(EmfCanvas, HeaderCountsBoundsAndEndRecordMatchTheFile)
{
    EmfCanvas c(400, 300);
    c.Rectangle(10, 10, 390, 290);
    c.MoveTo(0, 0);
    c.LineTo(399, 299);
    c.TextOut(5, 5, "x");
    const std::string bytes = c.Finish();
    const auto records = Records(bytes);
    ASSERT_GE(records.size(), 2u);

    const EmfRecord& h = records.front();
    EXPECT_EQ(h.type, kHeader);
    // Stored little-endian, the signature bytes are 20 45 4D 46. The next field is the format
    // version.
    EXPECT_EQ(h.U32(40), 0x464D4520u);   // " EMF"
    EXPECT_EQ(h.U32(44), 0x10000u);
    // Bounds in pixels and frame in 0.01 mm, both inclusive, cover the whole picture.
    EXPECT_EQ((std::vector<int32_t>{h.I32(8), h.I32(12), h.I32(16), h.I32(20)}),
              (std::vector<int32_t>{0, 0, 399, 299}));
    // At 96 pixels per inch, 400 pixels are 400 * 2540 / 96 = 10583.3 hundredths of a millimetre
    // and 300 pixels are 7937.5, rounded to 7938. One is taken off each because the last unit
    // belongs to the frame.
    EXPECT_EQ((std::vector<int32_t>{h.I32(24), h.I32(28), h.I32(32), h.I32(36)}),
              (std::vector<int32_t>{0, 0, 10583 - 1, 7938 - 1}));
    // File size and record count are known only once the last record exists, so the header has to
    // agree with what was written after it.
    EXPECT_EQ(h.U32(48), bytes.size());
    EXPECT_EQ(h.U32(52), records.size());
    // The description follows the 108-byte header.
    const uint32_t descChars = h.U32(60), descOffset = h.U32(64);
    EXPECT_EQ(descOffset, 108u);
    EXPECT_EQ(Utf16At(h, descOffset, 6), u"Kurvex");
    // The description length is in characters, hence the doubling; the text must end inside the
    // header record.
    EXPECT_LE(descOffset + descChars * 2, h.data.size());
    // Every object handle used lies inside the table the header announces.
    uint16_t handles;
    // The handle count is a 16-bit field. With n entries the valid handles run up to n - 1, and
    // the format reserves entry 0 for the metafile itself, so creating two objects needs at least
    // three entries.
    std::memcpy(&handles, h.data.data() + 56, 2);
    for (uint32_t type : {kCreatePen, kExtCreatePen, kCreateBrush, kCreateFont})
        for (const EmfRecord& r : OfType(records, type))
            EXPECT_LT(r.U32(8), handles);

    const EmfRecord& eof = records.back();
    EXPECT_EQ(eof.type, kEof);
    EXPECT_EQ(eof.data.size(), 20u);
    // The end record repeats its own size in its last four bytes, at offset 16 of 20.
    EXPECT_EQ(eof.U32(16), 20u);
    EXPECT_EQ(OfType(records, kEof).size(), 1u);

    // Drawing after the end changes nothing.
    c.LineTo(5, 5);
    // Finish may be called again: it returns the same bytes, without the line drawn in between.
    EXPECT_EQ(c.Finish(), bytes);
}

TEST(EmfCanvas, PensAndBrushesBecomeTheirDeviceStyles)
{
    struct PenCase {
        TPen pen;
        uint32_t style, width;
    };
    const PenCase pens[] = {
        {{clRed, 1, psSolid}, 0, 1},   {{clRed, 1, psDash}, 1, 1},       {{clRed, 1, psDot}, 2, 1},
        {{clRed, 1, psDashDot}, 3, 1}, {{clRed, 1, psDashDotDot}, 4, 1}, {{clRed, 1, psInsideFrame}, 6, 1},
    };
    for (const PenCase& pc : pens) {
        EmfCanvas c(50, 50);
        c.SetPen(pc.pen);
        c.MoveTo(0, 0);
        c.LineTo(10, 10);
        const auto created = OfType(Records(c.Finish()), kCreatePen);
        // Fatal, because the next lines index the first record. It also shows that one pen in use
        // makes one pen record.
        ASSERT_EQ(created.size(), 1u) << int(pc.pen.style);
        EXPECT_EQ(created[0].U32(12), pc.style) << int(pc.pen.style);
        EXPECT_EQ(created[0].U32(16), pc.width);
        // A COLORREF holds red in the lowest byte and blue in the third, so red is 0x0000FF and
        // blue, further down, 0xFF0000. The width before it is a point of two numbers, which is
        // why the colour sits at 24 and not at 20.
        EXPECT_EQ(created[0].U32(24), 0x0000FFu);   // COLORREF of red
    }
    // Wide pens draw solid, as a geometric pen of their width.
    {
        EmfCanvas c(50, 50);
        // The dash style is asked for on purpose: at width 3 it must be dropped, leaving only the
        // geometric flag in the style field.
        c.SetPen(TPen{clRed, 3, psDash});
        c.MoveTo(0, 0);
        c.LineTo(10, 10);
        const auto records = Records(c.Finish());
        EXPECT_TRUE(OfType(records, kCreatePen).empty());
        const auto created = OfType(records, kExtCreatePen);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].U32(28), 0x00010000u);   // geometric, solid
        EXPECT_EQ(created[0].U32(32), 3u);
        EXPECT_EQ(created[0].U32(36), 0u);   // solid brush
        EXPECT_EQ(created[0].U32(40), 0x0000FFu);
    }

    struct BrushCase {
        TBrushStyle style;
        uint32_t device, hatch;
    };
    // Device style 0 is a solid brush, whose hatch field stays 0; style 2 is a hatched one, with
    // the direction numbered 0 to 5.
    const BrushCase brushes[] = {{bsSolid, 0, 0},     {bsHorizontal, 2, 0}, {bsVertical, 2, 1}, {bsFDiagonal, 2, 2},
                                 {bsBDiagonal, 2, 3}, {bsCross, 2, 4},      {bsDiagCross, 2, 5}};
    for (const BrushCase& bc : brushes) {
        EmfCanvas c(50, 50);
        c.SetBrush(TBrush{clBlue, bc.style});
        c.Rectangle(1, 1, 20, 20);
        const auto created = OfType(Records(c.Finish()), kCreateBrush);
        ASSERT_EQ(created.size(), 1u) << int(bc.style);
        EXPECT_EQ(created[0].U32(12), bc.device) << int(bc.style);
        EXPECT_EQ(created[0].U32(16), 0xFF0000u);   // blue
        EXPECT_EQ(created[0].U32(20), bc.hatch) << int(bc.style);
    }

    // A cleared pen and brush select the stock objects and create nothing.
    EmfCanvas c(50, 50);
    c.SetPen(TPen{clBlack, 1, psClear});
    c.SetBrush(TBrush{clBlack, bsClear});
    c.Rectangle(0, 0, 10, 10);
    const auto records = Records(c.Finish());
    EXPECT_TRUE(OfType(records, kCreatePen).empty());
    EXPECT_TRUE(OfType(records, kCreateBrush).empty());
    std::vector<uint32_t> selected;
    for (const EmfRecord& r : OfType(records, kSelectObject))
        selected.push_back(r.U32(8));
    // The top bit marks a stock object and the rest is its number: 8 is the empty pen, 5 the empty
    // brush. The pen is selected before the brush.
    EXPECT_EQ(selected, (std::vector<uint32_t>{0x80000008u, 0x80000005u}));
    // Without a pen the device would leave the last row and column unfilled.
    const auto rect = OfType(records, kRectangle);
    ASSERT_EQ(rect.size(), 1u);
    // The corner given as 10, 10 is written as 11, 11 to make up for the missing outline.
    EXPECT_EQ((std::vector<int32_t>{rect[0].I32(8), rect[0].I32(12), rect[0].I32(16), rect[0].I32(20)}),
              (std::vector<int32_t>{0, 0, 11, 11}));
}

TEST(EmfCanvas, ObjectsAreMadeOnceAndInvertingModesSetTheRasterOperation)
{
    EmfCanvas c(100, 100);
    for (int i = 0; i < 5; ++i) {
        // Passes 0, 2 and 4 ask for blue, 1 and 3 for red. Going back to a colour must reuse its
        // pen, so five passes create two pens and the inverting black one below is the third.
        c.SetPen(TPen{i % 2 ? clRed : clBlue, 1, psSolid});
        c.Rectangle(i, i, 50, 50);
    }
    c.SetPen(TPen{clBlack, 1, psSolid, pmNot});
    c.Ellipse(0, 0, 10, 10);
    const auto records = Records(c.Finish());
    EXPECT_EQ(OfType(records, kCreatePen).size(), 3u);
    std::vector<uint32_t> rops;
    for (const EmfRecord& r : OfType(records, kSetRop2))
        rops.push_back(r.U32(8));
    // Five rectangles in copy mode write the mode once; it is written again only when it changes.
    EXPECT_EQ(rops, (std::vector<uint32_t>{13, 6}));   // copy, then invert
    EXPECT_EQ(OfType(records, kEllipse).size(), 1u);
}

TEST(EmfCanvas, ConnectedLinesBecomeOnePolylineThatStopsAtAPenChange)
{
    EmfCanvas c(100, 100);
    c.MoveTo(0, 0);
    c.LineTo(10, 0);
    c.LineTo(10, 10);
    c.LineTo(0, 10);
    // The pen change has to write out the lines collected so far, or they would be drawn in red
    // too.
    c.SetPen(TPen{clRed, 1, psSolid});
    c.LineTo(0, 0);
    const auto records = Records(c.Finish());
    // The polyline leaves the device position at its last point, so the red line can start from 0,
    // 10 without another move.
    ASSERT_EQ(OfType(records, kMoveTo).size(), 1u);
    const auto poly = OfType(records, kPolylineTo);
    ASSERT_EQ(poly.size(), 1u);
    EXPECT_EQ((std::vector<int32_t>{poly[0].I32(8), poly[0].I32(12), poly[0].I32(16), poly[0].I32(20)}),
              (std::vector<int32_t>{0, 0, 10, 10}));
    // Three points for three lines: the start comes from the move record and is not repeated. Each
    // point takes eight bytes from offset 28 on.
    EXPECT_EQ(poly[0].U32(24), 3u);
    EXPECT_EQ((std::vector<int32_t>{poly[0].I32(28), poly[0].I32(32), poly[0].I32(36), poly[0].I32(40)}),
              (std::vector<int32_t>{10, 0, 10, 10}));
    const auto line = OfType(records, kLineTo);
    // A single line after the change stays a plain line record. It names its end point only.
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].I32(8), 0);
    EXPECT_EQ(line[0].I32(12), 0);
}

TEST(EmfCanvas, TextIsUtf16WithItsFontColourAndTurn)
{
    EmfCanvas c(200, 100);
    TFont f;
    f.name = "Arial";
    f.height = -13;
    f.style = fsBold | fsItalic;
    f.color = clGreen;
    // In tenths of a degree, so the text is turned by 90 degrees.
    f.orientation = 900;
    c.SetFont(f);
    c.TextOut(12, 34, "Größe");
    // Windows-1252 bytes read as such.
    c.TextOut(0, 0, std::string("\xC4pfel", 5));
    const auto records = Records(c.Finish());

    const auto fonts = OfType(records, kCreateFont);
    // Both texts share one font record and, below, one colour record: unchanged settings are not
    // written twice.
    ASSERT_EQ(fonts.size(), 1u);
    const EmfRecord& font = fonts[0];
    EXPECT_EQ(font.I32(12), -13);           // height as the platform counts it
    EXPECT_EQ(font.I32(20), 900);           // escapement
    EXPECT_EQ(font.I32(28), 700);           // bold
    EXPECT_EQ(uint8_t(font.data[32]), 1);   // italic
    EXPECT_EQ(Utf16At(font, 40, 5), u"Arial");

    const auto colours = OfType(records, kSetTextColor);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].U32(8), 0x008000u);

    const auto texts = OfType(records, kTextOut);
    ASSERT_EQ(texts.size(), 2u);
    const EmfRecord& t = texts[0];
    EXPECT_EQ(t.I32(36), 12);   // reference point: the text's top-left corner
    EXPECT_EQ(t.I32(40), 34);
    // The record stores its string and its advances at offsets counted from the start of the
    // record, so they are looked up instead of assumed.
    const uint32_t chars = t.U32(44), offString = t.U32(48), offDx = t.U32(72);
    // "Größe" is seven bytes in UTF-8 but five UTF-16 units; the record counts units.
    EXPECT_EQ(chars, 5u);
    EXPECT_EQ(Utf16At(t, offString, chars), u"Größe");
    // Advances sum to the width the canvas measures.
    int sum = 0;
    // There is one 32-bit advance for each UTF-16 unit.
    for (uint32_t i = 0; i < chars; ++i)
        sum += t.I32(offDx + 4 * i);
    EXPECT_EQ(sum, c.TextWidth("Größe"));
    EXPECT_EQ(Utf16At(texts[1], texts[1].U32(48), 5), u"Äpfel");
}

TEST(EmfCanvas, AdvancesAreTheGrowthOfEachStartOfTheText)
{
    // Pairs the font kerns, marks on their letters, surrogate pairs, scripts that join
    // their letters, a line break and a tab, and a long text with all of it.
    std::string mixed;
    for (int i = 0; i < 20; ++i)
        mixed += "AVATo Wa fi ffl \xC3\xA4\xCC\x88 \xF0\x9F\x98\x80 \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 ";
    const std::string texts[] = {
        "AVAWAYToTaTeWaYoLTFP.,",
        "Gr\xC3\xB6\xC3\x9F" "e a\xCC\x88o\xCC\x88",
        "\xF0\x9F\x98\x80x\xF0\x9D\x90\x80",
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
        "zwei\nZeilen",
        "mit\tTab",
        mixed,
    };
    // Two heights, so that the advances are checked at different sizes and roundings.
    for (int height : {-13, -29}) {
        EmfCanvas c(200, 100);
        TFont f;
        f.name = "Arial";
        f.height = height;
        c.SetFont(f);
        for (const std::string& text : texts)
            c.TextOut(0, 0, text);
        const auto records = OfType(Records(c.Finish()), kTextOut);
        // Even the texts with a line break or a tab give a single record each, which lets record k
        // be paired with text k.
        ASSERT_EQ(records.size(), std::size(texts));
        // Measures with the font the canvas should be using, at 96 dpi, as a reference taken
        // straight from Qt.
        const QFontMetrics fm(ToQFont(f, 96));
        for (size_t k = 0; k < records.size(); ++k) {
            const EmfRecord& t = records[k];
            const QString decoded = QString::fromUtf8(texts[k].data(), qsizetype(texts[k].size()));
            // Fatal because the loop below reads one advance for each unit of the decoded text.
            ASSERT_EQ(t.U32(44), uint32_t(decoded.size()));
            const uint32_t offDx = t.U32(72);
            int mismatches = 0;
            for (qsizetype i = 0; i < decoded.size(); ++i) {
                // The advance of unit i is the width of the first i + 1 units less that of the
                // first i. For "AV" the kerning therefore lands in the entry of the V, and the
                // entries add up to the width of the whole text, which widths of single letters
                // would not.
                const int before = i == 0 ? 0 : fm.horizontalAdvance(decoded.left(i));
                const int expected = fm.horizontalAdvance(decoded.left(i + 1)) - before;
                // Reports at most three differences per text, so that one wrong long text does not
                // flood the output.
                if (t.I32(offDx + 4 * size_t(i)) != expected && ++mismatches <= 3)
                    ADD_FAILURE() << "text " << k << " height " << height << ", unit " << i << ": "
                                  << t.I32(offDx + 4 * size_t(i)) << " instead of " << expected;
            }
            // The right bound less the left one is the full text width, without the minus one of
            // the header bounds.
            EXPECT_EQ(t.I32(16) - t.I32(8), fm.horizontalAdvance(decoded)) << "bounds of text " << k;
        }
    }
}

TEST(EmfCanvas, ClipIsASavedStateThatClearingRestores)
{
    EmfCanvas c(100, 100);
    c.SetClipRect(TRect{5, 6, 50, 60});
    c.Rectangle(0, 0, 100, 100);
    // The first clip has to be restored before the second is set. Clips in a device only
    // intersect, and 5, 6, 50, 60 shares no area with 1, 2, 3, 4, so nothing would be visible.
    c.SetClipRect(TRect{1, 2, 3, 4});   // replaces the first clip
    c.ClearClip();
    c.ClearClip();                 // nothing left to clear
    c.Rectangle(0, 0, 100, 100);   // the objects selected in the clip are selected again
    const auto records = Records(c.Finish());
    std::vector<uint32_t> order;
    for (const EmfRecord& r : records)
        if (r.type == kSaveDc || r.type == kRestoreDc || r.type == kIntersectClip)
            order.push_back(r.type);
    // Each save has its restore, and the second ClearClip adds none; a surplus restore would find
    // no saved state.
    EXPECT_EQ(order, (std::vector<uint32_t>{kSaveDc, kIntersectClip, kRestoreDc, kSaveDc, kIntersectClip, kRestoreDc}));
    const auto clips = OfType(records, kIntersectClip);
    EXPECT_EQ((std::vector<int32_t>{clips[0].I32(8), clips[0].I32(12), clips[0].I32(16), clips[0].I32(20)}),
              (std::vector<int32_t>{5, 6, 50, 60}));
    // The pen chosen inside the first clip was lost with it and is selected anew.
    EXPECT_EQ(OfType(records, kSelectObject).size(), 4u);
}

TEST(EmfCanvas, PicturesAreStoredAsBottomUpBitmaps)
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, 0xFFFF0000);   // top-left red
    img.setPixel(1, 0, 0xFF00FF00);
    img.setPixel(0, 1, 0xFF0000FF);   // bottom-left blue
    img.setPixel(1, 1, 0xFFFFFFFF);
    EmfCanvas c(10, 10);
    // The corners 1, 1 and 9, 9 give a target of 8 by 8 pixels.
    c.StretchDraw(TRect{1, 1, 9, 9}, img);
    const auto bits = OfType(Records(c.Finish()), kStretchDiBits);
    ASSERT_EQ(bits.size(), 1u);
    const EmfRecord& b = bits[0];
    EXPECT_EQ(b.I32(72), 8);   // destination width and height
    EXPECT_EQ(b.I32(76), 8);
    const uint32_t offBits = b.U32(56);
    // A row is two pixels of four bytes. The data therefore starts with the blue bottom-left
    // pixel, and the red top-left one follows eight bytes later.
    EXPECT_EQ(b.U32(offBits), 0xFF0000FFu);   // first stored row is the bottom one
    EXPECT_EQ(b.U32(offBits + 8), 0xFFFF0000u);
}

TEST_F(EmfFileTest, SaveWritesTheWholeFileAndAFailureKeepsTheOldOne)
{
    const std::string name = Path("BILD.EMF");
    // The old content that must survive the failed save below.
    WriteFileAtomically(name, "alt");
    EmfCanvas c(20, 20);
    c.Rectangle(0, 0, 10, 10);
    {
        // The limit makes the write fail partway. It holds for this block only, so the later save
        // can succeed.
        FileSizeLimit limit(64);   // less than the header alone
        // Without a limit in force the save would succeed and the test would prove nothing.
        ASSERT_TRUE(limit.Applied());
        EXPECT_THROW(c.SaveToFile(name), Exception);
    }
    EXPECT_EQ(Read(name), "alt");
    EXPECT_EQ(Entries(), QStringList{"BILD.EMF"});   // no temporary file left
    // The same canvas is saved again: the failed attempt has not used up the drawing.
    c.SaveToFile(name);
    EXPECT_EQ(Read(name), c.Finish());
}

// A real reader: the SVG that emf2svg-conv makes of our file shows the frame, a line and a text.
TEST(EmfCanvas, AnEmfReaderShowsFrameLineAndText)
{
    const QString tool = QStandardPaths::findExecutable("emf2svg-conv");
    // A missing tool fails the test; it is not skipped.
    ASSERT_FALSE(tool.isEmpty()) << "emf2svg-conv fehlt (scripts/install-deps.sh installiert es)";
    QTemporaryDir dir;
    const QString emf = dir.filePath("t.emf"), svg = dir.filePath("t.svg");

    EmfCanvas c(300, 200);
    c.SetPen(TPen{clBlack, 1, psSolid});
    // The clear style leaves the rectangle as a mere frame, whatever the colour.
    c.SetBrush(TBrush{clWhite, bsClear});
    c.Rectangle(20, 10, 280, 180);
    c.SetPen(TPen{clRed, 1, psSolid});
    c.MoveTo(20, 180);
    c.LineTo(150, 40);
    c.LineTo(280, 100);
    TFont f;
    f.color = clBlue;
    c.SetFont(f);
    c.TextOut(100, 185, "Umsatz 1,5 €");
    c.SaveToFile(emf.toStdString());

    QProcess p;
    p.start(tool, {"-i", emf, "-o", svg});
    // Waits up to 20 seconds, so a converter that hangs ends the test instead of blocking the run.
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::string text;
    ASSERT_TRUE(ReadWholeFile(svg.toStdString(), text));
    // The reader gives width and height instead of the far corner: 280 - 20 = 260 and 180 - 10 =
    // 170.
    EXPECT_NE(text.find("<rect x=\"20.0000\" y=\"10.0000\" width=\"260.0000\" height=\"170.0000\""), std::string::npos)
        << text;
    // Both lines must arrive as one path through three points, with the shared point named once.
    EXPECT_NE(text.find("M 20.0000,180.0000 L 150.0000,40.0000 L 280.0000,100.0000"), std::string::npos) << text;
    EXPECT_NE(text.find("stroke=\"#FF0000\""), std::string::npos);
    // The euro sign lies outside Latin-1, so finding it shows that the text came through as
    // Unicode. The blue fill below is the colour of the text.
    EXPECT_NE(text.find("Umsatz 1,5 €"), std::string::npos);
    EXPECT_NE(text.find("fill=\"#0000FF\""), std::string::npos);
}

}   // namespace

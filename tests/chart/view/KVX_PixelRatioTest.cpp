// The chart at a device pixel ratio and on paper at a scale: ratio 1 is the window's
// picture as ever, ratio 2 the same picture at twice the pixels, the bitmap export notes
// its physical size, and printed pens, dots, hatches and legend samples grow with the scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtEndian>

#include <memory>
#include <string>

#include "chart/io/KVX_Export.h"
#include "chart/io/KVX_PrintDiagram.h"
#include "chart/view/KVX_GraphicArea.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/RecordingPrinter.h"

namespace {

QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// Blocks of `big` (f x f each) in `region` of the logical picture that are not wholly the
// logical pixel, and the number of blocks compared.
std::pair<int, int> BlockDifferences(const QImage& small, const QImage& big, int f, const QRect& region)
{
    int differ = 0, total = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            ++total;
            bool same = true;
            for (int dy = 0; dy < f && same; ++dy)
                for (int dx = 0; dx < f && same; ++dx)
                    same = Px(big, x * f + dx, y * f + dy) == Px(small, x, y);
            differ += same ? 0 : 1;
        }
    return {differ, total};
}

// A chart of two series over four categories with a legend at the right: Nord hatched
// with a wide pen, Süd with a dashed outline.
class PixelRatioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentScriptedDialogs()->Clear();
        chart = std::make_unique<TKurvex>();
        chart->resize(424, 284);
        chart->SetToolbarVisible(false);
        chart->SetStatusbarVisible(false);
        chart->Loaded();
        chart->SetFirstRowHeader(true);
        chart->SetFirstColHeader(true);
        chart->SetRowCount(3);
        chart->SetColCount(5);
        const char* cells[3][5] = {
            {"", "Jan", "Feb", "Mär", "Apr"}, {"Nord", "3", "5", "4", "6"}, {"Süd", "2", "1", "3", "2"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                chart->SetCell(c, r, cells[r][c]);
        chart->SetGraphicType(gtBeams);
        chart->SetLegend(leAlignRight);
        chart->Redraw();
        TKVX_Serie& nord = chart->Series().Items(0);
        nord.SetBrushStyle(bsCross);
        nord.SetPenWidth(2);
        chart->Series().Items(1).SetPenStyle(psDash);
    }
    TKVX_GraphicArea& Area() { return chart->GraphicArea(); }

    // Where no text is drawn: the plot, and the legend's samples left of the names.
    std::vector<QRect> TextFreeRegions()
    {
        const TKVX_Layout& L = Area().Layout();
        const QRect plot(L.PlotLeft, L.PlotBottom - L.PlotHeight + 1, L.PlotWidth - 1, L.PlotHeight - 2);
        const TRect& g = L.LegendRect;
        const QRect samples(g.Left, g.Top, 44, g.Bottom - g.Top);
        return {plot, samples};
    }

    std::unique_ptr<TKurvex> chart;
};

TEST_F(PixelRatioTest, AtRatioOneThePictureIsTheWindowsPicture)
{
    const QImage window = Area().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = Area().PictureAt(1);
    EXPECT_EQ(picture.devicePixelRatio(), 1);
    EXPECT_EQ(picture, Area().Picture());
    EXPECT_EQ(picture, window);
    EXPECT_EQ(Area().PixelRatio(), 1);
}

TEST_F(PixelRatioTest, ARatio2PictureHasTwiceThePixelsAndTheSameContentWhereNoTextIs)
{
    for (TKVX_Dimension dimension : {dim2D, dim3D}) {
        chart->SetDimension(dimension);
        chart->Redraw();
        const QImage one = Area().PictureAt(1);
        const TKVX_Layout layout = Area().Layout();
        const QImage two = Area().PictureAt(2);
        // Laid out in the area's own pixels, whatever the ratio.
        EXPECT_EQ(Area().Layout().PlotLeft, layout.PlotLeft);
        EXPECT_EQ(Area().Layout().PlotWidth, layout.PlotWidth);
        ASSERT_EQ(two.size(), one.size() * 2);
        EXPECT_EQ(two.devicePixelRatio(), 2);
        for (const QRect& region : TextFreeRegions()) {
            const auto [differ, total] = BlockDifferences(one, two, 2, region);
            EXPECT_GT(total, 1000);
            if (dimension == dim2D) {
                // Bars, hatches, dashes, frame and legend samples run along rows and columns.
                EXPECT_EQ(differ, 0) << "2D, region at " << region.left() << "," << region.top();
            } else {
                // The depth's sloped edges step at the finer resolution.
                EXPECT_LT(differ, total / 50) << "3D, region at " << region.left() << "," << region.top();
            }
        }
        // Text is drawn at the finer resolution, not enlarged: some label pixel of the
        // ratio-2 picture has a neighbour of another colour inside its block.
        const TKVX_Layout& L = Area().Layout();
        const QRect labels(0, L.PlotBottom - L.PlotHeight, L.PlotLeft - 8, L.PlotHeight);
        EXPECT_GT(BlockDifferences(one, two, 2, labels).first, 0);
    }
}

TEST_F(PixelRatioTest, TheBitmapExportAtARatioNotesItsPhysicalSize)
{
    const QImage one = RenderBitmap(Area());
    const QImage two = RenderBitmap(Area(), 2);
    ASSERT_EQ(two.size(), one.size() * 2);
    EXPECT_EQ(two.dotsPerMeterX(), 7559);   // 192 dpi: the area's size at 96 dpi
    EXPECT_EQ(two.dotsPerMeterY(), 7559);
    const QByteArray bmp = BmpBytes(two);
    ASSERT_GE(bmp.size(), 46);
    // BITMAPINFOHEADER: biXPelsPerMeter at byte 38 of the file.
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 38), 7559);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(two.save(&buffer, "PNG"));
    EXPECT_TRUE(png.contains("pHYs"));
    EXPECT_EQ(QImage::fromData(png).dotsPerMeterX(), 7559);
    // Ratio 1 keeps what the picture said before.
    EXPECT_EQ(one.dotsPerMeterX(), QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX());
}

// The window's own picture under QT_SCALE_FACTOR=2. The factor is read when the
// application starts, so without it the test runs itself once more in a process that has it.
TEST_F(PixelRatioTest, AWindowAtRatio2ShowsThePictureOfRatio2)
{
    if (qgetenv("QT_SCALE_FACTOR") != "2") {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PixelRatioTest.AWindowAtRatio2ShowsThePictureOfRatio2")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    chart->show();
    ASSERT_EQ(Area().devicePixelRatioF(), 2);
    EXPECT_EQ(Area().PixelRatio(), 2);
    const QImage window = Area().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(window.size(), Area().size() * 2);
    EXPECT_EQ(Area().Picture().size(), Area().size() * 2);
    EXPECT_EQ(Area().Picture().devicePixelRatio(), 2);
    QImage expected = Area().PictureAt(2);
    expected.setDevicePixelRatio(1);
    QImage shown = window;
    shown.setDevicePixelRatio(1);
    EXPECT_EQ(shown, expected);

    // Marks are drawn at the window's resolution too, over the copy, and leave the picture.
    chart->SetGraphicType(gtDotsLines);
    chart->Redraw();
    const QImage unmarked = Area().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = Area().Picture().copy();
    chart->Series().Items(0).SetMarked(true);
    const QImage marked = Area().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(marked.size(), unmarked.size());
    EXPECT_NE(marked, unmarked);
    EXPECT_EQ(Area().Picture(), picture);
}

class PrintedStrokesTest : public PixelRatioTest {
protected:
    void SetUp() override
    {
        PixelRatioTest::SetUp();
        printer.SetPagePixels(4800, 6600);
        SetChartPrinter(&printer);
        chart->SetGraphicType(gtDotsLines);
        chart->Redraw();
    }
    void TearDown() override { SetChartPrinter(nullptr); }

    RecordingPrinter::Page PrintAt(int scale)
    {
        printer.Reset();
        PrintPages(Area(), printer, scale, 1);
        EXPECT_EQ(printer.Jobs().size(), 1u);
        return printer.Jobs().at(0).pages.at(0);
    }

    RecordingPrinter printer;
};

TEST_F(PrintedStrokesTest, PensDotsHatchesAndLegendSamplesGrowWithThePrintScale)
{
    struct Seen {
        int maxPen = 0;
        int sampleHeight = 0;   // the legend's filled square of Nord
        int sampleLine = 0;     // the legend's line sample of Nord
        int dotHeight = 0;
        double hatchScale = 1;
    };
    auto look = [&](const RecordingPrinter::Page& page) {
        Seen s;
        const TRect legend = Area().Layout().LegendRect;
        for (const RecordingCanvas::Call& c : page.calls) {
            if (c.op == RecordingCanvas::Op::LineTo || c.op == RecordingCanvas::Op::Rectangle)
                s.maxPen = std::max(s.maxPen, c.pen.width);
            const bool inLegend = c.a >= legend.Left && c.a < legend.Right;
            if (c.op == RecordingCanvas::Op::Rectangle && inLegend && s.sampleHeight == 0
                && c.brush.style == bsSolid)
                s.sampleHeight = c.d - c.b;
            // A line along a row: a thin pen's line, or the box of a grown one.
            if (c.op == RecordingCanvas::Op::LineTo && inLegend && c.from.y == c.b && s.sampleLine == 0)
                s.sampleLine = c.a - c.from.x;
            if (c.op == RecordingCanvas::Op::Rectangle && inLegend && c.pen.style == psClear && s.sampleLine == 0)
                s.sampleLine = c.c - c.a;
            if ((c.op == RecordingCanvas::Op::Rectangle || c.op == RecordingCanvas::Op::Ellipse) && !inLegend
                && c.pen.style != psClear && c.d - c.b < 200 && s.dotHeight == 0)
                s.dotHeight = c.d - c.b;
            if (c.brush.style == bsCross && c.op == RecordingCanvas::Op::Rectangle)
                s.hatchScale = c.hatchScale;
        }
        return s;
    };
    const Seen at100 = look(PrintAt(100));
    const Seen at400 = look(PrintAt(400));
    EXPECT_EQ(at100.maxPen, 2);   // Nord's pen as on the screen
    EXPECT_EQ(at400.maxPen, 8);
    EXPECT_EQ(at100.sampleHeight, 11);   // the screen's sample square
    EXPECT_NEAR(at400.sampleHeight, 44, 1);
    ASSERT_GT(at100.sampleLine, 0);
    EXPECT_NEAR(at400.sampleLine, 4 * at100.sampleLine, 2);
    ASSERT_GT(at100.dotHeight, 0);
    EXPECT_NEAR(at400.dotHeight, 4 * at100.dotHeight, 2);

    // Nord's hatched bars: the cross hatch four times as wide and as far apart.
    chart->SetGraphicType(gtBeams);
    chart->Redraw();
    EXPECT_EQ(look(PrintAt(100)).hatchScale, 1);
    EXPECT_EQ(look(PrintAt(400)).hatchScale, 4);
}

}   // namespace

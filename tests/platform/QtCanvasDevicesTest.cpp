// Vector targets, printers and widgets take a drawing through the Qt canvas.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/QtCanvas.h"
#include "tests/platform/QtCanvasPixels.h"

namespace {

// --- Devices ----------------------------------------------------------------------------

class WarningCatcher {
public:
    WarningCatcher()
    {
        // Qt takes a plain function pointer here, so the handler is static and the texts live in a
        // static list. Clearing it gives each catcher a fresh count; the texts stay readable after
        // the catcher has gone.
        previous_ = qInstallMessageHandler(&WarningCatcher::Handler);
        messages().clear();
    }
    // Restores the handler found at construction, so catchers must end in reverse order of their
    // creation, as nested scopes ensure.
    ~WarningCatcher() { qInstallMessageHandler(previous_); }
    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> m;
        return m;
    }

private:
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            messages().push_back(text.toStdString());
    }
    QtMessageHandler previous_;
};

// Runs through outlines, fills, batches, clipping, text and pictures, setting its own pen, brush
// and font before they matter. The clip is cleared again before the pictures, so the function can
// run twice on one canvas, as the printer test does.
void DrawSample(QtCanvas& c)
{
    c.SetPen({clNavy, 1, psSolid, pmCopy});
    c.SetBrush({clYellow, bsSolid});
    c.Rectangle(10, 10, 110, 60);
    c.SetBrush({clRed, bsBDiagonal});
    c.Rectangle(20, 20, 70, 50);
    c.SetPen({clGreen, 1, psDashDot, pmCopy});
    c.MoveTo(5, 5);
    c.LineTo(150, 90);
    c.LineTo(150, 10);
    // pmNot depends on the pixels below, which a vector target cannot hand back; the callers
    // expect no Qt warning from it.
    c.SetPen({clMaroon, 3, psSolid, pmNot});
    c.MoveTo(5, 90);
    c.LineTo(100, 30);
    c.SetBrush({clSilver, bsClear});
    c.Ellipse(80, 40, 140, 95);
    const TPoint pairs[] = {{0, 0}, {10, 0}, {0, 3}, {7, 9}};
    c.Lines(pairs, 2);
    const TRect rects[] = {{100, 5, 110, 15}, {120, 5, 130, 15}};
    c.Rectangles(rects, 2);
    c.SetClipRect({0, 0, 140, 95});
    TFont f;
    f.color = clBlue;
    c.SetFont(f);
    // A single byte stands for the umlaut here; the SVG test looks for it as the two UTF-8 bytes
    // C3 84.
    c.TextOut(12, 64, "Messwerte \xC4nderung");
    f.orientation = 900;
    c.SetFont(f);
    c.TextOut(2, 95, "Achse");
    c.ClearClip();
    QImage pic = Picture(8, 8, kGreen);
    c.Draw(130, 80, pic);
    c.StretchDraw({130, 60, 150, 70}, pic);
}

TEST(QtCanvasDevices, SvgTakesADrawing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(160, 100));
    svg.setViewBox(QRect(0, 0, 160, 100));
    WarningCatcher warnings;
    {
        QtCanvas c(&svg);
        ASSERT_TRUE(c.Active());
        DrawSample(c);
        EXPECT_GT(c.TextWidth("Messwerte"), 0);
    }
    // front() is reached only when the check fails, since gtest skips the streamed part otherwise;
    // on an empty list it would be undefined.
    EXPECT_TRUE(WarningCatcher::messages().empty()) << WarningCatcher::messages().front();
    const QByteArray data = buffer.data();
    EXPECT_TRUE(data.contains("<svg"));
    EXPECT_TRUE(data.contains("</svg>"));
    EXPECT_TRUE(data.contains("Messwerte \xC3\x84nderung"));
}

TEST(QtCanvasDevices, SvgShowsTheWholeViewBoxAtItsOwnCoordinates)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(80, 50));   // smaller than the coordinates drawn in
    svg.setViewBox(QRect(0, 0, 160, 100));
    {
        QtCanvas c(&svg);
        c.SetPen({clRed, 1, psClear, pmCopy});
        c.SetBrush({clBlue, bsSolid});
        c.Rectangle(120, 60, 150, 95);
        c.SetPen({clRed, 4, psSolid, pmCopy});
        c.MoveTo(10, 20);
        c.LineTo(150, 20);
    }
    QSvgRenderer renderer(buffer.data());
    // At 160 x 100 the picture has the size of the view box, so drawn coordinates and pixels agree
    // one to one although the SVG itself is only 80 x 50.
    QImage img = Picture(160, 100);
    {
        QPainter p(&img);
        renderer.render(&p);
    }
    EXPECT_EQ(img.pixel(135, 77), kBlue);
    EXPECT_EQ(img.pixel(118, 77), kWhite);
    // Width 4 around y = 20 covers rows 18 to 21: row 19 is red, row 24 is clear of it.
    EXPECT_EQ(img.pixel(145, 19), kRed);
    EXPECT_EQ(img.pixel(145, 24), kWhite);
}

TEST(QtCanvasDevices, PdfTakesADrawing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WarningCatcher warnings;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        // Declared after the writer, so it is destroyed first; the buffer is read only once both
        // are gone and the document is complete.
        QtCanvas c(&pdf);
        ASSERT_TRUE(c.Active());
        EXPECT_EQ(c.DpiX(), 300);
        DrawSample(c);
    }
    EXPECT_TRUE(WarningCatcher::messages().empty()) << WarningCatcher::messages().front();
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
    EXPECT_GT(buffer.data().size(), 1000);
}

TEST(QtCanvasDevices, PrinterPagesTakeADrawing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("seite.pdf");
    WarningCatcher warnings;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QtCanvas c(&printer);
        ASSERT_TRUE(c.Active());
        EXPECT_EQ(c.DpiX(), printer.resolution());
        DrawSample(c);
        printer.newPage();
        DrawSample(c);
    }
    EXPECT_TRUE(WarningCatcher::messages().empty()) << WarningCatcher::messages().front();
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

class PaintedWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        // A widget can be painted on only during its paint event, so the canvas lives on the stack
        // and ends before the event returns.
        QtCanvas c(this);
        c.SetPen({clRed, 1, psSolid, pmCopy});
        c.SetBrush({clBlue, bsSolid});
        c.Rectangle(2, 3, 9, 8);
        c.MoveTo(0, 12);
        c.LineTo(15, 12);
    }
};

TEST(QtCanvasDevices, WidgetsPaintThroughTheCanvasInTheirPaintEvent)
{
    PaintedWidget w;
    w.resize(20, 16);
    // grab() triggers the paint event without showing the window. RGB32 makes the pixels opaque,
    // like the colour constants compared below.
    const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(20, 16));
    EXPECT_EQ(Where(img, kBlue), Box(3, 4, 8, 7));
    PixelSet red = Minus(Box(2, 3, 9, 8), Box(3, 4, 8, 7));
    red.merge(Box(0, 12, 15, 13));
    EXPECT_EQ(Where(img, kRed), red);
}

TEST(QtCanvasDevices, ResolutionComesFromTheDevice)
{
    QImage screen = Picture(10, 10);
    QImage print = Picture(10, 10);
    // 23622 dots per metre times 0.0254 is 599.999, which must round to 600 rather than be cut to
    // 599.
    print.setDotsPerMeterX(23622);   // 600 dpi
    print.setDotsPerMeterY(23622);
    QtCanvas a(&screen), b(&print);
    EXPECT_EQ(a.DpiX(), 96);
    EXPECT_EQ(a.DpiY(), 96);
    EXPECT_EQ(b.DpiX(), 600);
    // Negative heights are device pixels on every device; the default font keeps its size.
    TFont f;
    f.height = -11;
    a.SetFont(f);
    b.SetFont(f);
    EXPECT_EQ(b.TextHeight("X"), a.TextHeight("X"));
    f.height = 0;
    a.SetFont(f);
    b.SetFont(f);
    EXPECT_EQ(a.TextHeight("X"), 13);
    // The default size follows the resolution: 600 / 96 is 6.25, so about 81 pixels against 13,
    // well over the bound of 65.
    EXPECT_GT(b.TextHeight("X"), 5 * a.TextHeight("X"));
}

TEST(QtCanvasDevices, ThroughAPainterLeavesItsStateAsFound)
{
    QImage img = Picture(20, 20);
    QPainter painter(&img);
    painter.setPen(QPen(Qt::green, 4));
    painter.setRenderHint(QPainter::Antialiasing, true);
    {
        QtCanvas c(&painter);
        EXPECT_TRUE(c.Active());
        c.SetPen({clRed, 1, psSolid, pmNot});
        c.SetBrush({clBlue, bsSolid});
        c.Rectangle(2, 2, 8, 8);
        // Set after the rectangle, so it cuts nothing and only gives the canvas a clip to undo at
        // its end.
        c.SetClipRect({0, 0, 5, 5});
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.pen().width(), 4);
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    EXPECT_EQ(Changed(img), Box(2, 2, 8, 8));
}

TEST(QtCanvasDevices, WithoutADeviceNothingIsDrawn)
{
    // The cast picks the device constructor; a bare nullptr would fit the painter one as well.
    QtCanvas c(static_cast<QPaintDevice*>(nullptr));
    EXPECT_FALSE(c.Active());
    c.Rectangle(0, 0, 10, 10);
    c.MoveTo(1, 1);
    c.LineTo(5, 5);
    c.TextOut(0, 0, "x");
    EXPECT_EQ(c.PenPos(), (TPoint{5, 5}));
    EXPECT_EQ(c.DpiX(), 96);
    EXPECT_GT(c.TextHeight("x"), 0);
}

}   // namespace

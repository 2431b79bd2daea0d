// The drawing area's painting: off-screen picture, copy, marks over the copy, the
// Building and online modes, export, and what a failing paint leaves behind.
#include "chart/view/KVX_GraphicArea.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "chart/view/KVX_Layout.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/QtCanvas.h"
#include "platform/RecordingCanvas.h"

namespace {

using Op = RecordingCanvas::Op;

QRgb Rgb(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return qRgb(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb))) & 0xFFFFFF;
}

QRgb Pixel(const QImage& image, TPoint p) { return image.pixel(p.x, p.y) & 0xFFFFFF; }
QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// What the window shows: the area's paint event on a picture of its size.
QImage Window(TKVX_GraphicArea& area)
{
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    area.render(&image);
    return image;
}

// A 200 x 150 area, axes 0 ... 10 both ways, one red series with a horizontal line at
// y 2 and a dot at (5, 6), and a blue second series with a dot at (8, 8).
class AreaPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentScriptedDialogs()->Clear();
        area.resize(200, 150);
        area.XAxis().SetRange(0, 10, 1);
        area.YAxis().SetRange(0, 10, 1);
        area.Series().SetSeriesCount(2);
        for (int s = 0; s < 2; ++s) {
            area.Series().Items(s).SetFillColor(s == 0 ? clRed : clBlue);
            area.Series().Items(s).SetBorderColor(s == 0 ? clRed : clBlue);
        }
        area.Objects().NewLine(0, 1, 2, 9, 2);
        area.Objects().NewDot(0, 5, 6);
        area.Objects().NewDot(1, 8, 8);
    }

    TPoint DotPixel(size_t i) const { return area.Dots()[i].Position(area.Points()).ScreenPos; }

    TKVX_GraphicArea area;
};

TEST_F(AreaPaintTest, ADirtyPaintLaysOutOnTheWindowDrawsThePictureAndCopiesIt)
{
    RecordingCanvas window;
    area.PaintPlot(window);

    EXPECT_FALSE(area.LayoutDirty());
    EXPECT_FALSE(area.PictureDirty());
    // Measured on the window canvas: the widest Y label "10" is 12 pixels there.
    EXPECT_EQ(area.Layout().YLabelWidth, 12);
    EXPECT_EQ(area.Layout().Width, 200);
    EXPECT_EQ(area.Layout().Height, 150);
    // Without online painting the window gets the finished picture only.
    EXPECT_EQ(window.Lines(), std::vector<std::string>{"Draw(0,0,200x150)"});

    const QImage& picture = area.Picture();
    ASSERT_EQ(picture.size(), QSize(200, 150));
    const TKVX_Layout& L = area.Layout();
    EXPECT_EQ(Pixel(picture, 0, 0), Rgb(clBtnFace));
    EXPECT_EQ(Pixel(picture, L.PlotLeft - 1, L.PlotBottom + 1), Rgb(clBlack));   // frame corner
    EXPECT_EQ(Pixel(picture, DotPixel(0)), Rgb(clRed));
    EXPECT_EQ(Pixel(picture, DotPixel(1)), Rgb(clBlue));
    const TPoint lineMiddle = ValueToPoint(area.View(), 3, 2);
    EXPECT_EQ(Pixel(picture, lineMiddle), Rgb(clRed));
}

TEST_F(AreaPaintTest, ACleanPaintCopiesThePictureAndDrawsOnlyTheMarksAnew)
{
    RecordingCanvas first;
    area.PaintPlot(first);
    const QImage before = area.Picture().copy();

    area.Series().Items(0).SetMarked(true);
    RecordingCanvas window;
    area.PaintPlot(window);

    const TPoint a = area.Lines()[0].StartPoint(area.Points()).ScreenPos, b = area.Lines()[0].EndPoint(area.Points()).ScreenPos;
    const TPoint d = DotPixel(0);   // dot width 5: h = 2, the mark 2 pixels outside
    auto rect = [](int l, int t, int r, int bt) {
        return "Rectangle(" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + ","
            + std::to_string(bt) + ")";
    };
    EXPECT_EQ(window.Lines(),
              (std::vector<std::string>{
                  "Draw(0,0,200x150)",
                  rect(a.x - 2, a.y - 2, a.x + 3, a.y + 3),
                  rect(b.x - 2, b.y - 2, b.x + 3, b.y + 3),
                  rect(d.x - 4, d.y - 4, d.x + 5, d.y + 5),
              }));
    for (const auto& call : window.CallsOf(Op::Rectangle)) {
        EXPECT_EQ(call.pen.mode, pmNotCopy);
        EXPECT_EQ(call.pen.color, clRed);
        EXPECT_EQ(call.brush.style, bsClear);
    }
    EXPECT_EQ(area.Picture(), before);
}

TEST_F(AreaPaintTest, OnlinePaintingDrawsEveryStageOnTheWindowInsteadOfCopying)
{
    area.SetLegend(leAlignTop);
    area.SetOnlinePainting(true);
    RecordingCanvas window;
    area.PaintPlot(window);
    EXPECT_TRUE(window.CallsOf(Op::Draw).empty());

    // The same drawing as the picture gets: legend, frame, lines, dots.
    RecordingCanvas picture;
    area.PaintPicture(picture, false);
    EXPECT_EQ(window.Lines(), picture.Lines());
    EXPECT_FALSE(picture.CallsOf(Op::TextOut).empty());
    EXPECT_FALSE(area.PictureDirty());

    // The stored picture holds the same drawing for later copies.
    EXPECT_EQ(Pixel(area.Picture(), DotPixel(0)), Rgb(clRed));
}

TEST_F(AreaPaintTest, WhileBuildingOnlyTheBackgroundIsPainted)
{
    area.SetBuilding(true);
    RecordingCanvas window;
    area.PaintPlot(window);
    EXPECT_TRUE(window.Calls().empty());
    EXPECT_TRUE(area.LayoutDirty());
    EXPECT_TRUE(area.PictureDirty());

    const QImage shown = Window(area);
    int other = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            other += Pixel(shown, x, y) != Rgb(clBtnFace);
    EXPECT_EQ(other, 0);

    area.SetBuilding(false);
    const QImage drawn = Window(area);
    EXPECT_EQ(Pixel(drawn, DotPixel(0)), Rgb(clRed));
}

TEST_F(AreaPaintTest, MarksAppearOnTheWindowOnlyNeverInThePictureOrAnExport)
{
    area.Series().Items(0).SetMarked(true);
    const QImage shown = Window(area);
    const TPoint d = DotPixel(0);
    const TPoint onMark{d.x - 4, d.y};              // left edge of the dot's mark frame
    EXPECT_EQ(Pixel(shown, onMark), Rgb(clAqua));   // the inverse of red
    EXPECT_EQ(Pixel(shown, d), Rgb(clRed));
    EXPECT_EQ(Pixel(area.Picture(), onMark), Rgb(clBtnFace));

    QImage exported(area.size(), QImage::Format_RGB32);
    exported.fill(Qt::white);
    {
        QtCanvas canvas(&exported);
        area.PaintPicture(canvas);
    }
    EXPECT_EQ(Pixel(exported, onMark), Rgb(clWhite));
    EXPECT_EQ(Pixel(exported, d), Rgb(clRed));
    // The export measured its own canvas: the window lays out anew.
    EXPECT_TRUE(area.LayoutDirty());
    EXPECT_TRUE(area.PictureDirty());
}

TEST_F(AreaPaintTest, APictureOfAnotherSizeIsDrawnAnew)
{
    RecordingCanvas first;
    area.PaintPlot(first);
    area.resize(260, 180);   // without a repaint request
    RecordingCanvas window;
    area.PaintPlot(window);
    EXPECT_EQ(window.Lines(), std::vector<std::string>{"Draw(0,0,260x180)"});
    EXPECT_EQ(area.Layout().Width, 260);
    EXPECT_EQ(Pixel(area.Picture(), DotPixel(0)), Rgb(clRed));
}

TEST_F(AreaPaintTest, ObjectsOfASeriesThatIsGoneAreNeitherDrawnNorHit)
{
    // Left behind by a build from a table with more series than the collection holds.
    area.Objects().NewDot(5, 2, 8);
    area.Objects().NewLine(7, 0, 9, 10, 9);
    area.Objects().NewBeam(6, 1, 0, 2, 5);
    area.Series().Items(0).SetMarked(true);

    RecordingCanvas window;
    ASSERT_NO_THROW(area.PaintPlot(window));
    const QImage shown = Window(area);
    EXPECT_EQ(Pixel(shown, DotPixel(0)), Rgb(clRed));
    EXPECT_EQ(Pixel(shown, area.Dots()[2].Position(area.Points()).ScreenPos), Rgb(clBtnFace));
    const TKVX_Beam& beam = area.Beams()[0];
    EXPECT_EQ(Pixel(shown, beam.LowCorner.ScreenPos.x + 2, beam.LowCorner.ScreenPos.y - 2), Rgb(clBtnFace));

    int announced = 0;
    area.OnMarkedSeriesChanged = [&](TKVX_GraphicArea*) { ++announced; };
    const TPoint orphan = area.Dots()[2].Position(area.Points()).ScreenPos;
    bool changed = true;
    ASSERT_NO_THROW(changed = area.ClickObjects({ssLeft, ssCtrl}, orphan.x, orphan.y));
    EXPECT_FALSE(changed);
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(area.Series().Items(0).Marked());
}

TEST_F(AreaPaintTest, APaintThatFailsIsReportedOnceAndThePaintAfterTheRepairWorks)
{
    // Far too many ticks for a 32-bit count: the axis getter fails inside the layout.
    area.XAxis().SetRange(0, 1e300, 1e-300);
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_THROW(Window(area));
    QApplication::processEvents();   // the message comes after the paint
    ASSERT_EQ(CurrentScriptedDialogs()->Log().size(), 1u);
    EXPECT_EQ(CurrentScriptedDialogs()->Log()[0].kind, MsgKind::Error);
    EXPECT_EQ(CurrentScriptedDialogs()->Log()[0].text, "Fehler in TKVX_XYAxis.GetTics");
    EXPECT_TRUE(area.LayoutDirty());
    EXPECT_TRUE(area.PictureDirty());

    area.XAxis().SetRange(0, 10, 1);
    const QImage shown = Window(area);
    EXPECT_FALSE(area.PictureDirty());
    EXPECT_EQ(Pixel(shown, DotPixel(0)), Rgb(clRed));
}

TEST_F(AreaPaintTest, AMousePressPicksBeforeTheOwnerHearsOfIt)
{
    Window(area);
    std::vector<std::string> log;
    area.OnMarkedSeriesChanged = [&](TKVX_GraphicArea* sender) {
        EXPECT_EQ(sender, &area);
        log.push_back("marks");
    };
    area.OnMouseDown = [&](QWidget*, TMouseButton button, TShiftState, int x, int y) {
        log.push_back(std::string(button == mbLeft ? "down left " : "down other ") + std::to_string(x) + ","
                      + std::to_string(y) + (area.Series().Items(1).Marked() ? " marked" : ""));
    };
    area.OnMouseUp = [&](QWidget*, TMouseButton, TShiftState, int x, int y) {
        log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    area.OnClick = [&](QWidget*) { log.push_back("click"); };
    area.OnDblClick = [&](QWidget*) { log.push_back("double"); };

    const TPoint p = DotPixel(1);
    const QPointF at(p.x, p.y);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &press);
    QApplication::sendEvent(&area, &release);
    const std::string xy = std::to_string(p.x) + "," + std::to_string(p.y);
    EXPECT_EQ(log, (std::vector<std::string>{"marks", "down left " + xy + " marked", "up " + xy, "click"}));
    EXPECT_TRUE(area.Series().Items(1).Marked());

    // The second press of a double-click picks again; its release is no second click.
    log.clear();
    QApplication::sendEvent(&area, &twice);
    QApplication::sendEvent(&area, &release);
    EXPECT_EQ(log, (std::vector<std::string>{"double", "marks", "down left " + xy + " marked", "up " + xy}));
}

}   // namespace

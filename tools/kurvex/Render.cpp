#include "tools/kurvex/Render.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QSvgGenerator>

#include <exception>
#include <new>
#include <string_view>

#include "chart/io/KVX_Export.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Exception.h"
#include "platform/QtCanvas.h"
#include "platform/SafeFile.h"
#include "platform/StringUtil.h"
#include "tools/kurvex/Report.h"

namespace {

// The diagram as the chart exports it: the area colour, then legend, frame and objects,
// without the marks of selected series, which belong to the window only.
bool PaintDiagram(TKVX_GraphicArea& area, QPaintDevice* device)
{
    QtCanvas canvas(device);
    if (!canvas.Active())
        return false;
    canvas.SetPen(TPen{area.Color(), 1, psSolid, pmCopy});
    canvas.SetBrush(TBrush{area.Color(), bsSolid});
    canvas.FillRect(TRect{0, 0, area.width(), area.height()});
    area.PaintPicture(canvas);
    return true;
}

std::string LowerExtension(const std::string& fileName)
{
    const std::string name = ExtractFileName(fileName);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    return Lower(std::string_view(name).substr(dot + 1));
}

}   // namespace

bool PictureFormatOf(const std::string& fileName, PictureFormat& format)
{
    const std::string ext = LowerExtension(fileName);
    if (ext == "png")
        format = PictureFormat::Png;
    else if (ext == "bmp")
        format = PictureFormat::Bmp;
    else if (ext == "svg")
        format = PictureFormat::Svg;
    else if (ext == "pdf")
        format = PictureFormat::Pdf;
    else if (ext == "emf")
        format = PictureFormat::Emf;
    else
        return false;
    return true;
}

void PrepareForRendering(TKurvex& chart, int width, int height)
{
    chart.SetToolbarVisible(false);
    chart.SetStatusbarVisible(false);
    // Shown, so that resizing arranges the parts at once, but never on a screen.
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.show();
    chart.resize(width + 4, height + 4);
    // Should the frame around the area ever differ from 2 pixels, size by what it is.
    const TKVX_GraphicArea& area = chart.GraphicArea();
    if (area.width() != width || area.height() != height)
        chart.resize(width + chart.width() - area.width(), height + chart.height() - area.height());
    QCoreApplication::sendPostedEvents();
}

bool RenderDrawingArea(TKurvex& chart, const std::string& fileName, PictureFormat format, std::string& failure)
{
    TKVX_GraphicArea& area = chart.GraphicArea();
    const QSize size = area.size();
    auto fail = [&](const std::string& why) {
        failure = fileName == "-" ? StandardOutputFailure(why)
                                  : "Die Datei " + fileName + " konnte nicht geschrieben werden: " + why;
        return false;
    };
    // The picture is made in memory and written like every file of the suite: beside the
    // target, checked to the last byte and renamed over it, so a failure keeps an old picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    try {
        switch (format) {
        case PictureFormat::Png:
        case PictureFormat::Bmp: {
            // The window's picture of this size is the diagram already: the same layout,
            // objects and pixels, without the marks. Painted again only when it is stale.
            QImage picture;
            if (!area.PictureDirty() && !area.LayoutDirty() && area.Picture().size() == size) {
                picture = area.Picture();
            } else {
                picture = QImage(size, QImage::Format_RGB32);
                if (picture.isNull())
                    return fail(ExceptionText(std::bad_alloc()));
                picture.fill(Qt::white);
                PaintDiagram(area, &picture);
            }
            if (!picture.save(&buffer, format == PictureFormat::Png ? "PNG" : "BMP"))
                return fail("Das Bild konnte nicht erzeugt werden");
            break;
        }
        case PictureFormat::Svg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            svg.setResolution(96);
            if (!PaintDiagram(area, &svg))
                return fail("Das Bild konnte nicht erzeugt werden");
            break;
        }
        case PictureFormat::Emf: {
            // The metafile as the chart's export writes it: no background behind the diagram.
            const std::string emf = RenderMetafile(area);
            if (buffer.write(emf.data(), qint64(emf.size())) != qint64(emf.size()))
                return fail("Das Bild konnte nicht erzeugt werden");
            break;
        }
        case PictureFormat::Pdf: {
            QPdfWriter pdf(&buffer);
            // One page of exactly the area's size: a pixel is a point at 72 dots per inch.
            pdf.setResolution(72);
            pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            if (!PaintDiagram(area, &pdf))
                return fail("Das Bild konnte nicht erzeugt werden");
            break;
        }
        }
    } catch (const std::exception& e) {
        // A diagram that cannot be painted is no picture: nothing is written.
        return fail(ExceptionText(e));
    }
    buffer.close();
    return WriteOutput(fileName, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), failure);
}

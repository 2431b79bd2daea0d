#include "tools/kurvex/Render.h"

#include <QCoreApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <QSvgGenerator>

#include "chart/io/KVX_Export.h"
#include "chart/widgets/Kurvex.h"
#include "platform/QtCanvas.h"
#include "platform/SafeFile.h"
#include "platform/StringUtil.h"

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

} // namespace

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
    // Written beside the target and renamed over it when complete: a failure keeps an old picture.
    QSaveFile file(QString::fromStdString(fileName));
    auto fail = [&] {
        file.cancelWriting();
        failure = "Die Datei " + fileName + " konnte nicht geschrieben werden";
        if (!file.errorString().isEmpty())
            failure += ": " + file.errorString().toStdString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();

    switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Bmp: {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        PaintDiagram(area, &picture);
        if (!picture.save(&file, format == PictureFormat::Png ? "PNG" : "BMP"))
            return fail();
        break;
    }
    case PictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        if (!PaintDiagram(area, &svg))
            return fail();
        break;
    }
    case PictureFormat::Emf: {
        // The metafile as the chart's export writes it: no background behind the diagram.
        const std::string emf = RenderMetafile(area);
        if (file.write(emf.data(), qint64(emf.size())) != qint64(emf.size()))
            return fail();
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter pdf(&file);
        // One page of exactly the area's size: a pixel is a point at 72 dots per inch.
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        if (!PaintDiagram(area, &pdf))
            return fail();
        break;
    }
    }
    if (!file.commit()) {
        failure = "Die Datei " + fileName + " konnte nicht geschrieben werden: " + file.errorString().toStdString();
        return false;
    }
    return true;
}

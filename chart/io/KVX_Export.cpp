/*
 * Renders the diagram off screen as a bitmap, metafile or SVG and delivers the bytes to a file or
 * the clipboard. CopyToClipboard asks for format and target, and ExportPicture picks the renderer.
 * The renderers share one order: CalcLayout for the target canvas first, then the drawing stages,
 * which take their view from the area. That layout replaces the one made for the window, so a
 * guard in each renderer requests a repaint when it ends.
 */
#include "chart/io/KVX_Export.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QString>
#include <QSvgGenerator>

#include <cmath>
#include <memory>
#include <optional>

#include "chart/dialogs/KVX_CopyToClipboard.h"
#include "chart/view/KVX_Frame.h"
#include "chart/view/KVX_GraphicArea.h"
#include "chart/view/KVX_Legend.h"
#include "chart/view/KVX_ObjectPainter.h"
#include "platform/Dialogs.h"
#include "platform/EmfCanvas.h"
#include "platform/Exception.h"
#include "platform/QtCanvas.h"
#include "platform/SafeFile.h"
#include "platform/ScaledCanvas.h"

const char* const kEmfMimeTypes[2] = {"image/x-emf", "image/emf"};

namespace {

// Whatever happens, the window lays out and draws its picture anew afterwards.
class RepaintAfterwards {
public:
    explicit RepaintAfterwards(TKVX_GraphicArea& area) : area_(area) {}
    ~RepaintAfterwards() { area_.RepaintRequest(); }
    RepaintAfterwards(const RepaintAfterwards&) = delete;
    RepaintAfterwards& operator=(const RepaintAfterwards&) = delete;

private:
    TKVX_GraphicArea& area_;
};

[[noreturn]] void WriteFailure(const std::string& fileName)
{
    throw Exception("TGraphicArea.CopyToClipboard: Konnte nicht in Datei " + fileName + " schreiben");
}

// BmpBytes reports a failed encoding as an empty array, so empty input is refused before the old
// file is touched. Write errors are turned into the same exception, which names the file.
void WriteExportFile(const std::string& fileName, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        WriteFailure(fileName);
    try {
        WriteFileAtomically(fileName, std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const std::exception&) {
        WriteFailure(fileName);
    }
}

}   // namespace

void DrawExportStages(TKVX_GraphicArea& area, Canvas& canvas)
{
    const TKVX_PlotView view = area.View();
    const bool flat = area.Dimension() == dim2D;
    flat ? DrawFrame2D(view, canvas) : DrawFrame3D(view, canvas);
    DrawLegend(view, canvas);
    DrawDots(view, canvas, false);
    DrawLines(view, canvas, false);
    if (flat)
        DrawBeams(view, canvas, false);
}

// The legend comes last here and so covers dots, lines and bars where they overlap; in
// DrawExportStages it comes before them and they are painted over it.
void DrawPrintStages(TKVX_GraphicArea& area, Canvas& canvas)
{
    const TKVX_PlotView view = area.View();
    const bool flat = area.Dimension() == dim2D;
    flat ? DrawFrame2D(view, canvas) : DrawFrame3D(view, canvas);
    DrawDots(view, canvas, false);
    DrawLines(view, canvas, false);
    if (flat)
        DrawBeams(view, canvas, false);
    DrawLegend(view, canvas);
}

void NotePhysicalSize(QImage& picture, double ratio)
{
    if (ratio == 1)
        return;
    // Dots per inch divided by metres per inch: ratio 2 gives 192 / 0.0254 = 7559.06, stored as
    // 7559.
    const int perMetre = int(std::nearbyint(96 * ratio / 0.0254));
    picture.setDotsPerMeterX(perMetre);
    picture.setDotsPerMeterY(perMetre);
}

QImage RenderBitmap(TKVX_GraphicArea& area, double ratio)
{
    RepaintAfterwards repaint(area);
    // A new QImage has undefined pixels and this format no transparency, so the white rectangle
    // below must cover the whole picture.
    QImage picture(TKVX_GraphicArea::DeviceSize(area.size(), ratio), QImage::Format_RGB32);
    {
        QtCanvas device(&picture);
        // Layout and drawing stay in the area's own pixels at any ratio; the wrapper scales them
        // onto the larger picture. At ratio 1 the device is used directly.
        std::optional<ScaledCanvas> scaled;
        if (ratio != 1)
            scaled.emplace(device, ratio, ScaledCanvas::Kind::Picture);
        Canvas& canvas = scaled ? static_cast<Canvas&>(*scaled) : device;
        canvas.SetPen(TPen{clWhite, 1, psSolid, pmCopy});
        canvas.SetBrush(TBrush{clWhite, bsSolid});
        canvas.Rectangle(0, 0, area.width(), area.height());
        // Back to the default pen and brush, so that the layout and the stages do not start with
        // the white ones.
        canvas.SetPen(TPen{});
        canvas.SetBrush(TBrush{});
        area.CalcLayout(&canvas);
        DrawExportStages(area, canvas);
    }
    NotePhysicalSize(picture, ratio);
    return picture;
}

std::string RenderMetafile(TKVX_GraphicArea& area)
{
    RepaintAfterwards repaint(area);
    EmfCanvas canvas(area.width(), area.height());
    area.CalcLayout(&canvas);
    DrawExportStages(area, canvas);
    return canvas.Finish();
}

QByteArray RenderSvg(TKVX_GraphicArea& area)
{
    RepaintAfterwards repaint(area);
    QByteArray bytes;
    // The buffer is declared before the generator that writes into it and therefore outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(area.size());
    // With the view box equal to the size, one SVG unit is one pixel of the area.
    svg.setViewBox(QRect(QPoint(0, 0), area.size()));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("Kurvex"));
    {
        // The generator completes the document when painting ends, so the canvas must be gone
        // before the bytes are returned.
        QtCanvas canvas(&svg);
        area.CalcLayout(&canvas);
        DrawExportStages(area, canvas);
    }
    return bytes;
}

QByteArray BmpBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Bytes written before a failure are dropped: callers see either a whole BMP or nothing.
    if (!picture.save(&buffer, "BMP"))
        return {};
    return bytes;
}

void ExportPicture(TKVX_GraphicArea& area, bool bitmap, bool toFile, const std::string& fileName)
{
    if (bitmap) {
        // A window on a screen of higher density exports the picture it shows there.
        const QImage picture = RenderBitmap(area, area.PixelRatio());
        if (toFile) {
            WriteExportFile(fileName, BmpBytes(picture));
            return;
        }
        // The clipboard carries the picture three times, as Qt's image, as BMP and as PNG, so that
        // a receiver can take the form it knows.
        auto mime = std::make_unique<QMimeData>();
        mime->setImageData(picture);
        mime->setData(QStringLiteral("image/bmp"), BmpBytes(picture));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        mime->setData(QStringLiteral("image/png"), png);
        // The clipboard takes ownership of the data. Until this hand-over the unique_ptr holds it,
        // so an exception while encoding frees it.
        QApplication::clipboard()->setMimeData(mime.release());
        return;
    }
    const std::string emf = RenderMetafile(area);
    // The size is passed along because a metafile is binary and may contain zero bytes, at which a
    // plain C string would end.
    const QByteArray bytes(emf.data(), qsizetype(emf.size()));
    if (toFile) {
        WriteExportFile(fileName, bytes);
        return;
    }
    auto mime = std::make_unique<QMimeData>();
    for (const char* type : kEmfMimeTypes)
        mime->setData(QString::fromLatin1(type), bytes);
    mime->setData(QStringLiteral("image/svg+xml"), RenderSvg(area));
    QApplication::clipboard()->setMimeData(mime.release());
}

void CopyToClipboard(TKVX_GraphicArea& area)
{
    bool bitmap = true, toFile = false;
    std::string fileName;
    {
        // The answers are copied out and the dialog is destroyed before rendering starts. Format
        // index 0 means the bitmap, any other the metafile.
        TKVX_CopyToClipboardDlg dialog(area.window());
        if (CurrentDialogs().RunModal(dialog) != QDialog::Accepted)
            return;
        bitmap = dialog.FormatIndex() == 0;
        toFile = dialog.ToFile();
        fileName = dialog.FileName();
    }
    ExportPicture(area, bitmap, toFile, fileName);
}

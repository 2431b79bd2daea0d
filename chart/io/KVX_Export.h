#pragma once
// The diagram leaving the window as a picture: a bitmap or an enhanced metafile, to a
// file or the clipboard. The dialogs and the kurvex tool share these routines.
#include <QByteArray>
#include <QImage>

#include <string>

#include "platform/Canvas.h"

class TKVX_GraphicArea;

// The drawing sequences without marks, on a canvas whose layout has been computed.
// Export: frame, legend, dots, lines, (in 2D) bars.
void DrawExportStages(TKVX_GraphicArea& area, Canvas& canvas);
// Print: frame, dots, lines, (in 2D) bars, legend.
void DrawPrintStages(TKVX_GraphicArea& area, Canvas& canvas);

// The diagram as a bitmap of the area's size on white, at `ratio` device pixels per pixel
// (the window's ratio for the export dialog); above 1 its physical size, the area's size at
// 96 dpi, is noted in the picture. Requests a repaint of the area afterwards, also on
// failure: its layout was computed for the picture.
QImage RenderBitmap(TKVX_GraphicArea& area, double ratio = 1);
// Notes in a picture of `ratio` device pixels per pixel that it is meant at 96 dpi times the
// ratio (PNG pHYs, BMP pixels per metre); ratio 1 keeps what the picture says.
void NotePhysicalSize(QImage& picture, double ratio);
// The diagram as an enhanced metafile of the area's size (nothing behind the diagram).
std::string RenderMetafile(TKVX_GraphicArea& area);
// The same as an SVG picture, for programs that paste no metafile.
QByteArray RenderSvg(TKVX_GraphicArea& area);
// A picture as the bytes of a BMP file; empty when it cannot be encoded.
QByteArray BmpBytes(const QImage& picture);

// Steps 2-4 of the export: renders the picture and writes it into fileName (through a
// temporary file and a rename) or puts it on the clipboard. A file that cannot be
// written throws Exception("TGraphicArea.CopyToClipboard: Konnte nicht in Datei <name>
// schreiben") and leaves an old file of that name untouched.
void ExportPicture(TKVX_GraphicArea& area, bool bitmap, bool toFile, const std::string& fileName);

// Shows "Grafik exportieren" and exports on OK; a cancel changes nothing.
void CopyToClipboard(TKVX_GraphicArea& area);

// The clipboard formats of the metafile besides the SVG version.
extern const char* const kEmfMimeTypes[2];

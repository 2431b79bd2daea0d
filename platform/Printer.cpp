/*
 * Translates the paper enum into names and back, and into pixel sizes through Qt's page sizes,
 * taking A4 for a value outside the enum.
 */
#include "platform/Printer.h"

#include <QPageSize>
#include <QSize>

#include "platform/StringUtil.h"

const char* PaperName(TPrinterPaper paper)
{
    switch (paper) {
    case ppA4: return "A4";
    case ppA3: return "A3";
    case ppA5: return "A5";
    case ppLetter: return "Letter";
    }
    return "A4";
}

bool PaperFromName(const std::string& name, TPrinterPaper& paper)
{
    // Compares with PaperName(), so both directions share one spelling; when nothing matches,
    // paper keeps the value it had.
    for (TPrinterPaper p : {ppA4, ppA3, ppA5, ppLetter})
        if (SameText(PaperName(p), name)) {
            paper = p;
            return true;
        }
    return false;
}

void PaperSizePixels(TPrinterPaper paper, int dpi, int& width, int& height)
{
    QPageSize::PageSizeId id = QPageSize::A4;
    switch (paper) {
    case ppA4: id = QPageSize::A4; break;
    case ppA3: id = QPageSize::A3; break;
    case ppA5: id = QPageSize::A5; break;
    case ppLetter: id = QPageSize::Letter; break;
    }
    const QSize s = QPageSize(id).sizePixels(dpi);
    width = s.width();
    height = s.height();
}

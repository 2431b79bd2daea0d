/*
 * Builds the whole modal dialog in its constructor: the labels take their text from the constants,
 * the icon is cut from a toolbar glyph and enlarged, and a grid arranges the parts. OK closes the
 * dialog with the accepted result.
 */
#include "chart/widgets/KVX_AboutBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "chart/view/KVX_Glyphs.h"

const char* const TKVX_AboutBoxDlg::kProductName = "TKurvex – Diagrammkomponente";
const char* const TKVX_AboutBoxDlg::kVersion = "Version 1.0";
const char* const TKVX_AboutBoxDlg::kComments =
    "Zeigt eine Wertetabelle als Punkt-, Linien-, Punkt-Linien- oder Balkendiagramm, "
    "auch in XY- und Hundert-Prozent-Darstellung, in 2D und 3D, mit Achsen, Hilfslinien "
    "und Legende. Werte, Serien und Achsen lassen sich bearbeiten, die Grafik lässt sich "
    "drucken und als Bild exportieren.";

TKVX_AboutBoxDlg::TKVX_AboutBoxDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("KVX_AboutBoxDlg");
    setWindowTitle(QString::fromUtf8("Info zur Kurvex"));
    setModal(true);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName("ProgramIcon");
    // If the glyph cannot be loaded, the label stays empty but is still placed in the grid.
    const QPixmap glyphs(QString::fromStdString(ToolbarGlyphResource(tbButtonAbout)));
    if (!glyphs.isNull()) {
        // The normal look of the information glyph, twice its size.
        QImage icon =
            glyphs.toImage().copy(0, 0, glyphs.width() / 2, glyphs.height()).convertToFormat(QImage::Format_ARGB32);
        // The bottom left pixel gives the background colour; every pixel equal to it becomes
        // transparent. This needs the conversion to ARGB32 above, as a format without alpha would
        // lose the zero alpha.
        const QRgb key = icon.pixel(0, icon.height() - 1);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (icon.pixel(x, y) == key)
                    icon.setPixel(x, y, qRgba(0, 0, 0, 0));
        // A 32 x 16 glyph gives a 16 x 16 half and so a 32 x 32 icon; the default scaling does not
        // smooth, so pixel edges stay sharp.
        ProgramIcon->setPixmap(QPixmap::fromImage(icon.scaled(icon.size() * 2)));
    }

    ProductName = new QLabel(QString::fromUtf8(kProductName), this);
    ProductName->setObjectName("ProductName");
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);

    Version = new QLabel(QString::fromUtf8(kVersion), this);
    Version->setObjectName("Version");

    Comments = new QLabel(QString::fromUtf8(kComments), this);
    Comments->setObjectName("Comments");
    Comments->setWordWrap(true);
    Comments->setMinimumWidth(300);

    OKButton = new QPushButton(QString::fromUtf8("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(ProgramIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(ProductName, 0, 1);
    grid->addWidget(Version, 1, 1);
    grid->addWidget(Comments, 2, 0, 1, 2);
    grid->addWidget(OKButton, 3, 0, 1, 2, Qt::AlignHCenter);
}

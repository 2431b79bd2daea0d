/*
 * Sets up the desktop look of an application and draws its icons. The translation, locale and font
 * functions change application-wide Qt state, so they concern dialogs created afterwards. Icons
 * need none of that setup: each request registers the resources, then renders the SVG into
 * pixmaps.
 */
#include "platform/DesktopIntegration.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTranslator>

// Q_INIT_RESOURCE must stand in a function outside any namespace; it makes the icons available
// even when they are linked in from a static library.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

bool InstallGermanQtTranslations()
{
    static QTranslator* translator = nullptr;
    // Only success is remembered, so a failed call searches both places again next time.
    if (translator)
        return true;
    auto* candidate = new QTranslator(QCoreApplication::instance());
    // Debian keeps the translations where Qt's own path says; the second place covers
    // a Qt that was built for another prefix.
    const QString places[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QStringLiteral("/usr/share/qt6/translations")};
    for (const QString& place : places) {
        if (candidate->load(QStringLiteral("qtbase_de"), place)) {
            QCoreApplication::installTranslator(candidate);
            translator = candidate;
            return true;
        }
    }
    // Freed here because its parent, the application, would otherwise keep one unused translator
    // for each failed call.
    delete candidate;
    return false;
}

void UseGermanLocaleWhenNeutral()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

QString WindowFontFamily() { return QStringLiteral("MS Sans Serif"); }

int WindowFontPointSize() { return 8; }

void UseWindowFontForDialogs()
{
    QFont font = QApplication::font();
    font.setFamily(WindowFontFamily());
    font.setPointSize(WindowFontPointSize());
    QApplication::setFont(font);
}

QIcon ProgramIcon(const QString& iconName)
{
    InitIconResources();
    const QString file = QStringLiteral(":/icons/") + iconName + QStringLiteral(".svg");
    if (!QFile::exists(file))
        return QIcon();
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return QIcon();
    // Drawn here rather than by an icon plugin, which a machine may lack.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // Painting must end before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QString ProgramIconName(const QString& programName) { return QStringLiteral("kurvex-") + programName.toLower(); }

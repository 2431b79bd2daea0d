// The peer's side of the end-to-end row: what a program written with the peer library
// does to turn the chart's data file into a picture. It reads the file with Qt's byte
// array functions (rows split at ';', German decimal commas), plots row 1 over row 0 as a
// line with 5 x 5 squares without anti-aliasing, and saves a 1000 x 700 PNG.
#include <QApplication>
#include <QFile>
#include <QByteArray>
#include <QList>
#include <QVector>
#include <cstdio>
#include <cstdlib>
#include <qcustomplot.h>

namespace {

// Byte arrays rather than QLocale::toDouble, which is several times slower: the fair
// peer is the quick way a Qt programmer reads decimal commas.
bool ReadRow(const QByteArray& line, QVector<double>& out)
{
    const QList<QByteArray> cells = line.trimmed().split(';');
    out.clear();
    out.reserve(cells.size());
    for (QByteArray cell : cells) {
        bool ok = false;
        const double v = cell.replace(',', '.').toDouble(&ok);
        if (!ok)
            return false;
        out.append(v);
    }
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA OUT.png\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    QVector<double> x, y;
    {
        const QList<QByteArray> lines = file.readAll().split('\n');
        if (lines.size() < 2 || !ReadRow(lines[0], x) || !ReadRow(lines[1], y) || x.size() != y.size()) {
            std::fprintf(stderr, "%s: not two rows of numbers of one length\n", argv[1]);
            return 2;
        }
    }

    QCustomPlot plot;
    plot.setAntialiasedElements(QCP::aeNone);
    plot.setNotAntialiasedElements(QCP::aeAll);
    QCPGraph* graph = plot.addGraph();
    graph->setLineStyle(QCPGraph::lsLine);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, 5));
    graph->setData(x, y, true);
    x = QVector<double>();
    y = QVector<double>();
    plot.rescaleAxes();
    if (!plot.savePng(QString::fromLocal8Bit(argv[2]), 1000, 700)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("peer: %d points\n", graph->dataCount());
    return 0;
}

#include "platform/QtPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/QtCanvas.h"
#include "platform/SafeFile.h"

namespace {

QPageSize::PageSizeId ToQt(TPrinterPaper paper)
{
    switch (paper) {
    case ppA4: return QPageSize::A4;
    case ppA3: return QPageSize::A3;
    case ppA5: return QPageSize::A5;
    case ppLetter: return QPageSize::Letter;
    }
    return QPageSize::A4;
}

}   // namespace

QtPrinter::QtPrinter() : device_(&SharedPrinter()), printer_(&SharedPrinter()) {}

QtPrinter::QtPrinter(const std::string& pdfFileName, int dpi) : pdfFileName_(pdfFileName), dpi_(dpi)
{
    pdfBuffer_.setBuffer(&pdfBytes_);
    pdfBuffer_.open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(&pdfBuffer_);
    pdf_->setResolution(dpi > 0 ? dpi : 600);
    pdf_->setCreator(QStringLiteral("Kurvex"));
    pdf_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    device_ = pdf_.get();
    joinJobs_ = true;
}

QtPrinter::QtPrinter(QPrinter& printer) : device_(&printer), joinJobs_(true) {}

QtPrinter::~QtPrinter()
{
    canvas_.reset();
    if (painter_.isActive())
        painter_.end();
    if (!joinJobs_ && printing_)
        printer_->setCopyCount(savedCopyCount_);
}

void QtPrinter::RequireIdle(const char* what) const
{
    if (printing_)
        throw Exception(std::string("Während eines Druckauftrags kann ") + what + " nicht geändert werden.");
}

void QtPrinter::BeginDoc(const std::string& title)
{
    if (printing_)
        throw Exception("Es läuft bereits ein Druckauftrag.");
    if (finished_)
        throw Exception("Das Dokument dieses Druckers ist bereits abgeschlossen.");
    const std::string failed = "Der Druckauftrag \"" + title + "\" konnte nicht gestartet werden.";
    if (!joinJobs_) {
        printer_->setDocName(QString::fromUtf8(title.c_str()));
        // The callers print their copies themselves.
        savedCopyCount_ = printer_->copyCount();
        printer_->setCopyCount(1);
        if (!painter_.begin(printer_)) {
            printer_->setCopyCount(savedCopyCount_);
            throw Exception(failed);
        }
    } else if (!painter_.isActive()) {
        if (pdf_)
            pdf_->setTitle(QString::fromUtf8(title.c_str()));
        if (!painter_.begin(device_))
            throw Exception(failed);
    } else if (!device_->newPage()) {
        // A further job of the joined document starts on a page of its own.
        throw Exception(failed);
    }
    canvas_ = std::make_unique<QtCanvas>(&painter_);
    printing_ = true;
    title_ = title;
    ++pageCount_;
}

void QtPrinter::NewPage()
{
    if (!printing_)
        throw Exception("Eine neue Seite gibt es nur in einem Druckauftrag.");
    if (!device_->newPage())
        throw Exception("Die neue Seite des Druckauftrags \"" + title_ + "\" konnte nicht begonnen werden.");
    ++pageCount_;
}

void QtPrinter::EndPainter()
{
    canvas_.reset();
    if (painter_.isActive())
        painter_.end();
}

void QtPrinter::EndDoc()
{
    if (!printing_)
        return;
    printing_ = false;
    if (!joinJobs_) {
        EndPainter();
        printer_->setCopyCount(savedCopyCount_);
    }
    // A joined document keeps its painter open for the next job; Finish() closes it.
}

void QtPrinter::Abort()
{
    if (!printing_)
        return;
    printing_ = false;
    if (!joinJobs_) {
        printer_->abort();
        EndPainter();
        printer_->setCopyCount(savedCopyCount_);
    } else {
        // A joined document cannot take a page back: the whole document is dropped.
        EndPainter();
        finished_ = true;
        aborted_ = true;
        pdfBytes_.clear();
    }
}

Canvas& QtPrinter::GetCanvas()
{
    if (!printing_ || !canvas_)
        throw Exception("Die Druckerfläche gibt es nur in einem Druckauftrag.");
    return *canvas_;
}

int QtPrinter::PageWidth() const { return device_->width(); }
int QtPrinter::PageHeight() const { return device_->height(); }
int QtPrinter::DpiX() const { return device_->logicalDpiX(); }
int QtPrinter::DpiY() const { return device_->logicalDpiY(); }

TPrinterOrientation QtPrinter::Orientation() const
{
    return device_->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void QtPrinter::SetOrientation(TPrinterOrientation o)
{
    if (o == Orientation())
        return;
    RequireIdle("die Ausrichtung");
    device_->setPageOrientation(o == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int QtPrinter::Copies() const
{
    if (!printer_)
        return copies_;
    return printing_ ? savedCopyCount_ : printer_->copyCount();
}

void QtPrinter::SetCopies(int copies)
{
    copies = std::max(1, copies);
    if (copies == Copies())
        return;
    RequireIdle("die Zahl der Kopien");
    if (printer_)
        printer_->setCopyCount(copies);
    else
        copies_ = copies;
}

TPrinterPaper QtPrinter::Paper() const
{
    const QPageSize::PageSizeId id = device_->pageLayout().pageSize().id();
    for (TPrinterPaper p : {ppA4, ppA3, ppA5, ppLetter})
        if (ToQt(p) == id)
            return p;
    return ppA4;
}

void QtPrinter::SetPaper(TPrinterPaper paper)
{
    if (device_->pageLayout().pageSize().id() == ToQt(paper))
        return;
    RequireIdle("das Papierformat");
    device_->setPageSize(QPageSize(ToQt(paper)));
}

bool QtPrinter::Setup()
{
    if (!printer_ || printing_)
        return false;
    return CurrentDialogs().PrinterSetup();
}

void QtPrinter::Finish()
{
    if (!joinJobs_)
        return;
    if (printing_)
        EndDoc();
    if (!pdf_) {
        EndPainter();
        finished_ = true;
        return;
    }
    if (finished_ || pageCount_ == 0) {
        EndPainter();
        finished_ = true;
        throw Exception("Die Datei " + pdfFileName_ + " wurde nicht geschrieben: "
                        + (aborted_ ? "der Druckauftrag wurde abgebrochen." : "es wurde keine Seite gedruckt."));
    }
    EndPainter();
    finished_ = true;
    WriteFileAtomically(pdfFileName_, std::string_view(pdfBytes_.constData(), static_cast<size_t>(pdfBytes_.size())));
}

/*
 * Runs print jobs with one QPainter on the shared QPrinter, on a PDF writer that fills a memory
 * buffer, or on a QPrinter handed in. On the shared printer each job opens and ends the painter.
 * On the other two, jobs are joined as pages of one document, whose painter stays open until the
 * document is closed or a job is aborted. NewPage() and GetCanvas() need a BeginDoc() before them,
 * and a closed document takes no further job.
 */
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

QtPrinter::QtPrinter() : shared_(true) {}

QtPrinter::QtPrinter(const std::string& pdfFileName, int dpi) : pdfFileName_(pdfFileName), dpi_(dpi)
{
    // The writer fills memory, not the file, so pdfFileName_ is untouched until Finish().
    pdfBuffer_.setBuffer(&pdfBytes_);
    pdfBuffer_.open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(&pdfBuffer_);
    pdf_->setResolution(dpi > 0 ? dpi : 600);
    pdf_->setCreator(QStringLiteral("Kurvex"));
    // With no margins the page width and height cover the whole sheet.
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
    // The shared printer outlives this object. If a job is still running, its copy count is forced
    // to 1, so the user's number has to go back.
    if (!joinJobs_ && printing_)
        SharedPrinter().setCopyCount(savedCopyCount_);
}

QPrinter* QtPrinter::SharedQPrinter() const { return shared_ ? &SharedPrinter() : nullptr; }

QPagedPaintDevice* QtPrinter::Device() const { return shared_ ? &SharedPrinter() : device_; }

void QtPrinter::RenewSharedPrinterUnlessIdle()
{
    if (SharedPrinter().printerState() != QPrinter::Idle)
        RenewSharedPrinter();
}

void QtPrinter::RequireIdle(const char* what) const
{
    // The setters come here only when the value would really change, so setting the current value
    // again during a job is not refused.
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
        // A Qt printer whose start failed stays "active" for good: it refuses the set-up
        // dialog's changes (another queue, a PDF file) and every later start.
        RenewSharedPrinterUnlessIdle();
        QPrinter& printer = SharedPrinter();
        // Name and copy count have to be set before begin(), which starts the job with them.
        printer.setDocName(QString::fromUtf8(title.c_str()));
        // The callers print their copies themselves.
        savedCopyCount_ = printer.copyCount();
        printer.setCopyCount(1);
        if (!painter_.begin(&printer)) {
            // printing_ is still false here, so neither EndDoc() nor the destructor would put the
            // number back after this failure.
            printer.setCopyCount(savedCopyCount_);
            RenewSharedPrinterUnlessIdle();
            throw Exception(failed);
        }
    } else if (!painter_.isActive()) {
        // A joined document is named after its first job; later titles are only kept in title_.
        if (pdf_)
            pdf_->setTitle(QString::fromUtf8(title.c_str()));
        if (!painter_.begin(device_))
            throw Exception(failed);
    } else if (!Device()->newPage()) {
        // A further job of the joined document starts on a page of its own.
        throw Exception(failed);
    }
    canvas_ = std::make_unique<QtCanvas>(&painter_);
    // Set only once the page is open, so that a start that throws does not count as a running job.
    printing_ = true;
    title_ = title;
    ++pageCount_;
}

void QtPrinter::NewPage()
{
    if (!printing_)
        throw Exception("Eine neue Seite gibt es nur in einem Druckauftrag.");
    if (!Device()->newPage())
        throw Exception("Die neue Seite des Druckauftrags \"" + title_ + "\" konnte nicht begonnen werden.");
    ++pageCount_;
}

void QtPrinter::EndPainter()
{
    // The canvas goes first, because its destructor still flushes to the painter and restores its
    // state.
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
        // Only after the painter has ended, as the job itself must go out with one copy.
        SharedPrinter().setCopyCount(savedCopyCount_);
        RenewSharedPrinterUnlessIdle();
    }
    // A joined document keeps its painter open for the next job; Finish() closes it.
}

void QtPrinter::Abort()
{
    if (!printing_)
        return;
    printing_ = false;
    if (!joinJobs_) {
        // Must come before EndPainter(): ending the painter first would finish the job and send it
        // off.
        SharedPrinter().abort();
        EndPainter();
        SharedPrinter().setCopyCount(savedCopyCount_);
        RenewSharedPrinterUnlessIdle();
    } else {
        // A joined document cannot take a page back: the whole document is dropped.
        EndPainter();
        finished_ = true;
        aborted_ = true;
        // Cleared after EndPainter(), since closing the painter still writes the end of the PDF
        // into these bytes.
        pdfBytes_.clear();
    }
}

Canvas& QtPrinter::GetCanvas()
{
    // After EndDoc() a joined document still holds its last canvas, so the job flag has to be
    // tested as well.
    if (!printing_ || !canvas_)
        throw Exception("Die Druckerfläche gibt es nur in einem Druckauftrag.");
    return *canvas_;
}

int QtPrinter::PageWidth() const { return Device()->width(); }
int QtPrinter::PageHeight() const { return Device()->height(); }
int QtPrinter::DpiX() const { return Device()->logicalDpiX(); }
int QtPrinter::DpiY() const { return Device()->logicalDpiY(); }

TPrinterOrientation QtPrinter::Orientation() const
{
    return Device()->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void QtPrinter::SetOrientation(TPrinterOrientation o)
{
    if (o == Orientation())
        return;
    RequireIdle("die Ausrichtung");
    Device()->setPageOrientation(o == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int QtPrinter::Copies() const
{
    if (!shared_)
        return copies_;
    // During a job the printer itself is set to 1. With 3 copies asked for, this still answers 3,
    // so callers can loop over it while printing.
    return printing_ ? savedCopyCount_ : SharedPrinter().copyCount();
}

void QtPrinter::SetCopies(int copies)
{
    copies = std::max(1, copies);
    if (copies == Copies())
        return;
    RequireIdle("die Zahl der Kopien");
    if (shared_)
        SharedPrinter().setCopyCount(copies);
    else
        copies_ = copies;
}

TPrinterPaper QtPrinter::Paper() const
{
    // A size outside the four, which a shared printer may have, is reported as A4.
    const QPageSize::PageSizeId id = Device()->pageLayout().pageSize().id();
    for (TPrinterPaper p : {ppA4, ppA3, ppA5, ppLetter})
        if (ToQt(p) == id)
            return p;
    return ppA4;
}

void QtPrinter::SetPaper(TPrinterPaper paper)
{
    // Compares Qt's own size, not Paper(): that answers A4 for an unknown size too, and a change
    // to real A4 would then be skipped.
    if (Device()->pageLayout().pageSize().id() == ToQt(paper))
        return;
    RequireIdle("das Papierformat");
    Device()->setPageSize(QPageSize(ToQt(paper)));
}

bool QtPrinter::Setup()
{
    if (!shared_ || printing_)
        return false;
    return CurrentDialogs().PrinterSetup();
}

bool QtPrinter::CloseDocument()
{
    if (!joinJobs_)
        return false;
    // A job left open is ended here, so its pages belong to the document.
    if (printing_)
        EndDoc();
    if (!pdf_) {
        EndPainter();
        finished_ = true;
        return false;
    }
    // Reached after an abort, when no page was begun, or on a second call, as a document is given
    // out only once.
    if (finished_ || pageCount_ == 0) {
        EndPainter();
        finished_ = true;
        throw Exception("Die Datei " + pdfFileName_ + " wurde nicht geschrieben: "
                        + (aborted_ ? "der Druckauftrag wurde abgebrochen." : "es wurde keine Seite gedruckt."));
    }
    // The PDF is complete only when its painter has ended, so callers may read pdfBytes_ only
    // after this.
    EndPainter();
    finished_ = true;
    return true;
}

void QtPrinter::Finish()
{
    // The size is passed along because a PDF may contain zero bytes, where a plain C string would
    // stop.
    if (CloseDocument())
        WriteFileAtomically(pdfFileName_, std::string_view(pdfBytes_.constData(), static_cast<size_t>(pdfBytes_.size())));
}

std::string QtPrinter::FinishInMemory()
{
    // An empty string stands for a printer without a PDF of its own, shared or handed in.
    if (!CloseDocument())
        return {};
    return std::string(pdfBytes_.constData(), static_cast<size_t>(pdfBytes_.size()));
}

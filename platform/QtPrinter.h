#pragma once
// The Qt printer behind the printer interface: the shared printer that the set-up dialog
// configures (CUPS printers, or a file the user picks there), or a PDF file of our own.
#include <QByteArray>
#include <QBuffer>
#include <QPainter>
#include <memory>
#include <string>

#include "platform/Printer.h"

class QPagedPaintDevice;
class QPrinter;
class QPdfWriter;
class QtCanvas;

class QtPrinter : public Printer {
public:
    // Over the shared printer (see SharedPrinter in platform/Dialogs.h).
    QtPrinter();
    // A PDF file at dpi pixels per inch. Every job lands in this one file, page after page;
    // Finish() writes the file (safely: a failed write keeps an old file intact). A printer
    // destroyed without Finish() writes nothing.
    QtPrinter(const std::string& pdfFileName, int dpi);
    // Every job onto the one document of printer (not owned), page after page, e.g. a
    // print preview's; Finish() closes the document.
    explicit QtPrinter(QPrinter& printer);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    void BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override { return printing_; }
    std::string Title() const override { return title_; }
    Canvas& GetCanvas() override;
    int PageWidth() const override;
    int PageHeight() const override;
    int DpiX() const override;
    int DpiY() const override;
    TPrinterOrientation Orientation() const override;
    void SetOrientation(TPrinterOrientation o) override;
    int Copies() const override;
    void SetCopies(int copies) override;
    TPrinterPaper Paper() const override;
    void SetPaper(TPrinterPaper paper) override;
    // The shared printer's set-up dialog; a PDF file printer has none and answers false.
    bool Setup() override;

    // A PDF file printer writes the file with every page printed so far (throws Exception
    // when no page was printed or the file cannot be written); a joining printer closes its
    // document. Nothing for the shared printer.
    void Finish();
    // As Finish(), but a PDF file printer returns the document instead of writing it.
    std::string FinishInMemory();
    // The Qt printer behind the shared printer; null for a PDF file or a joined document.
    // It may be another object after a job that failed (see RenewSharedPrinter).
    QPrinter* SharedQPrinter() const;
    // Pages begun in this printer so far (across jobs).
    int PageCount() const { return pageCount_; }

private:
    void RequireIdle(const char* what) const;
    // Ends the last job; true when a PDF file printer has a document to give.
    bool CloseDocument();
    void EndPainter();
    QPagedPaintDevice* Device() const;
    // After a job the shared printer must be idle again, or it refuses every later change.
    void RenewSharedPrinterUnlessIdle();

    QPagedPaintDevice* device_ = nullptr;   // PDF file or a joined document
    bool shared_ = false;                   // over the shared printer, looked up at each use
    std::unique_ptr<QPdfWriter> pdf_;
    QByteArray pdfBytes_;
    QBuffer pdfBuffer_;
    std::string pdfFileName_;
    int dpi_ = 0;
    QPainter painter_;
    std::unique_ptr<QtCanvas> canvas_;
    bool joinJobs_ = false;   // PDF file or a given document: one painter for all jobs
    bool printing_ = false;
    bool finished_ = false;
    bool aborted_ = false;
    std::string title_;
    int copies_ = 1;   // PDF file printer (QPrinter keeps its own)
    int savedCopyCount_ = 1;
    int pageCount_ = 0;
};

/*
 * Plays a printer in memory. BeginDoc opens a Job with its first page and a recording canvas,
 * callers draw through GetCanvas, and NewPage, EndDoc and Abort store what was recorded in the
 * current page. printing_ governs which calls are allowed, and the canvas lives only as long as
 * the job.
 */
#include "platform/RecordingPrinter.h"

#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Exception.h"

class RecordingPrinter::PageCanvas : public RecordingCanvas {
public:
    // The resolution is fixed for the job; SetResolution refuses changes while one is running.
    PageCanvas(int dpiX, int dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}
    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }

private:
    int dpiX_, dpiY_;
};

RecordingPrinter::RecordingPrinter() = default;
RecordingPrinter::~RecordingPrinter() = default;

void RecordingPrinter::RequireIdle() const
{
    if (printing_)
        throw Exception("Während eines Druckauftrags lässt sich der Drucker nicht umstellen.");
}

void RecordingPrinter::BeginDoc(const std::string& title)
{
    if (printing_)
        throw Exception("Es läuft bereits ein Druckauftrag.");
    if (!failMessage_.empty()) {
        // Copied and cleared before the throw, so the failure strikes once and the next BeginDoc
        // can succeed. No job or event is recorded for it.
        const std::string m = failMessage_;
        failMessage_.clear();
        throw Exception(m);
    }
    Job job;
    job.title = title;
    job.pageWidth = PageWidth();
    job.pageHeight = PageHeight();
    job.orientation = orientation_;
    // ClosePage takes pages.back(), so a job must have a page from the start.
    job.pages.emplace_back();
    jobs_.push_back(std::move(job));
    events_.push_back("BeginDoc '" + title + "'");
    canvas_ = std::make_unique<PageCanvas>(dpiX_, dpiY_);
    printing_ = true;
}

void RecordingPrinter::ClosePage()
{
    Page& page = jobs_.back().pages.back();
    page.calls = canvas_->Calls();
    page.lines = canvas_->Lines();
    // Empties only the call list: pen, brush, font and pen position carry over to the next page.
    canvas_->Reset();
}

void RecordingPrinter::NewPage()
{
    if (!printing_)
        throw Exception("Eine neue Seite gibt es nur in einem Druckauftrag.");
    ClosePage();
    jobs_.back().pages.emplace_back();
    events_.push_back("NewPage");
}

void RecordingPrinter::FinishJob(bool aborted)
{
    // Ending without a job does nothing, so EndDoc after Abort is harmless.
    if (!printing_)
        return;
    // An aborted job also keeps the page drawn so far.
    ClosePage();
    (aborted ? jobs_.back().aborted : jobs_.back().ended) = true;
    events_.push_back(aborted ? "Abort" : "EndDoc");
    printing_ = false;
    canvas_.reset();
}

void RecordingPrinter::EndDoc() { FinishJob(false); }
void RecordingPrinter::Abort() { FinishJob(true); }

Canvas& RecordingPrinter::GetCanvas()
{
    if (!printing_)
        throw Exception("Die Druckerfläche gibt es nur in einem Druckauftrag.");
    // The reference is valid until the job ends or Reset is called.
    return *canvas_;
}

void RecordingPrinter::PortraitPixels(int& width, int& height) const
{
    width = fixedWidth_;
    height = fixedHeight_;
    if (width <= 0 || height <= 0) {
        // Each call serves one axis, as the two resolutions may differ; the other dimension is
        // discarded. One fixed size of 0 or less makes both come from the paper.
        int unused = 0;
        PaperSizePixels(paper_, dpiX_, width, unused);
        PaperSizePixels(paper_, dpiY_, unused, height);
    }
}

int RecordingPrinter::PageWidth() const
{
    int w = 0, h = 0;
    PortraitPixels(w, h);
    return orientation_ == poLandscape ? h : w;
}

int RecordingPrinter::PageHeight() const
{
    int w = 0, h = 0;
    PortraitPixels(w, h);
    return orientation_ == poLandscape ? w : h;
}

void RecordingPrinter::SetOrientation(TPrinterOrientation o)
{
    // Setting the current value again is allowed even during a job.
    if (o == orientation_)
        return;
    RequireIdle();
    orientation_ = o;
}

void RecordingPrinter::SetCopies(int copies)
{
    // Clamped before the comparison, so 0 counts as 1 and changes nothing when one copy is already
    // set.
    copies = std::max(1, copies);
    if (copies == copies_)
        return;
    RequireIdle();
    copies_ = copies;
}

void RecordingPrinter::SetPaper(TPrinterPaper paper)
{
    if (paper == paper_)
        return;
    RequireIdle();
    paper_ = paper;
}

bool RecordingPrinter::Setup()
{
    if (printing_)
        return false;
    ++setupCount_;
    const bool ok = CurrentDialogs().PrinterSetup();
    // Runs only after an accepted dialog and outside a job, so the handler may change the
    // settings.
    if (ok && OnSetup)
        OnSetup(*this);
    return ok;
}

void RecordingPrinter::SetResolution(int dpiX, int dpiY)
{
    RequireIdle();
    dpiX_ = std::max(1, dpiX);
    dpiY_ = std::max(1, dpiY);
}

void RecordingPrinter::SetPagePixels(int width, int height)
{
    RequireIdle();
    fixedWidth_ = width;
    fixedHeight_ = height;
}

void RecordingPrinter::Reset()
{
    // A running job is dropped without an event. Orientation, copies, paper, resolution, fixed
    // page size and a pending failure message stay.
    jobs_.clear();
    events_.clear();
    canvas_.reset();
    printing_ = false;
    setupCount_ = 0;
}

#pragma once
// A printer for tests: keeps every job with its pages and the canvas calls of each page,
// in the order they were made. Its canvas is a RecordingCanvas (fixed text metrics) that
// reports the printer's resolution. The page is the paper at the resolution, without
// unprintable margins, unless SetPagePixels gives other numbers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Printer.h"
#include "platform/RecordingCanvas.h"

class RecordingPrinter : public Printer {
public:
    struct Page {
        std::vector<RecordingCanvas::Call> calls;
        std::vector<std::string> lines;   // the calls as RecordingCanvas::Lines gives them
    };
    struct Job {
        std::string title;
        std::vector<Page> pages;
        int pageWidth = 0, pageHeight = 0;   // when the job began
        TPrinterOrientation orientation = poPortrait;
        bool ended = false;   // EndDoc reached
        bool aborted = false;
    };

    RecordingPrinter();   // A4 portrait at 600 dpi, one copy
    ~RecordingPrinter() override;

    void BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override { return printing_; }
    std::string Title() const override { return printing_ ? jobs_.back().title : std::string(); }
    Canvas& GetCanvas() override;
    int PageWidth() const override;
    int PageHeight() const override;
    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }
    TPrinterOrientation Orientation() const override { return orientation_; }
    void SetOrientation(TPrinterOrientation o) override;
    int Copies() const override { return copies_; }
    void SetCopies(int copies) override;
    TPrinterPaper Paper() const override { return paper_; }
    void SetPaper(TPrinterPaper paper) override;
    // Asks the current Dialogs for the set-up; when confirmed, OnSetup runs (standing for
    // the changes a user makes there).
    bool Setup() override;
    std::function<void(RecordingPrinter&)> OnSetup;

    void SetResolution(int dpiX, int dpiY);
    // Fixes the portrait page size in pixels (landscape swaps it); 0, 0 returns to the paper.
    void SetPagePixels(int width, int height);
    // The next BeginDoc throws Exception(message) and starts no job.
    void FailNextBegin(const std::string& message) { failMessage_ = message; }

    const std::vector<Job>& Jobs() const { return jobs_; }
    // Every job event in order: "BeginDoc 'title'", "NewPage", "EndDoc", "Abort".
    const std::vector<std::string>& Events() const { return events_; }
    int SetupCount() const { return setupCount_; }
    void Reset();

private:
    class PageCanvas;
    void ClosePage();
    void FinishJob(bool aborted);
    void PortraitPixels(int& width, int& height) const;
    void RequireIdle() const;

    std::vector<Job> jobs_;
    std::vector<std::string> events_;
    std::unique_ptr<PageCanvas> canvas_;
    bool printing_ = false;
    TPrinterOrientation orientation_ = poPortrait;
    TPrinterPaper paper_ = ppA4;
    int copies_ = 1;
    int dpiX_ = 600, dpiY_ = 600;
    int fixedWidth_ = 0, fixedHeight_ = 0;
    std::string failMessage_;
    int setupCount_ = 0;
};

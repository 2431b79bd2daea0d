#pragma once
// What the suite asks of a printer: a job with a title, pages, a canvas in printer pixels,
// the page size and resolution, orientation, copies and paper. Behind it stand the Qt
// printer (CUPS printers and PDF files) and, for tests, a recording printer.
//
// Copies is the number the user asked for (the set-up dialog may change it). A job itself
// always prints once: callers print their copies as further pages or further jobs.
#include <cstdint>
#include <string>

class Canvas;

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };
enum TPrinterPaper : uint8_t { ppA4, ppA3, ppA5, ppLetter };

class Printer {
public:
    virtual ~Printer() = default;

    // Starts a job; its first page is open. Throws Exception when the printer cannot start.
    virtual void BeginDoc(const std::string& title) = 0;
    // Closes the current page and opens the next one (only inside a job).
    virtual void NewPage() = 0;
    // Finishes the job and sends it off.
    virtual void EndDoc() = 0;
    // Drops the job that is running, e.g. after a drawing failure; nothing when none runs.
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    virtual std::string Title() const = 0;

    // The canvas of the current page, in printer pixels; valid only inside a job.
    virtual Canvas& GetCanvas() = 0;

    // The printable page in pixels, for the current paper and orientation.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // Pixels per inch.
    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;

    // Changing these while a job runs is refused (it would change the page under the job).
    virtual TPrinterOrientation Orientation() const = 0;
    virtual void SetOrientation(TPrinterOrientation o) = 0;
    virtual int Copies() const = 0;
    virtual void SetCopies(int copies) = 0;
    virtual TPrinterPaper Paper() const = 0;
    virtual void SetPaper(TPrinterPaper paper) = 0;

    // The platform's printer set-up, through the current Dialogs; true when confirmed.
    virtual bool Setup() = 0;
};

// "A4", "A3", "A5", "Letter".
const char* PaperName(TPrinterPaper paper);
// The paper named so (case-insensitive); false for an unknown name.
bool PaperFromName(const std::string& name, TPrinterPaper& paper);
// The whole paper in pixels at dpi, portrait, as the PDF printer lays it out.
void PaperSizePixels(TPrinterPaper paper, int dpi, int& width, int& height);

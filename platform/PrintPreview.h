#pragma once
// The print preview of every printout, and the progress of a long print run.
//
// The preview draws a page only when it comes on screen, with the code that prints it, on
// a page of the printer's paper, orientation and proportions at the resolution of the
// screen. So it opens at once however many pages a printout has, and holds one page at a
// time in memory.
#include <functional>
#include <memory>
#include <string>

class Printer;
class QProgressDialog;
class QWidget;

// Prints page (0 ... count - 1) of the printout as one job on target.
using PreviewPagePainter = std::function<void(int page, Printer& target)>;

// Shows pageCount pages as printer would print them, modally through the current Dialogs
// (object name "PrintPreview"). Nothing goes to printer itself.
void ShowPrintPreview(Printer& printer, int pageCount, const PreviewPagePainter& paintPage, const std::string& title,
                      QWidget* parent);

// A progress window for a run of total print jobs, with "Abbrechen" (object name
// "PrintProgress"). It lives as long as the object.
class PrintProgress {
public:
    PrintProgress(int total, const std::string& title, QWidget* parent);
    ~PrintProgress();
    PrintProgress(const PrintProgress&) = delete;
    PrintProgress& operator=(const PrintProgress&) = delete;

    // done jobs are out; lets the window answer the user. False once "Abbrechen" was pressed.
    bool Step(int done);

private:
    int total_ = 0;
    std::unique_ptr<QProgressDialog> dialog_;
};

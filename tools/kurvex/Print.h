#pragma once
// kurvex print and inspect --print: the diagram printed into a PDF file through the
// chart's own print routine and its dialog, answered as the options say.
#include <string>

#include "platform/Printer.h"
#include "tools/kurvex/Json.h"

class TKurvex;

struct DiagramPrintOptions {
    bool inspect = false;    // inspect --print
    bool given = false;      // any print option was given
    int scale = 0;           // percent; 0 keeps what the dialog proposes
    bool scaleMax = false;   // the dialog's "Maximum"
    int copies = 1;
    bool landscape = false;
    TPrinterPaper paper = ppA4;
    int dpi = 600;
};

// One command-line option of printing; false when it is none of them. takeValue gives the
// option's value, noValue refuses one. Throws UsageError.
template <class TakeValue, class NoValue>
bool ParsePrintOption(const std::string& option, TakeValue&& takeValue, NoValue&& noValue, DiagramPrintOptions& p);

// Prints into fileName (a PDF file, written whole or not at all). False with a reason
// when the printing or the file failed.
bool PrintToPdf(TKurvex& chart, const DiagramPrintOptions& options, const std::string& fileName, std::string& failure);

// The "print" object of inspect --print: page, dialog fields and the printed layout.
// Throws when the printing fails.
JsonValue DescribePrint(TKurvex& chart, const DiagramPrintOptions& options);

// ---- implementation of the template ----

int ParsePrintNumber(const std::string& option, const std::string& text, int min, int max);
TPrinterPaper ParsePrintPaper(const std::string& text);

template <class TakeValue, class NoValue>
bool ParsePrintOption(const std::string& option, TakeValue&& takeValue, NoValue&& noValue, DiagramPrintOptions& p)
{
    if (option == "--print") {
        noValue();
        p.inspect = true;
        return true;
    }
    if (option == "--scale") {
        const std::string v = takeValue();
        p.scaleMax = v == "max";
        p.scale = p.scaleMax ? 0 : ParsePrintNumber(option, v, 1, 99999);
    } else if (option == "--copies") {
        p.copies = ParsePrintNumber(option, takeValue(), 1, 100);
    } else if (option == "--landscape") {
        noValue();
        p.landscape = true;
    } else if (option == "--paper") {
        p.paper = ParsePrintPaper(takeValue());
    } else if (option == "--dpi") {
        p.dpi = ParsePrintNumber(option, takeValue(), 72, 2400);
    } else {
        return false;
    }
    p.given = true;
    return true;
}

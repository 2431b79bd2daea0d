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

// Prints into fileName (a PDF file, written whole or not at all). False with a reason
// when the printing or the file failed.
bool PrintToPdf(TKurvex& chart, const DiagramPrintOptions& options, const std::string& fileName, std::string& failure);

// The "print" object of inspect --print: page, dialog fields and the printed layout.
// Throws when the printing fails.
JsonValue DescribePrint(TKurvex& chart, const DiagramPrintOptions& options);

// The value of a print option, in min..max; throws UsageError.
int ParsePrintNumber(const std::string& option, const std::string& text, int min, int max);
TPrinterPaper ParsePrintPaper(const std::string& text);

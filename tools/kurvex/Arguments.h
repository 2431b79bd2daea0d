#pragma once
// The command line of kurvex: one table of options for every verb (Arguments.cpp).
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/model/KurvexTypes.h"
#include "platform/CsvReader.h"
#include "platform/Printer.h"
#include "tools/kurvex/Print.h"
#include "tools/kurvex/Render.h"

// An unusable command line; the text says what is wrong, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ToolCommand { Help, Render, Inspect, Print, PrintValues };

// print-values: the controls of the print values dialog; what is not given keeps the dialog's default.
struct ValuesPrintOptions {
    bool landscape = false;
    int copies = 1;
    std::optional<std::vector<int>> margins;   // L, R, T, B in mm
    std::optional<int> headerRowHeight, headerColWidth, cellHeight, cellWidth;
    bool xy = false, mirror = false;
    TPrinterPaper paper = ppA4;
    int dpi = 600;
    bool layoutJson = false;
};

struct ToolArguments {
    ToolCommand command = ToolCommand::Help;
    ToolCommand helpFor = ToolCommand::Help;   // with Help: the verb whose help was asked for
    std::vector<std::string> inputs;   // "-": a data file on standard input
    std::string input;                 // the one being read
    std::string output;                // render, print and print-values; "-": standard output
    std::string outputDir;             // several inputs: DIR/<name>.<format>
    std::optional<PictureFormat> format;
    bool keepGoing = false;        // write what the chart shows even when it refused the input
    bool jsonMessages = false;     // --messages json
    int width = 600, height = 400;   // of the drawing area, in pixels
    std::optional<TKVX_GraphicType> type;
    std::optional<TKVX_Dimension> dimension;
    // How a data file is read; not for settings files, which say it themselves.
    std::optional<TKVX_ValueOrientation> orientation;
    bool firstRowHeader = false;
    bool firstColHeader = false;
    std::optional<char> separator;
    std::optional<CsvDecimal> decimal;   // of a CSV file; none: detected
    bool dataOptionGiven = false;   // any option of the rows marked "data file only"
    DiagramPrintOptions print;      // print, and inspect --print
    ValuesPrintOptions values;      // print-values

    bool HasDataOptions() const { return dataOptionGiven; }
};

// Largest side of a rendered picture.
constexpr int kMaxPictureSide = 10000;

// args: the verb and what follows it. Throws UsageError.
ToolArguments ParseArguments(const std::vector<std::string>& args);

// True when the input is read as a settings file (.kxs, any case), else as a data file.
bool IsSettingsFile(const std::string& path);

// The text of kurvex --help and of kurvex print-values --help.
const char* UsageText();
const char* PrintValuesUsage();

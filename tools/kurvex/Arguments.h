#pragma once
// The command line of kurvex.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/model/KurvexTypes.h"
#include "tools/kurvex/Print.h"

// An unusable command line; the text says what is wrong, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ToolCommand { Help, Render, Inspect, Print };

struct ToolArguments {
    ToolCommand command = ToolCommand::Help;
    std::string input;
    std::string output;              // render and print
    int width = 600, height = 400;   // of the drawing area, in pixels
    std::optional<TKVX_GraphicType> type;
    std::optional<TKVX_Dimension> dimension;
    // How a data file is read; not for settings files, which say it themselves.
    std::optional<TKVX_ValueOrientation> orientation;
    bool firstRowHeader = false;
    bool firstColHeader = false;
    std::optional<char> separator;
    DiagramPrintOptions print;   // print, and inspect --print

    bool HasDataOptions() const { return orientation || firstRowHeader || firstColHeader || separator; }
};

// Largest side of a rendered picture.
constexpr int kMaxPictureSide = 10000;

// Throws UsageError.
ToolArguments ParseArguments(const std::vector<std::string>& args);

// True when the input is read as a settings file (.kxs, any case), else as a data file.
bool IsSettingsFile(const std::string& path);

// The text of kurvex --help.
const char* UsageText();

#pragma once
// kurvex print-values: prints a chart's value table as the print values dialog does,
// into one PDF file, or describes the page layout as JSON.
#include <functional>
#include <string>
#include <vector>

#include "tools/kurvex/Arguments.h"

class TKurvex;

// Reads the input as the other verbs do; false with why when it cannot be read.
using ReadChartInput = std::function<bool(TKurvex& chart, const ToolArguments& a, std::string& why)>;

// Returns the exit code.
int RunPrintValues(const ToolArguments& a, const ReadChartInput& readInput);

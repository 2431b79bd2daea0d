#pragma once
// kurvex print-values: prints a chart's value table as the print values dialog does,
// into one PDF file, or describes the page layout as JSON.
#include <string>
#include <vector>

#include "tools/kurvex/Arguments.h"

class TKurvex;

class Reporter;

// Prints the table of the chart (read as the other verbs read it) into output ("-": standard
// output), or writes the layout as JSON. Returns the exit code.
int RunPrintValues(TKurvex& chart, const ToolArguments& a, const std::string& output, Reporter& report);

#pragma once
// What kurvex says on its standard error, as German lines or as one JSON object a line,
// and what it writes on its standard output.
#include <string>
#include <string_view>

// The text with control characters and bytes that are no UTF-8 written as \xNN (\t, \n, \r
// as such): a file name or cell text from the input cannot steer the terminal.
std::string EscapeForTerminal(std::string_view bytes);

// Writes all bytes to standard output (file descriptor 1). False with the German reason
// when the system refused them (a full disk, a closed pipe).
bool WriteStandardOutput(std::string_view bytes, std::string& why);

// The message shown when standard output refused the output.
std::string StandardOutputFailure(const std::string& why);

// The output: "-" is standard output, any other name a file written safely (an old file stays
// when the write fails). False with the whole German message.
bool WriteOutput(const std::string& fileName, std::string_view bytes, std::string& failure);

enum class ReportKind { Error, Warning, Note };

class Reporter {
public:
    // --messages json: every line a JSON object {"file", "kind", "text"}.
    void SetJson(bool json) { json_ = json; }
    bool Json() const { return json_; }
    // Several inputs: each German line names its file.
    void SetNameFiles(bool name) { nameFiles_ = name; }
    // The input the following lines are about; empty: none.
    void SetFile(std::string file) { file_ = std::move(file); }

    // A message of the chart ("kurvex: Meldung: …").
    void ChartMessage(ReportKind kind, const std::string& text);
    // The tool's own line ("kurvex: …").
    void Line(ReportKind kind, const std::string& text);

private:
    void Write(ReportKind kind, const std::string& text, const char* prefix);

    bool json_ = false;
    bool nameFiles_ = false;
    std::string file_;
};

/*
 * Carries the tool's messages to standard error and its results to standard output or a file. Both
 * public message methods of Reporter end in one Write, which chooses between a JSON object and a
 * plain line escaped for the terminal. The output functions print no message themselves: they
 * return false with a German text, and the caller decides how to report it.
 */
#include "tools/kurvex/Report.h"

#include <QString>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>

#include "platform/SafeFile.h"
#include "platform/TextCodec.h"
#include "tools/kurvex/Json.h"

namespace {

// Length of the UTF-8 sequence at s[i], or 0 when none starts there.
size_t Utf8Length(std::string_view s, size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0x41 is 1, 0xC3 is 2. A continuation byte (0x80 to 0xBF)
    // fits no pattern and gives 0.
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // The length is checked before the loop reads ahead. 0xC0 and 0xC1 could only start overlong
    // forms of ASCII.
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2))
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    // The patterns above still let through sequences such as ED A0 80, a surrogate, so the full
    // check decides.
    return IsValidUtf8(s.substr(i, n)) ? n : 0;
}

void Hex(std::string& out, unsigned char c)
{
    char buf[8];
    // The unsigned parameter matters: a negative char would be widened and print as \xFFFFFFE4
    // instead of \xE4.
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
}

}   // namespace

std::string EscapeForTerminal(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const size_t n = Utf8Length(bytes, i);
        if (n == 0) {
            // Only this one byte is consumed, so valid text right after it survives: FF 41 becomes
            // \xFF and A.
            Hex(out, c);
            ++i;
        } else if (n == 1 && (c < 0x20 || c == 0x7F)) {
            if (c == '\t')
                out += "\\t";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else
                Hex(out, c);
            ++i;
        } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0) {
            // C1 control characters (U+0080 to U+009F) steer terminals too.
            Hex(out, c);
            // Both bytes are shown, so C2 9B becomes \xC2\x9B, while C2 A0, the no-break space,
            // passes unchanged.
            Hex(out, static_cast<unsigned char>(bytes[i + 1]));
            i += 2;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool WriteStandardOutput(std::string_view bytes, std::string& why)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it counts as an I/O error; trying again could
            // loop forever. EPIPE gets here because main ignores SIGPIPE.
            const int err = n < 0 ? errno : EIO;
            why = err == EPIPE ? "Die Pipe wurde auf der anderen Seite geschlossen" : ErrnoText(err);
            return false;
        }
        // The system may take only a part: after 60 of 100 bytes the next round offers the other
        // 40.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string StandardOutputFailure(const std::string& why)
{
    return "Die Standardausgabe konnte nicht geschrieben werden: " + why;
}

bool WriteOutput(const std::string& fileName, std::string_view bytes, std::string& failure)
{
    if (fileName == "-") {
        std::string why;
        if (WriteStandardOutput(bytes, why))
            return true;
        failure = StandardOutputFailure(why);
        return false;
    }
    try {
        WriteFileAtomically(fileName, bytes);
    } catch (const std::exception& e) {
        // The exception's text is passed on as the whole message, with nothing put before it.
        failure = e.what();
        return false;
    }
    return true;
}

void Reporter::ChartMessage(ReportKind kind, const std::string& text) { Write(kind, text, "Meldung: "); }

void Reporter::Line(ReportKind kind, const std::string& text) { Write(kind, text, ""); }

void Reporter::Write(ReportKind kind, const std::string& text, const char* prefix)
{
    if (json_) {
        // Indexed by ReportKind, so the order must match the enum.
        static const char* const kinds[] = {"error", "warning", "note"};
        std::string line = "{\"file\":";
        // No current file is written as null, not as an empty string.
        line += file_.empty() ? std::string("null") : JsonQuote(DecodeText(file_).toStdString());
        line += ",\"kind\":\"";
        line += kinds[static_cast<int>(kind)];
        line += "\",\"text\":" + JsonQuote(DecodeText(text).toStdString()) + "}";
        std::cerr << line << '\n';
        return;
    }
    // The prefix is the program's own text and needs no escaping; the JSON form leaves it out.
    std::cerr << "kurvex: " << (nameFiles_ && !file_.empty() ? EscapeForTerminal(file_) + ": " : std::string())
              << prefix << EscapeForTerminal(text) << '\n';
}

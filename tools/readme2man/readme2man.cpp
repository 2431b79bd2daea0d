// Turns one section of a Markdown manual (docs/kurvex.md) into a roff man page, so that
// the page and the manual have one source. Usage: readme2man MANUAL.md HEADING NAME SECTION SOURCE OUTPUT
//   HEADING  the section's heading line without "## " ("kurvex (Kommandozeile)")
//   NAME     the page's name ("kurvex"), SECTION its section ("1"), SOURCE its footer.
// Within the section: "### X" starts a man section, ``` blocks are shown as they stand,
// a line followed by ": text" is a tagged paragraph, `code` is set in bold.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Text that roff must not read as a request or an escape.
std::string Escape(const std::string& s, bool minus)
{
    std::string out;
    for (const char c : s) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && minus)
            out += "\\-";
        else
            out += c;
    }
    return out;
}

std::string Protect(const std::string& line)
{
    if (!line.empty() && (line[0] == '.' || line[0] == '\''))
        return "\\&" + line;
    return line;
}

// `code` in bold, the rest as text.
std::string Inline(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('`', i);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('`', open + 1);
        if (close == std::string::npos) {
            out += Escape(text.substr(i), false);
            break;
        }
        out += Escape(text.substr(i, open - i), false);
        out += "\\fB" + Escape(text.substr(open + 1, close - open - 1), true) + "\\fR";
        i = close + 1;
    }
    return out;
}

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::cerr << "usage: readme2man README HEADING NAME SECTION SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "readme2man: cannot read " << argv[1] << '\n';
        return 1;
    }
    const std::string heading = std::string("## ") + argv[2];
    const std::string name = argv[3];

    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == heading) {
            inside = true;
            continue;
        }
        if (inside && StartsWith(line, "## "))
            break;
        if (inside)
            lines.push_back(line);
    }
    if (!inside) {
        std::cerr << "readme2man: no section '" << heading << "' in " << argv[1] << '\n';
        return 1;
    }

    std::ostringstream out;
    // Only the file's own name: the page must not carry the build machine's folders.
    const std::string source = argv[1];
    const size_t slash = source.find_last_of('/');
    out << ".\\\" Made from " << (slash == std::string::npos ? source : source.substr(slash + 1))
        << " by readme2man; edit that file, not this one.\n";
    out << ".TH " << Upper(name) << ' ' << argv[4] << " \"\" \"" << argv[5] << "\" \"Benutzerbefehle\"\n";
    std::string section;
    bool code = false, paragraph = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (StartsWith(line, "```")) {
            out << (code ? ".fi\n.RE\n" : ".PP\n.RS 4\n.nf\n");
            code = !code;
            paragraph = false;
            continue;
        }
        if (code) {
            out << Protect(Escape(line, true)) << '\n';
            continue;
        }
        if (StartsWith(line, "### ")) {
            section = line.substr(4);
            out << ".SH " << section << '\n';
            paragraph = true;
            continue;
        }
        if (Trim(line).empty()) {
            paragraph = false;
            continue;
        }
        if (section == "NAME") {
            // "`kurvex` – does this" as man wants it: "kurvex \- does this".
            std::string text = Trim(line);
            std::string plain;
            for (const char c : text)
                if (c != '`')
                    plain += c;
            const std::string dash = " \xE2\x80\x93 ";
            const size_t at = plain.find(dash);
            if (at != std::string::npos)
                plain = plain.substr(0, at) + " \\- " + plain.substr(at + dash.size());
            out << Protect(plain) << '\n';
            continue;
        }
        if (i + 1 < lines.size() && StartsWith(lines[i + 1], ": ")) {
            out << ".TP\n" << Protect(Inline(Trim(line))) << '\n';
            std::string text = lines[++i].substr(2);
            while (i + 1 < lines.size() && StartsWith(lines[i + 1], "  ") && !Trim(lines[i + 1]).empty())
                text += ' ' + Trim(lines[++i]);
            out << Protect(Inline(text)) << '\n';
            paragraph = true;
            continue;
        }
        if (!paragraph) {
            out << ".PP\n";
            paragraph = true;
        }
        out << Protect(Inline(Trim(line))) << '\n';
    }

    std::ofstream file(argv[6], std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) {
        std::cerr << "readme2man: cannot write " << argv[6] << '\n';
        return 1;
    }
    return 0;
}

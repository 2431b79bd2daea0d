#include "tools/kurvex/Arguments.h"

#include <charconv>

#include "platform/StringUtil.h"

namespace {

bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool ParseSide(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && out >= 1 && out <= kMaxPictureSide;
}

void ParseSize(const std::string& text, ToolArguments& a)
{
    const size_t x = Lower(text).find('x');
    if (x == std::string::npos || !ParseSide(text.substr(0, x), a.width) || !ParseSide(text.substr(x + 1), a.height))
        throw UsageError("--size erwartet BREITExHÖHE mit Seiten von 1 bis " + std::to_string(kMaxPictureSide)
                         + ", nicht '" + text + "'");
}

char ParseSeparator(const std::string& text)
{
    if (text.size() == 1)
        return text[0];
    if (text == "tab" || text == "\\t")
        return '\t';
    throw UsageError("--separator erwartet genau ein Zeichen (oder 'tab'), nicht '" + text + "'");
}

void CheckPrintArguments(const ToolArguments& a)
{
    if (a.print.inspect && a.command != ToolCommand::Inspect)
        throw UsageError("--print gilt nur für inspect");
    if (a.print.given && a.command != ToolCommand::Print && !a.print.inspect)
        throw UsageError("--scale, --copies, --landscape, --paper und --dpi gelten nur für print und inspect --print");
    if (a.command == ToolCommand::Print && (a.output.empty() || !EndsWith(Lower(a.output), ".pdf")))
        throw UsageError("print braucht -o AUSGABE.pdf");
}

}   // namespace

bool IsSettingsFile(const std::string& path) { return EndsWith(Lower(path), ".kxs"); }

ToolArguments ParseArguments(const std::vector<std::string>& args)
{
    ToolArguments a;
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h")
            return a;
    if (args.empty())
        throw UsageError("kein Befehl angegeben (render, inspect oder print)");

    if (args[0] == "render")
        a.command = ToolCommand::Render;
    else if (args[0] == "inspect")
        a.command = ToolCommand::Inspect;
    else if (args[0] == "print")
        a.command = ToolCommand::Print;
    else
        throw UsageError("unbekannter Befehl '" + args[0] + "' (render, inspect oder print)");

    bool inputSeen = false;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string option = args[i];
        std::string value;
        bool hasValue = false;
        if (option.rfind("--", 0) == 0) {
            const size_t eq = option.find('=');
            if (eq != std::string::npos) {
                value = option.substr(eq + 1);
                option.resize(eq);
                hasValue = true;
            }
        }
        auto takeValue = [&]() -> std::string {
            if (hasValue)
                return value;
            if (i + 1 >= args.size())
                throw UsageError(option + " erwartet einen Wert");
            return args[++i];
        };
        auto noValue = [&] {
            if (hasValue)
                throw UsageError(option + " hat keinen Wert");
        };

        if (option == "-o" || option == "--output") {
            if (a.command != ToolCommand::Render && a.command != ToolCommand::Print)
                throw UsageError(option + " gilt nur für render und print");
            a.output = takeValue();
        } else if (option == "--size") {
            ParseSize(takeValue(), a);
        } else if (option == "--type") {
            const std::string name = takeValue();
            TKVX_GraphicType t;
            if (!GraphicTypeFromName(name.c_str(), t))
                throw UsageError("unbekannter Diagrammtyp '" + name + "'");
            a.type = t;
        } else if (option == "--dimension") {
            const std::string d = takeValue();
            if (d == "2D")
                a.dimension = dim2D;
            else if (d == "3D")
                a.dimension = dim3D;
            else
                throw UsageError("--dimension erwartet 2D oder 3D, nicht '" + d + "'");
        } else if (option == "--orientation") {
            const std::string o = takeValue();
            if (o == "voRows")
                a.orientation = voRows;
            else if (o == "voCols")
                a.orientation = voCols;
            else
                throw UsageError("--orientation erwartet voRows oder voCols, nicht '" + o + "'");
        } else if (option == "--first-row-header") {
            noValue();
            a.firstRowHeader = true;
        } else if (option == "--first-col-header") {
            noValue();
            a.firstColHeader = true;
        } else if (option == "--separator") {
            a.separator = ParseSeparator(takeValue());
        } else if (ParsePrintOption(option, takeValue, noValue, a.print)) {
        } else if (option.size() > 1 && option[0] == '-' && option != "--") {
            throw UsageError("unbekannte Option '" + option + "'");
        } else {
            if (option == "--") {
                if (++i >= args.size())
                    break;
                option = args[i];
            }
            if (inputSeen)
                throw UsageError("mehr als eine Eingabedatei: '" + option + "'");
            a.input = option;
            inputSeen = true;
        }
    }

    if (!inputSeen || a.input.empty())
        throw UsageError("keine Eingabedatei angegeben");
    if (a.command == ToolCommand::Render && a.output.empty())
        throw UsageError("render braucht -o AUSGABE");
    CheckPrintArguments(a);
    if (IsSettingsFile(a.input) && a.HasDataOptions())
        throw UsageError("--orientation, --first-row-header, --first-col-header und --separator gelten nur für "
                         "Datendateien; eine Einstellungsdatei bringt sie selbst mit");
    return a;
}

const char* UsageText()
{
    return "Aufruf: kurvex render EINGABE -o AUSGABE [--size BREITExHÖHE] [Optionen]\n"
           "        kurvex inspect EINGABE [--size BREITExHÖHE] [--print [Druckoptionen]] [Optionen]\n"
           "        kurvex print EINGABE -o AUSGABE.pdf [Druckoptionen] [Optionen]\n"
           "        kurvex print-values EINGABE -o AUSGABE.pdf [Optionen]   (kurvex print-values --help)\n"
           "        kurvex --help\n"
           "\n"
           "Zeichnet ein Diagramm ohne Fenster (render) oder beschreibt es als JSON (inspect).\n"
           "EINGABE ist eine Einstellungsdatei (.kxs) mit ihrer Datendatei oder eine Datendatei.\n"
           "AUSGABE: die Endung wählt das Format: .png, .bmp, .svg, .pdf oder .emf.\n"
           "\n"
           "Optionen:\n"
           "  -o, --output DATEI      Ausgabedatei (nur render und print)\n"
           "  --size BxH              Größe der Zeichenfläche in Pixeln, Vorgabe 600x400\n"
           "  --type TYP              gtLines, gtDots, gtDotsLines, gtBeams, gtXYLines, gtXYDots,\n"
           "                          gtXYDotsLines oder gtHundredPercentBeams\n"
           "  --dimension 2D|3D       Darstellung\n"
           "Nur für Datendateien:\n"
           "  --orientation voRows|voCols   eine Serie je Zeile (Vorgabe) oder je Spalte\n"
           "  --first-row-header      die erste Zeile enthält Namen\n"
           "  --first-col-header      die erste Spalte enthält Namen\n"
           "  --separator Z           Trennzeichen der Datei, Vorgabe ';' ('tab' für den Tabulator)\n"
           "Druckoptionen (print, inspect --print):\n"
           "  --scale P|max           Skalierung in Prozent oder das Maximum, Vorgabe 100\n"
           "  --copies N              Anzahl Kopien 1 bis 100, eine Seite je Kopie\n"
           "  --landscape             Querformat\n"
           "  --paper A4|A3|A5|Letter Papierformat, Vorgabe A4\n"
           "  --dpi N                 Auflösung des Druckers, Vorgabe 600\n"
           "  -h, --help              diese Hilfe\n"
           "\n"
           "Meldungen des Diagramms erscheinen auf der Standardfehlerausgabe (und bei inspect im Feld\n"
           "\"messages\"); sie halten das Programm nicht an.\n"
           "Rückgabewert: 0 bei Erfolg, 1 wenn die Ausgabe nicht geschrieben werden konnte, 2 bei\n"
           "unbrauchbaren Argumenten oder einer unlesbaren Eingabe.\n";
}

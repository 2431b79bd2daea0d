/*
 * Turns the command line of kurvex into a ToolArguments, or throws a UsageError with a message for
 * the user. The table kOptions drives it: ParseArguments looks up an option there for the verb
 * given first, and the row's function reads the value and stores it. The usage texts take their
 * option lines from the same rows. Rules that need the whole line, such as options that exclude
 * each other, wait for CheckComplete after the last argument, so they hold in whatever order the
 * options came. A request for help is answered before the verb or anything else is checked.
 */
#include "tools/kurvex/Arguments.h"

#include <charconv>
#include <iterator>

#include "platform/StringUtil.h"
#include "platform/TextCodec.h"

namespace {

// The length is compared first: for a shorter s the subtraction would wrap around and compare
// would throw. Case matters here, so callers that want to ignore it pass a lowered text.
bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// ---- values of options ----

bool ParseSide(const std::string& text, int& out)
{
    // from_chars takes no leading blanks or plus sign and ignores the locale. It stops at the
    // first character that is no digit, so r.ptr == end is what refuses "600px"; a number too
    // large for an int comes back as an error in r.ec. On a refusal for range, out already holds
    // the number.
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && out >= 1 && out <= kMaxPictureSide;
}

void ParseSize(const std::string& text, ToolArguments& a)
{
    // For "600x400" x is 3 and the sides are "600" and "400". Only the first x divides, so
    // "600x400x2" leaves "400x2" as the height, which ParseSide refuses. The position comes from
    // the lowered text but cuts the original, so Lower has to leave byte positions as they are.
    const size_t x = Lower(text).find('x');
    if (x == std::string::npos || !ParseSide(text.substr(0, x), a.width) || !ParseSide(text.substr(x + 1), a.height))
        throw UsageError("--size erwartet BREITExHÖHE mit Seiten von 1 bis " + std::to_string(kMaxPictureSide)
                         + ", nicht '" + text + "'");
}

// One character of the command line (UTF-8); a data file divides its cells by one byte, so
// only a character of one byte can divide them.
char ParseSeparator(const std::string& text)
{
    // The second form is a backslash and a t, two characters as typed in a shell that does not
    // translate them. A real tab is one byte and is returned further down.
    if (text == "tab" || text == "\\t")
        return '\t';
    // Must stand before the one-byte case, which would let both characters through.
    if (text == "\r" || text == "\n")
        throw UsageError("--separator: ein Zeilenende kann keine Zellen trennen");
    if (text.size() == 1)
        return text[0];
    // Converted to unsigned, because a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto lead = static_cast<unsigned char>(text.empty() ? 0 : text[0]);
    // The first byte of a UTF-8 character tells its length; the tests run from the highest limit
    // down, as each one also covers the larger values. "ä" is C3 A4: the lead gives 2, which is
    // the size, so the message can say that one character was given but takes several bytes. "ab"
    // gives 0 against a size of 2 and gets the general message.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == text.size() && IsValidUtf8(text))
        throw UsageError("--separator '" + text + "' ist mehr als ein Byte: eine Datendatei trennt ihre Zellen "
                         "mit einem Zeichen aus einem Byte (ASCII oder 'tab')");
    throw UsageError("--separator erwartet genau ein Zeichen (oder 'tab'), nicht '" + text + "'");
}

// A file name for -o, not the next option; "-" is standard output.
std::string ParseOutput(const std::string& option, const std::string& text)
{
    // Catches a forgotten name: in "-o --size 600x400" the parser hands over "--size" as the
    // value. A lone "-" is let through by the size test. A file whose name begins with a dash can
    // still be given as "./-name".
    if (text.empty() || (text.size() > 1 && text[0] == '-'))
        throw UsageError(option + " braucht einen Dateinamen");
    return text;
}

PictureFormat ParseFormat(const std::string& text)
{
    // The start value is never returned unless the lookup succeeds, as a failure throws.
    PictureFormat f = PictureFormat::Png;
    // The lookup expects a file name, so a dot turns "png" into the ending ".png". Comparing with
    // the lowered text refuses "PNG", whatever the lookup does with capitals.
    if (!PictureFormatOf("." + text, f) || Lower(text) != text)
        throw UsageError("--format erwartet png, bmp, svg, pdf oder emf, nicht '" + text + "'");
    return f;
}

// The dialog's ranges of print-values.
int ParseWhole(const std::string& option, const std::string& text, int lo, int hi)
{
    // The whole text has to be a number and both limits belong to the range. from_chars accepts a
    // minus sign, so negative numbers are refused by lo; an overflow and a text such as "zehn" are
    // refused through r.ec. The option's name is passed in so that one function can word the
    // message for many options.
    int v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi)
        throw UsageError(option + " erwartet eine ganze Zahl von " + std::to_string(lo) + " bis " + std::to_string(hi)
                         + ", nicht '" + text + "'");
    return v;
}

// Gives the margins in the order left, right, top, bottom.
std::vector<int> ParseMargins(const std::string& option, const std::string& text)
{
    std::vector<int> m;
    size_t pos = 0;
    while (true) {
        const size_t comma = text.find(',', pos);
        // In "10,10,25,25" the commas are at 2, 5 and 8, so the parts start at 0, 3, 6 and 9. The
        // last part has no comma after it and runs to the end. An empty part, as after a final
        // comma, is no number and throws.
        m.push_back(
            ParseWhole(option, text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos), 5, 50));
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    // Counted only after the parts were read, so "10,10,10" fails here, while "10,10,10,4" has
    // already failed because 4 is below 5.
    if (m.size() != 4)
        throw UsageError("--margins erwartet LINKS,RECHTS,OBEN,UNTEN in mm, nicht '" + text + "'");
    return m;
}

TPrinterPaper ParseValuesPaper(const std::string& text)
{
    TPrinterPaper paper = ppA4;
    if (!PaperFromName(text, paper))
        throw UsageError("--paper erwartet A4, A3, A5 oder Letter, nicht '" + text + "'");
    return paper;
}

// ---- the table ----

enum Verbs : unsigned {
    // One bit for each verb, so that a row of the table can be valid for several. A new verb needs
    // a free bit, a place in kAll and a row in kVerbs.
    kRender = 1,
    kInspect = 2,
    kPrint = 4,
    kValues = 8,
    kDiagram = kRender | kInspect | kPrint,
    kAll = kDiagram | kValues,
};

// Where an option's line stands in the help texts.
enum class Section { None, General, DataFile, Printing, Values };

using Apply = void (*)(ToolArguments& a, const std::string& option, const std::string& value);

// Describes one option: how it is found, whether it consumes a value, where it is allowed, where
// its help goes and what it stores.
struct Option {
    const char* name;    // "--name", also given as "--name=value"
    const char* alias;   // a short name, or nullptr
    // When true, the value follows "=" or is the next argument; when false, a value given with "="
    // is an error. Rows that share a name must agree here, because AsksForHelp looks at the first
    // of them without knowing the verb.
    bool takesValue;
    unsigned verbs;      // the verbs it is valid for
    // Said (after the name) when it is given to another verb, before its value is read;
    // nullptr: such an option is unknown there.
    const char* elsewhere;
    // ParseArguments notes the use of such a row in dataOptionGiven, and DataFileOptionNames lists
    // these rows for the message.
    bool dataFileOnly;   // how a data file is read: refused with a settings file
    Section section;
    const char* help;    // its lines in the help text, or nullptr
    // A plain function pointer, so the lambdas in the table cannot capture anything. It gets the
    // option as the user wrote it, "-o" or "--output", for use in messages.
    Apply apply;
};

// Several rows may share a name for different verbs; the first row valid for the verb applies.
// An option is one row here (and its field in ToolArguments).
const Option kOptions[] = {
    {"--output", "-o", true, kRender | kPrint, " gilt nur für render und print", false, Section::General,
     "  -o, --output DATEI      Ausgabedatei (nur render und print)\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) { a.output = ParseOutput(o, v); }},
    {"--output-dir", nullptr, true, kRender | kPrint | kValues, " gilt nur für render, print und print-values", false,
     Section::General, "  --output-dir ORDNER     mehrere EINGABEN: je eine Datei ORDNER/NAME.FORMAT\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) { a.outputDir = ParseOutput(o, v); }},
    {"--format", nullptr, true, kRender | kPrint | kValues, " gilt nur für render, print und print-values", false,
     Section::General, "  --format png|bmp|svg|pdf|emf   Format der Ausgabe (Pflicht bei -o -)\n",
     [](ToolArguments& a, const std::string&, const std::string& v) { a.format = ParseFormat(v); }},
    {"--keep-going", nullptr, false, kAll, nullptr, false, Section::General,
     "  --keep-going            schreibt, was das Diagramm zeigt, auch wenn es die Eingabe nicht\n"
     "                          wie verlangt übernommen hat (sonst Rückgabewert 3)\n",
     [](ToolArguments& a, const std::string&, const std::string&) { a.keepGoing = true; }},
    {"--messages", nullptr, true, kAll, nullptr, false, Section::General,
     "  --messages text|json    Meldungen als Textzeilen (Vorgabe) oder als ein JSON-Objekt je Zeile\n",
     [](ToolArguments& a, const std::string&, const std::string& v) {
         if (v != "text" && v != "json")
             throw UsageError("--messages erwartet text oder json, nicht '" + v + "'");
         // Assigned rather than only set, so when the option is repeated the last one counts.
         a.jsonMessages = v == "json";
     }},
    {"--size", nullptr, true, kDiagram, " gilt nicht für print-values", false, Section::General,
     "  --size BxH              Größe der Zeichenfläche in Pixeln, Vorgabe 600x400\n",
     [](ToolArguments& a, const std::string&, const std::string& v) { ParseSize(v, a); }},
    {"--type", nullptr, true, kDiagram, " gilt nicht für print-values", false, Section::General,
     "  --type TYP              gtLines, gtDots, gtDotsLines, gtBeams, gtXYLines, gtXYDots,\n"
     "                          gtXYDotsLines oder gtHundredPercentBeams\n",
     [](ToolArguments& a, const std::string&, const std::string& v) {
         // Has no value until the lookup succeeds; the throw keeps it from being read before that.
         TKVX_GraphicType t;
         if (!GraphicTypeFromName(v.c_str(), t))
             throw UsageError("unbekannter Diagrammtyp '" + v + "'");
         a.type = t;
     }},
    {"--dimension", nullptr, true, kDiagram, " gilt nicht für print-values", false, Section::General,
     "  --dimension 2D|3D       Darstellung\n",
     [](ToolArguments& a, const std::string&, const std::string& v) {
         if (v == "2D")
             a.dimension = dim2D;
         else if (v == "3D")
             a.dimension = dim3D;
         else
             throw UsageError("--dimension erwartet 2D oder 3D, nicht '" + v + "'");
     }},

    {"--orientation", nullptr, true, kAll, nullptr, true, Section::DataFile,
     "  --orientation voRows|voCols   eine Serie je Zeile (Vorgabe) oder je Spalte\n",
     [](ToolArguments& a, const std::string&, const std::string& v) {
         // Read only after a successful lookup, as with --type.
         TKVX_ValueOrientation orientation;
         if (!ValueOrientationFromName(v, orientation))
             throw UsageError("--orientation erwartet voRows oder voCols, nicht '" + v + "'");
         a.orientation = orientation;
     }},
    {"--first-row-header", nullptr, false, kAll, nullptr, true, Section::DataFile,
     "  --first-row-header      die erste Zeile enthält Namen\n",
     [](ToolArguments& a, const std::string&, const std::string&) { a.firstRowHeader = true; }},
    {"--first-col-header", nullptr, false, kAll, nullptr, true, Section::DataFile,
     "  --first-col-header      die erste Spalte enthält Namen\n",
     [](ToolArguments& a, const std::string&, const std::string&) { a.firstColHeader = true; }},
    {"--separator", nullptr, true, kAll, nullptr, true, Section::DataFile,
     "  --separator Z           Trennzeichen der Datei, Vorgabe ';' ('tab' für den Tabulator)\n",
     [](ToolArguments& a, const std::string&, const std::string& v) { a.separator = ParseSeparator(v); }},
    {"--decimal", nullptr, true, kAll, nullptr, true, Section::DataFile,
     "  --decimal point|comma   Dezimalzeichen einer CSV-Datei, Vorgabe: aus der Datei erkannt\n",
     [](ToolArguments& a, const std::string&, const std::string& v) {
         if (v == "point")
             a.decimal = CsvDecimal::Point;
         else if (v == "comma")
             a.decimal = CsvDecimal::Comma;
         else
             throw UsageError("--decimal erwartet point oder comma, nicht '" + v + "'");
     }},

    // Printing the diagram; given to another verb they are refused after the whole line is read.
    {"--print", nullptr, false, kAll, nullptr, false, Section::Printing, nullptr,
     [](ToolArguments& a, const std::string&, const std::string&) { a.print.inspect = true; }},
    {"--scale", nullptr, true, kAll, nullptr, false, Section::Printing,
     "  --scale P|max           Skalierung in Prozent oder das Maximum, Vorgabe 100\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) {
         // Both fields are written each time, so "--scale max --scale 50" ends with scaleMax false
         // and scale 50. With "max" the scale is 0, a value that cannot be typed since numbers
         // start at 1.
         a.print.scaleMax = v == "max";
         a.print.scale = a.print.scaleMax ? 0 : ParsePrintNumber(o, v, 1, 99999);
         // Records that a print option was used at all. The row is valid for every verb, so
         // CheckPrintArguments needs this to refuse it where nothing is printed.
         a.print.given = true;
     }},
    {"--copies", nullptr, true, kDiagram, nullptr, false, Section::Printing,
     "  --copies N              Anzahl Kopien 1 bis 100, eine Seite je Kopie\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) {
         // The limit differs from the print-values row of the same name, which stops at 99; each
         // verb reaches its own row.
         a.print.copies = ParsePrintNumber(o, v, 1, 100);
         a.print.given = true;
     }},
    {"--landscape", nullptr, false, kDiagram, nullptr, false, Section::Printing,
     "  --landscape             Querformat\n",
     [](ToolArguments& a, const std::string&, const std::string&) {
         a.print.landscape = true;
         a.print.given = true;
     }},
    {"--paper", nullptr, true, kDiagram, nullptr, false, Section::Printing,
     "  --paper A4|A3|A5|Letter Papierformat, Vorgabe A4\n",
     [](ToolArguments& a, const std::string&, const std::string& v) {
         a.print.paper = ParsePrintPaper(v);
         a.print.given = true;
     }},
    {"--dpi", nullptr, true, kDiagram, nullptr, false, Section::Printing,
     "  --dpi N                 Auflösung des Druckers, Vorgabe 600\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) {
         a.print.dpi = ParsePrintNumber(o, v, 72, 2400);
         a.print.given = true;
     }},
    // Found before any other argument is looked at (ParseArguments); here for its help line.
    {"--help", "-h", false, kAll, nullptr, false, Section::Printing, "  -h, --help              diese Hilfe\n",
     [](ToolArguments&, const std::string&, const std::string&) {}},

    // print-values: the print values dialog's controls.
    {"--output", "-o", true, kValues, nullptr, false, Section::Values, "  -o, --output DATEI       die PDF-Datei\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) { a.output = ParseOutput(o, v); }},
    {"--landscape", nullptr, false, kValues, nullptr, false, Section::Values,
     "  --landscape              Querformat (Vorgabe Hochformat)\n",
     [](ToolArguments& a, const std::string&, const std::string&) { a.values.landscape = true; }},
    {"--copies", nullptr, true, kValues, nullptr, false, Section::Values,
     "  --copies N               Kopien, 1 bis 99, Vorgabe 1\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) { a.values.copies = ParseWhole(o, v, 1, 99); }},
    {"--margins", nullptr, true, kValues, nullptr, false, Section::Values,
     "  --margins L,R,O,U        Mindest-Seitenränder links, rechts, oben, unten: 5 bis 50, Vorgabe 10\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) { a.values.margins = ParseMargins(o, v); }},
    {"--header-row-height", nullptr, true, kValues, nullptr, false, Section::Values,
     "  --header-row-height MM   Höhe Bezeichnerzeile, 3 bis 20, Vorgabe 7\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) {
         // The limits stand here and again in the help line above, so a change has to be made in
         // both.
         a.values.headerRowHeight = ParseWhole(o, v, 3, 20);
     }},
    {"--header-col-width", nullptr, true, kValues, nullptr, false, Section::Values,
     "  --header-col-width MM    Breite Bezeichnerspalte, 10 bis 100, Vorgabe 20\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) {
         a.values.headerColWidth = ParseWhole(o, v, 10, 100);
     }},
    {"--cell-height", nullptr, true, kValues, nullptr, false, Section::Values,
     "  --cell-height MM         Höhe Datenzelle, 3 bis 20, Vorgabe 5\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) { a.values.cellHeight = ParseWhole(o, v, 3, 20); }},
    {"--cell-width", nullptr, true, kValues, nullptr, false, Section::Values,
     "  --cell-width MM          Breite Datenzelle, 5 bis 30, Vorgabe 15\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) { a.values.cellWidth = ParseWhole(o, v, 5, 30); }},
    {"--xy", nullptr, false, kValues, nullptr, false, Section::Values, "  --xy                     XY-Tabelle\n",
     [](ToolArguments& a, const std::string&, const std::string&) { a.values.xy = true; }},
    {"--mirror", nullptr, false, kValues, nullptr, false, Section::Values,
     "  --mirror                 Tabelle spiegeln\n",
     [](ToolArguments& a, const std::string&, const std::string&) { a.values.mirror = true; }},
    {"--paper", nullptr, true, kValues, nullptr, false, Section::Values,
     "  --paper A4|A3|A5|Letter  Papierformat, Vorgabe A4\n",
     [](ToolArguments& a, const std::string&, const std::string& v) { a.values.paper = ParseValuesPaper(v); }},
    {"--dpi", nullptr, true, kValues, nullptr, false, Section::Values,
     "  --dpi N                  Auflösung, 72 bis 2400, Vorgabe 600\n",
     [](ToolArguments& a, const std::string& o, const std::string& v) { a.values.dpi = ParseWhole(o, v, 72, 2400); }},
    {"--layout-json", nullptr, false, kValues, nullptr, false, Section::Values,
     "  --layout-json            statt der Datei die Seitenauslastung und jede Zelle jedes Auftrags als JSON\n",
     [](ToolArguments& a, const std::string&, const std::string&) { a.values.layoutJson = true; }},
};

// Links the word on the command line to the command stored for the caller and to the bit tested
// against Option::verbs.
struct Verb {
    const char* name;
    ToolCommand command;
    unsigned mask;
};

// The order of the rows is the order in which messages list the verbs.
const Verb kVerbs[] = {
    {"render", ToolCommand::Render, kRender},
    {"inspect", ToolCommand::Inspect, kInspect},
    {"print", ToolCommand::Print, kPrint},
    {"print-values", ToolCommand::PrintValues, kValues},
};

// Names match exactly, without abbreviations. The alias is tested first because a std::string must
// not be compared with a null pointer.
bool Names(const Option& o, const std::string& option)
{
    return option == o.name || (o.alias && option == o.alias);
}

// The row of the option for the verb; nullptr for an unknown option. Throws for an option
// that belongs to other verbs only, where its row says so.
const Option* FindOption(const std::string& option, unsigned verb)
{
    // Remembers the first row that has the name but belongs to another verb; its text is used if
    // no later row fits.
    const Option* other = nullptr;
    for (const Option& o : kOptions) {
        if (!Names(o, option))
            continue;
        // The search goes on past rows of other verbs: for print-values "-o" first meets the row
        // of render and print, then finds its own further down.
        if (o.verbs & verb)
            return &o;
        if (!other)
            other = &o;
    }
    // "inspect -o" ends here with the hint that -o is for render and print. "render --margins" has
    // a row without such a hint, so it returns nullptr and the caller reports an unknown option.
    if (other && other->elsewhere)
        throw UsageError(option + other->elsewhere);
    return nullptr;
}

// "--a, --b und --c": the options of data files, for the message that refuses them.
std::string DataFileOptionNames()
{
    std::vector<std::string> names;
    // Only neighbours are compared, so rows that repeat a name must stand next to each other for
    // it to be listed once.
    for (const Option& o : kOptions)
        if (o.dataFileOnly && (names.empty() || names.back() != o.name))
            names.emplace_back(o.name);
    std::string text;
    // The first name gets nothing in front, the last " und " and those between a comma. Testing i
    // == 0 first keeps a single name free of " und ".
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " und " : ", ") + names[i];
    return text;
}

// Lines come out in table order, so moving a row moves its help. Rows without a help text, such as
// --print, are left out.
std::string HelpLines(Section section)
{
    std::string text;
    for (const Option& o : kOptions)
        if (o.section == section && o.help)
            text += o.help;
    return text;
}

void CheckPrintArguments(const ToolArguments& a)
{
    // The row of --print is open to all verbs, so this is where the others are turned away.
    if (a.print.inspect && a.command != ToolCommand::Inspect)
        throw UsageError("--print gilt nur für inspect");
    // This can only be decided at the end, as --print may follow the options it permits: "inspect
    // x.kxd --scale 50 --print" is valid.
    if (a.print.given && a.command != ToolCommand::Print && !a.print.inspect)
        throw UsageError("--scale, --copies, --landscape, --paper und --dpi gelten nur für print und inspect --print");
    // With --output-dir there is no single name to check, and "-" has no ending. Otherwise a name
    // is required and must end in .pdf, in capitals or not.
    if (a.command == ToolCommand::Print && a.outputDir.empty() && a.output != "-"
        && (a.output.empty() || !EndsWith(Lower(a.output), ".pdf")))
        throw UsageError("print braucht -o AUSGABE.pdf");
}

void CheckValuesArguments(const ToolArguments& a)
{
    // The layout is a result of its own in place of the PDF, so a destination for one contradicts
    // it.
    if (a.values.layoutJson && (!a.output.empty() || !a.outputDir.empty()))
        throw UsageError("--layout-json schreibt keine Datei: -o fällt weg");
    // Without --layout-json at least one destination is needed; whether both were given is left to
    // CheckOutputs.
    if (!a.values.layoutJson && a.output.empty() && a.outputDir.empty())
        throw UsageError("print-values braucht -o AUSGABE.pdf oder --layout-json");
    if (!a.output.empty() && a.output != "-" && !Lower(a.output).ends_with(".pdf"))
        throw UsageError("die Ausgabe von print-values ist eine PDF-Datei (.pdf), nicht '" + a.output + "'");
}

// "render, inspect, print oder print-values"
std::string VerbNames()
{
    std::string text;
    // The conversion to std::string is needed because both sides of the + would otherwise be char
    // pointers, which cannot be added.
    for (size_t i = 0; i < std::size(kVerbs); ++i)
        text += std::string(i == 0 ? "" : i + 1 == std::size(kVerbs) ? " oder " : ", ") + kVerbs[i].name;
    return text;
}

// True when --help or -h stands among the arguments as an argument of its own, not as the
// value of an option.
bool AsksForHelp(const std::vector<std::string>& args)
{
    // Runs before the verb is known and has to step over values, so that "-o --help" counts as a
    // bad file name and not as a call for help.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h")
            return true;
        // An argument with "=" carries its value itself, so nothing after it is to be skipped.
        if (args[i].find('=') != std::string::npos)
            continue;
        for (const Option& o : kOptions)
            if (Names(o, args[i])) {
                // Moves past the value; the outer loop then goes on with the argument after it.
                // For "--size 600x400 --help" i goes from 0 to 1 here and the loop reaches 2.
                i += o.takesValue ? 1 : 0;
                break;
            }
    }
    return false;
}

// Checks how inputs, destinations and the format fit together. Runs after the test for a missing
// input, and format is read only where it was given.
void CheckOutputs(const ToolArguments& a)
{
    if (!a.outputDir.empty() && !a.output.empty())
        throw UsageError("--output-dir und -o schließen einander aus");
    if (a.inputs.size() > 1 && a.outputDir.empty())
        throw UsageError("mehr als eine Eingabedatei: '" + a.inputs[1] + "' (mehrere gehen mit --output-dir)");
    // The names of files in the directory come from the names of the inputs, and "-" offers none.
    if (!a.outputDir.empty())
        for (const std::string& input : a.inputs)
            if (input == "-")
                throw UsageError("die Standardeingabe hat keinen Namen für --output-dir");
    const bool pdfOnly = a.command == ToolCommand::Print || a.command == ToolCommand::PrintValues;
    if (pdfOnly && a.format && *a.format != PictureFormat::Pdf)
        throw UsageError("print und print-values schreiben PDF: --format pdf");
    // A file name would show the format by its ending; standard output cannot. print and
    // print-values need no such rule, as they write PDF in any case.
    if (a.command == ToolCommand::Render && a.output == "-" && !a.format)
        throw UsageError("-o - braucht --format png, bmp, svg, pdf oder emf");
    PictureFormat named = PictureFormat::Png;
    // An ending that PictureFormatOf does not know contradicts nothing, so "bild.dat" with
    // --format png passes, while "bild.svg" with it is refused.
    if (a.format && a.output != "-" && !a.output.empty() && PictureFormatOf(a.output, named) && named != *a.format)
        throw UsageError("--format widerspricht der Endung von '" + a.output + "'");
}

// What a whole command line must hold, checked once every argument has been read.
void CheckComplete(const ToolArguments& a)
{
    // The order of the checks decides which message a line with several mistakes gets:
    // print-values without input and output is told about the output first.
    if (a.command == ToolCommand::PrintValues)
        CheckValuesArguments(a);
    // An empty first argument, as from an unset shell variable in quotes, counts as no input.
    if (a.inputs.empty() || a.inputs[0].empty())
        throw UsageError("keine Eingabedatei angegeben");
    CheckOutputs(a);
    if (a.command == ToolCommand::Render && a.output.empty() && a.outputDir.empty())
        throw UsageError("render braucht -o AUSGABE");
    CheckPrintArguments(a);
    // One settings file among the inputs is enough to refuse the options, since they apply to the
    // whole run.
    for (const std::string& input : a.inputs)
        if (IsSettingsFile(input) && a.HasDataOptions())
            throw UsageError(DataFileOptionNames()
                             + " gelten nur für Datendateien; eine Einstellungsdatei bringt sie selbst mit");
}

}   // namespace

// Judged by the ending alone, without opening the file; ".KXS" counts too.
bool IsSettingsFile(const std::string& path) { return EndsWith(Lower(path), ".kxs"); }

// Expects the arguments without the program's name, so args[0] is the verb. Returns a complete,
// checked result or throws at the first mistake.
ToolArguments ParseArguments(const std::vector<std::string>& args)
{
    ToolArguments a;
    if (AsksForHelp(args)) {
        // args cannot be empty here, since a help argument was found in it. The rest of the line
        // stays unchecked, so help works on a faulty one too.
        if (args[0] == "print-values")
            a.helpFor = ToolCommand::PrintValues;
        return a;
    }
    if (args.empty())
        throw UsageError("kein Befehl angegeben (" + VerbNames() + ")");

    // 0 is no verb's bit and therefore means that nothing matched.
    unsigned verb = 0;
    for (const Verb& v : kVerbs)
        if (args[0] == v.name) {
            a.command = v.command;
            verb = v.mask;
        }
    if (verb == 0)
        throw UsageError("unbekannter Befehl '" + args[0] + "' (" + VerbNames() + ")");

    for (size_t i = 1; i < args.size(); ++i) {
        std::string option = args[i];
        std::string value;
        bool hasValue = false;
        if (option.rfind("--", 0) == 0) {
            const size_t eq = option.find('=');
            // Cut at the first "=", so a value may contain more of them: "--output=a=b.pdf" gives
            // "a=b.pdf". The value is copied before the option is shortened. Short names are not
            // split this way.
            if (eq != std::string::npos) {
                value = option.substr(eq + 1);
                option.resize(eq);
                hasValue = true;
            }
        }
        if (const Option* o = FindOption(option, verb)) {
            if (o->takesValue && !hasValue) {
                if (i + 1 >= args.size())
                    throw UsageError(option + " erwartet einen Wert");
                // Takes the next argument whatever it looks like and moves i past it; refusing an
                // unsuitable one is up to the row's function.
                value = args[++i];
            } else if (!o->takesValue && hasValue) {
                throw UsageError(option + " hat keinen Wert");
            }
            // Applied at once and in the order of the line, so a repeated option overwrites its
            // earlier value.
            o->apply(a, option, value);
            a.dataOptionGiven = a.dataOptionGiven || o->dataFileOnly;
            continue;
        }
        // A lone "-" passes as the input from standard input, and "--" is dealt with next.
        if (option.size() > 1 && option[0] == '-' && option != "--")
            throw UsageError("unbekannte Option '" + option + "'");
        if (option == "--") {
            if (++i >= args.size())
                break;
            // Read straight from args, so an input named after "--" may begin with a dash or
            // contain "=" without being taken for an option.
            option = args[i];
        }
        a.inputs.push_back(option);
    }
    CheckComplete(a);
    // A shortcut to the first input for callers that handle just one.
    if (!a.inputs.empty())
        a.input = a.inputs[0];
    return a;
}

const char* UsageText()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and must not be freed. The literals in front are joined at compile time, and the first +
    // already meets a std::string from HelpLines.
    static const std::string text =
        "Aufruf: kurvex render EINGABE -o AUSGABE [--size BREITExHÖHE] [Optionen]\n"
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
        + HelpLines(Section::General) + "Nur für Datendateien:\n" + HelpLines(Section::DataFile)
        + "Druckoptionen (print, inspect --print):\n" + HelpLines(Section::Printing)
        + "\n"
          "Meldungen des Diagramms erscheinen auf der Standardfehlerausgabe (und bei inspect im Feld\n"
          "\"messages\"); sie halten das Programm nicht an.\n"
          "EINGABE - liest eine Datendatei von der Standardeingabe, -o - schreibt auf die Standardausgabe.\n"
          "Rückgabewert: 0 bei Erfolg, 1 wenn die Ausgabe nicht geschrieben werden konnte, 2 bei\n"
          "unbrauchbaren Argumenten oder einer unlesbaren Eingabe, 3 wenn das Diagramm die Eingabe\n"
          "nicht wie verlangt übernommen hat (nichts geschrieben; --keep-going schreibt trotzdem).\n";
    return text.c_str();
}

const char* PrintValuesUsage()
{
    // Only the lines of Section::Values come from the table; the options shared with other verbs
    // are named by hand below and have to be kept up to date there.
    static const std::string text =
        "Aufruf: kurvex print-values EINGABE -o AUSGABE.pdf [Optionen]\n"
        "        kurvex print-values EINGABE --layout-json [Optionen]\n"
        "\n"
        "Druckt die Wertetabelle eines Diagramms wie der Dialog \"Wertetabelle drucken\": jede Seite\n"
        "und Kopie ist ein Druckauftrag, alle landen nacheinander in der einen PDF-Datei.\n"
        "\n"
        "Optionen (Längen in mm, ganze Zahlen, Bereiche wie im Dialog):\n"
        + HelpLines(Section::Values)
        + "Nur für Datendateien: --orientation voRows|voCols, --first-row-header, --first-col-header,\n"
          "  --separator Z (wie bei render und inspect)\n"
          "Wie bei render: -o - (die Standardausgabe), --output-dir ORDNER, --format pdf, --keep-going,\n"
          "  --messages text|json\n"
          "\n"
          "Rückgabewert: 0 bei Erfolg, 1 wenn die Datei nicht geschrieben wurde (auch wenn keine Seite\n"
          "zu drucken war), 2 bei unbrauchbaren Argumenten oder einer unlesbaren Eingabe, 3 wenn das\n"
          "Diagramm die Eingabe nicht wie verlangt übernommen hat.\n";
    return text.c_str();
}

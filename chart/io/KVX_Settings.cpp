/*
 * Keeps a chart in two files: an INI text with flags, axes and series styles, and the value table.
 * LoadSettings first finishes or undoes an interrupted save, then reads the settings while
 * painting is held back, then the table, and fits the series last. The order matters, as the
 * settings supply the table's file name, divider and orientation. SaveSettings checks the cells,
 * builds both texts in memory and replaces the two files together. The dialog routines only choose
 * names and call these two.
 */
#include "chart/io/KVX_Settings.h"

#include <QString>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <utility>

#include "chart/io/KVX_ChartFiles.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/SafeFile.h"
#include "platform/StringUtil.h"
#include "platform/TextCodec.h"
#include "platform/System.h"

namespace {

const char* const kSettingsFilter = "Diagrammdateien (*.kxs)|*.kxs|Alle Dateien (*.*)|*.*";
const char* const kDataFilter = "Datendateien (*.kxd)|*.kxd|Alle Dateien (*.*)|*.*";

// The file stores only the line styles; the others are written and read as a solid line.
bool IsStoredPenStyle(TPenStyle style) { return style <= psDashDotDot; }
// The clear brush is never written, so its name is not read either.
bool IsStoredBrushStyle(TBrushStyle style) { return style != bsClear && *BrushStyleName(style); }

// ---- reading ----

double ReadFloat(const IniFile& ini, const std::string& section, const std::string& key, const char* def)
{
    // The default is given as text because it takes the same conversion as a stored value.
    return StrToFloat(ini.ReadString(section, key, def));
}

TColor ReadColor(const IniFile& ini, const std::string& section, const std::string& key, const char* def)
{
    return StringToColor(ini.ReadString(section, key, def));
}

// The settings file names the type; it is taken over without the work of a type change.
void StoreGraphicType(TKVX_ChartFiles& chart, TKVX_GraphicType type) { chart.StoreGraphicTypeDirect(type); }

// Takes over one axis from its section. A key the file lacks gets the default given here, not the
// value the axis had before.
void ReadAxis(const IniFile& ini, const std::string& section, TKVX_XYAxis& axis)
{
    axis.Unlock();
    // Starts from the empty set: the loop below only adds members, so a flag of the previous
    // diagram would otherwise survive. With AutoMin and AutoMax true in the file, the result is
    // exactly those two.
    axis.SetAutomatic(TKVX_XYAutomatic{});
    const std::pair<const char*, TKVX_XYAuto> automatics[] = {{"AutoMin", aaAutoMin},
                                                              {"AutoMax", aaAutoMax},
                                                              {"AutoIntervall", aaAutoIntervall},
                                                              {"AutoLabelFreq", aaAutoLabelFreq}};
    for (const auto& [key, member] : automatics)
        if (ini.ReadBool(section, key, false))
            axis.SetAutomatic(axis.Automatic() + TKVX_XYAutomatic{member});

    axis.SetBase(ReadFloat(ini, section, "Base", "10"));
    axis.SetLabelFreq(ini.ReadInteger(section, "LabelFreq", 1));
    axis.SetLog(ini.ReadBool(section, "Log", false));

    const double min = ReadFloat(ini, section, "Min", "0");
    const double max = ReadFloat(ini, section, "Max", "10");
    const double intervall = ReadFloat(ini, section, "Intervall", "1");
    // The three values go in together. Set one by one, a change from 0..10 to 20..30 would pass
    // through the range 20..10.
    axis.SetRange(min, max, intervall);

    axis.SetName(ini.ReadString(section, "Name", ""));
    axis.SetNumbPrec(ini.ReadString(section, "NumbPrec", "05:01"));
    TFloatFormat numbType;
    // An unknown name leaves the axis with the format it has; only a missing key gives ffGeneral.
    if (FloatFormatFromName(ini.ReadString(section, "NumbType", FloatFormatName(ffGeneral)), numbType))
        axis.SetNumbType(numbType);
    axis.SetShowName(ini.ReadBool(section, "ShowName", false));
}

// The series are fitted to the table after the data file is read; more than it can give
// are never made. A table read from a file has no more rows or columns than the file has
// bytes. Every series section present is still read (its Visible counts).
int32_t SeriesTheTableCanGive(const TKVX_ChartFiles& chart, const IniFile& ini)
{
    const TKVX_StringArray& table = chart.Values();
    // An upper bound, not the real count. With a table of 4 x 6 in memory, 20 sections and a data
    // file of 99 bytes, it is the largest of 4, 6, 20 and 99 + 1, so 100; a SeriesCount of two
    // billion is then cut to 100 instead of being allocated.
    int64_t most = std::max<int64_t>({table.RowCount(), table.ColCount(), static_cast<int64_t>(ini.Sections().size())});
    struct stat st {};
    // The name must already be the one from this settings file, so ReadSettings stores it before
    // it comes to the series.
    const std::string dataPath = ExtractFilePath(ini.FileName()) + chart.DataFileName();
    // Only a regular file has a size that says something about its contents. The one is added
    // because n dividers separate n + 1 cells.
    if (::stat(dataPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        most = std::max<int64_t>(most, st.st_size + 1);
    // Limited before the cast, since a file may be larger than an int32_t can count.
    return static_cast<int32_t>(std::min<int64_t>(most, INT32_MAX));
}

// Everything but the data file, in the reader's order. Conversion errors propagate.
void ReadSettings(TKVX_ChartFiles& chart, const IniFile& ini)
{
    // The divider is stored as its character code, 59 being the semicolon; only the low byte of
    // the number is used.
    chart.SetDivChar(static_cast<char>(ini.ReadInteger("File", "DataFileDivCharOrd", 59) & 0xFF));
    // Only a name: a path in the file may not lead the reader out of the settings' folder.
    chart.SetDataFileName(ExtractFileName(ini.ReadString("File", "DataFileName", "default.kxd")));

    chart.SetFirstRowHeader(ini.ReadBool("Values", "FirstRowHeader", false));
    chart.SetFirstColHeader(ini.ReadBool("Values", "FirstColHeader", false));
    // Any other text is taken for the rows.
    TKVX_ValueOrientation orientation = voRows;
    // The two fallbacks differ: a missing key yields the name of voCols, while an unreadable text
    // leaves the voRows set above.
    ValueOrientationFromName(ini.ReadString("Value", "ValueOrientation", ValueOrientationName(voCols)), orientation);
    chart.Values().SetValueOrientation(orientation);

    TKVX_GraphicType type;
    // A missing key gives dots, but a name that is not known leaves the chart's present type
    // alone. The legend below is treated the same way.
    if (GraphicTypeFromName(ini.ReadString("GraphicType", "GraphicType", GraphicTypeName(gtDots)), type))
        StoreGraphicType(chart, type);
    // Only the exact text "3D" selects three dimensions; anything else is flat.
    chart.SetDimension(ini.ReadString("GraphicType", "Dimension", "2D") == "3D" ? dim3D : dim2D);

    TKVX_Legend legend;
    if (LegendFromName(ini.ReadString("Legend", "ShowLegend", LegendName(leNone)), legend))
        chart.SetLegend(legend);
    chart.SetLegendColCount(static_cast<uint8_t>(ini.ReadInteger("Legend", "LegendColCount", 3) & 0xFF));
    chart.SetLegendSize(ini.ReadInteger("Legend", "LegendSize", 20));

    TKVX_Series& series = chart.Series();
    // The count in the file is a wish, cut to the bound before any series is made.
    // SyncSeriesWithTable sets the final number once the table is loaded.
    series.SetSeriesCount(std::min(ini.ReadInteger("Series", "SeriesCount", 0), SeriesTheTableCanGive(chart, ini)));
    for (int32_t n = 0; n < series.SeriesCount(); ++n) {
        const std::string section = "Series" + std::to_string(n);
        TKVX_Serie& s = series.Items(n);
        s.SetDotWidth(ini.ReadInteger(section, "DotWidth", 5));
        // The chart has a single flag although the file repeats it for each series. The last
        // section read decides, and without series the flag stays as it was.
        chart.SetVisible(ini.ReadBool(section, "Visible", true));
        TPenStyle pen = psSolid;
        // A name can be known and still not be one the file stores, so both cases end in a solid
        // line. The brush below follows the same rule.
        if (!PenStyleFromName(ini.ReadString(section, "PenStyle", PenStyleName(psSolid)), pen) || !IsStoredPenStyle(pen))
            pen = psSolid;
        s.SetPenStyle(pen);
        s.SetBorderColor(ReadColor(ini, section, "BorderColor", "clBlack"));
        s.SetFillColor(ReadColor(ini, section, "FillColor", "clBlack"));
        TBrushStyle brush = bsSolid;
        if (!BrushStyleFromName(ini.ReadString(section, "BrushStyle", BrushStyleName(bsSolid)), brush)
            || !IsStoredBrushStyle(brush))
            brush = bsSolid;
        s.SetBrushStyle(brush);
        s.SetPenWidth(ini.ReadInteger(section, "PenWidth", 1));
    }

    ReadAxis(ini, "XAxis", chart.XAxis());
    ReadAxis(ini, "YAxis", chart.YAxis());

    TKVX_ZAxis& z = chart.ZAxis();
    z.SetAngle(static_cast<TKVX_ZAngle>(ini.ReadInteger("ZAxis", "Angle", 45) & 0xFF));
    z.SetLength(static_cast<uint16_t>(ini.ReadInteger("ZAxis", "Length", 50)));
    z.SetInverted(ini.ReadBool("ZAxis", "Inverted", false));

    TKVX_HelpLines helpLines;
    // Relies on the help lines being consecutive from hlDots to hlHorizZeroLine. A member added
    // outside these bounds would be neither read here nor written in SettingsText.
    for (int h = hlDots; h <= hlHorizZeroLine; ++h) {
        const auto member = static_cast<TKVX_HelpLine>(h);
        helpLines.Set(member, ini.ReadBool("Helplines", HelpLineName(member), false));
    }
    chart.SetHelpLines(helpLines);
}

// Ends the reading state however the reading ends: a paint during the load showed the
// background only.
struct ReadingScope {
    // A member of this scope is a reference, so the chart must outlive it. The destructor also
    // runs when a conversion error leaves LoadSettings.
    explicit ReadingScope(TKVX_ChartFiles& c) : chart(c) { chart.SetReadingSettings(true); }
    ~ReadingScope() { chart.SetReadingSettings(false); }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
    TKVX_ChartFiles& chart;
};

// ---- writing ----

void WriteFloat(IniFile& ini, const std::string& section, const std::string& key, double value)
{
    ini.WriteString(section, key, FloatToStr(value));
}

// Counterpart of ReadAxis: a key renamed or added here must change there too, or the reader
// silently takes its default.
void WriteAxis(IniFile& ini, const std::string& section, const TKVX_XYAxis& axis)
{
    const TKVX_XYAutomatic a = axis.Automatic();
    ini.WriteBool(section, "AutoMin", a.Contains(aaAutoMin));
    ini.WriteBool(section, "AutoMax", a.Contains(aaAutoMax));
    ini.WriteBool(section, "AutoIntervall", a.Contains(aaAutoIntervall));
    ini.WriteBool(section, "AutoLabelFreq", a.Contains(aaAutoLabelFreq));
    WriteFloat(ini, section, "Base", axis.Base());
    ini.WriteInteger(section, "LabelFreq", axis.LabelFreq());
    ini.WriteBool(section, "Log", axis.Log());
    WriteFloat(ini, section, "Min", axis.Min());
    WriteFloat(ini, section, "Max", axis.Max());
    ini.WriteString(section, "Name", axis.Name());
    ini.WriteString(section, "NumbPrec", axis.NumbPrec());
    ini.WriteString(section, "NumbType", FloatFormatName(axis.NumbType()));
    WriteFloat(ini, section, "Intervall", axis.Intervall());
    ini.WriteBool(section, "ShowName", axis.ShowName());
}

// Builds the complete settings text without touching the disk; WriteBoth does the writing.
std::string SettingsText(const TKVX_ChartFiles& chart, const std::string& dataFile)
{
    IniFile ini = IniFile::Empty(std::string());
    // Only the bare name is stored, which is also all that ReadSettings takes from this key.
    ini.WriteString("File", "DataFileName", ExtractFileName(dataFile));
    // Through unsigned char a divider above 127 is written as a positive number: byte 0xA7 gives
    // 167, where a signed char would give -89.
    ini.WriteInteger("File", "DataFileDivCharOrd", static_cast<unsigned char>(chart.DivChar()));
    ini.WriteBool("Values", "FirstRowHeader", chart.FirstRowHeader());
    ini.WriteBool("Values", "FirstColHeader", chart.FirstColHeader());
    // Anything other than voCols is written as rows, just as the reader takes unknown text for
    // rows.
    ini.WriteString("Value", "ValueOrientation",
                    ValueOrientationName(chart.Values().ValueOrientation() == voCols ? voCols : voRows));
    ini.WriteString("GraphicType", "GraphicType", GraphicTypeName(chart.GraphicType()));
    ini.WriteString("GraphicType", "Dimension", chart.Dimension() == dim3D ? "3D" : "2D");
    const TKVX_Series& series = chart.Series();
    ini.WriteInteger("Series", "SeriesCount", series.SeriesCount());
    WriteAxis(ini, "XAxis", chart.XAxis());
    WriteAxis(ini, "YAxis", chart.YAxis());

    const TKVX_ZAxis& z = chart.ZAxis();
    ini.WriteInteger("ZAxis", "Angle", z.Angle());
    ini.WriteInteger("ZAxis", "Length", z.Length());
    ini.WriteBool("ZAxis", "Inverted", z.Inverted());

    for (int h = hlDots; h <= hlHorizZeroLine; ++h) {
        const auto member = static_cast<TKVX_HelpLine>(h);
        ini.WriteBool("Helplines", HelpLineName(member), chart.HelpLines().Contains(member));
    }

    const char* legend = LegendName(chart.Legend());
    // A legend value without a name yields an empty string, which the reader could not match; the
    // name of leNone is written instead.
    ini.WriteString("Legend", "ShowLegend", *legend ? legend : LegendName(leNone));
    ini.WriteInteger("Legend", "LegendColCount", chart.LegendColCount());
    ini.WriteInteger("Legend", "LegendSize", chart.LegendSize());

    const bool visible = chart.Visible();
    for (int32_t n = 0; n < series.SeriesCount(); ++n) {
        const std::string section = "Series" + std::to_string(n);
        const TKVX_Serie& s = series.Items(n);
        ini.WriteInteger(section, "DotWidth", s.DotWidth());
        ini.WriteBool(section, "Visible", visible);
        ini.WriteString(section, "PenStyle", PenStyleName(IsStoredPenStyle(s.PenStyle()) ? s.PenStyle() : psSolid));
        ini.WriteInteger(section, "PenWidth", s.PenWidth());
        ini.WriteString(section, "BorderColor", ColorToString(s.BorderColor()));
        ini.WriteString(section, "FillColor", ColorToString(s.FillColor()));
        // For a clear brush the key is left out, and the reader then uses its solid default.
        if (s.BrushStyle() != bsClear)
            ini.WriteString(section, "BrushStyle",
                            BrushStyleName(IsStoredBrushStyle(s.BrushStyle()) ? s.BrushStyle() : bsSolid));
    }
    return ini.Text();
}

// Replaces the settings file and the data file with their new versions, or neither.
// On failure returns the reason, and whether both old files are still in place.
bool WriteBoth(const TKVX_ChartFiles& chart, const std::string& settingsFile, const std::string& dataFile, std::string& failure,
               bool& oldKept)
{
    oldKept = true;
    // Both texts are finished before the first file is replaced, so a failure while building them
    // leaves the disk as it was.
    const std::string text = SettingsText(chart, dataFile);
    const std::string data = chart.Values().FileText(chart.DivChar());
    try {
        ReplaceFilesTogether({settingsFile, text}, {dataFile, data});
    } catch (const WriteError& e) {
        // Only a WriteError becomes a return value; other exceptions pass to the caller. The error
        // itself knows whether the old pair survived.
        failure = e.what();
        oldKept = e.OldKept();
        return false;
    }
    return true;
}

// The data file named in the settings, in the settings file's folder. A name that is
// not UTF-8 may come from a file written under the single-byte code page: when no file
// has its bytes as name, the same name in UTF-8 is tried and taken over.
std::string DataFileBeside(TKVX_ChartFiles& chart, const std::string& settingsFile)
{
    const std::string folder = ExtractFilePath(settingsFile);
    const std::string& name = chart.DataFileName();
    const std::string path = folder + name;
    // A name that is valid UTF-8 gets no second try. The path is returned even if nothing is
    // there, so that the warning in LoadSettings names the file as the settings do.
    if (FileExists(path) || IsValidUtf8(name))
        return path;
    const std::string utf8 = EncodeText(DecodeText(name));
    if (!FileExists(folder + utf8))
        return path;
    // This may change the string that name refers to; the return value is built from utf8, a
    // separate copy.
    chart.SetDataFileName(utf8);
    return folder + utf8;
}

// Tells whether two paths lead to one file, even if it does not exist yet: "/d/a/../x.kxs" and
// "/d/x.kxs" are equal after normalising, and links are resolved. If a path cannot be resolved,
// the texts are compared.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ea, eb;
    const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ea);
    const std::filesystem::path pb = std::filesystem::weakly_canonical(b, eb);
    if (ea || eb)
        return a == b;
    return pa == pb;
}

// Checks that the table survives being written as lines of divided cells. It stops at the first
// cell that would not, going row by row, and names that cell to the user.
bool CellsRepresentable(const TKVX_StringArray& values, char divChar, const std::string& dataFile)
{
    for (int32_t row = 0; row < values.RowCount(); ++row) {
        for (int32_t col = 0; col < values.ColCount(); ++col) {
            const std::string_view text = Trim(values.GetCell(col, row));
            // A line break inside a cell would start a new row, and the divider a new cell: with a
            // semicolon as divider, "3;4" would come back as two cells.
            if (text.find_first_of(std::string_view("\r\n", 2)) != std::string_view::npos
                || text.find(divChar) != std::string_view::npos) {
                CurrentDialogs().Information(TKVX_StringArray::SaveRefusedMessage(dataFile, col, row));
                return false;
            }
        }
    }
    return true;
}

}   // namespace

// False means that the settings file is missing or not a regular file. A missing data file only
// causes a warning, and the result is still true.
bool LoadSettings(TKVX_ChartFiles& chart, const std::string& fileName)
{
    ReadingScope reading(chart);
    // A save cut short by a crash is finished or undone first; a journal that is not ours stays.
    std::string recoveryWarning;
    // Comes before the existence test, because finishing or undoing a save can change which files
    // are in place.
    RecoverReplace(fileName, &recoveryWarning);
    if (!recoveryWarning.empty())
        CurrentDialogs().Warning(recoveryWarning + " !");
    if (!FileExists(fileName)) {
        CurrentDialogs().ShowMessage("Der File " + fileName + " existiert nicht !");
        return false;
    }
    // A folder or device exists too, but cannot be read as settings.
    if (!IsRegularFile(fileName)) {
        CurrentDialogs().ShowMessage(NotRegularFileText(fileName) + " !");
        return false;
    }
    {
        // The block ends the busy cursor before the warnings about the data file can appear.
        BusyCursor busy;
        const IniFile ini(fileName);
        // Set before reading, so the name is remembered even if a value in the file cannot be
        // converted and the load ends with an exception.
        chart.SetLastSettingsFile(fileName);
        ReadSettings(chart, ini);
    }

    // Needs the data file name that ReadSettings has just stored in the chart.
    const std::string dataPath = DataFileBeside(chart, fileName);
    if (FileExists(dataPath) && !IsRegularFile(dataPath)) {
        CurrentDialogs().Warning("Die Wertetabelle konnte nicht gelesen werden - " + NotRegularFileText(dataPath)
                                 + " !");
    } else if (FileExists(dataPath)) {
        BusyCursor busy;
        // The divider is already the one from the new settings; with the previous one the lines
        // would be split wrongly.
        chart.Values().LoadFromFile(dataPath, chart.DivChar());
    } else {
        // The load goes on with the new settings and the table the chart already holds.
        CurrentDialogs().Warning("Die Wertetabelle konnte nicht gelesen werden - Die Datei " + dataPath
                                 + " wurde nicht gefunden !");
    }

    // The scope would clear the state only on return, after the series are fitted. Clearing it
    // here lets SyncSeriesWithTable rebuild on a chart that has left the reading state; the scope
    // then clears it once more.
    chart.SetReadingSettings(false);
    chart.SyncSeriesWithTable();
    return true;
}

bool SaveSettings(TKVX_ChartFiles& chart, const std::string& settingsFile, const std::string& dataFile)
{
    BusyCursor busy;
    // The refusal has already been shown by the check, so nothing more is reported here and no
    // file has been touched.
    if (!CellsRepresentable(chart.Values(), chart.DivChar(), dataFile))
        return false;
    std::string failure;
    // One file for both would keep only the data, and the settings would be lost unseen.
    if (SameFile(settingsFile, dataFile))
        failure = "Einstellungen und Daten können nicht in dieselbe Datei " + dataFile + " geschrieben werden";
    bool oldKept = true;
    // With a failure already noted, WriteBoth is not called and oldKept stays true, so the message
    // correctly says that the old files are unchanged.
    if (!failure.empty() || !WriteBoth(chart, settingsFile, dataFile, failure, oldKept)) {
        CurrentDialogs().Error("Die Einstellungen und Daten wurden nicht gespeichert: " + failure
                               + (oldKept ? ". Die bisherigen Dateien bleiben unverändert." : "."));
        return false;
    }
    // The names are taken over only after both files are written; a failed save leaves the chart
    // pointing at its previous pair.
    chart.SetLastSettingsFile(settingsFile);
    chart.SetDataFileName(dataFile);
    return true;
}

void LoadWithDialog(TKVX_ChartFiles& chart)
{
    FileDialogOptions o;
    o.defaultExt = "kxs";
    o.filter = kSettingsFilter;
    o.fileName = chart.LastSettingsFile();
    o.hideReadOnly = true;
    o.createPrompt = true;
    // A cancelled dialog leaves the chart as it is. LoadSettings reports its own problems, so its
    // result is not needed.
    if (const auto chosen = CurrentDialogs().OpenFile(o))
        LoadSettings(chart, chosen->fileName);
}

// Asks for both names before anything is written: cancelling the second dialog saves neither file.
void SaveWithDialog(TKVX_ChartFiles& chart)
{
    FileDialogOptions o;
    o.title = "Diagramm speichern";
    o.fileName = chart.LastSettingsFile();
    o.defaultExt = "kxs";
    o.filter = kSettingsFilter;
    o.overwritePrompt = true;
    o.hideReadOnly = true;
    o.createPrompt = true;
    const auto settings = CurrentDialogs().SaveFile(o);
    if (!settings)
        return;

    // The options are reused, so the prompts set above also hold for the data file; only title,
    // name, extension and filter change.
    o.title = "Daten speichern";
    o.fileName = chart.DataFileName();
    o.defaultExt = "kxd";
    o.filter = kDataFilter;
    const auto data = CurrentDialogs().SaveFile(o);
    if (!data)
        return;
    SaveSettings(chart, settings->fileName, data->fileName);
}

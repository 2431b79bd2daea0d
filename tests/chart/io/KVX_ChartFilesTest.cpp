// The settings file read and written for a chart that is no window: the file routines
// need only what TKVX_ChartFiles offers, and give the same files as for the component.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include <string>
#include <vector>

#include "chart/io/KVX_ChartFiles.h"
#include "chart/io/KVX_Settings.h"
#include "chart/model/KVX_Builders.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

// The parts of a chart as plain members, with the component's rules for type and dimension.
class PlainChart : public TKVX_ChartFiles {
public:
    // As in the component: a range asked of an automatic axis comes from the table, a
    // change of Log rebuilds, and a new chart starts built from its one-cell table.
    PlainChart()
    {
        // Both handlers capture this, so they are tied to this one object. That is why the class
        // cannot be copied: a copied handler would still work on the original chart.
        for (TKVX_XYAxis* axis : {&x_, &y_}) {
            axis->OnRangeChange = [this](TKVX_XYAxis* sender) { AutoScaleAxis(View(), *sender); };
            axis->OnLogChange = [this](TKVX_XYAxis*) { Rebuild(); };
        }
        // Builds the series and the drawing objects for the table as it is at the start.
        SyncSeriesWithTable();
        // The sync of the constructor does not count; tests see only those made by reading and
        // writing.
        syncs_ = 0;
    }
    PlainChart(const PlainChart&) = delete;
    PlainChart& operator=(const PlainChart&) = delete;

    TKVX_StringArray& Values() override { return values_; }
    const TKVX_StringArray& Values() const override { return values_; }
    TKVX_Series& Series() override { return series_; }
    const TKVX_Series& Series() const override { return series_; }
    TKVX_XYAxis& XAxis() override { return x_; }
    TKVX_XYAxis& YAxis() override { return y_; }
    TKVX_ZAxis& ZAxis() override { return z_; }
    const TKVX_XYAxis& XAxis() const override { return x_; }
    const TKVX_XYAxis& YAxis() const override { return y_; }
    const TKVX_ZAxis& ZAxis() const override { return z_; }

    TKVX_GraphicType GraphicType() const override { return type_; }
    void StoreGraphicTypeDirect(TKVX_GraphicType v) override
    {
        // The type is stored first, then a bar type forces two dimensions. SetDimension keeps the
        // same rule from the other side, so no order of the two calls leaves a bar chart in
        // another dimension.
        type_ = v;
        if (IsBarType(v))
            dimension_ = dim2D;
    }
    TKVX_Dimension Dimension() const override { return dimension_; }
    void SetDimension(TKVX_Dimension v) override { dimension_ = IsBarType(type_) ? dim2D : v; }
    // The header flags live in the table itself, so chart and table cannot disagree about them.
    bool FirstColHeader() const override { return values_.FirstColHeader(); }
    bool FirstRowHeader() const override { return values_.FirstRowHeader(); }
    void SetFirstColHeader(bool v) override { values_.SetFirstColHeader(v); }
    void SetFirstRowHeader(bool v) override { values_.SetFirstRowHeader(v); }
    TKVX_HelpLines HelpLines() const override { return helpLines_; }
    void SetHelpLines(TKVX_HelpLines v) override { helpLines_ = v; }
    TKVX_Legend Legend() const override { return legend_; }
    void SetLegend(TKVX_Legend v) override { legend_ = v; }
    int32_t LegendSize() const override { return legendSize_; }
    void SetLegendSize(int32_t v) override { legendSize_ = v; }
    uint8_t LegendColCount() const override { return legendColCount_; }
    void SetLegendColCount(uint8_t v) override { legendColCount_ = v; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool v) override { visible_ = v; }
    char DivChar() const override { return divChar_; }
    void SetDivChar(char v) override { divChar_ = v; }

    const std::string& DataFileName() const override { return dataFileName_; }
    void SetDataFileName(const std::string& v) override { dataFileName_ = v; }
    const std::string& LastSettingsFile() const override { return lastSettingsFile_; }
    void SetLastSettingsFile(const std::string& v) override { lastSettingsFile_ = v; }

    // Only remembered, so that a test can see that the reader has switched it off again.
    void SetReadingSettings(bool v) override { reading_ = v; }
    // The builders set the ranges of the axes that the writer then stores.
    void SyncSeriesWithTable() override
    {
        // Counts the calls, including those that find nothing to do. A rebuild follows only if
        // fitting the series to the table reports a change.
        ++syncs_;
        if (FitSeriesToTable(values_, series_, type_))
            Rebuild();
    }
    // There is nothing to paint, but a redraw still brings series and objects in line with the
    // table, and it adds to the count as well.
    void Redraw() override { SyncSeriesWithTable(); }

    // With the default files off, no prefix has to be worked out; the names and folders below are
    // simple fixed answers.
    bool UseDefaultFiles() const override { return false; }
    bool AutoSave() const override { return false; }
    bool Designing() const override { return false; }
    bool Destroying() const override { return false; }
    const std::string& DefaultFilePrefix() const override { return prefix_; }
    void StoreDefaultFilePrefixDirect(const std::string& v) override { prefix_ = v; }
    std::string DefaultSettingsFileName() override { return prefix_ + ".kxs"; }
    std::string DefaultDataFileName() const override { return prefix_ + ".kxd"; }
    std::string ProgramDirectory() const override { return "/"; }
    std::string CurrentDirectory() const override { return "/"; }
    std::string AutomaticFilePrefix() const override { return "_"; }
    std::string ComponentName() const override { return {}; }
    // There is no window that a dialog could belong to.
    QWidget* DialogParent() override { return nullptr; }

    bool reading_ = false;
    int syncs_ = 0;

private:
    void Rebuild()
    {
        // The old objects have to go before new ones are built, or they would stay in the list
        // beside them.
        TKVX_BuildView view = View();
        ClearObjects(view);
        BuildObjects(view);
    }
    // Made anew for each use, so that it carries the graphic type of that moment. Progress is not
    // reported.
    TKVX_BuildView View()
    {
        return TKVX_BuildView{.Values = values_, .Series = series_, .XAxis = x_, .YAxis = y_, .GraphicType = type_,
                              .Objects = objects_, .ShowProgress = {}};
    }

    TKVX_StringArray values_;
    TKVX_Series series_;
    TKVX_XYAxis x_, y_;
    TKVX_ZAxis z_;
    TKVX_DrawingObjects objects_;
    // These start values matter: where a settings file leaves one alone it is saved as it stands,
    // and the result is compared with the component's file byte for byte.
    TKVX_GraphicType type_ = gtDots;
    TKVX_Dimension dimension_ = dim2D;
    TKVX_HelpLines helpLines_;
    TKVX_Legend legend_ = leNone;
    int32_t legendSize_ = 20;
    uint8_t legendColCount_ = 3;
    bool visible_ = true;
    char divChar_ = ';';
    std::string dataFileName_, lastSettingsFile_, prefix_;
};

class ChartFilesTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        CurrentScriptedDialogs()->Clear();
    }
    // Loads the stored file into the chart and saves it again into the folder; what was shown.
    std::vector<std::string> LoadAndSave(TKVX_ChartFiles& chart, const std::string& stored, const std::string& folder)
    {
        CurrentScriptedDialogs()->Clear();
        LoadSettings(chart, std::string(KVX_TEST_DATA_DIR "/settings/") + stored);
        EXPECT_TRUE(QDir(dir_.path()).mkpath(QString::fromStdString(folder)));
        // Each run has its own folder but the same two file names, because the settings name their
        // data file and different names would make the contents differ.
        EXPECT_TRUE(SaveSettings(chart, Path(folder + "/Chart.kxs"), Path(folder + "/Chart.kxd")));
        return CurrentScriptedDialogs()->Texts();
    }
};

}   // namespace

TEST_F(ChartFilesTest, AChartWithoutAWindowIsReadAndWrittenAsTheComponentIs)
{
    for (const char* stored : {"umsatz.kxs", "written.kxs", "ohne-daten.kxs"}) {
        SCOPED_TRACE(stored);
        // Taken before the plain chart exists and compared before the component is created, so
        // only the plain chart can change the number.
        const qsizetype widgets = QApplication::allWidgets().size();
        PlainChart plain;
        const std::vector<std::string> plainShown = LoadAndSave(plain, stored, std::string("plain-") + stored);
        EXPECT_EQ(QApplication::allWidgets().size(), widgets);   // no window came into being
        EXPECT_FALSE(plain.reading_);
        // Loading and saving together bring the series in line with the table exactly once.
        EXPECT_EQ(plain.syncs_, 1);

        TKurvex component;
        const std::vector<std::string> componentShown = LoadAndSave(component, stored, std::string("component-") + stored);

        EXPECT_EQ(Read(Path(std::string("plain-") + stored + "/Chart.kxs")), Read(Path(std::string("component-") + stored + "/Chart.kxs")));
        EXPECT_EQ(Read(Path(std::string("plain-") + stored + "/Chart.kxd")), Read(Path(std::string("component-") + stored + "/Chart.kxd")));
        // Both charts must have shown the same messages in the same order.
        EXPECT_EQ(plainShown, componentShown);
    }
}

TEST_F(ChartFilesTest, TheReaderFillsThePartsOfAPlainChart)
{
    PlainChart plain;
    // Ends the test on a failed load, since the values below would then be those of a new chart.
    ASSERT_TRUE(LoadSettings(plain, KVX_TEST_DATA_DIR "/settings/umsatz.kxs"));
    EXPECT_EQ(plain.GraphicType(), gtBeams);
    EXPECT_EQ(plain.Legend(), leAlignRight);
    EXPECT_EQ(plain.LegendSize(), 30);
    EXPECT_EQ(plain.Values().ColCount(), 3);
    // Cells keep their text as written, with the decimal comma.
    EXPECT_EQ(plain.Values().GetCell(1, 1), "1,5");
    // Three columns give two series. The count is asserted because both items are read next.
    ASSERT_EQ(plain.Series().SeriesCount(), 2);
    EXPECT_EQ(plain.Series().Items(0).Name(), "Nord");
    EXPECT_EQ(plain.Series().Items(1).Name(), "Süd");
    EXPECT_EQ(plain.Series().Items(0).BrushStyle(), bsCross);
    EXPECT_EQ(plain.YAxis().NumbPrec(), "05:02");
    // The data file is kept as a bare name, without the folder it was loaded from.
    EXPECT_EQ(plain.DataFileName(), "umsatz.kxd");
}

/*
 * Loads the built plugin library at run time and drives it through Designer's own interface, so
 * the chart is handled here as a plain QWidget. The tests share the one loader inside Plugin(),
 * while each test that needs a chart creates its own under a local form. Chart properties are read
 * and written by name through Qt's property system, as Designer does it. Between creating a chart
 * and reading its values SettleDesigner() has to run, because the chart is taken in from the event
 * loop and not inside createWidget().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QPluginLoader>
#include <QVariant>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

namespace {

// The plugin as Designer loads it; unloaded when the test program ends.
QDesignerCustomWidgetInterface* Plugin()
{
    // Static, so the library is loaded at the first call and the later tests get the same plugin
    // instance.
    static QPluginLoader loader(QStringLiteral(KVX_DESIGNER_PLUGIN));
    if (!loader.isLoaded() && !loader.load())
        ADD_FAILURE() << loader.errorString().toStdString();
    // After a failed load instance() is null and the cast passes the null on. The failure added
    // above does not stop the test, so callers assert on the pointer before using it.
    return qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
}

void SettleDesigner()
{
    // The designer sets the stored properties after creating a widget; the chart is
    // taken in once it returns to its event loop.
    QApplication::processEvents();
}

TEST(KurvexDesignerPlugin, OffersTheChartForTheWidgetBox)
{
    QDesignerCustomWidgetInterface* plugin = Plugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->name(), "TKurvex");
    EXPECT_EQ(plugin->group(), "Kurvex");
    EXPECT_EQ(plugin->includeFile(), "chart/widgets/Kurvex.h");
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_FALSE(plugin->icon().isNull());
    EXPECT_TRUE(plugin->domXml().contains("<widget class=\"TKurvex\" name=\"Graphic\">"));
    plugin->initialize(nullptr);
    EXPECT_TRUE(plugin->isInitialized());
}

TEST(KurvexDesignerPlugin, TheCreatedChartShowsItsStoredPropertiesAsACreatedChartHasThem)
{
    QDesignerCustomWidgetInterface* plugin = Plugin();
    ASSERT_NE(plugin, nullptr);
    // The form is the chart's parent and deletes it at the end of the test; the test must not
    // delete the chart itself.
    QWidget form;
    QWidget* chart = plugin->createWidget(&form);
    ASSERT_NE(chart, nullptr);
    // Designer writes this class name into the form.
    EXPECT_STREQ(chart->metaObject()->className(), "TKurvex");
    EXPECT_EQ(chart->size(), QSize(300, 200));
    SettleDesigner();

    struct Expected {
        const char* name;
        QVariant value;
    };
    const Expected expected[] = {
        {"GraphicType", QString("gtDots")},
        {"Dimension", QString("dim2D")},
        {"Legend", QString("leNone")},
        {"LegendSize", 20},
        {"LegendColCount", 3},
        {"HelpLines", QString("")},
        {"ToolbarVisible", true},
        {"StatusbarVisible", true},
        {"ToolbarButtons",
         QString("tbButtonLoad,tbButtonSave,tbButtonEditArea,tbButtonEditValues,"
                 "tbButtonEditSeries,tbButtonDots,tbButtonLines,tbButtonDotsLines,"
                 "tbButtonBeams,tbButtonHundredPercent,tbButtonXYDots,tbButtonXYLines,"
                 "tbButtonXYDotsLines,tbButtonDim2D,tbButtonDim3D,"
                 "tbButtonCopyToClipboard,tbButtonPrint")},
        {"UseDefaultFiles", false},
        {"AutoSave", true},
        {"DefaultFilePrefix", QString("")},
        {"BorderStyle", QString("Single")},
        {"XAxis.Automatic", QString("aaAutoIntervall,aaAutoLabelFreq,aaAutoMin,aaAutoMax")},
        {"XAxis.Log", false},
        {"YAxis.NumbType", QString("ffGeneral")},
        {"ZAxis.Angle", 30},
    };
    // The trace adds the property name to a failure, which would otherwise show only the two
    // values.
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(chart->property(e.name), e.value);
    }
    // An unknown name gives an invalid QVariant, so this checks only that the properties exist and
    // leaves their values open.
    for (const char* name : {"XAxis.Min", "XAxis.Max", "XAxis.Intervall", "YAxis.Base", "ZAxis.Length", "XAxis.Name",
                             "YAxis.ShowName", "FirstRowHeader", "CanEditValues"})
        EXPECT_TRUE(chart->property(name).isValid()) << name;
    // Kept only to convert older windows: not offered for editing.
    EXPECT_FALSE(chart->property("SettingsFilename").isValid());
}

TEST(KurvexDesignerPlugin, AnEditGoesThroughTheChartsSetter)
{
    QDesignerCustomWidgetInterface* plugin = Plugin();
    ASSERT_NE(plugin, nullptr);
    QWidget form;
    QWidget* chart = plugin->createWidget(&form);
    // Set as a form being opened sets them: before the chart is taken in.
    chart->setProperty("GraphicType", QString("gtXYLines"));
    chart->setProperty("LegendSize", 70);
    SettleDesigner();
    EXPECT_EQ(chart->property("GraphicType"), QVariant(QString("gtXYLines")));
    // Values stored before the chart is taken in pass through the same limit as later edits: 70
    // goes in, 50 comes out.
    EXPECT_EQ(chart->property("LegendSize"), QVariant(50));   // the setter's limit

    struct Edit {
        const char* name;
        QVariant typed, shown;
    };
    // The edits run in this order on one chart, and the rows build on what came before. The
    // refused "gtTorte" must leave "gtXYLines", which was set above, and "steil" is no number, so
    // the angle stays at 30. LegendSize 5 is raised to 10, the lower end of the range whose upper
    // end showed above. The HelpLines flags come back in a fixed order without blanks, however
    // they were typed.
    const Edit edits[] = {
        {"LegendColCount", 0, 1},   // 0 becomes 1
        {"LegendSize", 5, 10},
        {"Dimension", QString("dim3D"), QString("dim3D")},
        {"HelpLines", QString("hlVert, hlDots"), QString("hlDots,hlVert")},
        {"XAxis.Name", QString("Zeit in s"), QString("Zeit in s")},
        {"GraphicType", QString("gtTorte"), QString("gtXYLines")},   // refused, unchanged
        {"ZAxis.Angle", QString("steil"), 30},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        chart->setProperty(e.name, e.typed);
        EXPECT_EQ(chart->property(e.name), e.shown);
    }
}

}   // namespace

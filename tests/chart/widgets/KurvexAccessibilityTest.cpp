// What a screen reader hears of the chart: its name and a summary of what it shows,
// renewed with every rebuild.
#include "chart/widgets/Kurvex.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include <string>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"

namespace {

// Builds a 3 x 5 table with both headers on, gives the chart three type settings in turn and
// compares the drawing area's accessible description after each. The last description is fetched
// once more through the accessibility interface, so the widget's property and what assistive
// technology receives are held to the same text.
TEST(KurvexAccessibility, TheChartSummarisesTypeSeriesValuesAndRangesAfterEveryRebuild)
{
    CurrentScriptedDialogs()->Clear();
    TKurvex chart;
    chart.resize(500, 300);
    chart.Loaded();
    chart.SetFirstRowHeader(true);
    chart.SetFirstColHeader(true);
    chart.SetRowCount(3);
    chart.SetColCount(5);
    const char* cells[3][5] = {{"", "Jan", "Feb", "Mär", "Apr"}, {"Nord", "3", "5", "4", "6"}, {"Süd", "2", "1", "3", "2"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            chart.SetCell(c, r, cells[r][c]);
    chart.SetGraphicType(gtLines);
    chart.Redraw();
    QWidget& area = chart.GraphicArea();
    EXPECT_EQ(area.accessibleName().toStdString(), "Diagramm");
    const std::string lines = area.accessibleDescription().toStdString();
    EXPECT_EQ(lines, chart.AccessibleSummary());
    // The header row and column hold no data: 3 - 1 rows give 2 series, 5 - 1 columns give 4
    // values each, so 8 in all. The text is cut before the Y range, of which only the presence is
    // checked.
    EXPECT_EQ(lines.substr(0, lines.find("; Y:")), "Liniendiagramm, 2 Serien, 8 Werte; X: Jan … Apr");
    EXPECT_NE(lines.find("; Y: "), std::string::npos);

    // From here on Redraw() is not called; the setters alone have to renew the description.
    chart.SetGraphicType(gtBeams);
    const std::string bars = area.accessibleDescription().toStdString();
    EXPECT_EQ(bars.substr(0, bars.find("; X:")), "Balkendiagramm, 2 Serien, 8 Werte");
    chart.SetGraphicType(gtDotsLines);
    chart.SetDimension(dim3D);
    const std::string beams = area.accessibleDescription().toStdString();
    EXPECT_EQ(beams.substr(0, beams.find("; X:")), "Punkt-Linien-Diagramm (3D), 2 Serien, 8 Werte");

    // Through Qt's accessibility interface, as AT-SPI asks for it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "Diagramm");
    EXPECT_EQ(face->text(QAccessible::Description).toStdString(), beams);
}

}   // namespace

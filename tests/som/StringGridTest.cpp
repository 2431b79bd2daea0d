#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <QStyleOption>
#include <set>
#include <string>
#include <vector>

#include "som/StringGrid.h"

namespace {

TEST(StringGridTest, FixedRowAndColumnAreTheHeadersAndCellsKeepTheirBytes)
{
    TStringGrid grid;
    grid.setGridCols(3);
    grid.setGridRows(4);
    grid.setFixedCols(1);
    grid.setFixedRows(1);
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.rowCount(), 3);

    grid.SetCell(0, 2, "1000");
    grid.SetCell(2, 0, "Kopf");
    grid.SetCell(1, 3, " 5");
    grid.SetCell(7, 1, "weg");   // outside: dropped
    EXPECT_EQ(grid.verticalHeaderItem(1)->text(), "1000");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Kopf");
    EXPECT_EQ(grid.item(2, 0)->text(), " 5");
    EXPECT_EQ(grid.Cell(1, 3), " 5");
    EXPECT_EQ(grid.Cell(7, 1), "");
    // Fixed cells without text stay blank instead of showing section numbers.
    EXPECT_EQ(grid.verticalHeaderItem(0)->text(), "");
}

TEST(StringGridTest, UserEditsReachTheCellsAndResizingKeepsTheRest)
{
    TStringGrid grid;
    grid.setCellsEditable(true);
    grid.setGridCols(2);
    grid.setGridRows(6);
    grid.SetCell(1, 5, " 2");
    EXPECT_TRUE(grid.item(4, 0)->flags() & Qt::ItemIsEditable);
    grid.item(4, 0)->setText("Größe");
    EXPECT_EQ(grid.Cell(1, 5), "Größe");

    grid.SetCell(1, 1, "20");
    grid.setGridRows(3);
    EXPECT_EQ(grid.Cell(1, 1), "20");
    EXPECT_EQ(grid.Cell(1, 5), "");
    grid.setGridRows(6);
    EXPECT_EQ(grid.Cell(1, 5), "");
    EXPECT_EQ(grid.item(0, 0)->text(), "20");
}

TEST(StringGridTest, GridWithoutFixedColumnHidesTheRowHeader)
{
    TStringGrid grid;
    grid.setFixedCols(0);
    grid.setGridCols(2);
    grid.setGridRows(26);
    grid.setDefaultColWidth(45);
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.rowCount(), 25);
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    EXPECT_EQ(grid.columnWidth(0), 45);
    grid.SetCell(0, 25, "0,0455");
    EXPECT_EQ(grid.item(24, 0)->text(), "0,0455");
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

// The grid as the screen shows it, with the grid's first cell at (x, y).
QImage Shown(TStringGrid& grid)
{
    grid.resize(200, 120);
    return grid.grab().toImage();
}

TEST(StringGridTest, NumbersAreShownWholeInNarrowCells)
{
    // Win counts in PotGrid's 25-pixel columns: each shows its own digits, where an
    // ellipsis would show "1…" for all of them.
    const std::vector<std::string> counts = {"1", "10", "100", "1000", "10000"};
    std::set<std::vector<QRgb>> pictures;
    for (const std::string& count : counts) {
        TStringGrid grid;
        grid.setGridCols(2);
        grid.setGridRows(2);
        grid.setDefaultColWidth(25);
        grid.SetCell(1, 1, count);
        const QRect cell = grid.visualItemRect(grid.item(0, 0)).translated(grid.viewport()->pos());
        const QImage img = Shown(grid).copy(cell);
        std::vector<QRgb> px;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                px.push_back(img.pixel(x, y));
        pictures.insert(px);
    }
    EXPECT_EQ(pictures.size(), counts.size());

    // The font fits the text into the cell after its indent, or is the smallest one.
    const QFont font = TStringGrid().font();
    for (int width : {25, 30, 64})
        for (const char* text : {"7", "3000", "10000", "1234567890"}) {
            const QFont f = CellTextFont(font, text, width);
            const int w = QFontMetrics(f).horizontalAdvance(text);
            EXPECT_TRUE(w <= width - 3 || f.pixelSize() == 6) << text << " " << width;
            if (QFontMetrics(font).horizontalAdvance(text) <= width - 3) {
                EXPECT_EQ(f, font) << text << " " << width;
            }
        }
}

TEST(StringGridTest, FixedCellsHaveGridLinesLikeTheOthers)
{
    // ARGrid: 2 columns of 30 pixels, rows of 24, first row and column fixed.
    TStringGrid grid;
    grid.setGridCols(2);
    grid.setGridRows(7);
    grid.setDefaultColWidth(30);
    grid.setDefaultRowHeight(24);
    grid.SetCell(0, 1, "500");
    const QImage img = Shown(grid);
    QStyleOption opt;
    opt.initFrom(&grid);
    const QRgb line = QRgb(grid.style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, &grid)) | 0xFF000000u;
    const QPoint origin = grid.viewport()->pos();   // the first normal cell's top left
    // The corner's right edge and bottom edge, the header cell's right edge and bottom.
    const QPoint onLines[] = {
        {origin.x() - 1, origin.y() / 2},  {origin.x() / 2, origin.y() - 1},  {origin.x() + 29, origin.y() / 2},
        {origin.x() + 15, origin.y() - 1}, {origin.x() / 2, origin.y() + 23},   // below the fixed cell "500"
    };
    for (const QPoint& p : onLines)
        EXPECT_EQ(img.pixel(p) | 0xFF000000u, line) << p.x() << "," << p.y();
}

}   // namespace

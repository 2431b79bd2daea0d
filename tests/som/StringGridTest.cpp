#include <gtest/gtest.h>

#include <QHeaderView>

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

} // namespace

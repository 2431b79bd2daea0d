#pragma once
// A text grid addressed by (column, row) including its fixed first row and column,
// as the trainer windows use it. The cell texts are byte strings kept here, so that
// reading a cell costs no conversion; a fixed first row or column is shown as the
// table's header, so it stays in place while the cells scroll.
#include <QTableWidget>
#include <string>
#include <vector>

// The font in which a cell of the given width shows text whole: the grid's own when it
// fits, else smaller down to a pixel size of 6, below which the text is clipped. Cells
// never cut a number short with an ellipsis.
QFont CellTextFont(const QFont& font, const QString& text, int cellWidth);

class TStringGrid : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int gridCols READ GridCols WRITE setGridCols)
    Q_PROPERTY(int gridRows READ GridRows WRITE setGridRows)
    Q_PROPERTY(int fixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int fixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int defaultColWidth READ DefaultColWidth WRITE setDefaultColWidth)
    Q_PROPERTY(int defaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(bool cellsEditable READ CellsEditable WRITE setCellsEditable)
    Q_PROPERTY(bool rangeSelect READ RangeSelect WRITE setRangeSelect)

public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // Counts include the fixed row and column; fixed counts are 0 or 1.
    int GridCols() const { return cols_; }
    int GridRows() const { return rows_; }
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    int DefaultColWidth() const { return colWidth_; }
    int DefaultRowHeight() const { return rowHeight_; }
    bool CellsEditable() const { return editable_; }
    bool RangeSelect() const { return rangeSelect_; }
    void setGridCols(int n);
    void setGridRows(int n);
    void setFixedCols(int n);
    void setFixedRows(int n);
    void setDefaultColWidth(int w);
    void setDefaultRowHeight(int h);
    void setCellsEditable(bool on);
    void setRangeSelect(bool on);

    // The text of cell (col, row); empty outside the grid.
    const std::string& Cell(int col, int row) const;
    // Outside the grid the text is dropped.
    void SetCell(int col, int row, const std::string& text);

private:
    void Rebuild();
    void ShowCell(int col, int row);
    void CellEdited(QTableWidgetItem* item);

    int cols_ = 5, rows_ = 5, fixedCols_ = 1, fixedRows_ = 1;
    int colWidth_ = 64, rowHeight_ = 24;
    bool editable_ = false, rangeSelect_ = false;
    bool updating_ = false;
    int builtCols_ = 0, builtRows_ = 0;   // the dimensions cells_ was laid out for
    std::vector<std::string> cells_;      // row by row
};

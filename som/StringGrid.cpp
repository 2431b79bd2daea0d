/*
 * Keeps the grid's texts as byte strings in cells_ and mirrors them into table items and header
 * items for display. Program writes go through SetCell to ShowCell, which decodes the text; a
 * user's edit comes back through CellEdited, which encodes it. Changes of size, fixed cells or
 * editability go through Rebuild, which lays out cells_ anew and recreates the items. The flag
 * updating_ tells the grid's own item changes from the user's. Painting is done by hand, so that
 * ordinary and fixed cells share one way of shrinking and clipping text.
 */
#include "som/StringGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/TextCodec.h"

namespace {

// Cell returns a reference, so the text for a position outside the grid must be an object that
// outlives the call.
const std::string kEmpty;

// Text starts this far inside a cell's left edge.
constexpr int kTextIndent = 2;
// Smallest pixel size a text shrinks to before it is clipped instead.
constexpr int kSmallestPixelSize = 6;

// Asks the style for the colour, so that lines drawn by hand match those of the table. The hint
// arrives as an int holding an RGBA value.
QColor GridLineColor(const QWidget* w)
{
    QStyleOption opt;
    opt.initFrom(w);
    return QColor::fromRgba(static_cast<QRgb>(w->style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, w)));
}

// A cell's text, left-aligned and vertically centred, in a font that lets it fit.
void DrawCellText(QPainter& p, const QRect& cell, const QString& text, const QFont& font, const QColor& color)
{
    if (text.isEmpty())
        return;
    // Leaves 2 pixels on the left and 1 on the right, the same 3 that CellTextFont subtracts; the
    // two must change together.
    const QRect room = cell.adjusted(kTextIndent, 0, -1, 0);
    p.save();
    p.setClipRect(cell);
    p.setFont(CellTextFont(font, text, cell.width()));
    p.setPen(color);
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p.restore();
}

// The lines on the right and bottom edge of a cell, where the table draws its own.
void DrawCellLines(QPainter& p, const QRect& cell, const QColor& color)
{
    p.save();
    p.setPen(color);
    p.drawLine(cell.topRight(), cell.bottomRight());
    p.drawLine(cell.bottomLeft(), cell.bottomRight());
    p.restore();
}

// Paints in two passes: the style draws the item with its text removed, then DrawCellText adds the
// text in a fitting font. Were the text left in opt, it would appear twice.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* w = opt.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        const bool selected = opt.state & QStyle::State_Selected;
        DrawCellText(*p, opt.rect, text, opt.font,
                     opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
};

// Fixed cells: the button face, the text as in the other cells, and the grid lines.
class FixedCells : public QHeaderView {
public:
    FixedCells(Qt::Orientation o, QWidget* table) : QHeaderView(o, table), table_(table) {}

protected:
    // Replaces the header's own painting completely, so the background, text and lines all have to
    // be drawn here. The text is the one ShowCell put into the header item.
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        p->fillRect(rect, palette().color(QPalette::Button));
        const QString text =
            model() ? model()->headerData(logical, orientation(), Qt::DisplayRole).toString() : QString();
        DrawCellText(*p, rect, text, font(), palette().color(QPalette::ButtonText));
        DrawCellLines(*p, rect, GridLineColor(table_));
    }

private:
    QWidget* table_;
};

// The corner where the fixed row meets the fixed column, with its grid lines.
class CornerPainter : public QObject {
public:
    CornerPainter(QWidget* table, QObject* parent) : QObject(parent), table_(table) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        auto* corner = static_cast<QWidget*>(watched);
        QPainter p(corner);
        p.fillRect(corner->rect(), corner->palette().color(QPalette::Button));
        DrawCellLines(p, corner->rect(), GridLineColor(table_));
        // Returning true ends the event here; otherwise the button would paint itself over this
        // drawing.
        return true;
    }

private:
    QWidget* table_;
};

}   // namespace

// Tries one pixel size after another until the text fits. From a 13-pixel font it tests 12, 11 and
// so on down to 6; if even 6 is too wide, that size is returned and DrawCellText clips the rest. A
// font already at 6 pixels or below skips the loop and comes back unchanged.
QFont CellTextFont(const QFont& font, const QString& text, int cellWidth)
{
    const int room = cellWidth - kTextIndent - 1;
    if (QFontMetrics(font).horizontalAdvance(text) <= room)
        return font;
    QFont smaller = font;
    for (int px = QFontInfo(font).pixelSize() - 1; px >= kSmallestPixelSize; --px) {
        smaller.setPixelSize(px);
        if (QFontMetrics(smaller).horizontalAdvance(text) <= room)
            break;
    }
    return smaller;
}

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent)
{
    setHorizontalHeader(new FixedCells(Qt::Horizontal, this));
    setVerticalHeader(new FixedCells(Qt::Vertical, this));
    setItemDelegate(new CellDelegate(this));
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    // The table view creates its corner button itself and offers no accessor for it, hence the
    // search among the children.
    if (QAbstractButton* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(new CornerPainter(this, this));
    setWordWrap(false);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        // Without this the style's minimum section size could override a smaller column width or
        // row height.
        h->setMinimumSectionSize(0);
        h->setHighlightSections(false);
        h->setSectionsClickable(false);
        h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    connect(this, &QTableWidget::itemChanged, this, &TStringGrid::CellEdited);
    Rebuild();
}

void TStringGrid::setGridCols(int n)
{
    // A negative count becomes 0. An unchanged count skips Rebuild, which would recreate the items
    // for nothing.
    n = std::max(n, 0);
    if (n != cols_) {
        cols_ = n;
        Rebuild();
    }
}

void TStringGrid::setGridRows(int n)
{
    n = std::max(n, 0);
    if (n != rows_) {
        rows_ = n;
        Rebuild();
    }
}

void TStringGrid::setFixedCols(int n)
{
    // The table has just one header per direction, so at most one fixed column can be shown.
    n = std::clamp(n, 0, 1);
    if (n != fixedCols_) {
        fixedCols_ = n;
        Rebuild();
    }
}

void TStringGrid::setFixedRows(int n)
{
    n = std::clamp(n, 0, 1);
    if (n != fixedRows_) {
        fixedRows_ = n;
        Rebuild();
    }
}

void TStringGrid::setDefaultColWidth(int w)
{
    if (w != colWidth_) {
        colWidth_ = w;
        Rebuild();
    }
}

void TStringGrid::setDefaultRowHeight(int h)
{
    if (h != rowHeight_) {
        rowHeight_ = h;
        Rebuild();
    }
}

void TStringGrid::setCellsEditable(bool on)
{
    // Needs a Rebuild because ShowCell sets the editable flag only when it creates an item.
    if (on != editable_) {
        editable_ = on;
        Rebuild();
    }
}

void TStringGrid::setRangeSelect(bool on)
{
    if (on != rangeSelect_) {
        rangeSelect_ = on;
        setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
    }
}

// Lays out cells_ for the current dimensions and fills the table from it. Texts keep their column
// and row, though their index moves: going from 5 columns to 3, the text at column 1, row 2 moves
// from index 11 to index 7. Texts beyond the new size are lost.
void TStringGrid::Rebuild()
{
    // Keep the texts of the cells that stay.
    std::vector<std::string> old = std::move(cells_);
    cells_.assign(static_cast<size_t>(cols_) * rows_, std::string());
    for (int r = 0; r < std::min(rows_, builtRows_); ++r)
        for (int c = 0; c < std::min(cols_, builtCols_); ++c)
            cells_[static_cast<size_t>(r) * cols_ + c] = std::move(old[static_cast<size_t>(r) * builtCols_ + c]);
    // Updated only after the copy, which still needs the old column count to index the old texts.
    builtCols_ = cols_;
    builtRows_ = rows_;

    updating_ = true;
    // Removes cell and header items alike, so that ShowCell creates each one again with the
    // current flags and position.
    clear();
    setColumnCount(std::max(cols_ - fixedCols_, 0));
    setRowCount(std::max(rows_ - fixedRows_, 0));
    horizontalHeader()->setVisible(fixedRows_ == 1);
    verticalHeader()->setVisible(fixedCols_ == 1);
    horizontalHeader()->setDefaultSectionSize(colWidth_);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    horizontalHeader()->setFixedHeight(rowHeight_);
    verticalHeader()->setFixedWidth(colWidth_);
    setEditTriggers(editable_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            ShowCell(c, r);
    updating_ = false;
}

const std::string& TStringGrid::Cell(int col, int row) const
{
    // Also guards the index below: a column past the end would otherwise reach into the next row.
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return kEmpty;
    return cells_[static_cast<size_t>(row) * cols_ + col];
}

void TStringGrid::SetCell(int col, int row, const std::string& text)
{
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return;
    std::string& cell = cells_[static_cast<size_t>(row) * cols_ + col];
    if (cell == text)
        return;
    cell = text;
    // Setting an item's text emits itemChanged; the flag keeps CellEdited from encoding the text
    // and writing it back to cells_.
    updating_ = true;
    ShowCell(col, row);
    updating_ = false;
}

void TStringGrid::ShowCell(int col, int row)
{
    const bool fixedCol = col < fixedCols_;
    const bool fixedRow = row < fixedRows_;
    // The text of this cell stays in cells_ and can be read through Cell.
    if (fixedCol && fixedRow)
        return;   // the corner has no place of its own
    const QString text = DecodeText(Cell(col, row));
    if (fixedRow || fixedCol) {
        // A header without an item shows its section number; an item keeps it blank.
        const int section = fixedRow ? col - fixedCols_ : row - fixedRows_;
        QTableWidgetItem* item = fixedRow ? horizontalHeaderItem(section) : verticalHeaderItem(section);
        if (!item) {
            item = new QTableWidgetItem;
            if (fixedRow)
                setHorizontalHeaderItem(section, item);
            else
                setVerticalHeaderItem(section, item);
        }
        item->setText(text);
        return;
    }
    // Table items are counted without the fixed cells: with one fixed row and column, cell (3, 2)
    // is the item at row 1, column 2.
    QTableWidgetItem* cellItem = item(row - fixedRows_, col - fixedCols_);
    if (!cellItem) {
        cellItem = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable_)
            flags |= Qt::ItemIsEditable;
        cellItem->setFlags(flags);
        setItem(row - fixedRows_, col - fixedCols_, cellItem);
    }
    cellItem->setText(text);
}

// Takes a user's edit over into cells_, adding back the fixed column and row that the table does
// not count.
void TStringGrid::CellEdited(QTableWidgetItem* item)
{
    if (updating_ || !item)
        return;
    const int col = item->column() + fixedCols_;
    const int row = item->row() + fixedRows_;
    if (col < cols_ && row < rows_)
        cells_[static_cast<size_t>(row) * cols_ + col] = EncodeText(item->text());
}

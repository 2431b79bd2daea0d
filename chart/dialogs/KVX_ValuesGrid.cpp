/*
 * Presents the value table to Qt's views without keeping cells of its own: what a view shows is
 * decoded from the shared table, and what an editor returns is encoded into it. Size changes made
 * here are wrapped in the matching begin and end calls, so views and their current cell follow
 * them. Code that changes the table directly has to call Reload for the views to notice. The
 * table's calls take column before row, the reverse of Qt's indexes.
 */
#include "chart/dialogs/KVX_ValuesGrid.h"

#include <algorithm>

#include "chart/model/KVX_StringArray.h"
#include "platform/TextCodec.h"

TKVX_ValuesGridModel::TKVX_ValuesGridModel(TKVX_StringArray& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table)
{}

int TKVX_ValuesGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.RowCount(); }

int TKVX_ValuesGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.ColCount();
}

QVariant TKVX_ValuesGridModel::data(const QModelIndex& index, int role) const
{
    // An index can be older than the table: after a direct change to a smaller size, views may
    // still ask for cells past the end until Reload runs.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || index.row() >= table_.RowCount()
        || index.column() >= table_.ColCount())
        return {};
    return DecodeText(table_.GetCell(index.column(), index.row()));
}

QVariant TKVX_ValuesGridModel::headerData(int section, Qt::Orientation, int role) const
{
    // Counted from 0, as the row and column fields show the current cell.
    if (role != Qt::DisplayRole)
        return {};
    return QString::number(section);
}

bool TKVX_ValuesGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !editable_)
        return false;
    const std::string text = EncodeText(value.toString());
    // A cell whose bytes are shown decoded keeps them when its text was not changed.
    if (DecodeText(table_.GetCell(index.column(), index.row())) == value.toString())
        return true;
    table_.SetCell(index.column(), index.row(), text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TKVX_ValuesGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

void TKVX_ValuesGridModel::Reload()
{
    beginResetModel();
    endResetModel();
}

// Qt needs the begin call while the table still has its old size, with the first and last affected
// row: going from 10 to 7 rows removes 7 to 9, from 10 to 12 inserts 10 to 11. Counts below 1
// become 1.
void TKVX_ValuesGridModel::SetRowCount(int32_t n)
{
    n = std::max(n, 1);
    const int32_t old = table_.RowCount();
    if (n == old)
        return;
    if (n < old) {
        beginRemoveRows({}, n, old - 1);
        table_.SetRowCount(n);
        endRemoveRows();
        return;
    }
    beginInsertRows({}, old, n - 1);
    table_.SetRowCount(n);
    for (int32_t r = old; r < n; ++r)
        for (int32_t c = 0; c < table_.ColCount(); ++c)
            table_.SetCell(c, r, std::string());
    endInsertRows();
}

void TKVX_ValuesGridModel::SetColCount(int32_t n)
{
    n = std::max(n, 1);
    const int32_t old = table_.ColCount();
    if (n == old)
        return;
    if (n < old) {
        beginRemoveColumns({}, n, old - 1);
        table_.SetColCount(n);
        endRemoveColumns();
        return;
    }
    beginInsertColumns({}, old, n - 1);
    table_.SetColCount(n);
    // Only the columns from old on are emptied, and before endInsertColumns, since views may read
    // the new cells as soon as that call signals them.
    for (int32_t r = 0; r < table_.RowCount(); ++r)
        for (int32_t c = old; c < n; ++c)
            table_.SetCell(c, r, std::string());
    endInsertColumns();
}

void TKVX_ValuesGridModel::InsertRow(int32_t index)
{
    // An index equal to the row count is allowed and appends a row; -1 becomes 0.
    index = std::clamp(index, 0, table_.RowCount());
    beginInsertRows({}, index, index);
    table_.InsertRow(index);
    for (int32_t c = 0; c < table_.ColCount(); ++c)
        table_.SetCell(c, index, std::string());
    endInsertRows();
}

void TKVX_ValuesGridModel::InsertCol(int32_t index)
{
    index = std::clamp(index, 0, table_.ColCount());
    beginInsertColumns({}, index, index);
    table_.InsertCol(index);
    for (int32_t r = 0; r < table_.RowCount(); ++r)
        table_.SetCell(index, r, std::string());
    endInsertColumns();
}

// A bad index or the only remaining row is ignored without a signal, so callers have to read the
// row count again afterwards.
void TKVX_ValuesGridModel::DeleteRow(int32_t index)
{
    if (table_.RowCount() <= 1 || index < 0 || index >= table_.RowCount())
        return;
    beginRemoveRows({}, index, index);
    table_.DeleteRow(index);
    endRemoveRows();
}

void TKVX_ValuesGridModel::DeleteCol(int32_t index)
{
    if (table_.ColCount() <= 1 || index < 0 || index >= table_.ColCount())
        return;
    beginRemoveColumns({}, index, index);
    table_.DeleteCol(index);
    endRemoveColumns();
}

std::string_view TKVX_ValuesGridModel::Cell(int32_t col, int32_t row) const { return table_.GetCell(col, row); }

// Unlike setData, this does not look at editable_ and signals even when the text is the same.
void TKVX_ValuesGridModel::SetCell(int32_t col, int32_t row, const std::string& text)
{
    table_.SetCell(col, row, text);
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

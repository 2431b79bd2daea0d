#pragma once
// The values dialog's grid: a table model straight over the dialog's own copy of the
// value table, so that even a table of millions of cells opens at once (the view asks
// only for the cells it shows).
#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <string_view>

class TKVX_StringArray;

class TKVX_ValuesGridModel : public QAbstractTableModel {
public:
    // table must outlive the model.
    explicit TKVX_ValuesGridModel(TKVX_StringArray& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    bool Editable() const { return editable_; }
    void SetEditable(bool v) { editable_ = v; }

    // The table was changed behind the model's back (assigned, loaded): show it anew.
    void Reload();

    // Size of the grid, never below 1 x 1; cells that enlarging adds are empty.
    void SetRowCount(int32_t n);
    void SetColCount(int32_t n);
    // An empty row (column) at index, the following ones move on; deleting the only row
    // (column) changes nothing.
    void InsertRow(int32_t index);
    void InsertCol(int32_t index);
    void DeleteRow(int32_t index);
    void DeleteCol(int32_t index);

    std::string_view Cell(int32_t col, int32_t row) const;
    void SetCell(int32_t col, int32_t row, const std::string& text);

private:
    TKVX_StringArray& table_;
    bool editable_ = true;
};

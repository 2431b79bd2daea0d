/*
 * Stores the cells of a line in a row sized beforehand; the returned count includes cells beyond
 * it.
 */
#include "chart/model/KVX_CellSplit.h"

namespace kvx {

size_t SplitCells(std::string_view line, char divChar, std::vector<std::string>& row, size_t chunks)
{
    return ForEachCell(line, divChar, chunks, [&](size_t col, std::string_view cell) {
        if (col < row.size())
            row[col].assign(cell);
    });
}

}   // namespace kvx

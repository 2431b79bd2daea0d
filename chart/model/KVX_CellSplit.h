#pragma once
// Splitting one line of a data file into its cells, in chunks over threads for long lines.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "chart/model/KVX_Chunks.h"

namespace kvx {
namespace cellsplit {

// The position just after the first separator at or after from; line.size() + 1 when there
// is none, which lies beyond the start of every cell.
inline size_t NextCellStart(std::string_view line, char divChar, size_t from)
{
    if (from >= line.size())
        return line.size() + 1;
    const void* hit = std::memchr(line.data() + from, divChar, line.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - line.data()) + 1 : line.size() + 1;
}

// Cells start at 0 and after each separator; emit(cell) for those starting in [from, to).
template <class Emit>
void ForCellsStartingIn(std::string_view line, char divChar, size_t from, size_t to, Emit&& emit)
{
    size_t pos = from;
    while (pos < to) {
        const size_t next = NextCellStart(line, divChar, pos);
        emit(line.substr(pos, next - 1 - pos));
        pos = next;
    }
}

}   // namespace cellsplit

// emit(col, cell) for every cell of line (separated by divChar; an empty line is one empty
// cell), each once. The line is cut into up to `chunks` pieces (at most 64), each moved to
// the start of a cell and split on a thread of its own, so emit must be safe to call from
// several threads for different columns; the columns are those of one pass. Returns the
// number of cells of the line.
template <class Emit>
size_t ForEachCell(std::string_view line, char divChar, size_t chunks, Emit&& emit)
{
    using cellsplit::ForCellsStartingIn;
    using cellsplit::NextCellStart;
    chunks = std::clamp<size_t>(chunks, 1, std::clamp<size_t>(line.size(), 1, 64));
    if (chunks == 1) {
        size_t col = 0;
        ForCellsStartingIn(line, divChar, 0, line.size() + 1, [&](std::string_view cell) { emit(col++, cell); });
        return col;
    }
    std::vector<size_t> cut(chunks + 1, line.size() + 1);
    cut[0] = 0;
    for (size_t c = 1; c < chunks; ++c)
        cut[c] = NextCellStart(line, divChar, std::max(line.size() * c / chunks, cut[c - 1]));

    // The first column of each chunk: the cells of the chunks before it.
    std::vector<size_t> firstCol(chunks + 1, 0);
    ForChunks(chunks, chunks, [&](size_t, size_t, size_t c) {
        size_t count = 0;
        ForCellsStartingIn(line, divChar, cut[c], cut[c + 1], [&](std::string_view) { ++count; });
        firstCol[c + 1] = count;
    });
    for (size_t c = 0; c < chunks; ++c)
        firstCol[c + 1] += firstCol[c];
    ForChunks(chunks, chunks, [&](size_t, size_t, size_t c) {
        size_t col = firstCol[c];
        ForCellsStartingIn(line, divChar, cut[c], cut[c + 1], [&](std::string_view cell) { emit(col++, cell); });
    });
    return firstCol[chunks];
}

}   // namespace kvx

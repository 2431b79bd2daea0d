#pragma once
// Splitting one line of a data file into its cells, in chunks over threads for long lines.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The cells of line (separated by divChar; an empty line is one empty cell) into row[0],
// row[1], ... in order; cells beyond row.size() are counted but not written. The line is
// cut into up to `chunks` pieces (at most 64), each moved to the start of a cell and split on a thread
// of its own; the result is that of one pass. Returns the number of cells of the line.
size_t SplitCells(std::string_view line, char divChar, std::vector<std::string>& row, size_t chunks);

}   // namespace kvx

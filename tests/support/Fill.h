#pragma once
// A value table or a chart filled from rows of cell texts, for the tests.
#include <cstdint>
#include <string>
#include <vector>

using Table = std::vector<std::vector<std::string>>;   // rows of cells

// As many rows as given and as many columns as the first row has, then every cell given;
// Target is a TKVX_StringArray or a TKurvex. Nothing is redrawn and no event is raised.
template <class Target>
void Fill(Target& target, const Table& rows)
{
    target.SetRowCount(static_cast<int32_t>(rows.size()));
    target.SetColCount(rows.empty() ? 0 : static_cast<int32_t>(rows.front().size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            target.SetCell(static_cast<int32_t>(c), static_cast<int32_t>(r), rows[r][c]);
}

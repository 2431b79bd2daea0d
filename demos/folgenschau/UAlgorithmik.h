#pragma once
// Algorithmics: the routine that does the drawing work.
#include <cstdint>

namespace Folgenschau {

// Writes 1 ... N into both rows of columns 1 ... N of the chart and redraws it;
// column 0 keeps the "0" of a new cell.
void Zeichenroutine(int32_t N);

}   // namespace Folgenschau

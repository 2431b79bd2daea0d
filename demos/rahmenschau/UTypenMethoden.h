#pragma once
// Types and methods: the program's parameter and the method the draw button calls.
#include <cstdint>

namespace Rahmenschau {

extern int32_t Parameter;

// Draws, then reports in the status line that it ran. N is not used yet.
void Zeichenmethode(int32_t N);

}   // namespace Rahmenschau

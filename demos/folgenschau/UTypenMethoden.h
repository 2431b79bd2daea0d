#pragma once
// Types and methods: the program's parameter and the method the draw button calls.
#include <cstdint>

namespace Folgenschau {

extern int32_t Parameter;

// Fills the chart with 0 ... N and draws it; below 2 there is no sequence to show.
void Zeichenmethode(int32_t N);

}   // namespace Folgenschau

#pragma once
// Algorithmics: the routine that does the drawing work.

namespace Rahmenschau {

// Not written yet; says so on the drawing surface.
void Zeichenroutine();

}   // namespace Rahmenschau

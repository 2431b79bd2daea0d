#include "demos/folgenschau/UTypenMethoden.h"

#include "chart/widgets/Kurvex.h"
#include "demos/folgenschau/UAlgorithmik.h"
#include "demos/folgenschau/USteuerung.h"

namespace Folgenschau {

int32_t Parameter = 0;

void Zeichenmethode(int32_t N)
{
    if (N < 2 || !DemoForm)
        return;
    // Computed in 64 bits: N + 1 must not overflow for the largest N. Wrapped back the
    // count turns negative, which the table treats as 0 columns.
    DemoForm->Graphic->SetColCount(static_cast<int32_t>(static_cast<int64_t>(N) + 1));
    Zeichenroutine(N);
}

}   // namespace Folgenschau

#include "demos/folgenschau/UTypenMethoden.h"

#include "chart/widgets/Kurvex.h"
#include "demos/folgenschau/UAlgorithmik.h"
#include "demos/folgenschau/USteuerung.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"

namespace Folgenschau {

int32_t Parameter = 0;

void Zeichenmethode(int32_t N)
{
    if (N < 2 || !DemoForm)
        return;
    // N + 1 columns, counted in 64 bits: a table that cannot be had (the largest N has no
    // column count at all) is refused before anything changes.
    TKurvex& graphic = *DemoForm->Graphic;
    const int64_t cols = static_cast<int64_t>(N) + 1;
    if (!TKVX_StringArray::FitsInMemory(cols, graphic.Values().RowCount())) {
        CurrentDialogs().ShowMessage(OutOfMemoryText());
        return;
    }
    graphic.SetColCount(static_cast<int32_t>(cols));
    Zeichenroutine(N);
}

}   // namespace Folgenschau

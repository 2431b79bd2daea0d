/*
 * Fills two rows of the chart's table and redraws once after the loop; the caller must have given
 * the table N + 1 columns.
 */
#include "demos/folgenschau/UAlgorithmik.h"

#include "chart/widgets/Kurvex.h"
#include "demos/folgenschau/USteuerung.h"
#include "platform/NumberText.h"

namespace Folgenschau {

void Zeichenroutine(int32_t N)
{
    if (!DemoForm)
        return;
    TKurvex& graphic = *DemoForm->Graphic;
    for (int32_t I = 1; I <= N; ++I) {
        graphic.SetCell(I, 0, IntToStr(I));
        graphic.SetCell(I, 1, IntToStr(I));
    }
    graphic.Redraw();
}

}   // namespace Folgenschau

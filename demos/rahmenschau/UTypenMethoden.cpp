/*
 * Runs the drawing routine first and then reports in ContEdit; without a window only the report is
 * left out.
 */
#include "demos/rahmenschau/UTypenMethoden.h"

#include <QLineEdit>

#include "demos/rahmenschau/UAlgorithmik.h"
#include "demos/rahmenschau/USteuerung.h"

namespace Rahmenschau {

int32_t Parameter = 0;

void Zeichenmethode(int32_t /*N*/)
{
    Zeichenroutine();
    if (DemoForm)
        DemoForm->ContEdit->setText("Zeichenmethode aktiviert");
}

}   // namespace Rahmenschau

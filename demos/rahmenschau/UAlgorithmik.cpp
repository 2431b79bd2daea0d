/*
 * Puts a placeholder text on the drawing surface, and does nothing while no main window exists.
 */
#include "demos/rahmenschau/UAlgorithmik.h"

#include <QLabel>

#include "demos/rahmenschau/USteuerung.h"

namespace Rahmenschau {

void Zeichenroutine()
{
    if (DemoForm)
        DemoForm->DrawPanel->setText("Zeichenroutine noch nicht implementiert.");
}

}   // namespace Rahmenschau

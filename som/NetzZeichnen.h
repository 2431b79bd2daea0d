#pragma once
// Draws a map: the white frame of the unit square, one circle per neuron coloured by
// its win count, and a line between grid neighbours whose weights are close.
#include "platform/Canvas.h"
#include "som/Netz.h"

struct TZeichenParameter {
    int NetzBreite = 200;         // side of the drawn unit square in pixels
    int XVersatz = 252;           // left edge of the square
    int YVersatz = 200;           // top edge of the square
    int NeuronenBreite = 10;      // circle radius, and the frame's margin
    double Sensitivitaet = 0.2;   // links below this weight distance
};

// Colour of a neuron with the given number of wins.
TColor SiegFarbe(int siege);

// Draws on canvas with its current pen (never changed here); netz is not changed,
// the pixel centres go into a copy. Returns the rectangle that holds everything drawn.
TRect NetzZeichnen(Canvas& canvas, const TNetz& netz, const TZeichenParameter& p);

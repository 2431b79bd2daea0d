#include "som/NetzZeichnen.h"

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"

TColor SiegFarbe(int siege)
{
    if (siege <= 5)
        return clWhite;
    if (siege <= 10)
        return clYellow;
    if (siege <= 15)
        return clLime;
    if (siege <= 20)
        return clAqua;
    if (siege <= 25)
        return clBlue;
    if (siege <= 30)
        return clRed;
    if (siege <= 35)
        return clPurple;
    return clBlack;
}

TRect NetzZeichnen(Canvas& canvas, const TNetz& netz, const TZeichenParameter& p)
{
    TNetz kopie = netz;
    const int nb = p.NeuronenBreite;

    TRect bounds{p.XVersatz - nb, p.YVersatz - nb, p.XVersatz + p.NetzBreite + nb, p.YVersatz + p.NetzBreite + nb};
    TBrush brush = canvas.Brush();
    brush.color = clWhite;
    brush.style = bsSolid;
    canvas.SetBrush(brush);
    canvas.Rectangle(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);

    for (TNeuron& n : kopie) {
        brush.color = SiegFarbe(n.Siege);
        canvas.SetBrush(brush);
        n.x = Rnd(n.w1 * p.NetzBreite + p.XVersatz);
        n.y = Rnd(n.w2 * p.NetzBreite + p.YVersatz);
        canvas.Ellipse(n.x - nb, n.y - nb, n.x + nb, n.y + nb);
        bounds.Left = std::min(bounds.Left, n.x - nb);
        bounds.Top = std::min(bounds.Top, n.y - nb);
        bounds.Right = std::max(bounds.Right, n.x + nb);
        bounds.Bottom = std::max(bounds.Bottom, n.y + nb);
    }

    // Each grid edge once: q runs over the positions right of and below p, and only
    // its right and lower neighbours are at grid distance 1. A map that was never
    // written carries index 0 everywhere, so its neurons are no neighbours at all.
    for (const TNeuron& a : kopie) {
        for (int qi = std::max(a.i, 1); qi <= TNetz::kSeite; ++qi)
            for (int qj = std::max(a.j, 1); qj <= TNetz::kSeite; ++qj) {
                const TNeuron& b = kopie(qi, qj);
                if (GitterAbstand(a, b) == 1 && GewichtsAbstand(a, b) < p.Sensitivitaet) {
                    canvas.MoveTo(a.x, a.y);
                    canvas.LineTo(b.x, b.y);
                }
            }
    }
    // Lines and outlines reach one pixel beyond the boxes' right and bottom edges.
    bounds.Right += 1;
    bounds.Bottom += 1;
    return bounds;
}

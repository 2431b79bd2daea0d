/*
 * Trains a map of neurons and keeps every iteration. Lernen first has NetzInitialisieren scatter
 * the weights around the middle of the unit square, then runs LernSchritt once per iteration and
 * copies the whole map into the history. A step draws a random input, finds the nearest neuron and
 * pulls it and its grid neighbours towards the input. Later reads go through Historie, which
 * checks the 1-based iteration.
 */
#include "som/Netz.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Exception.h"
#include "platform/NumberText.h"

// Counts steps along rows and columns: (2,3) and (4,4) are 3 apart. The largest value on the grid
// is 18, so a radius of 19 reaches every neuron.
int GitterAbstand(const TNeuron& a, const TNeuron& b) { return std::abs(a.i - b.i) + std::abs(a.j - b.j); }

double Abstand(const TEingabe& eingabe, const TNeuron& n)
{
    const double d1 = eingabe.x1 - n.w1;
    const double d2 = eingabe.x2 - n.w2;
    return std::sqrt(d1 * d1 + d2 * d2);
}

double GewichtsAbstand(const TNeuron& a, const TNeuron& b)
{
    const double d1 = a.w1 - b.w1;
    const double d2 = a.w2 - b.w2;
    return std::sqrt(d1 * d1 + d2 * d2);
}

double Lernrate(int t) { return 0.5 / (1 + 0.004 * t); }

std::string HistorieBereichMeldung(int n, int kapazitaet)
{
    char text[160];
    std::snprintf(text, sizeof text, "Die Iteration %d liegt außerhalb des gespeicherten Bereichs 1 … %d.", n,
                  kapazitaet);
    return text;
}

TNetzModell::TNetzModell(const TNetzVariante& variante, Random& random)
    : variante_(variante), random_(random), historie_(std::make_unique<TNetz[]>(variante.Kapazitaet))
{
    // The extra slot lets t index the records directly.
    if (variante_.ProIterationAufzeichnen) {
        radiusProIteration_.assign(variante_.Kapazitaet + 1, 0);
        lernrateProIteration_.assign(variante_.Kapazitaet + 1, 0.0);
    }
}

void TNetzModell::NetzInitialisieren(TNetz& netz)
{
    // Must precede the draws; it also determines the inputs that LernSchritt draws afterwards.
    if (Reseed)
        Reseed(random_);
    const double breite = InitialisierungsBreite * 0.01;
    for (int i = 1; i <= TNetz::kSeite; ++i)
        for (int j = 1; j <= TNetz::kSeite; ++j) {
            TNeuron& n = netz(i, j);
            n.i = i;
            n.j = j;
            n.Siege = 0;
            // With breite at 0.1, a draw from 0 to 1 gives a weight from 0.45 to 0.55.
            n.w1 = (random_.Next() - 0.5) * breite + 0.5;
            n.w2 = (random_.Next() - 0.5) * breite + 0.5;
        }
}

int TNetzModell::RadiusAusTabelle(int row) const
{
    if (!RadiusZelle)
        throw Exception(FailureMessage("TNetzModell", "Radius"));
    return StrToInt(RadiusZelle(row));
}

int TNetzModell::Radius(int t)
{
    int radius;
    // Integer division gives row 1 to t up to 499 and row 2 to 500 through 999; past the table its
    // last row stays in force.
    if (t >= 2500 && variante_.EndRadiusFest)
        radius = 1;
    else
        radius = RadiusAusTabelle(std::min(t / 500 + 1, variante_.RadiusZeilen));
    if (variante_.ProIterationAufzeichnen && t >= 1 && t <= variante_.Kapazitaet)
        radiusProIteration_[t] = radius;
    return radius;
}

int TNetzModell::IstNachbar(int t, const TNeuron& winner, const TNeuron& n)
{
    return GitterAbstand(winner, n) < Radius(t) ? 1 : 0;
}

void TNetzModell::LernSchritt(TNetz& netz, int t)
{
    double minimum = 10.0;
    Eingabe.x1 = random_.Next();
    Eingabe.x2 = random_.Next();
    int winner = 0;
    for (int k = 0; k < TNetz::kAnzahl; ++k) {
        const double d = Abstand(Eingabe, netz.Neuronen[k]);
        // Strictly smaller, so the first of equally near neurons wins. The starting minimum of 10
        // exceeds every distance inside the unit square.
        if (d < minimum) {
            minimum = d;
            winner = k;
        }
    }
    ++netz.Neuronen[winner].Siege;
    // The neighbour test reads grid positions only, so the winner's own update
    // during the scan does not change the result for the others.
    const TNeuron gewinner = netz.Neuronen[winner];
    // The radius table cannot change within a step, so one reading before the scan
    // gives every neuron the radius it would read itself, and a bad cell stops the
    // step at the same point: winner counted, nothing moved.
    const int radius = Radius(t);
    const double eta = Lernrate(t);
    if (variante_.ProIterationAufzeichnen && t >= 1 && t <= variante_.Kapazitaet)
        lernrateProIteration_[t] = eta;
    for (TNeuron& n : netz) {
        const int h = GitterAbstand(gewinner, n) < radius ? 1 : 0;
        // Goes the share eta of the way: from 0.5 towards 0.9 at eta 0.25 gives 0.6.
        n.w1 = n.w1 + h * eta * (Eingabe.x1 - n.w1);
        n.w2 = n.w2 + h * eta * (Eingabe.x2 - n.w2);
    }
}

void TNetzModell::Lernen(TNetz& netz)
{
    // The loop writes the history without a check of its own, so the count is tested first. A
    // count below 1 passes and leaves a freshly initialised map.
    if (Anzahl > variante_.Kapazitaet)
        throw Exception(FailureMessage("TNetzModell", "Lernen"));
    NetzInitialisieren(netz);
    for (int t = 1; t <= Anzahl; ++t) {
        if (OnFortschritt)
            OnFortschritt(t);
        LernSchritt(netz, t);
        // Slots beyond Anzahl keep what an earlier run stored, or zeros.
        historie_[t - 1] = netz;
        if (OnIteration)
            OnIteration(t);
    }
    if (OnFertig)
        OnFertig();
}

const TNetz& TNetzModell::Historie(int n) const
{
    if (!HistorieIndexGueltig(n))
        throw EListError(HistorieBereichMeldung(n, variante_.Kapazitaet));
    return historie_[n - 1];
}

void TNetzModell::IterationLaden(int n) { Netz = Historie(n); }

int TNetzModell::SiegeInIteration(int n, int i, int j) const
{
    // The map's own index operator checks nothing; Historie tests n.
    if (i < 1 || i > TNetz::kSeite || j < 1 || j > TNetz::kSeite)
        throw EListError(FailureMessage("TNetzModell", "SiegeInIteration"));
    return Historie(n)(i, j).Siege;
}

int TNetzModell::RadiusProIteration(int t) const
{
    return t >= 1 && t < static_cast<int>(radiusProIteration_.size()) ? radiusProIteration_[t] : 0;
}

double TNetzModell::LernrateProIteration(int t) const
{
    return t >= 1 && t < static_cast<int>(lernrateProIteration_.size()) ? lernrateProIteration_[t] : 0.0;
}

#pragma once
// The self-organizing map of 10 x 10 neurons in the unit square, its training and
// the history of the last run. Free of widgets: the window reaches in only through
// the radius-table callback and the progress and drawing hooks.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/System.h"

struct TNeuron {
    int32_t i = 0;       // grid row 1..10
    int32_t j = 0;       // grid column 1..10
    double w1 = 0;       // x in the input plane
    double w2 = 0;       // y in the input plane
    int32_t Siege = 0;   // wins in the current run
    int32_t x = 0;       // pixel centre, filled in by the drawing on its own copy
    int32_t y = 0;
};

// Row by row: i ascending, within a row j ascending. Every scan keeps this order,
// the tie-breaks depend on it.
struct TNetz {
    static constexpr int kSeite = 10;
    static constexpr int kAnzahl = kSeite * kSeite;
    std::array<TNeuron, kAnzahl> Neuronen{};

    TNeuron& operator()(int i, int j) { return Neuronen[(i - 1) * kSeite + (j - 1)]; }
    const TNeuron& operator()(int i, int j) const { return Neuronen[(i - 1) * kSeite + (j - 1)]; }
    auto begin() { return Neuronen.begin(); }
    auto end() { return Neuronen.end(); }
    auto begin() const { return Neuronen.begin(); }
    auto end() const { return Neuronen.end(); }
};

struct TEingabe {
    double x1 = 0;
    double x2 = 0;
};

// What distinguishes the two trainer programs.
struct TNetzVariante {
    int Kapazitaet;                           // slots of Historie
    int RadiusZeilen;                         // rows of the radius table that are read
    bool EndRadiusFest;                       // iterations from 2500 on: radius 1 instead of the last row
    bool ProIterationAufzeichnen;             // keeps RadiusProIteration / LernrateProIteration
    std::array<const char*, 6> StartRadien;   // texts put into the table at start, rows 1..RadiusZeilen
};

inline constexpr TNetzVariante kNetzkartVariante{10000, 6, false, false, {"8", "6", "4", "3", "2", "1"}};
inline constexpr TNetzVariante kNetzkartLiteVariante{5000, 5, true, true, {"20", "10", " 5", " 3", " 2", ""}};

int GitterAbstand(const TNeuron& a, const TNeuron& b);
double Abstand(const TEingabe& eingabe, const TNeuron& n);
double GewichtsAbstand(const TNeuron& a, const TNeuron& b);
double Lernrate(int t);

// Message for a Historie index outside the stored range.
std::string HistorieBereichMeldung(int n, int kapazitaet);

class TNetzModell {
public:
    explicit TNetzModell(const TNetzVariante& variante, Random& random = GlobalRandom());

    const TNetzVariante& Variante() const { return variante_; }
    int Kapazitaet() const { return variante_.Kapazitaet; }

    // Program-wide state.
    TNetz Netz;
    TEingabe Eingabe;
    int InitialisierungsBreite = 10;   // percent of the unit interval, 0..100
    int Anzahl = 2500;                 // iterations of a run, at most Kapazitaet()

    // Text of column 1 of radius-table row r (1-based). The window owns the table.
    std::function<std::string(int row)> RadiusZelle;
    // Reseeds the generator at every initialisation; the programs seed from the clock.
    std::function<void(Random&)> Reseed = [](Random& r) { r.Randomize(); };
    // Hooks of a run: before each iteration, after it was stored, after the last one.
    std::function<void(int t)> OnFortschritt;
    std::function<void(int t)> OnIteration;
    std::function<void()> OnFertig;


    void NetzInitialisieren(TNetz& netz);
    int Radius(int t);
    int IstNachbar(int t, const TNeuron& winner, const TNeuron& n);
    void LernSchritt(TNetz& netz, int t);
    void Lernen(TNetz& netz);
    void IterationLaden(int n);
    int SiegeInIteration(int n, int i, int j) const;

    // Slot n (1..Kapazitaet()); throws EListError with HistorieBereichMeldung outside.
    const TNetz& Historie(int n) const;
    bool HistorieIndexGueltig(int n) const { return n >= 1 && n <= variante_.Kapazitaet; }
    // Records of the light variant, 0 for slots never written or without records.
    int RadiusProIteration(int t) const;
    double LernrateProIteration(int t) const;

private:
    int RadiusAusTabelle(int row) const;

    TNetzVariante variante_;
    Random& random_;
    // One block for the program's lifetime, slot n at index n - 1, zero-filled.
    std::unique_ptr<TNetz[]> historie_;
    std::vector<int32_t> radiusProIteration_;   // index t, slot 0 unused
    std::vector<double> lernrateProIteration_;
};

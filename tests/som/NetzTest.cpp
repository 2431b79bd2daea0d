/*
 * Checks how a 10 by 10 self-organising map is initialised, trained and recorded. The fixture
 * drives the model through hooks: one sets a fixed seed, the other hands out radius texts from a
 * table and logs the rows read, so runs are repeatable. A run initialises the map; each iteration
 * then draws a sample, counts the nearest neuron as winner, moves its neighbourhood and stores a
 * copy of the map, which later queries read. Since a step adds exactly one win, the sum of wins
 * tells how many steps a map has seen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Exception.h"
#include "som/Netz.h"

namespace {

// A freshly initialised map gives 0, and a stored copy of iteration n must give n.
int SiegeSumme(const TNetz& netz)
{
    int s = 0;
    for (const TNeuron& n : netz)
        s += n.Siege;
    return s;
}

// Weights are compared exactly, without a tolerance, because the maps compared are meant to be
// copies or results of the same seed. Only position, weights and wins count, not the remaining
// fields of TNeuron.
bool GleicheKarte(const TNetz& a, const TNetz& b)
{
    for (int k = 0; k < TNetz::kAnzahl; ++k) {
        const TNeuron& x = a.Neuronen[k];
        const TNeuron& y = b.Neuronen[k];
        if (x.i != y.i || x.j != y.j || x.w1 != y.w1 || x.w2 != y.w2 || x.Siege != y.Siege)
            return false;
    }
    return true;
}

// A model with a deterministic generator and a radius table of its own.
class NetzModellTest : public ::testing::Test {
protected:
    // The model draws from this generator object itself, so zufall must be declared before modell
    // to be constructed first.
    explicit NetzModellTest(const TNetzVariante& v = kNetzkartLiteVariante) : modell(v, zufall)
    {
        modell.Reseed = [this](Random& r) {
            ++reseeds;
            r.Seed(4711);
        };
        // Rows count from 1. A row outside the table yields "?", which is no integer, so a wrong
        // row can't pass as a valid radius.
        modell.RadiusZelle = [this](int row) {
            gelesen.push_back(row);
            return row >= 1 && row <= static_cast<int>(tabelle.size()) ? tabelle[row - 1] : std::string("?");
        };
    }
    // Fills all six rows, so the radius no longer depends on the iteration.
    void AlleRadien(const std::string& text) { tabelle.assign(6, text); }

    Random zufall{1};
    TNetzModell modell;
    // Some entries have a leading blank on purpose: the model must accept padded numbers.
    std::vector<std::string> tabelle{"20", "10", " 5", " 3", " 2", "1"};
    std::vector<int> gelesen;
    int reseeds = 0;
};

class NetzkartModellTest : public NetzModellTest {
protected:
    NetzkartModellTest() : NetzModellTest(kNetzkartVariante) {}
};

TEST_F(NetzModellTest, InitialisationSetsIndicesClearsWinsAndKeepsWeightsInTheWidth)
{
    // The width is a percentage around 0.5: 10 gives weights from 0.45 up to but not including
    // 0.55, and 100 covers the whole range from 0 to 1.
    for (int breite : {0, 10, 37, 100}) {
        modell.InitialisierungsBreite = breite;
        // Wins are set to a value other than 0 first, otherwise the test couldn't tell clearing
        // from never touching them.
        for (TNeuron& n : modell.Netz)
            n.Siege = 9;
        modell.NetzInitialisieren(modell.Netz);
        const double lo = 0.5 - breite / 200.0, hi = 0.5 + breite / 200.0;
        for (int i = 1; i <= 10; ++i)
            for (int j = 1; j <= 10; ++j) {
                const TNeuron& n = modell.Netz(i, j);
                EXPECT_EQ(n.i, i);
                EXPECT_EQ(n.j, j);
                EXPECT_EQ(n.Siege, 0);
                if (breite == 0) {
                    EXPECT_EQ(n.w1, 0.5);
                    EXPECT_EQ(n.w2, 0.5);
                } else {
                    // The lower bound gets a tiny margin for rounding in the calculation of lo.
                    EXPECT_GE(n.w1, lo - 1e-15);
                    EXPECT_LT(n.w1, hi);
                    EXPECT_GE(n.w2, lo - 1e-15);
                    EXPECT_LT(n.w2, hi);
                }
            }
    }
}

TEST_F(NetzModellTest, InitialisationReseedsAndDrawsW1ThenW2InStorageOrder)
{
    // At width 100 a weight equals the drawn number itself, so the map can be compared directly
    // with a second generator of the same seed. A changed drawing order would show at once.
    modell.InitialisierungsBreite = 100;
    modell.NetzInitialisieren(modell.Netz);
    EXPECT_EQ(reseeds, 1);
    Random erwartet(4711);
    for (const TNeuron& n : modell.Netz) {
        EXPECT_DOUBLE_EQ(n.w1, erwartet.Next());
        EXPECT_DOUBLE_EQ(n.w2, erwartet.Next());
    }
    const TNetz erste = modell.Netz;
    // Initialising again reseeds, so the second map equals the first instead of continuing the
    // random sequence.
    modell.NetzInitialisieren(modell.Netz);
    EXPECT_EQ(reseeds, 2);
    EXPECT_TRUE(GleicheKarte(erste, modell.Netz));
}

TEST_F(NetzModellTest, WidthZeroMakesNeuronOneOneTheFirstWinner)
{
    // All weights are 0.5 and so all neurons are equally near to any sample. The tie goes to the
    // first one in storage order.
    modell.InitialisierungsBreite = 0;
    modell.NetzInitialisieren(modell.Netz);
    modell.LernSchritt(modell.Netz, 1);
    EXPECT_EQ(modell.Netz(1, 1).Siege, 1);
    EXPECT_EQ(SiegeSumme(modell.Netz), 1);
}

TEST_F(NetzModellTest, StepDrawsTheSampleAndMovesNeighboursByTheRate)
{
    modell.InitialisierungsBreite = 100;
    modell.NetzInitialisieren(modell.Netz);
    const TNetz vorher = modell.Netz;
    // A copy of the generator taken before the step predicts the sample without using up the
    // model's own numbers.
    Random nachlauf = zufall;
    modell.LernSchritt(modell.Netz, 1);
    EXPECT_DOUBLE_EQ(modell.Eingabe.x1, nachlauf.Next());
    EXPECT_DOUBLE_EQ(modell.Eingabe.x2, nachlauf.Next());

    // Radius 20 takes every neuron; the winner is the nearest, first one on ties.
    int sieger = 0;
    // The start value only has to exceed any distance in the unit square, which is at most about
    // 1.41. The strict comparison below keeps the first neuron on ties, as the model does.
    double minimum = 10;
    for (int k = 0; k < TNetz::kAnzahl; ++k) {
        const double d = Abstand(modell.Eingabe, vorher.Neuronen[k]);
        if (d < minimum) {
            minimum = d;
            sieger = k;
        }
    }
    const double eta = Lernrate(1);
    for (int k = 0; k < TNetz::kAnzahl; ++k) {
        const TNeuron& a = vorher.Neuronen[k];
        const TNeuron& b = modell.Netz.Neuronen[k];
        // Exact equality holds because the same formula is evaluated on the same values. The
        // winner moves like its neighbours.
        EXPECT_EQ(b.w1, a.w1 + eta * (modell.Eingabe.x1 - a.w1));
        EXPECT_EQ(b.w2, a.w2 + eta * (modell.Eingabe.x2 - a.w2));
        EXPECT_EQ(b.Siege, k == sieger ? 1 : 0);
    }
}

// Neuron (5, 5) wins whatever the sample: every other neuron sits far outside the square.
struct NachbarFall {
    std::string radius;
    // The radius is exclusive: 8 moves distances up to 7, 1 moves only the winner, and 0 or less
    // moves not even the winner. 18 is the largest distance on the grid, 9 + 9.
    int bisAbstand;   // neurons up to this grid distance move; -1: none
};

class NachbarschaftTest : public NetzModellTest, public ::testing::WithParamInterface<NachbarFall> {};

TEST_P(NachbarschaftTest, MovesExactlyTheNeuronsInsideTheRadius)
{
    AlleRadien(GetParam().radius);
    modell.InitialisierungsBreite = 0;
    modell.NetzInitialisieren(modell.Netz);
    // Samples lie between 0 and 1, so neurons at 50 can't win, yet they visibly move if they are
    // inside the radius.
    for (TNeuron& n : modell.Netz)
        if (!(n.i == 5 && n.j == 5))
            n.w1 = n.w2 = 50.0;
    const TNetz vorher = modell.Netz;
    modell.LernSchritt(modell.Netz, 1);

    EXPECT_EQ(modell.Netz(5, 5).Siege, 1);
    EXPECT_EQ(SiegeSumme(modell.Netz), 1);
    const TNeuron& mitte = vorher(5, 5);
    for (int k = 0; k < TNetz::kAnzahl; ++k) {
        const TNeuron& a = vorher.Neuronen[k];
        const TNeuron& b = modell.Netz.Neuronen[k];
        const bool bewegt = a.w1 != b.w1 || a.w2 != b.w2;
        EXPECT_EQ(bewegt, GitterAbstand(mitte, a) <= GetParam().bisAbstand) << "neuron " << a.i << "," << a.j;
        // IstNachbar must agree with what the step really moved, so both are checked against the
        // same flag.
        EXPECT_EQ(modell.IstNachbar(1, mitte, a), bewegt ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Radien, NachbarschaftTest,
                         ::testing::Values(NachbarFall{"0", -1}, NachbarFall{"-2", -1}, NachbarFall{"1", 0},
                                           NachbarFall{"8", 7}, NachbarFall{" 3", 2}, NachbarFall{"20", 18}));

// The rate is 0.5 / (1 + 0.004 * t): at t = 250 the divisor is 2 and the rate 0.25, at t = 1000 it
// is 5 and the rate 0.1.
TEST_F(NetzModellTest, LearningRateFallsByTheFormula)
{
    const std::pair<int, double> faelle[] = {
        {1, 0.5 / 1.004}, {250, 0.25}, {1000, 0.1}, {2500, 0.5 / 11}, {10000, 0.5 / 41}};
    for (auto [t, rate] : faelle)
        EXPECT_DOUBLE_EQ(Lernrate(t), rate) << t;
    EXPECT_NEAR(Lernrate(1), 0.498, 0.0005);
}

TEST_F(NetzModellTest, DistancesAreEuclideanAndGridDistanceIsCityBlock)
{
    TNeuron a{2, 3, 0.1, 0.2, 0, 0, 0};
    TNeuron b{7, 1, 0.4, 0.6, 0, 0, 0};
    // Steps along both axes are added: |2 - 7| + |3 - 1| = 7. The weight distances are the root of
    // 0.3² + 0.4², which is 0.5.
    EXPECT_EQ(GitterAbstand(a, b), 7);
    EXPECT_DOUBLE_EQ(GewichtsAbstand(a, b), 0.5);
    EXPECT_DOUBLE_EQ(Abstand(TEingabe{0.4, 0.6}, a), 0.5);
}

struct RadiusFall {
    int t;
    int zeile;   // 0: no row read, the radius is 1
};

TEST_F(NetzModellTest, LightVariantReadsRowsOneToFiveAndUsesOneFrom2500)
{
    // Each entry is 10 plus its row, so the returned radius reveals the row used. The 99 would
    // show up if the sixth row were ever read.
    tabelle = {"11", "12", "13", "14", "15", "99"};
    const RadiusFall faelle[] = {{1, 1},    {499, 1},  {500, 2},  {999, 2},  {1000, 3}, {1499, 3},
                                 {1500, 4}, {1999, 4}, {2000, 5}, {2499, 5}, {2500, 0}, {5000, 0}};
    for (const RadiusFall& f : faelle) {
        // The log is emptied per case so that it holds the reads of this one call. A new row
        // starts every 500 iterations: 499 still reads row 1, 500 reads row 2.
        gelesen.clear();
        EXPECT_EQ(modell.Radius(f.t), f.zeile ? 10 + f.zeile : 1) << f.t;
        EXPECT_EQ(gelesen, f.zeile ? std::vector<int>{f.zeile} : std::vector<int>{}) << f.t;
        EXPECT_EQ(modell.RadiusProIteration(f.t), f.zeile ? 10 + f.zeile : 1) << f.t;
    }
}

TEST_F(NetzkartModellTest, FullVariantReadsRowSixFrom2500AndRecordsNothing)
{
    tabelle = {"11", "12", "13", "14", "15", " 16"};
    const RadiusFall faelle[] = {{499, 1}, {500, 2}, {2499, 5}, {2500, 6}, {10000, 6}};
    for (const RadiusFall& f : faelle)
        EXPECT_EQ(modell.Radius(f.t), 10 + f.zeile) << f.t;
    // This variant keeps no history, so the query gives 0 although Radius itself works for the
    // same iteration.
    EXPECT_EQ(modell.RadiusProIteration(600), 0);
    EXPECT_EQ(modell.Kapazitaet(), 10000);
}

TEST_F(NetzModellTest, RunKeepsEveryIterationAndCallsTheHooksInOrder)
{
    modell.Anzahl = 1200;
    std::vector<std::pair<char, int>> ablauf;
    modell.OnFortschritt = [&](int t) { ablauf.push_back({'f', t}); };
    modell.OnIteration = [&](int t) {
        ablauf.push_back({'i', t});
        // The slot is written before the hook runs.
        EXPECT_TRUE(GleicheKarte(modell.Historie(t), modell.Netz));
    };
    modell.OnFertig = [&] { ablauf.push_back({'e', 0}); };
    modell.Lernen(modell.Netz);

    EXPECT_EQ(reseeds, 1);
    // Two hook calls per iteration plus the final one. The assertion stops the test before the
    // loop below could index past the end.
    ASSERT_EQ(ablauf.size(), 2u * 1200 + 1);
    for (int t = 1; t <= 1200; ++t) {
        EXPECT_EQ(ablauf[2 * (t - 1)], std::make_pair('f', t));
        EXPECT_EQ(ablauf[2 * (t - 1) + 1], std::make_pair('i', t));
    }
    EXPECT_EQ(ablauf.back().first, 'e');
    // Slot n must hold exactly n wins; a slot written too early or too late would be off by one.
    // The values lie around the change of radius at 500 and at both ends of the run.
    for (int n : {1, 2, 499, 500, 1199, 1200})
        EXPECT_EQ(SiegeSumme(modell.Historie(n)), n) << n;
    EXPECT_TRUE(GleicheKarte(modell.Historie(1200), modell.Netz));
    for (int n : {1, 600, 1200}) {
        EXPECT_EQ(modell.SiegeInIteration(n, 3, 4), modell.Historie(n)(3, 4).Siege);
        EXPECT_DOUBLE_EQ(modell.LernrateProIteration(n), Lernrate(n));
    }
    EXPECT_EQ(modell.RadiusProIteration(499), 20);
    EXPECT_EQ(modell.RadiusProIteration(500), 10);
    EXPECT_EQ(modell.RadiusProIteration(1000), 5);
}

TEST_F(NetzModellTest, ShorterRunLeavesTheLaterSlotsOfTheLongerOne)
{
    modell.Anzahl = 2000;
    modell.Lernen(modell.Netz);
    std::vector<TNetz> alt;
    for (int n = 1001; n <= 2000; ++n)
        alt.push_back(modell.Historie(n));
    // Another seed makes the second run differ from the first, so an overwritten later slot would
    // be noticed. With the same seed both runs could store equal maps.
    modell.Reseed = [](Random& r) { r.Seed(99); };
    modell.Anzahl = 1000;
    modell.Lernen(modell.Netz);
    EXPECT_EQ(SiegeSumme(modell.Historie(1000)), 1000);
    for (int n = 1001; n <= 2000; ++n)
        ASSERT_TRUE(GleicheKarte(modell.Historie(n), alt[n - 1001])) << n;
}

TEST_F(NetzModellTest, UnwrittenSlotIsAllZeroAndRunOfZeroOnlyInitialises)
{
    // A run of zero iterations still reseeds, initialises the map and reports completion, but it
    // neither reports progress nor writes a slot. In an unwritten slot even the indices are 0,
    // whereas an initialised neuron starts at 1.
    modell.Anzahl = 0;
    int fertig = 0, fortschritt = 0;
    modell.OnFortschritt = [&](int) { ++fortschritt; };
    modell.OnFertig = [&] { ++fertig; };
    modell.Lernen(modell.Netz);
    EXPECT_EQ(fertig, 1);
    EXPECT_EQ(fortschritt, 0);
    EXPECT_EQ(reseeds, 1);
    EXPECT_EQ(modell.Netz(10, 10).i, 10);
    for (int n : {1, 5000})
        for (const TNeuron& x : modell.Historie(n)) {
            EXPECT_EQ(x.i, 0);
            EXPECT_EQ(x.j, 0);
            EXPECT_EQ(x.w1, 0.0);
            EXPECT_EQ(x.w2, 0.0);
            EXPECT_EQ(x.Siege, 0);
        }
}

TEST_F(NetzModellTest, LoadingAnIterationReplacesTheWorkingMap)
{
    modell.Anzahl = 30;
    modell.Lernen(modell.Netz);
    // The working map is replaced as a whole, wins included: after 30 steps it is back at 7.
    modell.IterationLaden(7);
    EXPECT_TRUE(GleicheKarte(modell.Netz, modell.Historie(7)));
    EXPECT_EQ(SiegeSumme(modell.Netz), 7);
}

TEST_F(NetzModellTest, BadRadiusCellStopsTheRunInsideItsIteration)
{
    // Index 1 is row 2, first read at iteration 500, so 499 iterations complete before the text
    // fails to convert.
    tabelle[1] = "zehn";
    modell.Anzahl = 800;
    int fertig = 0, letzte = 0;
    modell.OnFertig = [&] { ++fertig; };
    modell.OnIteration = [&](int t) { letzte = t; };
    try {
        modell.Lernen(modell.Netz);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'zehn' ist kein gültiger Integerwert");
    }
    EXPECT_EQ(fertig, 0);
    EXPECT_EQ(letzte, 499);
    EXPECT_EQ(SiegeSumme(modell.Historie(499)), 499);
    // The exception comes before the slot is written and before the hook, so slot 500 is still
    // empty and the completion hook never runs.
    EXPECT_EQ(SiegeSumme(modell.Historie(500)), 0);
    // The winner of iteration 500 is counted, nothing has moved yet.
    EXPECT_EQ(SiegeSumme(modell.Netz), 500);
}

TEST_F(NetzModellTest, IndicesOutsideTheStoreAreRefusedWithAClearMessage)
{
    // The values lie just outside the valid range 1 to 5000 at both ends. Loading and querying
    // refuse them alike.
    for (int n : {0, -1, 5001}) {
        try {
            modell.IterationLaden(n);
            FAIL() << n;
        } catch (const EListError& e) {
            EXPECT_EQ(std::string(e.what()), HistorieBereichMeldung(n, 5000));
        }
        EXPECT_THROW(modell.SiegeInIteration(n, 1, 1), EListError);
    }
    EXPECT_EQ(HistorieBereichMeldung(6000, 5000),
              "Die Iteration 6000 liegt außerhalb des gespeicherten Bereichs 1 … 5000.");
    // The neuron indices are checked as well, each from 1 to 10, even when the iteration itself is
    // valid.
    EXPECT_THROW(modell.SiegeInIteration(1, 0, 1), EListError);
    EXPECT_THROW(modell.SiegeInIteration(1, 1, 11), EListError);
    // A run longer than the store of 5000 slots is refused with an exception instead of being
    // shortened.
    modell.Anzahl = 5001;
    EXPECT_THROW(modell.Lernen(modell.Netz), Exception);
}

}   // namespace

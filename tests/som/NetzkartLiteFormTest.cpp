/*
 * Operates the map window without a chart through its controls and checks the results in its
 * getters, its tables, the stored iterations in Modell and single pixels of the map picture. Edits
 * and scroll bars take effect as soon as they change, while training, replay and index output
 * start with a click and use the values set before. A pixel with alpha 0 means nothing is painted
 * there, which tells a wiped picture from a drawn one. Refused input shows up as a message in the
 * scripted dialogs, with the old value kept.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "som/NetzkartLiteForm.h"
#include "som/StringGrid.h"
#include "tests/som/NetzkartFormFixture.h"

namespace {

// Uses the window class from namespace lite, which shares its name with that of the window with
// the chart; the fixture and the table of common places serve both.
class NetzkartLiteFormTest : public NetzkartFormFixture<lite::TNetzkartForm> {
protected:
    QScrollBar* Scroll(const char* name) { return Control<QScrollBar>(name); }
    TStringGrid* Grid(const char* name) { return Control<TStringGrid>(name); }
    void Click(const char* name) { Control<QPushButton>(name)->click(); }
    // Pixel of the map picture as the window shows it.
    QColor Pixel(int x, int y) { return form->Bild().pixelColor(x, y); }
};

TEST_F(NetzkartLiteFormTest, CreationSetsTheParametersTablesAndAFreshMap)
{
    EXPECT_EQ(form->NetzBreite(), 200);
    EXPECT_EQ(form->XVersatz(), 252);
    EXPECT_EQ(form->YVersatz(), 200);
    EXPECT_EQ(form->NeuronenBreite(), 10);
    EXPECT_EQ(form->InitialisierungsBreite(), 10);
    EXPECT_DOUBLE_EQ(form->Sensitivitaet(), 0.2);
    EXPECT_EQ(form->Schritt(), 1);
    EXPECT_EQ(form->Anzahl(), 2500);
    EXPECT_EQ(form->AusgabeIndex(), 1);

    EXPECT_EQ(Scroll("NetzBreiteScroll")->value(), 200);
    // The horizontal scroll bar marks the centre of the square, measured from 40: 312 + 40 - 200 /
    // 2 = 252, the x offset checked above.
    EXPECT_EQ(Scroll("NetzHorizontalScroll")->value(), 312);
    EXPECT_EQ(Scroll("NetzVertikalScroll")->value(), 200);
    EXPECT_EQ(Scroll("NeuronenBreiteScroll")->value(), 10);
    EXPECT_EQ(Scroll("InitialisierungsBreiteScroll")->value(), 10);
    // The scroll bar counts hundredths, so 20 stands for a sensitivity of 0.2.
    EXPECT_EQ(Scroll("SensitivitaetsScroll")->value(), 20);
    EXPECT_EQ(Control<QProgressBar>("ProgressBar")->maximum(), 2500);
    EXPECT_EQ(Counter(), "");

    TStringGrid* ar = Grid("ARGrid");
    const char* labels[] = {"500", "1000", "1500", "2000", "2500"};
    // The one-digit radii carry a leading blank, which the conversion to a number accepts during a
    // run.
    const char* radien[] = {"20", "10", " 5", " 3", " 2"};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(ar->Cell(0, r), labels[r - 1]);
        EXPECT_EQ(ar->Cell(1, r), radien[r - 1]);
    }
    for (int r = 0; r < 26; ++r) {
        EXPECT_EQ(form->ARDGrid()->Cell(0, r), "");
        EXPECT_EQ(form->ARDGrid()->Cell(1, r), "");
    }

    // An initial width of 10 spreads the weights over 0.1 around the middle 0.5. An index of at
    // least 1 tells a written neuron from one of an empty map.
    for (const TNeuron& n : form->Modell().Netz) {
        EXPECT_GE(n.i, 1);
        EXPECT_GE(n.w1, 0.45);
        EXPECT_LT(n.w1, 0.55);
        EXPECT_GE(n.w2, 0.45);
        EXPECT_LT(n.w2, 0.55);
    }
    // The drawings made during creation come before the window is shown.
    EXPECT_EQ(Pixel(352, 300).alpha(), 0);
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartLiteFormTest, StoredDescriptionPlacesTheControls)
{
    EXPECT_EQ(form->windowTitle(), "NetzkartForm");
    EXPECT_EQ(form->size(), QSize(793, 590));
    const Platz eigene[] = {
        {"Panel2", 368, 0, 297, 73},
        {"InitialisierungsBreiteScroll", 112, 16, 169, 17},
        {"SensitivitaetsScroll", 112, 48, 169, 17},
        {"ARGrid", 48, 152, 81, 169},
        {"ARDGrid", 624, 144, 121, 177},
    };
    ExpectPlaces(*form, eigene);
    // The search is for any QObject, so a control left over under one of these names would be
    // found whatever its class.
    for (const char* fehlt : {"Label2", "Label5", "Graphic", "iEdit", "jEdit", "PotGrid", "PotScroll", "GraphikOut"})
        EXPECT_EQ(form->findChild<QObject*>(fehlt), nullptr) << fehlt;

    const struct {
        const char* name;
        int maximum, page;
    } scrolls[] = {
        {"NetzBreiteScroll", 400, 10},     {"NeuronenBreiteScroll", 20, 1}, {"InitialisierungsBreiteScroll", 100, 10},
        {"SensitivitaetsScroll", 100, 10}, {"NetzVertikalScroll", 400, 10}, {"NetzHorizontalScroll", 625, 10}};
    for (const auto& s : scrolls) {
        EXPECT_EQ(Scroll(s.name)->minimum(), 0) << s.name;
        EXPECT_EQ(Scroll(s.name)->maximum(), s.maximum) << s.name;
        EXPECT_EQ(Scroll(s.name)->pageStep(), s.page) << s.name;
    }
    EXPECT_EQ(Scroll("NetzVertikalScroll")->orientation(), Qt::Vertical);

    EXPECT_EQ(Control<QLabel>("Label4")->text(), "InitialisierungsBreite");
    EXPECT_EQ(Control<QLabel>("Label6")->text(), "Sensitivität");
    EXPECT_EQ(Control<QCheckBox>("SelectOut")->text(), "Ausgabe");
    EXPECT_FALSE(Control<QCheckBox>("SelectOut")->isChecked());
    EXPECT_TRUE(Edit("CounterEdit")->isReadOnly());
    EXPECT_EQ(Control<QPushButton>("ArrayIndexOutBut")->text(), "FeldIndexAusgabe");

    TStringGrid* ar = Grid("ARGrid");
    EXPECT_EQ(ar->GridCols(), 2);
    EXPECT_EQ(ar->GridRows(), 6);
    EXPECT_EQ(ar->DefaultColWidth(), 30);
    EXPECT_TRUE(ar->CellsEditable());
    TStringGrid* ard = form->ARDGrid();
    EXPECT_EQ(ard->GridCols(), 2);
    EXPECT_EQ(ard->GridRows(), 26);
    EXPECT_EQ(ard->FixedCols(), 0);
    EXPECT_EQ(ard->FixedRows(), 1);
    EXPECT_EQ(ard->DefaultColWidth(), 45);
    EXPECT_FALSE(ard->CellsEditable());
}

TEST_F(NetzkartLiteFormTest, NumberAboveTheCapacityIsCutTo5000)
{
    // The handler replaces the text with the limit 5000, the size of this window's store, and the
    // progress bar takes its maximum from the count.
    Edit("NumberEdit")->setText("7000");
    EXPECT_EQ(Edit("NumberEdit")->text(), "5000");
    EXPECT_EQ(form->Anzahl(), 5000);
    EXPECT_EQ(Control<QProgressBar>("ProgressBar")->maximum(), 5000);
    Edit("NumberEdit")->setText("120");
    EXPECT_EQ(form->Anzahl(), 120);
    EXPECT_EQ(Control<QProgressBar>("ProgressBar")->maximum(), 120);
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartLiteFormTest, TextsThatAreNoIntegerKeepTheOldValue)
{
    const struct {
        const char* edit;
        const char* text;
    } faelle[] = {
        {"NumberEdit", "12a"}, {"NumberEdit", ""}, {"StepEdit", "x"}, {"StepEdit", "1,5"}, {"IndexEdit", " "}};
    // Each text differs from the one before it in the same edit, so its handler runs and reports
    // exactly one message.
    for (const auto& f : faelle) {
        dialogs->Clear();
        Edit(f.edit)->setText(f.text);
        ASSERT_EQ(dialogs->Texts().size(), 1u) << f.edit << " " << f.text;
        EXPECT_EQ(dialogs->Texts()[0], "'" + std::string(f.text) + "' ist kein gültiger Integerwert");
        EXPECT_EQ(dialogs->Log()[0].kind, MsgKind::Error);
    }
    EXPECT_EQ(form->Anzahl(), 2500);
    EXPECT_EQ(form->Schritt(), 1);
    EXPECT_EQ(form->AusgabeIndex(), 1);
}

TEST_F(NetzkartLiteFormTest, StepBelowOneIsRefused)
{
    // Sets a good step other than the default 1, so the checks can tell a kept value from a reset
    // one.
    Edit("StepEdit")->setText("4");
    for (const char* text : {"0", "-3"}) {
        dialogs->Clear();
        Edit("StepEdit")->setText(text);
        ASSERT_EQ(dialogs->Texts().size(), 1u);
        EXPECT_EQ(dialogs->Texts()[0], "Die Schrittweite muss mindestens 1 sein.");
        EXPECT_EQ(form->Schritt(), 4);
    }
    // Training and replay go on with the last good step.
    dialogs->Clear();
    Edit("NumberEdit")->setText("10");
    Control<QCheckBox>("SelectOut")->setChecked(true);
    Click("LernIterationBut");
    Click("ArrayOutBut");
    // The edit still reads -3, but the step in use is 4: with 10 iterations the replay ends at 8,
    // the last multiple of 4.
    EXPECT_EQ(Counter(), "8");
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartLiteFormTest, RunWithOutputLogsRateAndRadiusOfEveryDrawnIteration)
{
    // 2500 iterations at step 100 give 25 drawn ones, which is as many rows as the log has below
    // its header.
    Edit("StepEdit")->setText("100");
    Control<QCheckBox>("SelectOut")->setChecked(true);
    Click("LernIterationBut");
    EXPECT_TRUE(dialogs->Log().empty());
    EXPECT_EQ(Counter(), "2500");
    EXPECT_EQ(Control<QProgressBar>("ProgressBar")->value(), 2500);

    TStringGrid* log = form->ARDGrid();
    // The rate at iteration t is 0.5 / (1 + 0.004 * t); for t = 100 that is 0.5 / 1.4 = 0.3571,
    // written with a decimal comma.
    EXPECT_EQ(log->Cell(0, 1), "0,3571");
    // Row r logs iteration 100 * r, so the first 10 stands in row 5 for iteration 500, and the
    // closing 1 belongs to 2500, past the last table row.
    const int radien[] = {20, 20, 20, 20, 10, 10, 10, 10, 10, 5, 5, 5, 5, 5, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1};
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(log->Cell(0, r), FloatToStrF(0.5 / (1 + 0.004 * 100 * r), ffFixed, 6, 4)) << r;
        EXPECT_EQ(log->Cell(1, r), std::to_string(radien[r - 1])) << r;
    }
    EXPECT_EQ(log->Cell(0, 25), "0,0455");
    EXPECT_EQ(log->Cell(0, 0), "");

    // A later run overwrites only the rows it reaches.
    Edit("StepEdit")->setText("1000");
    // Step 1000 draws iterations 1000 and 2000, which go to rows 1 and 2. Row 1 gets 0.5 / (1 + 4)
    // = 0.1, while row 3 keeps the 20 logged for iteration 300 by the first run.
    Click("LernIterationBut");
    EXPECT_EQ(log->Cell(0, 1), FloatToStrF(0.1, ffFixed, 6, 4));
    EXPECT_EQ(log->Cell(1, 2), "2");
    EXPECT_EQ(log->Cell(1, 3), "20");
    EXPECT_EQ(log->Cell(1, 25), "1");
}

TEST_F(NetzkartLiteFormTest, StepOneLogsTheFirst25IterationsOnly)
{
    // More iterations than log rows, so those after the 25th have to be dropped without a message
    // or a new row.
    Edit("NumberEdit")->setText("60");
    Control<QCheckBox>("SelectOut")->setChecked(true);
    Click("LernIterationBut");
    TStringGrid* log = form->ARDGrid();
    EXPECT_EQ(log->Cell(0, 1), "0,4980");
    EXPECT_EQ(log->Cell(0, 25), FloatToStrF(0.5 / 1.1, ffFixed, 6, 4));
    EXPECT_EQ(log->Cell(1, 25), "20");
    // Row 26 lies outside the grid, whose rows run from 0 to 25, and reading it gives an empty
    // text.
    EXPECT_EQ(log->Cell(0, 26), "");
}

TEST_F(NetzkartLiteFormTest, RunWithoutOutputLogsNothingAndDrawsTheFinalMap)
{
    Edit("NumberEdit")->setText("300");
    Click("LernIterationBut");
    EXPECT_EQ(Counter(), "300");
    EXPECT_EQ(form->ARDGrid()->Cell(0, 1), "");
    // The white frame of the final picture, at its top-left inner corner.
    EXPECT_EQ(Pixel(243, 191), QColor(Qt::white));
    // The frame's left edge is at 252 - 10 = 242; two pixels further left nothing is painted.
    EXPECT_EQ(Pixel(242, 300), QColor(Qt::black));
    EXPECT_EQ(Pixel(240, 300).alpha(), 0);
}

TEST_F(NetzkartLiteFormTest, RunOfNoIterationsOnlyInitialisesAndDraws)
{
    for (const char* text : {"0", "-5"}) {
        Edit("NumberEdit")->setText(text);
        EXPECT_EQ(form->Anzahl(), std::stoi(text));
        // A Qt progress bar with minimum and maximum both 0 shows a running busy display, so its
        // maximum stays at 1 or more although the count itself may be 0 or negative.
        EXPECT_GE(Control<QProgressBar>("ProgressBar")->maximum(), 1);
        Click("LernIterationBut");
        EXPECT_EQ(Counter(), "");
        EXPECT_EQ(Pixel(243, 191), QColor(Qt::white));
        // The replay has no iteration to show either, so the counter stays empty.
        Click("ArrayOutBut");
        EXPECT_EQ(Counter(), "");
    }
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartLiteFormTest, RadiusCellThatIsNoIntegerStopsTheRun)
{
    // Row 2 is first read at iteration 500, so the default run of 2500 gets through the 499
    // iterations before it.
    Grid("ARGrid")->SetCell(1, 2, "zehn");
    Click("LernIterationBut");
    ASSERT_EQ(dialogs->Texts().size(), 1u);
    EXPECT_EQ(dialogs->Texts()[0], "'zehn' ist kein gültiger Integerwert");
    EXPECT_EQ(Counter(), "500");
    // The final drawing is not made: the picture stays wiped.
    EXPECT_EQ(Pixel(243, 191).alpha(), 0);
}

TEST_F(NetzkartLiteFormTest, LastTableRowDoesNotReachIterationsFrom2500)
{
    // Typed into the cell as the user would.
    Grid("ARGrid")->item(4, 0)->setText("7");
    EXPECT_EQ(Grid("ARGrid")->Cell(1, 5), "7");
    Edit("NumberEdit")->setText("2600");
    Click("LernIterationBut");
    EXPECT_TRUE(dialogs->Log().empty());
    EXPECT_EQ(form->Modell().RadiusProIteration(2000), 7);
    EXPECT_EQ(form->Modell().RadiusProIteration(2499), 7);
    // From iteration 2500 on the radius is 1 whatever the table holds; row 5 covers 2000 to 2499.
    EXPECT_EQ(form->Modell().RadiusProIteration(2500), 1);
    EXPECT_EQ(form->Modell().RadiusProIteration(2600), 1);
}

TEST_F(NetzkartLiteFormTest, ReplayAndIndexOutputShowStoredIterations)
{
    Edit("NumberEdit")->setText("250");
    Click("LernIterationBut");

    Edit("StepEdit")->setText("3");
    Click("ArrayOutBut");
    // With step 3 the replay of 250 iterations ends at 83 * 3 = 249.
    EXPECT_EQ(Counter(), "249");
    EXPECT_EQ(Control<QProgressBar>("ProgressBar")->value(), 249);

    Edit("IndexEdit")->setText("17");
    Click("ArrayIndexOutBut");
    EXPECT_EQ(Counter(), "17");
    int summe = 0;
    for (const TNeuron& n : form->Modell().Netz)
        summe += n.Siege;
    // One win is handed out per iteration, so the sum over all neurons proves that iteration 17
    // was loaded into the working map.
    EXPECT_EQ(summe, 17);

    // A slot beyond the run: the store's zero map, 100 circles piled at the corner.
    Edit("IndexEdit")->setText("4000");
    Click("ArrayIndexOutBut");
    EXPECT_EQ(Counter(), "4000");
    // The count is still 250, so the bar stops at its maximum while the counter shows the full
    // 4000.
    EXPECT_EQ(Control<QProgressBar>("ProgressBar")->value(), 250);
    // The pile is centred on the offsets (252, 200). Its middle is white, and its top at 200 - 10
    // = 190 is black, where the frame's upper edge runs as well.
    EXPECT_EQ(Pixel(252, 200), QColor(Qt::white));
    EXPECT_EQ(Pixel(252, 190), QColor(Qt::black));
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartLiteFormTest, IndexOutsideTheStoreGivesAMessageAndChangesNothing)
{
    // One number on either side of the range 1 to 5000 and a negative one; the edit takes them,
    // and the click refuses them.
    for (const char* text : {"0", "5001", "-7"}) {
        dialogs->Clear();
        Edit("IndexEdit")->setText(text);
        Click("ArrayIndexOutBut");
        ASSERT_EQ(dialogs->Texts().size(), 1u);
        EXPECT_EQ(dialogs->Texts()[0],
                  "Die Iteration " + std::string(text) + " liegt außerhalb des gespeicherten Bereichs 1 … 5000.");
        EXPECT_EQ(Counter(), "");
    }
}

TEST_F(NetzkartLiteFormTest, ViewScrollBarsMoveAndRedrawThePicture)
{
    Scroll("NetzHorizontalScroll")->setValue(400);
    // 400 + 40 - 200 / 2 = 340, with the side still at 200.
    EXPECT_EQ(form->XVersatz(), 340);
    Scroll("NetzBreiteScroll")->setValue(101);
    EXPECT_EQ(form->XVersatz(), 340);   // the square grows to the right
    // The offset is worked out again only when this scroll bar moves, now with the side 101 and
    // its half 50.5.
    Scroll("NetzHorizontalScroll")->setValue(401);
    EXPECT_EQ(form->XVersatz(), 390);   // 401 + 40 - 50.5, half to even
    Scroll("NetzVertikalScroll")->setValue(150);
    EXPECT_EQ(form->YVersatz(), 150);
    Scroll("NeuronenBreiteScroll")->setValue(4);
    EXPECT_EQ(form->NeuronenBreite(), 4);
    Scroll("SensitivitaetsScroll")->setValue(7);
    EXPECT_DOUBLE_EQ(form->Sensitivitaet(), 0.07);

    // Only the latest picture: frame from (386, 146) to (495, 255).
    EXPECT_EQ(Pixel(386, 200), QColor(Qt::black));
    EXPECT_EQ(Pixel(387, 147), QColor(Qt::white));
    // An earlier picture, with offset 340 and half-width 10, had its left edge at x = 330, so
    // transparency here shows it was wiped.
    EXPECT_EQ(Pixel(330, 200).alpha(), 0);

    // A copy by value is needed, because moving the scroll bar draws new weights into the same
    // working map.
    const TNetz vorher = form->Modell().Netz;
    Scroll("InitialisierungsBreiteScroll")->setValue(100);
    EXPECT_EQ(form->InitialisierungsBreite(), 100);
    bool anders = false;
    for (int k = 0; k < TNetz::kAnzahl; ++k)
        anders = anders || vorher.Neuronen[k].w1 != form->Modell().Netz.Neuronen[k].w1;
    EXPECT_TRUE(anders);
}

TEST_F(NetzkartLiteFormTest, ShownWindowShowsTheMapDuringAndAfterARun)
{
    // The window is shown before the run, so painting takes place while iterations are drawn, not
    // just at the end.
    form->show();
    Edit("StepEdit")->setText("500");
    Control<QCheckBox>("SelectOut")->setChecked(true);
    Click("LernIterationBut");
    const QImage bild = form->grab().toImage();
    // Frame corner and one neuron's centre as the window shows them.
    EXPECT_EQ(bild.pixelColor(243, 191), QColor(Qt::white));
    // This neuron comes last in storage order, so its circle is drawn after the other 99.
    const TNeuron& n = form->Modell().Netz(10, 10);
    const int x = static_cast<int>(std::nearbyint(n.w1 * 200 + 252));
    const int y = static_cast<int>(std::nearbyint(n.w2 * 200 + 200));
    // Comparing rgb() leaves transparency out, since the grabbed window has its own background
    // behind the picture.
    EXPECT_EQ(bild.pixelColor(x, y).rgb(), form->Bild().pixelColor(x, y).rgb());
    // Saving is optional: it happens only if the environment variable names a file, and the test
    // result does not depend on it.
    if (const char* pfad = std::getenv("KVX_NETZKART_BILD"))
        bild.save(pfad);
    form->close();
}

}   // namespace

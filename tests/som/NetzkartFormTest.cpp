/*
 * Drives the map window with the chart through its real controls and compares the views of a
 * training run: the chart's value table, the win grid and the history stored in Modell. Setting an
 * edit's text or a scroll bar's value fires the window's handlers, so results can be read straight
 * after setText, setValue or click. Table cells and drawn dots are checked apart, because the
 * table can be resized without a redraw. Error messages land in the scripted dialogs, whose log is
 * emptied between cases that count them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <memory>
#include <string>
#include <vector>

#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "som/NetzkartForm.h"
#include "som/StringGrid.h"
#include "tests/som/NetzkartFormFixture.h"
#include "tests/support/WindowGrowth.h"

namespace {

// Adds access to the chart and the win grid. Zelle and Zeile1 read the chart's table, while Punkte
// counts the dots of the last drawing, so a test can tell a filled table from a redrawn chart.
class NetzkartFormTest : public NetzkartFormFixture<TNetzkartForm> {
protected:
    void SetUp() override
    {
        NetzkartFormFixture::SetUp();
        // An ASSERT in the base SetUp leaves that function only; without this check the set-up
        // would carry on after a failed one.
        if (HasFatalFailure())
            return;
        // A second chart supplies the dot count before any redraw, so the tests need no fixed
        // number for an untouched chart.
        TKurvex frisch;
        frischePunkte = frisch.GraphicArea().Dots().size();
    }

    QScrollBar* Pot() { return Control<QScrollBar>("PotScroll"); }
    TStringGrid* PotGrid() { return Control<TStringGrid>("PotGrid"); }
    QCheckBox* GraphikOut() { return Control<QCheckBox>("GraphikOut"); }
    void Lernen(const char* anzahl)
    {
        // The text goes first, because its handler sets the count that the run started by the
        // click uses.
        Edit("NumberEdit")->setText(anzahl);
        Control<QPushButton>("LernIterationBut")->click();
    }
    // Sets an edit's text without running its handler.
    void Vorbelegen(const char* edit, const char* text)
    {
        // The blocker holds back the edit's change signal until the end of the function, so the
        // text changes while chart and dialogs stay as they are.
        QSignalBlocker block(Edit(edit));
        Edit(edit)->setText(text);
    }

    TKurvex& G() { return *form->Graphic(); }
    std::string Zelle(int col, int row) { return std::string(G().Values().GetCell(col, row)); }
    std::vector<std::string> Zeile1()
    {
        std::vector<std::string> z;
        for (int c = 0; c < G().Values().ColCount(); ++c)
            z.push_back(Zelle(c, 1));
        return z;
    }
    size_t Punkte() { return G().GraphicArea().Dots().size(); }
    int PotSumme()
    {
        // Cell takes the column first, so neuron (i, j) is read at Cell(j, i). One neuron wins per
        // iteration, which makes the sum equal the iteration shown. The grid has to be filled
        // already, since stoi throws on an empty cell.
        int s = 0;
        for (int i = 1; i <= 10; ++i)
            for (int j = 1; j <= 10; ++j)
                s += std::stoi(PotGrid()->Cell(j, i));
        return s;
    }

    size_t frischePunkte = 0;   // what a chart that was never redrawn holds
};

TEST_F(NetzkartFormTest, CreationFillsTheHeaderRowWithoutDrawingIt)
{
    // Column 0 comes on top of one column per iteration of the default count 2500; row 0 numbers
    // them and row 1 takes the wins.
    ASSERT_EQ(G().Values().ColCount(), 2501);
    ASSERT_EQ(G().Values().RowCount(), 2);
    EXPECT_EQ(Zelle(0, 0), "0");
    for (int n = 1; n <= 2500; ++n) {
        ASSERT_EQ(Zelle(n, 0), std::to_string(n));
        ASSERT_EQ(Zelle(n, 1), "0");
    }
    EXPECT_EQ(Zelle(0, 1), "0");
    // No Redraw yet: the objects are still those of the new chart.
    EXPECT_EQ(Punkte(), frischePunkte);
    // Later tests take 2501 dots as proof of a redraw, which works only while a new chart holds
    // fewer.
    EXPECT_LT(Punkte(), 2501u);

    // The chart's stored settings.
    EXPECT_TRUE(G().FirstRowHeader());
    EXPECT_FALSE(G().FirstColHeader());
    EXPECT_EQ(G().GraphicType(), gtDots);
    EXPECT_EQ(G().Dimension(), dim2D);
    EXPECT_EQ(G().Legend(), leNone);
    EXPECT_TRUE(G().HelpLines().Empty());
    EXPECT_FALSE(G().UseDefaultFiles());
    EXPECT_FALSE(G().ToolbarButtons().Contains(tbButtonAbout));
    for (TKVX_ToolbarButton b : {tbButtonLoad, tbButtonEditValues, tbButtonDim3D, tbButtonPrint})
        EXPECT_TRUE(G().ToolbarButtons().Contains(b)) << int(b);
    EXPECT_EQ(G().XAxis().Automatic(), (TKVX_XYAutomatic{aaAutoLabelFreq, aaAutoMin, aaAutoMax}));
    EXPECT_EQ(G().XAxis().Intervall(), 1);
    EXPECT_EQ(G().XAxis().Max(), 1);
    EXPECT_EQ(G().YAxis().Automatic(), kAllAutomatics);
    EXPECT_EQ(G().YAxis().LabelFreq(), 2);
    EXPECT_EQ(G().YAxis().Min(), -0.5);
    EXPECT_EQ(G().YAxis().Max(), 0.5);
    EXPECT_EQ(G().ZAxis().Angle(), 30);

    // The window's own start-up.
    EXPECT_EQ(form->XVersatz(), 252);
    EXPECT_EQ(form->Anzahl(), 2500);
    EXPECT_EQ(Counter(), "");
    TStringGrid* ar = Control<TStringGrid>("ARGrid");
    const char* radien[] = {"8", "6", "4", "3", "2", "1"};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(ar->Cell(0, r), std::to_string(500 * r));
        EXPECT_EQ(ar->Cell(1, r), radien[r - 1]);
    }
    // The scroll bar's starting position 1 does not fill the win grid; it stays blank until the
    // position changes.
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c)
            EXPECT_EQ(PotGrid()->Cell(c, r), "");
    EXPECT_EQ(Pot()->value(), 1);
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartFormTest, StoredDescriptionPlacesTheControls)
{
    EXPECT_EQ(form->windowTitle(), "NetzkartForm");
    EXPECT_EQ(form->size(), QSize(1008, 590));
    const Platz eigene[] = {
        {"Label2", 560, 272, 8, 13},
        {"Label5", 633, 272, 8, 13},
        {"Panel2", 40, 80, 313, 73},
        {"InitialisierungsBreiteScroll", 112, 16, 185, 17},
        {"SensitivitaetsScroll", 112, 48, 185, 17},
        {"ARGrid", 48, 192, 81, 193},
        {"iEdit", 568, 264, 41, 21},
        {"jEdit", 640, 264, 41, 21},
        {"PotGrid", 688, 264, 305, 289},
        {"PotScroll", 352, 448, 313, 17},
        {"GraphikOut", 560, 296, 121, 17},
    };
    // Qt geometry is relative to the parent widget, so InitialisierungsBreiteScroll can list the
    // same 112, 16 as the shared NetzBreiteScroll.
    ExpectPlaces(*form, eigene);
    EXPECT_EQ(G().parentWidget(), form.get());
    EXPECT_EQ(G().objectName(), "Graphic");
    EXPECT_EQ(G().geometry(), QRect(568, 8, 425, 249));

    EXPECT_EQ(Control<QLabel>("Label2")->text(), "i  ");
    EXPECT_EQ(Control<QLabel>("Label5")->text(), "j  ");
    EXPECT_EQ(Edit("iEdit")->text(), "5");
    EXPECT_EQ(Edit("jEdit")->text(), "5");
    EXPECT_EQ(GraphikOut()->text(), "GraphikAusgabe");
    EXPECT_FALSE(GraphikOut()->isChecked());
    EXPECT_EQ(Pot()->minimum(), 1);
    EXPECT_EQ(Pot()->maximum(), 2500);
    EXPECT_EQ(Pot()->pageStep(), 100);
    EXPECT_EQ(Pot()->orientation(), Qt::Horizontal);

    TStringGrid* pot = PotGrid();
    EXPECT_EQ(pot->GridCols(), 11);
    EXPECT_EQ(pot->GridRows(), 11);
    EXPECT_EQ(pot->FixedCols(), 1);
    EXPECT_EQ(pot->FixedRows(), 1);
    EXPECT_EQ(pot->DefaultColWidth(), 25);
    EXPECT_FALSE(pot->CellsEditable());
    TStringGrid* ar = Control<TStringGrid>("ARGrid");
    EXPECT_EQ(ar->GridCols(), 2);
    EXPECT_EQ(ar->GridRows(), 7);
    EXPECT_EQ(ar->DefaultColWidth(), 30);
    EXPECT_EQ(ar->DefaultRowHeight(), 24);
    EXPECT_TRUE(ar->CellsEditable());
    EXPECT_TRUE(ar->RangeSelect());
}

TEST_F(NetzkartFormTest, AnEnlargedWindowGivesItsRoomToTheChartAndItsWholeToolbar)
{
    // A widget counts as visible only once its window is shown, so this has to come before the
    // check of the overflow button.
    form->show();
    EXPECT_TRUE(G().Toolbar().OverflowButton()->isVisible());
    ExpectTheChartTakesTheRoom(*form, G(), 200, 150);
    // The neuron's edit fields and the win grid stay below the chart, in its column.
    form->resize(form->size() + QSize(200, 150));
    // One step of 150 is added to the stored top 264, so the window must have been back at its
    // stored size before this resize. The left edge stays at 568 although the width grew by 200.
    EXPECT_EQ(Edit("iEdit")->geometry(), QRect(568, 264 + 150, 41, 21));
    EXPECT_EQ(PotGrid()->geometry().topLeft(), QPoint(688, 264 + 150));
    EXPECT_EQ(Edit("NumberEdit")->geometry(), QRect(40, 496, 73, 21));
}

TEST_F(NetzkartFormTest, ChosenNeuronsWinsFillTheChartAfterARun)
{
    Lernen("2500");
    ASSERT_TRUE(dialogs->Log().empty());
    EXPECT_EQ(Punkte(), frischePunkte);   // a run leaves the chart alone

    // The column edit still holds 5, so the new text alone makes the table follow neuron (3, 5).
    Edit("iEdit")->setText("3");
    for (int k = 1; k <= 2500; ++k)
        ASSERT_EQ(Zelle(k, 1), std::to_string(form->Modell().SiegeInIteration(k, 3, 5))) << k;

    Edit("iEdit")->setText("5");
    int vorher = 0;
    for (int k = 1; k <= 2500; ++k) {
        const int siege = std::stoi(Zelle(k, 1));
        ASSERT_EQ(siege, form->Modell().Historie(k)(5, 5).Siege) << k;
        // A neuron wins an iteration or does not, so from one column to the next its count stays
        // or rises by 1, starting from 0 before the first iteration.
        ASSERT_TRUE(siege == vorher || siege == vorher + 1) << k;
        vorher = siege;
    }
    // After a run the working map holds the state of the last iteration, so it agrees with the
    // last column.
    EXPECT_EQ(vorher, form->Modell().Netz(5, 5).Siege);
    EXPECT_EQ(Zelle(0, 1), "0");
    EXPECT_EQ(Zelle(2500, 0), "2500");
    // Redrawn: one dot per value of the one series, the column-0 "0" included.
    EXPECT_EQ(Punkte(), 2501u);
    EXPECT_EQ(G().Series().SeriesCount(), 1);
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartFormTest, CountAboveTheCapacityIsCutTo10000AndResizesTheViews)
{
    Edit("NumberEdit")->setText("12000");
    // The handler writes the limit back into the edit, so the text and the count in use stay the
    // same number.
    EXPECT_EQ(Edit("NumberEdit")->text(), "10000");
    EXPECT_EQ(form->Anzahl(), 10000);
    EXPECT_EQ(Control<QProgressBar>("ProgressBar")->maximum(), 10000);
    EXPECT_EQ(Pot()->minimum(), 1);
    EXPECT_EQ(Pot()->maximum(), 10000);
    ASSERT_EQ(G().Values().ColCount(), 10001);
    EXPECT_EQ(G().Values().RowCount(), 2);
    for (int k = 1; k <= 10000; ++k)
        ASSERT_EQ(Zelle(k, 0), std::to_string(k));
    // A new count resizes the table and renumbers its header, but the drawing waits until a
    // neuron's wins are filled in.
    EXPECT_EQ(Punkte(), frischePunkte);

    // The whole store in one fill.
    Control<QPushButton>("LernIterationBut")->click();
    // Only the column changes, so the fill below is for neuron (5, 6).
    Edit("jEdit")->setText("6");
    EXPECT_EQ(Zelle(10000, 1), std::to_string(form->Modell().Netz(5, 6).Siege));
    EXPECT_EQ(Punkte(), 10001u);

    Edit("NumberEdit")->setText("120");
    EXPECT_EQ(G().Values().ColCount(), 121);
    EXPECT_EQ(Zelle(120, 0), "120");
    EXPECT_EQ(Pot()->maximum(), 120);
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartFormTest, ScrollPositionShowsEveryNeuronsWinsAtThatIteration)
{
    Lernen("2500");
    // The order matters: a scroll bar set to the value it already has sends no change signal. It
    // starts at 1, so 1 is tried after 2500.
    for (int n : {37, 2500, 1, 1234}) {
        Pot()->setValue(n);
        EXPECT_EQ(Counter(), std::to_string(n));
        EXPECT_EQ(Control<QProgressBar>("ProgressBar")->value(), n);
        EXPECT_EQ(PotSumme(), n) << n;
        for (int i = 1; i <= 10; ++i)
            for (int j = 1; j <= 10; ++j)
                ASSERT_EQ(PotGrid()->Cell(j, i), std::to_string(form->Modell().SiegeInIteration(n, i, j)))
                    << n << " " << i << " " << j;
        for (int k = 0; k < 11; ++k) {
            EXPECT_EQ(PotGrid()->Cell(k, 0), "");
            EXPECT_EQ(PotGrid()->Cell(0, k), "");
        }
        // The shown iteration is loaded into the working map.
        EXPECT_EQ(form->Modell().Netz(4, 7).w1, form->Modell().Historie(n)(4, 7).w1);
    }
    // Without GraphikAusgabe the chart is not touched.
    EXPECT_EQ(Zeile1(), std::vector<std::string>(2501, "0"));
    EXPECT_EQ(Punkte(), frischePunkte);

    // With it, row 1 is filled up to the position only, then redrawn.
    GraphikOut()->setChecked(true);
    // Columns 1 to 100 are filled for neuron (5, 5), the default of the two edits.
    Pot()->setValue(100);
    for (int k = 1; k <= 100; ++k)
        ASSERT_EQ(Zelle(k, 1), std::to_string(form->Modell().SiegeInIteration(k, 5, 5))) << k;
    for (int k = 101; k <= 2500; ++k)
        ASSERT_EQ(Zelle(k, 1), "0") << k;
    // The redraw takes in the whole row, the zeros after column 100 and column 0 included: 2500 +
    // 1 dots.
    EXPECT_EQ(Punkte(), 2501u);
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartFormTest, LoweringTheCountBelowTheScrollPositionShowsTheNewLastIteration)
{
    Lernen("300");
    GraphikOut()->setChecked(true);
    Pot()->setValue(250);
    EXPECT_EQ(Counter(), "250");

    // The new maximum 100 pushes the position down from 250. The scroll bar reports this as a
    // change of value, so counter, grid and chart follow without a setValue here.
    Edit("NumberEdit")->setText("100");
    EXPECT_EQ(Pot()->maximum(), 100);
    EXPECT_EQ(Pot()->value(), 100);
    EXPECT_EQ(Counter(), "100");
    EXPECT_EQ(PotSumme(), 100);
    EXPECT_EQ(G().Values().ColCount(), 101);
    for (int k = 1; k <= 100; ++k)
        ASSERT_EQ(Zelle(k, 1), std::to_string(form->Modell().SiegeInIteration(k, 5, 5))) << k;

    // Raising it again keeps the position.
    Edit("NumberEdit")->setText("300");
    // A larger maximum leaves the value within range, so the position has no reason to move.
    EXPECT_EQ(Pot()->value(), 100);
    EXPECT_EQ(Pot()->maximum(), 300);

    // A count below 1 leaves the scroll bar its one position and the chart its column 0.
    for (const char* text : {"0", "-5"}) {
        Edit("NumberEdit")->setText(text);
        EXPECT_EQ(Pot()->minimum(), 1);
        EXPECT_EQ(Pot()->maximum(), 1);
        EXPECT_EQ(Pot()->value(), 1);
        EXPECT_EQ(G().Values().ColCount(), 1);
        // Picks 4 in the first pass and 5 in the second, because setting an unchanged text fires
        // no handler. With column 0 alone in the chart, the fill must still end without a message.
        Edit("jEdit")->setText(text[0] == '0' ? "4" : "5");
    }
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartFormTest, SlotBeyondTheRunShowsTheEmptyStore)
{
    Lernen("50");
    // The count is raised after the run because it limits the scroll bar; at 50 the position 2000
    // would be cut to 50.
    Edit("NumberEdit")->setText("2500");
    Pot()->setValue(2000);
    EXPECT_EQ(Counter(), "2000");
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j)
            EXPECT_EQ(PotGrid()->Cell(j, i), "0");
    EXPECT_TRUE(dialogs->Log().empty());
}

TEST_F(NetzkartFormTest, NeuronOutsideTheGridIsRefusedAndTheChartKeptAsItWas)
{
    Lernen("200");
    // Row 1 after a run that no neuron was chosen for, kept as the reference for the refusals
    // below.
    const std::vector<std::string> leer = Zeile1();
    const struct {
        const char* edit;
        const char* text;
        const char* meldung;
    } faelle[] = {
        {"iEdit", "0", "Der Index 0 liegt außerhalb des Bereichs 1 … 10."},
        {"iEdit", "11", "Der Index 11 liegt außerhalb des Bereichs 1 … 10."},
        {"jEdit", "-3", "Der Index -3 liegt außerhalb des Bereichs 1 … 10."},
        {"jEdit", "x", "'x' ist kein gültiger Integerwert"},
        {"iEdit", "", "'' ist kein gültiger Integerwert"},
    };
    for (const auto& f : faelle) {
        // Both edits go back to a valid 5 silently. Through the handlers the reset would report
        // the other bad value, or fill and redraw the chart, and Punkte would no longer match
        // frischePunkte.
        Vorbelegen("iEdit", "5");
        Vorbelegen("jEdit", "5");
        dialogs->Clear();
        Edit(f.edit)->setText(f.text);
        ASSERT_EQ(dialogs->Texts().size(), 1u) << f.edit << " " << f.text;
        EXPECT_EQ(dialogs->Texts()[0], f.meldung);
        EXPECT_EQ(dialogs->Log()[0].kind, MsgKind::Error);
        EXPECT_EQ(Zeile1(), leer);
        EXPECT_EQ(Punkte(), frischePunkte);
    }

    // The grid still follows the scroll bar; the chart is neither filled nor redrawn.
    GraphikOut()->setChecked(true);
    Vorbelegen("iEdit", "5");
    // The bad column is set silently, so the one message counted below comes from moving the
    // scroll bar.
    Vorbelegen("jEdit", "12");
    dialogs->Clear();
    Pot()->setValue(150);
    ASSERT_EQ(dialogs->Texts().size(), 1u);
    EXPECT_EQ(dialogs->Texts()[0], "Der Index 12 liegt außerhalb des Bereichs 1 … 10.");
    EXPECT_EQ(Counter(), "150");
    EXPECT_EQ(PotSumme(), 150);
    EXPECT_EQ(Zeile1(), leer);
    EXPECT_EQ(Punkte(), frischePunkte);
}

TEST_F(NetzkartFormTest, IterationOutsideTheStoreIsRefused)
{
    // Typing a number beyond the store is accepted; the message comes with the click, as the count
    // of one shows.
    Edit("IndexEdit")->setText("10001");
    Control<QPushButton>("ArrayIndexOutBut")->click();
    ASSERT_EQ(dialogs->Texts().size(), 1u);
    EXPECT_EQ(dialogs->Texts()[0], "Die Iteration 10001 liegt außerhalb des gespeicherten Bereichs 1 … 10000.");
    EXPECT_EQ(Counter(), "");

    dialogs->Clear();
    // The limit is the capacity 10000, not the current count 2500, and an iteration that no run
    // has written is shown as well.
    Edit("IndexEdit")->setText("10000");
    Control<QPushButton>("ArrayIndexOutBut")->click();
    EXPECT_TRUE(dialogs->Log().empty());
    EXPECT_EQ(Counter(), "10000");
}

TEST_F(NetzkartFormTest, LastRadiusRowServesIterationsFrom2500)
{
    // A row r of the table serves iterations from (r - 1) * 500 on, so row 6 starts at 5 * 500 =
    // 2500 although its label reads 3000. A run of 2600 reaches it, and the counter shows where it
    // stopped.
    Control<TStringGrid>("ARGrid")->SetCell(1, 6, "eins");
    Lernen("2600");
    ASSERT_EQ(dialogs->Texts().size(), 1u);
    EXPECT_EQ(dialogs->Texts()[0], "'eins' ist kein gültiger Integerwert");
    EXPECT_EQ(Counter(), "2500");
}

}   // namespace

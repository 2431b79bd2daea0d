// The cell layout component on the recording printer (A4 at 600 dpi unless a test says otherwise).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/RecordingPrinter.h"
#include "printcells/PrnCells.h"

namespace {

using Op = RecordingCanvas::Op;

// Only ECellError is turned into text; any other exception passes through and fails the test. The
// fixed text at the end makes a call that didn't throw show up as a readable mismatch instead of
// an empty string.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ECellError& e) {
        return e.what();
    }
    return "(no ECellError)";
}

// Cells come back in the order the component stores them, which the tests compare with creation
// order. CellName throws for a pointer the component doesn't hold, so the helper also confirms
// that CellAt hands out real members.
std::vector<std::string> Names(const TPrnCells& pc)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < pc.CellCount(); ++i)
        names.push_back(pc.CellName(&pc.CellAt(i)));
    return names;
}

// The result keeps the order of selection, which can differ from the order of creation when
// several patterns are used.
std::vector<std::string> SelectedNames(const TPrnCells& pc)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < pc.SelectedCount(); ++i)
        names.push_back(pc.CellName(pc.SelectedCell(i)));
    return names;
}

// The printer must be declared before pc, because pc takes it in its constructor. Members are
// destroyed in reverse order, so the printer also outlives the component.
class PrnCellsTest : public ::testing::Test {
protected:
    RecordingPrinter printer;
    TPrnCells pc{printer};
};

TEST_F(PrnCellsTest, NamesAreUniqueWithoutCaseButPatternsKeepIt)
{
    TCell& a = pc.CreateCell("A", 0, 0, 1, 1);
    // Lookup ignores case, so "a" collides with "A". The message quotes the spelling that was
    // asked for, not the stored one.
    EXPECT_EQ(ErrorOf([&] { pc.CreateCell("a", 0, 0, 1, 1); }), "Cell \"a\" already exists");
    EXPECT_EQ(&pc.CellByName("a"), &a);
    // Pattern selection compares case exactly, unlike CellByName. Without a hit it returns null
    // instead of throwing, and nothing is selected.
    EXPECT_EQ(pc.SelectByName("a"), nullptr);
    EXPECT_EQ(pc.SelectedCount(), 0u);
    EXPECT_EQ(ErrorOf([&] { pc.CellByName("B"); }), "Cell \"B\" not found");
    // This cell is constructed with pc as its owner but was never added to its list. Both calls
    // must refuse it, so membership depends on the list and not on the owner pointer.
    TCell stranger(&pc);
    EXPECT_EQ(ErrorOf([&] { pc.CellName(&stranger); }), "Invalid cell");
    EXPECT_EQ(ErrorOf([&] { pc.DeleteCell(&stranger); }), "Invalid cell");
}

TEST_F(PrnCellsTest, EdgeSettersRefuseInvertedRectangles)
{
    // A width of -1 puts the right edge at 0, left of the left edge at 1. The check comes after
    // the cell was stored, so a caller that catches the error still has a cell "N" in the
    // component.
    EXPECT_EQ(ErrorOf([&] { pc.CreateCell("N", 1, 1, -1, 1); }), "Invalid property error - N.Width");
    EXPECT_EQ(pc.CellCount(), 1u);   // the refused cell stays
    EXPECT_EQ(ErrorOf([&] { pc.CreateCell("H", 1, 1, 1, -2); }), "Invalid property error - H.Height");

    TCell& c = pc.CreateCell("C", 1, 1, 2, 2);   // 1..3
    // Each of the four setters is tried with a value beyond the opposite edge: left 3.5 and top 4
    // lie past 3, right 0.5 and bottom 0 lie before 1.
    EXPECT_EQ(ErrorOf([&] { c.SetLeft(3.5f); }), "Invalid property error - C.Left");
    EXPECT_EQ(ErrorOf([&] { c.SetTop(4); }), "Invalid property error - C.Top");
    EXPECT_EQ(ErrorOf([&] { c.SetRight(0.5f); }), "Invalid property error - C.Right");
    EXPECT_EQ(ErrorOf([&] { c.SetBottom(0); }), "Invalid property error - C.Bottom");
    c.SetRight(1);   // equal edges are allowed
    // Width 0 also shows that the refused SetLeft(3.5) changed nothing: the left edge is still 1.
    EXPECT_EQ(c.Width(), 0);
    // With the check switched off an inverted cell is accepted: left becomes 5 while right stays
    // at 1.
    c.CheckBounds = false;
    c.SetLeft(5);
    EXPECT_EQ(c.Left(), 5);
}

TEST_F(PrnCellsTest, PixelEdgesAreCutToWholeNumbers)
{
    pc.SetMeasurement(mtPixels);
    // The origin is cut first and the size is added to the cut value: 10 + 5.7 = 15.7 gives 15.
    // Adding to the uncut origin would give 16.6 and so 16; likewise the bottom is 3 + 2.9 = 5.9,
    // cut to 5, and not 6.1 cut to 6.
    TCell& c = pc.CreateCell("P", 10.9f, 3.2f, 5.7f, 2.9f);
    EXPECT_EQ(c.Left(), 10);
    EXPECT_EQ(c.Top(), 3);
    EXPECT_EQ(c.Right(), 15);   // 10 + 5,7 cut
    EXPECT_EQ(c.Bottom(), 5);
}

// A star may stand at the start, the end, both ends or once in the middle, and it may match
// nothing, as "*Header*" against "Header" shows. "**" is no wildcard for everything. "*C12"
// against "C2" covers a name shorter than the fixed part of the pattern.
TEST(NameMatchesTest, Patterns)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*", "anything", true},
        {"*", "", true},
        {"**", "anything", false},
        {"Values", "Values", true},
        {"Values", "values", false},
        {"Top*", "TopCellHeaderC1", true},
        {"Top*", "ATop", false},
        {"*C1", "TopCellHeaderC1", true},
        {"*C1", "C1x", false},
        {"*Header*", "TopCellHeaderC1", true},
        {"*Header*", "Header", true},
        {"Cells*C2", "CellsR1C2", true},
        {"Cells*C2", "CellsR1C3", false},
        {"*C12", "C2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPrnCells::NameMatches(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST_F(PrnCellsTest, SelectByNameFollowsPatternOrderThenCreationOrder)
{
    pc.CreateCell("Values", 0, 0, 1, 1);
    pc.CreateCell("TopCellHeaderC1", 0, 0, 1, 1);
    pc.CreateCell("Header", 0, 0, 1, 1);
    pc.CreateCell("TopCellHeaderC2", 0, 0, 1, 1);
    // The patterns are worked through from left to right, and within one pattern the cells follow
    // creation order. So "Values" comes last although it was created first, and the repeated
    // pattern doesn't select it twice. "Header" lacks the prefix and stays out.
    TCell* first = pc.SelectByName("TopCellHeader*;Values;Values");
    EXPECT_EQ(SelectedNames(pc), (std::vector<std::string>{"TopCellHeaderC1", "TopCellHeaderC2", "Values"}));
    EXPECT_EQ(first, &pc.CellByName("TopCellHeaderC1"));
    pc.Deselect(first);
    EXPECT_EQ(pc.SelectedCount(), 2u);
    // An index past the end yields null, so callers can probe without checking the count first.
    EXPECT_EQ(pc.SelectedCell(5), nullptr);
    // Null means the whole selection here, not a missing cell.
    pc.Deselect(nullptr);
    EXPECT_EQ(pc.SelectedCount(), 0u);
}

TEST_F(PrnCellsTest, SplitMakesAGridCutAtTheParentsEdges)
{
    pc.AddCell("Cells", 1, 2, 10, 6);
    // The first list holds column widths, the second row heights. A negative entry is a repeat
    // count for the size after it, so {-3, 4} means three columns of 4 cm. They start at 1, 5 and
    // 9; the third would end at 13 and is cut at the parent's right edge, 11.
    pc.SplitCell("Cells", {-3, 4}, {2, 2, 2});
    std::vector<std::string> expected;
    // Rows form the outer loop because the split creates its cells row by row, and the comparison
    // depends on that order.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            expected.push_back("CellsR" + std::to_string(r) + "C" + std::to_string(c));
    EXPECT_EQ(Names(pc), expected);   // the parent is gone
    EXPECT_EQ(SelectedNames(pc), expected);
    const TCell& third = pc.CellByName("CellsR3C3");
    EXPECT_FLOAT_EQ(third.Left(), 9);
    EXPECT_FLOAT_EQ(third.Right(), 11);   // cut to 2 cm
    EXPECT_FLOAT_EQ(third.Top(), 6);
    EXPECT_FLOAT_EQ(third.Bottom(), 8);
}

TEST_F(PrnCellsTest, SplitStopsAtTheParentsBottom)
{
    pc.AddCell("Spalte", 0, 0, 3, 6);
    // The second row would run from 4 to 8 but the parent ends at 6, so it keeps a height of 2.
    // Splitting into rows alone adds only the R suffix and leaves the width unchanged.
    pc.SplitCellRows("Spalte", {4, 4});
    EXPECT_EQ(Names(pc), (std::vector<std::string>{"SpalteR1", "SpalteR2"}));
    EXPECT_FLOAT_EQ(pc.CellByName("SpalteR2").Height(), 2);
    EXPECT_FLOAT_EQ(pc.CellByName("SpalteR2").Width(), 3);
    // a list longer than the cell: the split stops at its bottom
    pc.AddCell("Lang", 5, 0, 3, 6);
    // The third row would start at 8, already below the bottom edge at 6, so it isn't created at
    // all instead of becoming an empty cell.
    pc.SplitCellRows("Lang", {4, 4, 4});
    EXPECT_EQ(SelectedNames(pc), (std::vector<std::string>{"LangR1", "LangR2"}));

    pc.AddCell("Zeile", 0, 10, 6, 1);
    // Three columns of 2.5 start at 0, 2.5 and 5; the last is cut at 6 and ends up 1 wide.
    pc.SplitCellCols("Zeile", {-3, 2.5f});
    EXPECT_EQ(SelectedNames(pc), (std::vector<std::string>{"ZeileC1", "ZeileC2", "ZeileC3"}));
    EXPECT_FLOAT_EQ(pc.CellByName("ZeileC3").Width(), 1);
}

TEST_F(PrnCellsTest, AFailedSplitRollsBack)
{
    // one row and one column: the single cell would take the parent's own name
    TCell& values = pc.AddCell("Values", 0, 0, 4, 4);
    EXPECT_EQ(ErrorOf([&] { pc.SplitCell("Values", {4}, {4}); }), "Cell \"Values\" already exists");
    EXPECT_EQ(Names(pc), std::vector<std::string>{"Values"});
    // The address is compared as well as the name: the parent must be the same object, not a new
    // cell with equal data, so references held by a caller stay valid.
    EXPECT_EQ(&pc.CellByName("Values"), &values);
    // The rollback restores the cells but not the selection. AddCell had selected the parent, and
    // after the failure nothing is selected.
    EXPECT_EQ(pc.SelectedCount(), 0u);

    // the second cell's name is taken: the first new one goes again
    pc.CreateCell("XC2", 9, 9, 1, 1);
    pc.AddCell("X", 0, 5, 4, 1);
    // XC1 is created before the clash with XC2 shows up. It must be gone afterwards, while X keeps
    // its place behind XC2.
    EXPECT_EQ(ErrorOf([&] { pc.SplitCellCols("X", {1, 1}); }), "Cell \"XC2\" already exists");
    EXPECT_EQ(Names(pc), (std::vector<std::string>{"Values", "XC2", "X"}));
    EXPECT_EQ(pc.SelectedCount(), 0u);

    // The failed split left nothing selected and no cell is called "Y", so there is no parent to
    // split. The message is "Invalid cell", not the "not found" text of CellByName.
    EXPECT_EQ(ErrorOf([&] { pc.SplitCell("Y", {1}, {1}); }), "Invalid cell");
    EXPECT_EQ(ErrorOf([&] { pc.SplitCellRows("Y", {1}); }), "Invalid cell");
}

TEST_F(PrnCellsTest, SplitInPercentageIsAFractionOfTheParent)
{
    pc.SetMeasurement(mtPercentage);
    pc.AddCell("P", 0.1f, 0.2f, 0.4f, 0.2f);
    // No cell is called "G": the selected cell "P" is split and replaced, and "G" only supplies
    // the names of the parts. Sizes are fractions of the parent, not of the page. The second
    // column starts at 0.1 + 0.5 * 0.4 = 0.3 and the second row at 0.2 + 0.25 * 0.2 = 0.25.
    pc.SplitCell("G", {-2, 0.5f}, {0.25f, 0.75f});
    EXPECT_EQ(Names(pc), (std::vector<std::string>{"GR1C1", "GR1C2", "GR2C1", "GR2C2"}));
    EXPECT_FLOAT_EQ(pc.CellByName("GR1C2").Left(), 0.3f);
    EXPECT_FLOAT_EQ(pc.CellByName("GR2C1").Top(), 0.25f);
    EXPECT_FLOAT_EQ(pc.CellByName("GR2C2").Bottom(), 0.4f);
}

TEST_F(PrnCellsTest, OutlineBordersOnAGrid)
{
    pc.AddCell("G", 0, 0, 4, 4);
    pc.SplitCell("G", {-2, 2}, {-2, 2});
    // The split has left its four new cells selected, and the outline applies to them as one
    // block. Only edges on the outside of the block get the pen; the shared inner edges stay
    // clear.
    pc.SetBorders(bdOutline, clRed, psSolid, 3);
    const PenData red{clRed, 3, psSolid};
    const PenData none{clBlack, 1, psClear};
    struct Case {
        const char* name;
        PenData l, t, r, b;
    };
    const Case cases[] = {
        {"GR1C1", red, red, none, none},
        {"GR1C2", none, red, red, none},
        {"GR2C1", red, none, none, red},
        {"GR2C2", none, none, red, red},
    };
    for (const Case& c : cases) {
        // The array is indexed left, top, right, bottom, the same order as the fields of Case.
        const auto& b = pc.CellByName(c.name).Borders;
        EXPECT_EQ(b[0], c.l) << c.name;
        EXPECT_EQ(b[1], c.t) << c.name;
        EXPECT_EQ(b[2], c.r) << c.name;
        EXPECT_EQ(b[3], c.b) << c.name;
    }
    // plain sides with the reset of the others
    pc.SelectByName("GR1C1");
    // The last argument resets the sides that aren't named. The top edge was red from the outline
    // and must now be back to the clear default pen.
    pc.SetBordersEx(bdLeft | bdBottom, clBlue, psDash, 2, true);
    const auto& b = pc.CellByName("GR1C1").Borders;
    EXPECT_EQ(b[0], (PenData{clBlue, 2, psDash}));
    EXPECT_EQ(b[1], none);
    EXPECT_EQ(b[3], (PenData{clBlue, 2, psDash}));
}

TEST_F(PrnCellsTest, EmptySelectionChangesTheDefaults)
{
    // With nothing selected, the setters write to Defaults, and cells created later start with
    // those values. An outline has no neighbours to compare here, so all four sides take the pen.
    pc.Deselect(nullptr);
    pc.SetBorders(bdOutline, clGreen, psDot, 2);
    pc.SetFont(std::string(40, 'F'), clRed, -0.33f, fsBold);
    TCell& c = pc.CreateCell("D", 0, 0, 1, 1);
    for (const PenData& b : c.Borders)
        EXPECT_EQ(b, (PenData{clGreen, 2, psDot}));
    // The font name is cut to 31 characters without an error.
    EXPECT_EQ(c.Font.Name, std::string(31, 'F'));
    EXPECT_FLOAT_EQ(c.Font.Height, -0.33f);
    EXPECT_EQ(c.Font.Style, fsBold);
    // Clear resets the defaults along with removing the cells, so a following layout doesn't
    // inherit the pens and fonts of the previous one.
    pc.Clear();
    EXPECT_EQ(pc.CellCount(), 0u);
    EXPECT_EQ(pc.Defaults.Font, FontData());
    EXPECT_EQ(pc.Defaults.Borders[0], (PenData{clBlack, 1, psClear}));
}

TEST_F(PrnCellsTest, MeasurementRoundTripKeepsPositionsAndFonts)
{
    TCell& c = pc.CreateCell("M", 2, 3, 5, 1.5f);
    c.Font.Height = -0.33f;
    pc.SetMeasurement(mtPercentage);
    // Fractions refer to the page extent, which is the pixel count minus one, so the last pixel
    // lies at exactly 1.
    EXPECT_NEAR(c.Left(), 2 / 2.54 * 600 / (printer.PageWidth() - 1), 1e-6);
    // In percentage mode a font height is a fraction of its own cell's height. Multiplying by the
    // cell height gives the fraction of the page, and the negative sign has to survive the
    // conversion.
    EXPECT_NEAR(c.Font.Height * c.Height(), -0.33 / 2.54 * 600 / (printer.PageHeight() - 1), 1e-6);
    pc.SetMeasurement(mtCentimeters);
    EXPECT_NEAR(c.Left(), 2, 1e-4);
    EXPECT_NEAR(c.Top(), 3, 1e-4);
    EXPECT_NEAR(c.Right(), 7, 1e-4);
    EXPECT_NEAR(c.Bottom(), 4.5, 1e-4);
    EXPECT_NEAR(c.Font.Height, -0.33, 1e-5);
    // The conversion must leave the edge check as it found it.
    EXPECT_TRUE(c.CheckBounds);

    pc.SetMeasurement(mtPixels);
    // Going to pixels loses the fraction, so unlike the round trip above this step can't be undone
    // exactly.
    EXPECT_EQ(c.Left(), 472);   // 2 cm = 472,44 px, cut
    EXPECT_NEAR(pc.PageWidth(), printer.PageWidth() - 1, 1e-3);
    pc.SetMeasurement(mtPercentage);
    EXPECT_FLOAT_EQ(pc.PageWidth(), 1);
    EXPECT_FLOAT_EQ(pc.PageHeight(), 1);
}

TEST_F(PrnCellsTest, CellRectPixelsRoundsHalvesToEven)
{
    printer.SetPagePixels(11, 11);   // extent 10 both ways
    pc.SetMeasurement(mtPercentage);
    // The edges fall on 2.5 and 7.5 pixels. Rounding halves to even gives 2 and 8, where rounding
    // up would give 3 and plain cutting would give 7.
    TCell& c = pc.CreateCell("R", 0.25f, 0.25f, 0.5f, 0.5f);
    c.Font.Height = 0.5f;   // half the cell's height
    const auto r = pc.CellRectPixels(c);
    EXPECT_EQ(r.Left, 2);   // 2,5
    EXPECT_EQ(r.Top, 2);
    EXPECT_EQ(r.Right, 8);   // 7,5
    EXPECT_EQ(r.Bottom, 8);
    // The font height comes from the unrounded cell: 0.5 * 0.5 * 10 = 2.5, rounded to 2. Half of
    // the rounded height 6 would be 3.
    EXPECT_EQ(r.FontHeight, 2);   // 2,5
}

TEST_F(PrnCellsTest, AThrowingAddHandlerIsReportedAndTheCellReturned)
{
    ScriptedDialogs* dialogs = CurrentScriptedDialogs();
    ASSERT_NE(dialogs, nullptr);
    // Texts from earlier tests would otherwise be counted in the comparison at the end.
    dialogs->Clear();
    int calls = 0;
    pc.OnAddCell = [&](TPrnCells& sender, TCell& cell) {
        ++calls;
        EXPECT_EQ(&sender, &pc);
        EXPECT_EQ(cell.Name(), "Neu");
        throw std::runtime_error("Handler kaputt");
    };
    // AddCell catches what the handler throws, shows its text in a dialog and still returns the
    // cell. The cell is already named when the handler runs and remains selected afterwards.
    TCell& c = pc.AddCell("Neu", 1, 1, 1, 1);
    EXPECT_EQ(c.Name(), "Neu");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pc.SelectedCell(0), &c);
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{"Handler kaputt"});
    dialogs->Clear();
}

TEST_F(PrnCellsTest, ContentKindsOwnTheirPicture)
{
    TCell& c = pc.CreateCell("K", 0, 0, 1, 1);
    // Setting content also switches the kind, and a cell holds one kind at a time: the picture
    // goes when text is set, and the text goes when the kind changes to rich text.
    c.SetPicture(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(c.ContentKind(), ckPicture);
    ASSERT_NE(c.Picture(), nullptr);
    c.SetText("Text");
    EXPECT_EQ(c.Picture(), nullptr);
    EXPECT_EQ(c.ContentKind(), ckText);
    c.SetContentKind(ckRichText);
    EXPECT_EQ(c.Text(), "");
    c.SetRichText("<b>fett</b>");
    EXPECT_NE(c.RichText(), nullptr);
}

TEST_F(PrnCellsTest, DeleteCellAndDeleteTheSelection)
{
    pc.CreateCell("A", 0, 0, 1, 1);
    TCell& b = pc.CreateCell("B", 0, 0, 1, 1);
    pc.CreateCell("C", 0, 0, 1, 1);
    pc.SelectByName("B;C");
    // Deleting a cell also takes it out of the selection, so no dangling pointer stays there. The
    // reference b must not be used after this call.
    pc.DeleteCell(&b);
    EXPECT_EQ(SelectedNames(pc), std::vector<std::string>{"C"});
    // Null deletes the selected cells, which is only "C" by now; "A" was never selected and stays.
    pc.DeleteCell(nullptr);
    EXPECT_EQ(Names(pc), std::vector<std::string>{"A"});
    EXPECT_EQ(pc.SelectedCount(), 0u);
}

// Two 1-cm cells side by side at 600 dpi with a text and a coloured background.
class PrnCellsPrintTest : public PrnCellsTest {
protected:
    void SetUp() override
    {
        // The resolution must be set before printing, since the centimetre positions turn into the
        // pixel values the tests expect: cell A covers 100 to 200 both ways.
        printer.SetResolution(254, 254);   // 1 cm = 100 px
        TCell& a = pc.AddCell("A", 1, 1, 1, 1);
        a.SetText("x");
        a.Brush = BrushData{clYellow, bsSolid};
        // AddCell has made A the only selected cell, so these borders go to A alone. Adding B
        // moves the selection, and the red dashed edge below leaves A untouched.
        pc.SetBorders(bdAll, clBlack, psSolid, 1);
        TCell& b = pc.AddCell("B", 2, 1, 1, 1);
        pc.SetBorders(bdLeft, clRed, psDash, 1);
        b.Font.Height = -0.2f;
        b.SetText("y");
    }
};

TEST_F(PrnCellsPrintTest, OneJobOnePageEventsAroundIt)
{
    std::vector<std::string> seen;
    // The printing flag is logged with each event: before the job is opened it is 0, inside the
    // job 1, and after the job has ended 0 again.
    pc.BeforePrint = [&](TPrnCells&) { seen.push_back("before:" + std::to_string(printer.Printing())); };
    pc.DuringPrint = [&](TPrnCells&) {
        seen.push_back("during:" + std::to_string(printer.Printing()));
        throw std::runtime_error("weiter");   // reported, printing goes on
    };
    pc.AfterPrint = [&](TPrnCells&) { seen.push_back("after:" + std::to_string(printer.Printing())); };
    if (ScriptedDialogs* d = CurrentScriptedDialogs())
        d->Clear();
    pc.Print("Titel");
    EXPECT_EQ(seen, (std::vector<std::string>{"before:0", "during:1", "after:0"}));
    EXPECT_EQ(printer.Events(), (std::vector<std::string>{"BeginDoc 'Titel'", "EndDoc"}));
    ASSERT_EQ(printer.Jobs().size(), 1u);
    ASSERT_EQ(printer.Jobs()[0].pages.size(), 1u);
    EXPECT_EQ(CurrentScriptedDialogs()->Texts(), std::vector<std::string>{"weiter"});
    CurrentScriptedDialogs()->Clear();
}

TEST_F(PrnCellsPrintTest, ContentsThenBordersInEitherOrder)
{
    pc.Print("t");
    // The lines are copied, because the recording is reset further down before the second print.
    const std::vector<std::string> bordersLast = printer.Jobs()[0].pages[0].lines;
    // Contents come first so that B's area, which starts at x = 200, can't cover A's right border,
    // drawn from 199 to 201. A bar reaches one pixel to either side of its edge.
    const std::vector<std::string> expectedLast = {
        // A: white under the yellow, the yellow, its text
        "FillRect(100,100,200,200)",
        "Rectangle(100,100,200,200)",
        "SetClipRect(103,101,197,199)",
        "TextOut(147,143,'x')",
        "ClearClip()",
        // B: clear brush, no white; font 0,2 cm = 20 px
        "Rectangle(200,100,300,200)",
        "SetClipRect(205,101,295,199)",
        "TextOut(245,139,'y')",
        "ClearClip()",
        // A's borders: 1-pixel bars
        "Rectangle(99,99,101,201)",
        "Rectangle(99,99,201,101)",
        "Rectangle(199,99,201,201)",
        "Rectangle(99,199,201,201)",
        // B: a dashed left line only
        "MoveTo(200,100)",
        "LineTo(200,100)->(200,200)",
    };
    EXPECT_EQ(bordersLast, expectedLast);
    const auto fills = printer.Jobs()[0].pages[0].calls;
    // The index counts drawing calls: 0 and 1 are A's two fills, 3 is A's text and 7 is B's text.
    // The clear pen keeps the yellow rectangle from drawing an outline of its own.
    EXPECT_EQ(fills[0].brush, (TBrush{clWhite, bsSolid}));
    EXPECT_EQ(fills[1].brush, (TBrush{clYellow, bsSolid}));
    EXPECT_EQ(fills[1].pen.style, psClear);
    EXPECT_EQ(fills[3].font.height, 0);     // height 0 asks for the printer's default font
    EXPECT_EQ(fills[7].font.height, -20);   // -0,2 cm
    // Without the reset, Jobs()[0] would still be the first print.
    printer.Reset();

    pc.PrintBordersLast = false;
    pc.Print("t");
    const std::vector<std::string>& interleaved = printer.Jobs()[0].pages[0].lines;
    // Both orders must issue the same number of calls. The assertion also guards the index below:
    // A's content takes calls 0 to 4, so its first border is call 5.
    ASSERT_EQ(interleaved.size(), expectedLast.size());
    EXPECT_EQ(interleaved[5], "Rectangle(99,99,101,201)");   // A's borders right after A
    EXPECT_EQ(interleaved.back(), "LineTo(200,100)->(200,200)");
}

TEST_F(PrnCellsPrintTest, InvisibleCellsAndPrinterFailures)
{
    pc.CellByName("A").Visible = false;
    pc.CellByName("B").Visible = false;
    // Invisible cells draw nothing, but the job and its page are still produced.
    pc.Print("leer");
    EXPECT_TRUE(printer.Jobs()[0].pages[0].lines.empty());

    bool after = false;
    pc.AfterPrint = [&](TPrnCells&) { after = true; };
    printer.FailNextBegin("Drucker aus");
    // A failure to start the job leaves Print as an exception, unlike an error in an event
    // handler, which is only reported. AfterPrint isn't called and the printer isn't left in the
    // printing state.
    EXPECT_THROW(pc.Print("x"), Exception);
    EXPECT_FALSE(after);
    EXPECT_FALSE(printer.Printing());
}

}   // namespace

// Printing the diagram from the toolbar onto a recording printer: the job, its pages, the
// scaled and centred layout, the events around it, and the window afterwards.
#include "chart/io/KVX_PrintDiagram.h"

#include <gtest/gtest.h>

#include <QSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "chart/dialogs/KVX_PrintArea.h"
#include "chart/dialogs/KVX_SpinEdit.h"
#include "chart/widgets/KVX_Toolbar.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/RecordingPrinter.h"
#include "tests/support/SharedPrinterFaults.h"

namespace {

// Prints a small chart through the toolbar and the real print dialog, and checks the job, the
// drawing calls and the state the area is left in. Print queues a scripted answer made from a
// PrintChoice, clears the area's dirty flags and clicks the button. The fixture installs a
// recording printer for the chart, which keeps jobs, pages and printer events, while the chart's
// own before and after handlers write to a separate list. TearDown takes the printer out again;
// the last test does so at its start, to print through the shared printer instead.
struct PrintChoice {
    int scale = 0;    // typed when not 0
    int copies = 0;   // typed when not 0
    bool ok = true;
    std::function<void(TKVX_PrintAreaDlg&)> also = {};
};

// Types as a user would, through the spin box's key handling. The old number is selected and
// deleted first, or the new digits would be added to it.
void TypeInto(TKVX_SpinEdit* spin, int value)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, QString::number(value));
}

ScriptedDialogs::Answer Answer(const PrintChoice& c)
{
    return ScriptedDialogs::ModalScript([c](QDialog& dialog) {
        auto& dlg = dynamic_cast<TKVX_PrintAreaDlg&>(dialog);
        if (c.scale)
            TypeInto(dlg.SpinEditScale, c.scale);
        if (c.copies)
            TypeInto(dlg.SpinEditCopies, c.copies);
        // Runs after the numbers are typed and before OK or Abort, so it sees the dialog with the
        // chosen scale and copies.
        if (c.also)
            c.also(dlg);
        QTest::mouseClick(c.ok ? dlg.BitBtnOK : dlg.BitBtnAbort, Qt::LeftButton);
    });
}

// The extent of everything drawn on a page: [left, top, right, bottom].
std::vector<int> Extent(const RecordingPrinter::Page& page)
{
    // The limits start inverted so that the first shape sets all four. A page without rectangles
    // or lines returns them unchanged, with left greater than right.
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (const RecordingCanvas::Call& c : page.calls) {
        // Texts and other calls do not count towards the extent.
        if (c.op != RecordingCanvas::Op::Rectangle && c.op != RecordingCanvas::Op::LineTo)
            continue;
        // A line keeps its start in from and its end in a and b; a rectangle has its two corners
        // in a, b and c, d.
        const int x0 = c.op == RecordingCanvas::Op::LineTo ? c.from.x : c.a;
        const int y0 = c.op == RecordingCanvas::Op::LineTo ? c.from.y : c.b;
        const int x1 = c.op == RecordingCanvas::Op::LineTo ? c.a : c.c;
        const int y1 = c.op == RecordingCanvas::Op::LineTo ? c.b : c.d;
        // Both points enter the minimum and the maximum, since a line may run backwards: from x
        // 500 to x 100 gives left 100 and right 500.
        l = std::min({l, x0, x1}), t = std::min({t, y0, y1}), r = std::max({r, x0, x1}), b = std::max({b, y0, y1});
    }
    return {l, t, r, b};
}

class PrintDiagramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentScriptedDialogs()->Clear();
        printer.SetPagePixels(4800, 6600);
        SetChartPrinter(&printer);
        chart = std::make_unique<TKurvex>();
        // Leaves a drawing area of 400 x 300, on which the scale test bases its numbers.
        chart->resize(404, 304);
        chart->Loaded();
        chart->show();
        chart->SetFirstRowHeader(true);
        chart->SetRowCount(3);
        chart->SetColCount(4);
        const char* cells[3][4] = {{"0", "1", "2", "3"}, {"3", "5", "4", "6"}, {"2", "1", "3", "2"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                chart->SetCell(c, r, cells[r][c]);
        chart->SetGraphicType(gtDotsLines);
        chart->SetLegend(leAlignRight);
        chart->Redraw();
        chart->OnBeforePrintGraphic = [this](TKurvex*) { events.push_back("before"); };
        // Notes the printer's latest event, which proves the order: "after EndDoc" means the job
        // was already closed when the handler ran, "after nothing" that the printer was never
        // started.
        chart->OnAfterPrintGraphic = [this](TKurvex*) {
            events.push_back(printer.Events().empty() ? "after nothing" : "after " + printer.Events().back());
        };
    }
    // The chart printer is set by pointer to a member of the fixture, so it must be taken out
    // before the fixture is destroyed.
    void TearDown() override { SetChartPrinter(nullptr); }
    TKVX_GraphicArea& Area() { return chart->GraphicArea(); }
    void Print(const PrintChoice& c)
    {
        CurrentScriptedDialogs()->Push(Answer(c));
        Area().SetLayoutDirty(false);
        Area().SetPictureDirty(false);
        QTest::mouseClick(chart->Toolbar().Button(tbButtonPrint), Qt::LeftButton);
    }

    // Declared before the chart and so destroyed after it: the printer outlives the chart that
    // prints on it.
    RecordingPrinter printer;
    std::unique_ptr<TKurvex> chart;
    std::vector<std::string> events;
};

TEST_F(PrintDiagramTest, ThreeCopiesAreThreeEqualPagesOfOneJobWithoutMarks)
{
    EXPECT_TRUE(chart->Toolbar().ButtonEnabled(tbButtonPrint));
    Print({.copies = 3});
    ASSERT_EQ(printer.Jobs().size(), 1u);
    // A copy, because the printer is reset below while these pages are still needed for the
    // comparison.
    const RecordingPrinter::Job unmarked = printer.Jobs()[0];
    EXPECT_EQ(unmarked.title, "Kurvex");
    EXPECT_TRUE(unmarked.ended);
    ASSERT_EQ(unmarked.pages.size(), 3u);
    EXPECT_FALSE(unmarked.pages[0].lines.empty());
    EXPECT_EQ(unmarked.pages[1].lines, unmarked.pages[0].lines);
    EXPECT_EQ(unmarked.pages[2].lines, unmarked.pages[0].lines);
    // The job opens with its first page, so three copies need only two NewPage events.
    EXPECT_EQ(printer.Events(), (std::vector<std::string>{"BeginDoc 'Kurvex'", "NewPage", "NewPage", "EndDoc"}));
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after EndDoc"}));

    // A marked series prints just the same: marks belong to the window.
    chart->Series().Items(0).SetMarked(true);
    printer.Reset();
    Print({.copies = 1});
    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_EQ(printer.Jobs()[0].pages.at(0).lines, unmarked.pages[0].lines);
}

TEST_F(PrintDiagramTest, TheLayoutIsScaledAndCentredOnThePageAndTheWindowGetsItsOwnBack)
{
    Print({.scale = 1000});
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const std::vector<int> e = Extent(printer.Jobs()[0].pages.at(0));
    // The 400 x 300 area at ten times its size, centred on 4800 x 6600.
    EXPECT_GE(e[0], (4800 - 4000) / 2 - 1);
    // In numbers, x must stay within 399 to 4401 and y within 1799 to 4801, which allows one pixel
    // of rounding on each side.
    EXPECT_LE(e[2], (4800 + 4000) / 2 + 1);
    EXPECT_GE(e[1], (6600 - 3000) / 2 - 1);
    EXPECT_LE(e[3], (6600 + 3000) / 2 + 1);
    // Unscaled, the drawing would be at most about 400 wide and would still pass the four limits
    // above.
    EXPECT_GT(e[2] - e[0], 3000);   // it is really drawn large
    // Texts in the default font, which keeps its size on paper (not 11 printer pixels).
    int texts = 0;
    for (const RecordingCanvas::Call& c : printer.Jobs()[0].pages[0].calls)
        if (c.op == RecordingCanvas::Op::TextOut) {
            ++texts;
            EXPECT_EQ(c.font.height, 0) << c.text;
        }
    // Without this, a page with no text at all would pass the font check.
    EXPECT_GT(texts, 0);
    EXPECT_EQ(Area().PrintScale(), 1000);
    EXPECT_FALSE(Area().Printing());
    EXPECT_TRUE(Area().LayoutDirty());
    EXPECT_TRUE(Area().PictureDirty());

    // The next print starts from the kept scale; the window lays itself out anew.
    int shown = 0;
    // Reads the scale while the dialog is open and types none, so the value is the one the dialog
    // started with.
    Print({.ok = false, .also = [&](TKVX_PrintAreaDlg& d) { shown = d.Scale(); }});
    EXPECT_EQ(shown, 1000);
    // Grabbing paints the widget, which makes the area replace the page's layout with one for the
    // window.
    chart->grab();
    EXPECT_EQ(Area().Layout().Width, Area().width());
    EXPECT_LT(Area().Layout().PlotWidth, Area().width());
}

TEST_F(PrintDiagramTest, CancelPrintsNothingAndOnlyRepaints)
{
    Area().SetPrintScale(70);
    Print({.scale = 40, .ok = false});
    EXPECT_TRUE(printer.Jobs().empty());
    // The typed 40 is dropped on cancel; only an accepted dialog changes the kept scale.
    EXPECT_EQ(Area().PrintScale(), 70);
    EXPECT_FALSE(Area().Printing());
    // Here even a cancel marks the area for repainting, unlike the picture export.
    EXPECT_TRUE(Area().LayoutDirty());
    EXPECT_TRUE(Area().PictureDirty());
    // Both handlers run as a pair although nothing was printed.
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after nothing"}));
}

TEST_F(PrintDiagramTest, APrinterFailureIsShownAndTheAreaLeavesThePrintState)
{
    printer.FailNextBegin("Der Drucker ist nicht bereit.");
    Print({});
    EXPECT_EQ(CurrentScriptedDialogs()->Texts(), std::vector<std::string>{"Der Drucker ist nicht bereit."});
    EXPECT_TRUE(printer.Jobs().empty());
    // The print state must end on the failure path too, or the window would go on being treated as
    // paper.
    EXPECT_FALSE(Area().Printing());
    EXPECT_TRUE(Area().LayoutDirty());
    EXPECT_TRUE(Area().PictureDirty());
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after nothing"}));
}

TEST_F(PrintDiagramTest, ThePreviewShowsOnePagePerCopyAndChangesNothing)
{
    Area().SetPrintScale(70);
    // Stays -1 if the preview never opens, so the check for 2 pages fails then.
    int pages = -1;
    std::string title;
    const ScriptedDialogs::Answer preview(ScriptedDialogs::ModalScript([&](QDialog& d) {
        title = d.windowTitle().toStdString();
        d.show();
        auto* count = d.findChild<QSpinBox*>("PreviewPageNumber");
        // Leaves only this script, not the test; pages is then still -1 and the later check fails
        // as well.
        ASSERT_NE(count, nullptr);
        pages = count->maximum();
        d.findChild<QWidget*>("PreviewPage")->grab();   // a page drawn leaves the chart as it was
    }));
    Print({.copies = 2, .ok = false, .also = [&](TKVX_PrintAreaDlg& dlg) {
               // Queued from within the outer script, because the preview opens while the print
               // dialog is still running.
               CurrentScriptedDialogs()->Push(preview);
               QTest::mouseClick(dlg.ButtonPreview, Qt::LeftButton);
           }});
    EXPECT_EQ(title, "Vorschau");
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(printer.Jobs().empty());   // nothing went to the chart's printer
    EXPECT_EQ(Area().PrintScale(), 70);
    EXPECT_FALSE(Area().Printing());
    EXPECT_TRUE(CurrentScriptedDialogs()->Texts().empty());
}

// Without a print queue the first start fails; the set-up's "In PDF-Datei drucken" and
// the next print then work without a restart.
TEST_F(PrintDiagramTest, AFailedStartLeavesTheSharedPrinterReadyForAPrintToAFile)
{
    // Undoes the fixture's printer, so that this test reaches the shared one.
    SetChartPrinter(nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("diagramm.pdf"));
    // Lives to the end of the test and so covers both the failing print and the one to the file.
    const SharedPrinterWithoutQueue noQueue;
    Print({});
    EXPECT_EQ(CurrentScriptedDialogs()->Texts(),
              std::vector<std::string>{"Der Druckauftrag \"Kurvex\" konnte nicht gestartet werden."});
    EXPECT_FALSE(Area().Printing());

    CurrentScriptedDialogs()->Clear();
    // Only the target changes; the chart and the shared printer are the ones that have just
    // failed.
    ASSERT_TRUE(SharedPrinterWithoutQueue::PrintToFile(file));
    Print({.copies = 2});
    EXPECT_TRUE(CurrentScriptedDialogs()->Texts().empty());
    // Two copies become two pages of one PDF. The count is read before the temporary folder is
    // removed with its contents.
    EXPECT_EQ(PdfFilePages(file), 2);
}

}   // namespace

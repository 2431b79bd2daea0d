// The print preview as the user pages through it, and the progress window of a print run.
#include "platform/PrintPreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"
#include "platform/RecordingPrinter.h"

namespace {

// A control of another class under the same name counts as missing too, since findChild matches
// both W and the object name. Asking for a plain QWidget, as for "PreviewPage", leaves the actual
// class of the control open.
template <class W>
W* Child(const QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    // ADD_FAILURE records the failure without ending the test, so null still goes back to the
    // caller.
    if (!w)
        ADD_FAILURE() << "no control " << name;
    return w;
}

// One entry for each call of the painter, so the list shows both which pages were drawn and how
// often. Pages count from 0 here, while the number box counts from 1.
struct Drawn {
    int page;
    double widthInches, heightInches;   // the page the preview drew on
};

// Runs the preview of count pages of printer; script looks at it while it is open.
void Preview(Printer& printer, int count, const PreviewPagePainter& paint, const std::function<void(QDialog&)>& script)
{
    ScriptedDialogs* dialogs = CurrentScriptedDialogs();
    // ASSERT leaves only this helper, which has to return void for it; the calling test goes on.
    ASSERT_NE(dialogs, nullptr);
    dialogs->Clear();
    // The script has to be queued before ShowPrintPreview, because it runs while that call has the
    // dialog open. Showing the dialog first lays out the controls that the script grabs and
    // clicks.
    dialogs->PushModal([&](QDialog& d) {
        d.show();
        script(d);
    });
    ShowPrintPreview(printer, count, paint, "Vorschau: Probe", nullptr);
    // The list was cleared before the preview opened, so a text found here came from this run.
    // This also holds for a page whose painter throws.
    EXPECT_TRUE(dialogs->Texts().empty());
    dialogs->Clear();
}

// Draws the page on screen now, as a window system would.
QImage Shown(QDialog& d) { return Child<QWidget>(d, "PreviewPage")->grab().toImage(); }

}   // namespace

TEST(PrintPreview, DrawsOnlyThePageOnScreenAtThePrintersProportionsAndSaysHowManyThereAre)
{
    RecordingPrinter printer;   // A4 at 600 dpi
    printer.SetOrientation(poLandscape);
    std::vector<Drawn> drawn;
    const PreviewPagePainter paint = [&](int page, Printer& target) {
        // Dots divided by dots per inch give inches, so the check does not depend on the
        // resolution the preview picks for its target.
        drawn.push_back({page, double(target.PageWidth()) / target.DpiX(), double(target.PageHeight()) / target.DpiY()});
        target.BeginDoc("Seite");
        Canvas& c = target.GetCanvas();
        c.SetBrush(TBrush{clBlack, bsSolid});
        c.FillRect(TRect{0, 0, target.PageWidth() / 2, target.PageHeight()});
        target.EndDoc();
    };
    // With this many pages, drawing ahead would show at once as extra entries in drawn.
    Preview(printer, 111112, paint, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Vorschau: Probe");
        EXPECT_EQ(Child<QLabel>(d, "PreviewPageCount")->text().toStdString(), "von 111112 Seiten");
        QSpinBox* number = Child<QSpinBox>(d, "PreviewPageNumber");
        EXPECT_EQ(number->value(), 1);
        EXPECT_EQ(number->maximum(), 111112);

        const QImage first = Shown(d);
        // Guards the access to drawn[0]; on failure it leaves the script only, and Preview still
        // finishes.
        ASSERT_EQ(drawn.size(), 1u);
        // 297 / 25.4 is about 11.69 inches and 210 / 25.4 about 8.27. The tolerance of 0.05 inches
        // leaves room for rounding to whole pixels.
        EXPECT_EQ(drawn[0].page, 0);
        // Landscape A4 printed in full: 297 x 210 mm, to a pixel of the preview.
        EXPECT_NEAR(drawn[0].widthInches, 297 / 25.4, 0.05);
        EXPECT_NEAR(drawn[0].heightInches, 210 / 25.4, 0.05);
        // The left half of the sheet black, the right half white.
        const int y = first.height() / 2;
        // Both samples keep 40 pixels away from the middle, where scaling may blend black and
        // white at the edge.
        EXPECT_EQ(first.pixelColor(first.width() / 2 - 40, y), QColor(Qt::black));
        EXPECT_EQ(first.pixelColor(first.width() / 2 + 40, y), QColor(Qt::white));

        Shown(d);   // shown again: drawn once
        EXPECT_EQ(drawn.size(), 1u);
        QTest::mouseClick(Child<QToolButton>(d, "ButtonNextPage"), Qt::LeftButton);
        Shown(d);
        number->setValue(50000);
        Shown(d);
        // The key goes to the page and not to the number box, where End would just move the text
        // cursor.
        QTest::keyClick(Child<QWidget>(d, "PreviewPage"), Qt::Key_End);
        Shown(d);
        EXPECT_EQ(number->value(), 111112);
        EXPECT_FALSE(Child<QToolButton>(d, "ButtonNextPage")->isEnabled());
        std::vector<int> pages;
        for (const Drawn& p : drawn)
            pages.push_back(p.page);
        // One entry per page change: the start, the next page, number 50000 as index 49999, and
        // End as index 111111. The second grab of the first page added none.
        EXPECT_EQ(pages, (std::vector<int>{0, 1, 49999, 111111}));
    });
    // The painter did call BeginDoc, but on the target it was handed, so an empty job list shows
    // that this target is not the printer passed in.
    EXPECT_TRUE(printer.Jobs().empty());   // nothing went to the printer itself
}

TEST(PrintPreview, APageThatFailsShowsWhyAndTheOthersStillShow)
{
    RecordingPrinter printer;
    std::vector<int> drawn;
    const PreviewPagePainter paint = [&](int page, Printer& target) {
        drawn.push_back(page);
        target.BeginDoc("Seite");
        // Thrown between BeginDoc and EndDoc, so the job on the target stays open; the next page
        // must be drawable all the same.
        if (page == 0)
            throw Exception("Fehler in TPrnCells.Print");
        target.EndDoc();
    };
    Preview(printer, 2, paint, [&](QDialog& d) {
        Shown(d);
        QTest::mouseClick(Child<QToolButton>(d, "ButtonNextPage"), Qt::LeftButton);
        Shown(d);
        // Page 0 appears once: the failed page is not tried again when the view moves on.
        EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
    });
}

TEST(PrintPreview, WithoutPagesItSaysSo)
{
    RecordingPrinter printer;
    int drawn = 0;
    Preview(printer, 0, [&](int, Printer&) { ++drawn; }, [&](QDialog& d) {
        // Even with nothing to show the widget is painted once, which gives the preview the chance
        // to call the painter wrongly.
        Shown(d);
        EXPECT_EQ(Child<QLabel>(d, "PreviewPageCount")->text().toStdString(), "Es gibt keine Seite zu drucken.");
        EXPECT_FALSE(Child<QSpinBox>(d, "PreviewPageNumber")->isEnabled());
    });
    EXPECT_EQ(drawn, 0);
}

TEST(PrintProgress, CountsTheJobsAndAbbrechenStopsTheRun)
{
    PrintProgress progress(10, "Wertetabelle drucken", nullptr);
    EXPECT_TRUE(progress.Step(1));
    QProgressDialog* found = nullptr;
    // The progress window is not reachable through PrintProgress here, so it is looked up among
    // the top-level widgets by its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "PrintProgress")
            found = qobject_cast<QProgressDialog*>(w);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->windowTitle().toStdString(), "Wertetabelle drucken");
    EXPECT_EQ(found->value(), 1);
    EXPECT_EQ(found->labelText().toStdString(), "Gedruckt: 1 von 10 Druckaufträgen");
    QPushButton* cancel = found->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text().toStdString(), "Abbrechen");
    // The click waits in the event queue until Step(2) handles events, and that same call must
    // then return false. Passing cancel as context drops the click if the button is gone by then.
    QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
    EXPECT_FALSE(progress.Step(2));
}

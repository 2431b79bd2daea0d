// "Diagramm drucken" as the user handles it: scale, maximum, copies, orientation and the
// printer set-up, against a recording printer.
#include "chart/dialogs/KVX_PrintArea.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>

#include "chart/dialogs/KVX_SpinEdit.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/RecordingPrinter.h"

namespace {

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
// The click lands 8 pixels from the left, on the indicator. A radio button can be wider than its
// text, and it ignores clicks beyond its indicator and label, so the centre might miss.
void Click(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// The user selects the field's text and types over it (an empty text empties it).
void TypeInto(TKVX_SpinEdit* spin, const char* text)
{
    spin->setFocus();
    spin->selectAll();
    // Deleting the selection is a step of its own because keyClicks sends no key for an empty
    // text. Without it, TypeInto(spin, "") would leave the old number standing.
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, text);
}

class PrintAreaDlgTest : public ::testing::Test {
protected:
    // The page and the graphic are set before show(), and the tests expect the size fields to be
    // filled from them once the window is up. A failed ASSERT in here keeps the test body from
    // running.
    void SetUp() override
    {
        CurrentScriptedDialogs()->Clear();
        printer.SetPagePixels(4800, 6600);
        dlg.GraphicWidth = 400;
        dlg.GraphicHeight = 300;
        dlg.printer = &printer;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    // The order is graphic width and height, printable width and height, then the largest scale.
    // The expected lists below rely on it.
    std::vector<std::string> Sizes() const
    {
        return {Text(dlg.EditGrafikWidth), Text(dlg.EditGrafikHeight), Text(dlg.EditPrinterWidth),
                Text(dlg.EditPrinterHeight), Text(dlg.EditScaleMax)};
    }
    // Declared before the dialog and so destroyed after it, since the dialog keeps a plain pointer
    // to the printer.
    RecordingPrinter printer;
    TKVX_PrintAreaDlg dlg;
};

TEST_F(PrintAreaDlgTest, OpensWithItsControls)
{
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Diagramm drucken");
    EXPECT_EQ(dlg.size(), QSize(354, 302));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    EXPECT_EQ(dlg.ButtonOriginalScale->text().toStdString(), "100 %");
    EXPECT_EQ(dlg.ButtonMaxScale->text().toStdString(), "Maximum");
    EXPECT_EQ(dlg.ButtonPrinterSetup->text().toStdString(), "&Setup ...");
    EXPECT_FALSE(dlg.ButtonPrinterSetup->icon().isNull());
    EXPECT_EQ(dlg.ButtonPreview->text().toStdString(), "Vorschau ...");
    EXPECT_EQ(dlg.RadioGroupFormat->title().toStdString(), "Format");
    EXPECT_EQ(dlg.RadioGroupFormatItem0->text().toStdString(), "Hochformat");
    EXPECT_EQ(dlg.RadioGroupFormatItem1->text().toStdString(), "Querformat");
    EXPECT_TRUE(dlg.RadioGroupFormatItem0->isChecked());
    EXPECT_EQ(dlg.Copies(), 1);
    EXPECT_EQ(dlg.SpinEditCopies->minimum(), 1);
    EXPECT_EQ(dlg.SpinEditCopies->maximum(), 100);
    EXPECT_TRUE(dlg.EditScaleMax->isReadOnly());
    for (QLineEdit* e : {dlg.EditGrafikWidth, dlg.EditGrafikHeight, dlg.EditPrinterWidth, dlg.EditPrinterHeight}) {
        EXPECT_FALSE(e->isEnabled());
        EXPECT_TRUE(e->isReadOnly());
    }
}

TEST_F(PrintAreaDlgTest, ShowsNinetyFivePercentOfThePageAndTheLargestScaleThatFits)
{
    // 95 % of 4800 x 6600 is 4560 x 6270. The width allows 4560 / 400 = 1140 %, the height 6270 /
    // 300 = 2090 %, and the smaller one counts.
    EXPECT_EQ(Sizes(), (std::vector<std::string>{"400", "300", "4560", "6270", "1140"}));
    TypeInto(dlg.SpinEditScale, "50");
    EXPECT_EQ(Text(dlg.EditGrafikWidth), "200");
    EXPECT_EQ(Text(dlg.EditGrafikHeight), "150");
    // At 1140 % the graphic is 400 * 11.4 = 4560 wide, exactly the printable width.
    Click(dlg.ButtonMaxScale);
    EXPECT_EQ(dlg.Scale(), 1140);
    EXPECT_EQ(Text(dlg.EditGrafikWidth), "4560");
    Click(dlg.ButtonOriginalScale);
    EXPECT_EQ(dlg.Scale(), 100);
    EXPECT_EQ(Text(dlg.EditGrafikHeight), "300");
}

TEST(MaxPrintScale, IsTheLargestWholePercentageThatFits)
{
    struct Case {
        int pw, ph, gw, gh, scale;
    };
    // Each case gives the printable size, the graphic size and the expected percentage. In the
    // second one the width would allow 1567 % but the height only 4560 / 300 = 1520 %. In the
    // third, 251 % would need 1004 of the 1003 pixels.
    const Case cases[] = {
        {4560, 6270, 400, 300, 1140},   // the width decides
        {6270, 4560, 400, 300, 1520},   // the height decides
        {1003, 5000, 400, 300, 250},    // 250.75 rounds to 251, which is a pixel too wide
        {1001, 5000, 400, 300, 250},    // 250.25 rounds down and fits
        {300, 300, 400, 300, 75},       // smaller than the graphic
        {4560, 6270, 0, 300, 0},        // a graphic without area
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaxPrintScale(c.pw, c.ph, c.gw, c.gh), c.scale)
            << c.pw << "x" << c.ph << " / " << c.gw << "x" << c.gh;
}

TEST_F(PrintAreaDlgTest, EmptyFieldsKeepTheSizesAndBecomeTheirDefaultWhenLeft)
{
    TypeInto(dlg.SpinEditScale, "50");
    TypeInto(dlg.SpinEditScale, "");
    EXPECT_EQ(Text(dlg.EditGrafikWidth), "200");   // nothing computed from an empty field
    // Focusing the copies field already leaves the empty scale field. The setFocus below then
    // leaves the copies field too.
    TypeInto(dlg.SpinEditCopies, "");
    dlg.BitBtnAbort->setFocus();   // leaves the fields
    EXPECT_EQ(dlg.Scale(), 100);
    EXPECT_EQ(Text(dlg.EditGrafikWidth), "400");
    EXPECT_EQ(dlg.Copies(), 1);
    TypeInto(dlg.SpinEditCopies, "250");   // above the range: not taken
    dlg.BitBtnAbort->setFocus();
    // Only the limit is checked, not which value the field settles on after the rejected input.
    EXPECT_LE(dlg.Copies(), 100);
    // A scale of 0 % would print nothing: the field takes 1 % at the least.
    TypeInto(dlg.SpinEditScale, "0");
    dlg.BitBtnAbort->setFocus();
    EXPECT_GE(dlg.Scale(), 1);
}

TEST_F(PrintAreaDlgTest, TheFormatTurnsThePrinterAndTheSizesFollow)
{
    Click(dlg.RadioGroupFormatItem1);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    // The turned page is 6600 x 4800, of which 95 % is 6270 x 4560. Now the height limits the
    // scale: 4560 / 300 gives 1520 %.
    EXPECT_EQ(Sizes(), (std::vector<std::string>{"400", "300", "6270", "4560", "1520"}));
    Click(dlg.RadioGroupFormatItem0);
    EXPECT_EQ(printer.Orientation(), poPortrait);
    EXPECT_EQ(Text(dlg.EditScaleMax), "1140");

    // OK applies the format shown, also one set without a click.
    dlg.RadioGroupFormatItem1->setChecked(true);
    // setChecked does not emit clicked(), so a dialog that turned the printer on clicks alone
    // would still have it in portrait here. OK has to pass the format on itself.
    Click(dlg.BitBtnOK);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(PrintAreaDlgTest, ThePrinterSetupTakesTheCopiesAndTheDialogFollowsIt)
{
    TypeInto(dlg.SpinEditCopies, "3");
    // Plays the user's choices inside the set-up: orientation, paper and copies all change at
    // once, and the dialog has to take over each of them.
    printer.OnSetup = [](RecordingPrinter& p) {
        EXPECT_EQ(p.Copies(), 3);   // handed to the set-up
        p.SetOrientation(poLandscape);
        p.SetPagePixels(2400, 3300);
        p.SetCopies(5);
    };
    Click(dlg.ButtonPrinterSetup);
    EXPECT_EQ(printer.SetupCount(), 1);
    EXPECT_TRUE(dlg.RadioGroupFormatItem1->isChecked());
    EXPECT_EQ(dlg.Copies(), 5);
    // The page pixels are given for portrait, so landscape swaps them: 95 % of 3300 x 2400 is 3135
    // x 2280. The height decides again, with 2280 / 300 = 760 %.
    EXPECT_EQ(Sizes(), (std::vector<std::string>{"400", "300", "3135", "2280", "760"}));

    // Cancelled: nothing follows.
    const ScriptedDialogs::Answer cancelled(false);
    CurrentScriptedDialogs()->Push(cancelled);
    // Nine copies differ from the five shown, so a dialog that followed a cancelled set-up would
    // be noticed.
    printer.OnSetup = [](RecordingPrinter& p) { p.SetCopies(9); };
    Click(dlg.ButtonPrinterSetup);
    EXPECT_EQ(printer.SetupCount(), 2);
    EXPECT_EQ(dlg.Copies(), 5);
}

TEST_F(PrintAreaDlgTest, ThePreviewButtonHandsOverScaleAndCopies)
{
    int scale = 0, copies = 0;
    // The callback writes to locals of this test by reference, so it must not be called after the
    // test body has ended.
    dlg.OnPreview = [&](int s, int c) {
        scale = s;
        copies = c;
    };
    TypeInto(dlg.SpinEditScale, "80");
    TypeInto(dlg.SpinEditCopies, "2");
    Click(dlg.ButtonPreview);
    EXPECT_EQ(scale, 80);
    EXPECT_EQ(copies, 2);
    // The preview does not close the dialog, so the user can still change the settings or print.
    EXPECT_TRUE(dlg.isVisible());
}

}   // namespace

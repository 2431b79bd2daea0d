// Whatever the user sets through the two dialogs is written to the settings file and
// read back into a new chart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>
#include <string>

#include "chart/dialogs/KVX_GraphicAreaEdit.h"
#include "chart/dialogs/KVX_SeriesEditRuntime.h"
#include "chart/io/KVX_Settings.h"
#include "chart/widgets/KVX_Toolbar.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "tests/chart/dialogs/DialogDriving.h"
#include "tests/support/FileFaults.h"

namespace {

using Dlg = TKVX_GraphicAreaEditDlg;

// Fills one axis page in the order its fields depend on each other. The automatic boxes come off
// first, since a field whose automatic is on is disabled and drops typed keys. Min is left before
// Max is typed, so a Max that the dialog pushed up to Min + 1 is overwritten afterwards; max must
// lie above min, or the dialog would move Min in turn. Fractions are written with a decimal comma.
void TypeAxis(Dlg::AxisControls& a, const char* name, const char* min, const char* max, const char* intervall,
              const char* base, int numbType, const char* prec, const char* labelFreq)
{
    TypeOver(a.Name, name);
    Click(a.ShowName);
    // A click toggles, so a box that is already off is left alone; clicking it would switch the
    // automatic back on.
    for (QCheckBox* box : {a.AutoMin, a.AutoMax, a.AutoIntervall, a.AutoLabelFreq})
        if (box->isChecked())
            Click(box);
    TypeAndLeave(a.Min, min);
    TypeAndLeave(a.Max, max);
    TypeAndLeave(a.Intervall, intervall);
    Click(a.Log);
    TypeAndLeave(a.Base, base);
    Choose(a.NumbType, numbType);
    // The field is overwritten from its first position instead of emptied, and the colon is not
    // typed: the digits 0603 end as 06:03.
    QTest::keyClick(a.NumbPrec, Qt::Key_Home);
    QTest::keyClicks(a.NumbPrec, prec);
    TypeAndLeave(a.LabelFreq, labelFreq);
}

class DialogRoundTripTest : public TempFolderTest {};

// Each script is queued before the click that needs it, because the click opens the dialog and
// runs the script before it returns. Checking the first chart before the loaded one tells an error
// of the dialogs from an error of the file.
TEST_F(DialogRoundTripTest, EverythingSetInTheDialogsIsReadBack)
{
    ASSERT_TRUE(dir_.isValid());
    ScriptedDialogs& dialogs = *CurrentScriptedDialogs();
    dialogs.Clear();
    TKurvex chart;
    const char* rows[3][4] = {{"1", "2", "4", "8"}, {"3", "5", "7", "9"}, {"2", "4", "6", "8"}};
    chart.SetRowCount(3);
    // Four columns give two series in the XY type chosen below, so Items(1) exists.
    chart.SetColCount(4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            chart.SetCell(c, r, rows[r][c]);
    chart.SetGraphicType(gtXYDotsLines);
    TKVX_Toolbar& bar = chart.Toolbar();

    // The area dialog in 3D for the axes and the z axis ...
    bar.Button(tbButtonDim3D)->click();
    // The z page is shown in 3D and the box for help dots in 2D, so one opening cannot reach every
    // field.
    dialogs.PushModal([](QDialog& q) {
        Dlg& d = dynamic_cast<Dlg&>(q);
        TypeAxis(d.X, "Zeit", "-2,5", "12,25", "0,75", "3", 2, "0603", "2");
        TypeAxis(d.Y, "Wert", "-1", "2", "0,5", "5", 1, "0700", "3");
        TypeOver(d.SpinEdit_ZAxisLength, "80");
        TypeOver(d.SpinEdit_ZAxisAngle, "60");
        Click(d.CheckBox_ZAxisInverted);
        Click(d.BitBtnOK);
    });
    bar.Button(tbButtonEditArea)->click();
    // ... and in 2D for help lines (dots among them) and legend.
    bar.Button(tbButtonDim2D)->click();
    dialogs.PushModal([](QDialog& q) {
        Dlg& d = dynamic_cast<Dlg&>(q);
        for (QCheckBox* box : {d.CheckBox_hlDots, d.CheckBox_hlVert, d.CheckBox_hlHorizZeroLine})
            Click(box);
        Click(d.RadioGroupPositionItems[2]);
        TypeOver(d.SpinEditSize, "35");
        TypeOver(d.SpinEditColCount, "2");
        Click(d.BitBtnOK);
    });
    bar.Button(tbButtonEditArea)->click();

    // The series dialog for the second series.
    chart.Series().Items(1).SetMarked(true);
    dialogs.PushModal([&dialogs](QDialog& q) {
        auto& d = dynamic_cast<TKVX_SeriesEditRuntimeDlg&>(q);
        // The answer is queued before the click, which asks for the colour at once and takes it
        // from the queue.
        dialogs.Push(std::optional<TColor>(clNavy));
        Click(d.ShapeBorderColor);
        dialogs.Push(std::optional<TColor>(RGB(0xC0, 0xB0, 0xA0)));
        Click(d.ShapeFillColor);
        // Three steps down from the first entry: psDashDot here, bsCross in the brush list.
        Choose(d.ComboBoxPenStyle, 3);
        Choose(d.ComboBoxBrushStyle, 3);
        TypeOver(d.SpinEditPenWidth, "3");
        TypeOver(d.SpinEditDotWidth, "8");
        Click(d.BitBtnOK);
    });
    bar.Button(tbButtonEditSeries)->click();
    // Covers the messages of all three openings since the Clear at the start. front() runs only
    // when the check fails, so it is not called on an empty list.
    EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts().front();

    // What the dialogs set.
    const TKVX_XYAxis& x = chart.XAxis();
    EXPECT_EQ(x.Name(), "Zeit");
    EXPECT_TRUE(x.ShowName());
    EXPECT_EQ(x.Automatic(), TKVX_XYAutomatic{});
    // -2.5, 12.25 and 0.75 are exact in binary, so the doubles can be compared with EXPECT_EQ.
    EXPECT_EQ(x.Min(), -2.5);
    EXPECT_EQ(x.Max(), 12.25);
    EXPECT_EQ(x.Intervall(), 0.75);
    EXPECT_TRUE(x.Log());
    EXPECT_EQ(x.Base(), 3);
    EXPECT_EQ(x.NumbType(), ffFixed);
    EXPECT_EQ(x.NumbPrec(), "06:03");
    EXPECT_EQ(x.LabelFreq(), 2);
    const TKVX_XYAxis& y = chart.YAxis();
    EXPECT_EQ(y.Name(), "Wert");
    EXPECT_EQ(y.Min(), -1);
    EXPECT_EQ(y.Intervall(), 0.5);
    EXPECT_EQ(y.Base(), 5);
    EXPECT_EQ(y.NumbType(), ffExponent);
    EXPECT_EQ(y.NumbPrec(), "07:00");
    EXPECT_EQ(y.LabelFreq(), 3);
    EXPECT_EQ(chart.ZAxis().Length(), 80);
    EXPECT_EQ(chart.ZAxis().Angle(), 60);
    EXPECT_TRUE(chart.ZAxis().Inverted());
    EXPECT_EQ(chart.HelpLines(), (TKVX_HelpLines{hlDots, hlVert, hlHorizZeroLine}));
    EXPECT_EQ(chart.Legend(), leAlignRight);
    EXPECT_EQ(chart.LegendSize(), 35);
    EXPECT_EQ(chart.LegendColCount(), 2);
    const TKVX_Serie& s = chart.Series().Items(1);
    EXPECT_EQ(s.BorderColor(), clNavy);
    EXPECT_EQ(s.FillColor(), RGB(0xC0, 0xB0, 0xA0));
    EXPECT_EQ(s.PenStyle(), psDashDot);
    EXPECT_EQ(s.BrushStyle(), bsCross);
    EXPECT_EQ(s.PenWidth(), 3);
    EXPECT_EQ(s.DotWidth(), 8);

    // Saved and read into a new chart.
    ASSERT_TRUE(SaveSettings(chart, Path("Dialoge.kxs"), Path("Dialoge.kxd")));
    TKurvex loaded;
    ASSERT_TRUE(LoadSettings(loaded, Path("Dialoge.kxs")));
    // x and y refer into the first chart, which must still be alive here. The settings of an axis
    // are compared as a whole, not field by field.
    EXPECT_EQ(loaded.XAxis().Settings(), x.Settings());
    EXPECT_EQ(loaded.YAxis().Settings(), y.Settings());
    EXPECT_EQ(loaded.ZAxis().Length(), 80);
    EXPECT_EQ(loaded.ZAxis().Angle(), 60);
    EXPECT_TRUE(loaded.ZAxis().Inverted());
    EXPECT_EQ(loaded.HelpLines(), chart.HelpLines());
    EXPECT_EQ(loaded.Legend(), leAlignRight);
    EXPECT_EQ(loaded.LegendSize(), 35);
    EXPECT_EQ(loaded.LegendColCount(), 2);
    // Stops the test if a series is missing, before Items(1) is asked for it.
    ASSERT_EQ(loaded.Series().SeriesCount(), 2);
    const TKVX_Serie& r = loaded.Series().Items(1);
    EXPECT_EQ(r.BorderColor(), s.BorderColor());
    EXPECT_EQ(r.FillColor(), s.FillColor());
    EXPECT_EQ(r.PenStyle(), s.PenStyle());
    EXPECT_EQ(r.BrushStyle(), s.BrushStyle());
    EXPECT_EQ(r.PenWidth(), s.PenWidth());
    EXPECT_EQ(r.DotWidth(), s.DotWidth());
}

}   // namespace

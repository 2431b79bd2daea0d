/*
 * Opens the area dialog from the toolbar of a real chart and checks what its fields show, how they
 * correct input and what reaches the chart. OpenWith queues a script and clicks the button; the
 * script runs while the dialog is open, so code after OpenWith sees the chart as the closed dialog
 * left it. Messages collect in the shared scripted dialogs, which have to be cleared just before
 * the step whose messages are compared. Where cases must not influence each other, the loop calls
 * SetUp again for a fresh chart.
 */
#include "chart/dialogs/KVX_GraphicAreaEdit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/widgets/KVX_Toolbar.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/NumberText.h"
#include "tests/chart/dialogs/DialogDriving.h"

namespace {

using Dlg = TKVX_GraphicAreaEditDlg;
// Progress text that Rebuilds() counts. It must equal the chart's own text exactly; with a
// differing text the tests that expect no rebuild would still pass.
const char* const kRebuilt = "Neue Objekte erzeugen";

class AreaDialogTest : public ::testing::Test {
protected:
    // Also called by tests in the middle of a loop, so it has to reset everything a former case
    // may have left: queued dialogs, messages, both logs and the chart itself.
    void SetUp() override
    {
        dialogs = CurrentScriptedDialogs();
        dialogs->Clear();
        progress.clear();
        events.clear();
        chart = std::make_unique<TKurvex>();
        const char* rows[3][4] = {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"2", "4", "6", "8"}};
        chart->SetRowCount(3);
        chart->SetColCount(4);
        // SetCell takes the column first and the row second, the reverse of the index order of
        // rows.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                chart->SetCell(c, r, rows[r][c]);
        chart->SetGraphicType(gtXYDots);   // an x axis of numbers: not locked
        // The callbacks are attached last, so that filling the chart with data leaves nothing in
        // the logs.
        chart->OnProgress = [this](TKurvex*, const std::string& text) { progress.push_back(text); };
        chart->OnBeforeEditArea = [this](TKurvex*) { events.push_back("before"); };
        chart->OnAfterEditArea = [this](TKurvex*) { events.push_back("after"); };
    }

    // Runs the script inside the open dialog. The script may capture locals of the test by
    // reference, because the click returns only after the dialog is done. The entry "shown" lets a
    // test see that the script ran, and that it ran between the chart's before and after events.
    void OpenWith(std::function<void(Dlg&)> script)
    {
        dialogs->PushModal([this, script](QDialog& d) {
            events.push_back("shown");
            // The cast to a reference throws if the button opened some other dialog, so a script
            // does not run on the wrong one.
            script(dynamic_cast<Dlg&>(d));
        });
        chart->Toolbar().Button(tbButtonEditArea)->click();
    }

    // Counts since the last progress.clear(), which is the one in SetUp unless the test clears
    // again.
    int Rebuilds() const { return int(std::count(progress.begin(), progress.end(), kRebuilt)); }

    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TKurvex> chart;
    std::vector<std::string> progress;
    std::vector<std::string> events;
};

TEST_F(AreaDialogTest, OpensFilledFromTheChart)
{
    chart->XAxis().SetName("Zeit");
    chart->XAxis().SetShowName(true);
    // Just the maximum is automatic, so Max has to come up disabled while Min stays open for
    // typing.
    chart->YAxis().SetAutomatic({aaAutoMax});
    chart->YAxis().SetRange(-2.5, 12, 0.5);
    chart->YAxis().SetNumbType(ffFixed);
    chart->YAxis().SetNumbPrec("07:03");
    chart->YAxis().SetLog(true);
    chart->SetHelpLines({hlHoriz, hlVertZeroLine});
    chart->SetLegend(leAlignRight);
    chart->SetLegendColCount(4);
    chart->SetLegendSize(30);
    chart->SetOnlinePainting(true);
    OpenWith([&](Dlg& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Diagramm konfigurieren");
        EXPECT_EQ(d.size(), QSize(412, 342));
        EXPECT_EQ(d.PageControl1->currentWidget(), d.X.Page);
        // count() includes pages that are hidden, so the z page appears in this list whatever the
        // dimension of the chart is.
        QStringList tabs;
        for (int i = 0; i < d.PageControl1->count(); ++i)
            tabs << d.PageControl1->tabText(i);
        EXPECT_EQ(tabs.join('|').toStdString(), "x - Achse|y - Achse|z - Achse|Hilfslinien|Legende|Optionen");
        EXPECT_TRUE(d.ButtonUebernehmen->isEnabled());   // on showing
        EXPECT_EQ(TextOf(d.X.Name), "Zeit");
        EXPECT_TRUE(d.X.ShowName->isChecked());
        EXPECT_EQ(TextOf(d.Y.Min), "-2,5");
        EXPECT_EQ(TextOf(d.Y.Intervall), "0,5");
        EXPECT_FALSE(d.Y.AutoMin->isChecked());
        EXPECT_TRUE(d.Y.AutoMax->isChecked());
        EXPECT_FALSE(d.Y.Max->isEnabled());
        EXPECT_TRUE(d.Y.Min->isEnabled());
        EXPECT_TRUE(d.Y.Log->isChecked());
        EXPECT_TRUE(d.Y.Base->isEnabled());
        EXPECT_TRUE(d.X.Base->isEnabled());   // the base fields start enabled
        EXPECT_EQ(d.Y.NumbType->currentText().toStdString(), "ffFixed");
        EXPECT_EQ(TextOf(d.Y.NumbPrec), "07:03");
        EXPECT_TRUE(d.CheckBox_hlHoriz->isChecked());
        EXPECT_TRUE(d.CheckBox_hlVertZeroLine->isChecked());
        EXPECT_FALSE(d.CheckBox_hlVert->isChecked());
        EXPECT_TRUE(d.RadioGroupPositionItems[2]->isChecked());
        EXPECT_EQ(d.SpinEditColCount->value(), 4);
        EXPECT_EQ(d.SpinEditSize->value(), 30);
        EXPECT_TRUE(d.CheckBoxOnlinePainting->isChecked());
        // Length 50 and angle 30 are the values of a new chart; the slider tests below start from
        // them.
        EXPECT_EQ(d.SpinEdit_ZAxisLength->value(), 50);
        EXPECT_EQ(d.SpinEdit_ZAxisAngle->value(), 30);
        Click(d.BitBtnOK);
    });
    // Comparing the whole list also proves that each event came exactly once.
    EXPECT_EQ(events, (std::vector<std::string>{"before", "shown", "after"}));
}

TEST_F(AreaDialogTest, PagesAndBoxesFollowDimensionAndLockedAxis)
{
    struct Case {
        TKVX_GraphicType type;
        TKVX_Dimension dim;
        bool zPage, dotsBox, xScaling;
    };
    // The dimension decides over the z page and the dots box, the graphic type over the scaling of
    // x. The scaling of y stays in every case.
    const Case cases[] = {
        {gtDots, dim2D, false, true, false},   // category x axis: locked
        {gtXYDots, dim3D, true, false, true},
        {gtXYLines, dim2D, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GraphicTypeName(c.type));
        chart->SetGraphicType(c.type);
        chart->SetDimension(c.dim);
        OpenWith([&](Dlg& d) {
            EXPECT_EQ(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.TabSheetZAchse)), c.zPage);
            // isHidden() is asked instead of isVisible(): a box on a page that is not in front is
            // not visible either, though nobody hid it.
            EXPECT_EQ(!d.CheckBox_hlDots->isHidden(), c.dotsBox);
            EXPECT_EQ(!d.X.Skalierung->isHidden(), c.xScaling);
            EXPECT_FALSE(d.Y.Skalierung->isHidden());
        });
    }
}

TEST_F(AreaDialogTest, AutomatikAndLogarithmischEnableTheirFields)
{
    OpenWith([&](Dlg& d) {
        struct Box {
            QCheckBox* box;
            QWidget* field;
            QLabel* label;
            // Tells the two kinds of boxes apart: an automatic takes its field away when checked,
            // the logarithm opens the base field when checked.
            bool enabledWhenChecked;
        };
        const Box boxes[] = {
            {d.Y.AutoMin, d.Y.Min, d.Y.LabelMin, false},
            {d.Y.AutoMax, d.Y.Max, d.Y.LabelMax, false},
            {d.Y.AutoIntervall, d.Y.Intervall, d.Y.LabelIntervall, false},
            {d.Y.AutoLabelFreq, d.Y.LabelFreq, d.Y.LabelLabelFreq, false},
            {d.X.AutoMin, d.X.Min, d.X.LabelMin, false},
            {d.X.Log, d.X.Base, d.X.LabelBase, true},
        };
        for (const Box& b : boxes) {
            SCOPED_TRACE(b.box->objectName().toStdString());
            // The page is found as the grandparent of the box. If the layout nests a box deeper,
            // this no longer names a page and the tab does not change.
            d.PageControl1->setCurrentWidget(b.box->parentWidget()->parentWidget());   // box, group, page
            // Two clicks cover both directions, whatever state the box starts in.
            for (int click = 0; click < 2; ++click) {
                // Switched off before each click, so that finding it enabled afterwards proves
                // that this click reported a change.
                d.ButtonUebernehmen->setEnabled(false);
                Click(b.box);
                // AutoMin checked: true == false gives false, the field is off. Log checked: true
                // == true gives true, the base field is on.
                const bool on = b.box->isChecked() == b.enabledWhenChecked;
                EXPECT_EQ(b.field->isEnabled(), on);
                EXPECT_EQ(b.label->isEnabled(), on);
                EXPECT_TRUE(d.ButtonUebernehmen->isEnabled());
            }
        }
    });
}

TEST_F(AreaDialogTest, LeavingAFieldCorrectsIt)
{
    struct Case {
        const char* what;
        // Returns the field to type into. Some cases first fill the opposite field here, so the
        // call can change the dialog.
        std::function<QWidget*(Dlg&)> field;
        std::string typed;
        // Reads the field in which the correction shows, which is often not the field that was
        // left.
        std::function<std::string(Dlg&)> result;
        std::string expected;
        std::vector<std::string> messages;
    };
    // Builds a reader for one text field of the y page. The member pointer is captured by value
    // because the parameter is gone when the reader runs.
    auto text = [](QLineEdit* Dlg::AxisControls::*f) { return [f](Dlg& d) { return TextOf(d.Y.*f); }; };
    auto spin = [](QSpinBox* s) { return s->text().toStdString(); };
    const Case cases[] =
        {
            {"Min 5 above Max 3",
             [](Dlg& d) {
        // With Max at 3, leaving Min at 5 moves Max to 5 + 1 = 6; the field just typed wins and
        // the other one gives way.
        TypeAndLeave(d.Y.Max, "3");
        return d.Y.Min;
             },
             "5",
             text(&Dlg::AxisControls::Max),
             "6",
             {}},
            {"Max 1 below Min 5",
             [](Dlg& d) {
        // The same in the other direction: Max 1 below Min 5 moves Min to 1 - 1 = 0.
        TypeAndLeave(d.Y.Min, "5");
        return d.Y.Max;
             },
             "1",
             text(&Dlg::AxisControls::Min),
             "0",
             {}},
               {"Max equal to Min",
                [](Dlg& d) {
        // Equal bounds count as a conflict too: 2,5 for both moves Min to 1,5.
        TypeAndLeave(d.Y.Min, "2,5");
        return d.Y.Max;
                },
                "2,5",
                text(&Dlg::AxisControls::Min),
                "1,5",
                {}},
        {"Base 1", [](Dlg& d) { return d.Y.Base; }, "1", text(&Dlg::AxisControls::Base), "2", {"Basis muß > 1 sein !"}},
        {"Base 0,5",
         [](Dlg& d) { return d.X.Base; },
         "0,5",
         [](Dlg& d) { return TextOf(d.X.Base); },
         "2",
         {"Basis muß > 1 sein !"}},
        {"Base of letters",
         [](Dlg& d) { return d.Y.Base; },
         "zwei",
         text(&Dlg::AxisControls::Base),
         "zwei",
         {"'zwei' ist kein gültiger Gleitkommawert"}},
        {"Min of letters",
         [](Dlg& d) { return d.Y.Min; },
         "abc",
         text(&Dlg::AxisControls::Max),
         "",
         {"'abc' ist kein gültiger Gleitkommawert"}},
        {"empty label frequency",
         [](Dlg& d) { return d.Y.LabelFreq; },
         "",
         [&](Dlg& d) { return spin(d.Y.LabelFreq); },
         "0",
         {}},
        {"empty z length",
         [](Dlg& d) { return d.SpinEdit_ZAxisLength; },
         "",
         [&](Dlg& d) { return spin(d.SpinEdit_ZAxisLength); },
         "10",
         {}},
        {"empty z angle",
         [](Dlg& d) { return d.SpinEdit_ZAxisAngle; },
         "",
         [&](Dlg& d) { return spin(d.SpinEdit_ZAxisAngle); },
         "45",
         {}},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Without the automatics the y fields are enabled and accept keys. The range 0 to 10 is
        // the known start for the corrections.
        chart->YAxis().SetAutomatic({});
        chart->YAxis().SetRange(0, 10, 1);
        const TKVX_XYAxisSettings before = chart->YAxis().Settings();
        OpenWith([&](Dlg& d) {
            QWidget* field = c.field(d);
            // Cleared after c.field(d), so that just the messages of the field under test are
            // compared.
            dialogs->Clear();
            TypeAndLeave(field, c.typed);
            // An empty expectation means that the case checks the message alone, as for letters in
            // Min.
            if (!c.expected.empty()) {
                EXPECT_EQ(c.result(d), c.expected);
            }
            EXPECT_EQ(dialogs->Texts(), c.messages);
        });
        EXPECT_EQ(chart->YAxis().Settings(), before);   // nothing applied
    }
}

TEST_F(AreaDialogTest, TheAngleSliderAppliesAtOnceAndAbbruchRestores)
{
    chart->SetDimension(dim3D);
    OpenWith([&](Dlg& d) {
        d.PageControl1->setCurrentWidget(d.TabSheetZAchse);
        // One page step is 5 degrees: 30, 35, 40. Slider, spin edit and chart have to agree
        // without a click on Uebernehmen.
        QTest::keyClick(d.TrackBarZAxisAngle, Qt::Key_PageUp);
        QTest::keyClick(d.TrackBarZAxisAngle, Qt::Key_PageUp);
        EXPECT_EQ(d.TrackBarZAxisAngle->value(), 40);
        EXPECT_EQ(d.SpinEdit_ZAxisAngle->value(), 40);
        EXPECT_EQ(chart->ZAxis().Angle(), 40);
        QTest::keyClick(d.TrackBarZAxisLength, Qt::Key_PageUp);   // 50 -> 150
        EXPECT_EQ(chart->ZAxis().Length(), 150);
        // Closing takes back what the sliders wrote straight into the chart, so angle and length
        // return to 30 and 50.
        Click(d.ButtonClose);
        EXPECT_EQ(d.SpinEdit_ZAxisAngle->value(), 30);
    });
    EXPECT_EQ(chart->ZAxis().Angle(), 30);
    EXPECT_EQ(chart->ZAxis().Length(), 50);
    // The log has not been cleared since SetUp, so this covers opening, sliding and restoring
    // together.
    EXPECT_EQ(Rebuilds(), 0);
    EXPECT_EQ(events.back(), "after");
}

// Uebernehmen sets a new point to return to. The angle goes from 30 to 60 by applying and to 55 by
// the slider; closing brings back 60, not 30.
TEST_F(AreaDialogTest, AbbruchKeepsWhatUebernehmenApplied)
{
    chart->SetDimension(dim3D);
    OpenWith([&](Dlg& d) {
        TypeOver(d.SpinEdit_ZAxisAngle, "60");
        Click(d.ButtonUebernehmen);
        EXPECT_FALSE(d.ButtonUebernehmen->isEnabled());
        EXPECT_EQ(d.TrackBarZAxisAngle->value(), 60);   // written back
        QTest::keyClick(d.TrackBarZAxisAngle, Qt::Key_PageDown);
        EXPECT_EQ(chart->ZAxis().Angle(), 55);
        Click(d.ButtonClose);
    });
    EXPECT_EQ(chart->ZAxis().Angle(), 60);
}

// A change of the logarithm or of its base needs new objects, other settings do not. The base
// counts even in a case that does not touch the logarithm.
TEST_F(AreaDialogTest, OnlyLogOrBaseRebuildsTheObjects)
{
    struct Case {
        const char* what;
        std::function<void(Dlg&)> change;
        bool rebuilt;
    };
    const Case cases[] =
        {
            {"legend", [](Dlg& d) { Click(d.RadioGroupPositionItems[1]); }, false},
            {"help lines and name",
             [](Dlg& d) {
        Click(d.CheckBox_hlHoriz);
        TypeOver(d.Y.Name, "Wert");
             },
             false},
            {"Logarithmisch", [](Dlg& d) { Click(d.Y.Log); }, true},
            {"Base", [](Dlg& d) { TypeAndLeave(d.X.Base, "10"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        OpenWith([&](Dlg& d) {
            // Cleared inside the script, so that progress reported while the dialog opened is not
            // counted for the change.
            progress.clear();
            c.change(d);
            Click(d.ButtonUebernehmen);
            EXPECT_EQ(Rebuilds(), c.rebuilt ? 1 : 0);
            // Applying must end the building state again, whether or not objects were rebuilt.
            EXPECT_FALSE(chart->GraphicArea().Building());
        });
    }
    // The changes themselves arrived.
    SetUp();
    OpenWith([&](Dlg& d) {
        Click(d.RadioGroupPositionItems[1]);
        Click(d.CheckBox_hlHoriz);
        Click(d.Y.Log);
        Click(d.BitBtnOK);
    });
    EXPECT_EQ(chart->Legend(), leAlignTop);
    EXPECT_EQ(chart->HelpLines(), TKVX_HelpLines{hlHoriz});
    EXPECT_TRUE(chart->YAxis().Log());
}

TEST_F(AreaDialogTest, AfterApplyTheFieldsShowTheRangeTheAutomaticChose)
{
    chart->YAxis().SetAutomatic({});
    // Chosen far from the data, which lie between 1 and 8: a minimum that is still -100 after
    // applying would mean that the automatic did not run.
    chart->YAxis().SetRange(-100, 100, 50);
    OpenWith([&](Dlg& d) {
        EXPECT_EQ(TextOf(d.Y.Min), "-100");
        Click(d.Y.AutoMin);
        Click(d.Y.AutoMax);
        Click(d.Y.AutoIntervall);
        Click(d.ButtonUebernehmen);
        // A reference, so the comparisons below read the axis as it is after the apply.
        const TKVX_XYAxis& y = chart->YAxis();
        EXPECT_NE(y.Min(), -100);
        // FloatToStr writes the number the way the field does, so the texts can be compared
        // without parsing.
        EXPECT_EQ(TextOf(d.Y.Min), FloatToStr(y.Min()));
        EXPECT_EQ(TextOf(d.Y.Max), FloatToStr(y.Max()));
        EXPECT_EQ(TextOf(d.Y.Intervall), FloatToStr(y.Intervall()));
        EXPECT_EQ(d.Y.LabelFreq->value(), y.LabelFreq());
        EXPECT_FALSE(d.ButtonUebernehmen->isEnabled());   // the write-back is no change of the user's
    });
}

TEST_F(AreaDialogTest, ARefusedRangeIsShownAsTheAxisKeptIt)
{
    chart->YAxis().SetAutomatic({});
    chart->YAxis().SetRange(0, 10, 1);
    int applies = 0, lives = 0;
    OpenWith([&](Dlg& d) {
        // The original handlers are copied before they are replaced, and the wrappers hold these
        // copies. A wrapper that called d.OnApply would call itself without end.
        const Dlg::Event apply = d.OnApply, live = d.OnApplyLive;
        d.OnApply = [&, apply](Dlg* s) {
            ++applies;
            apply(s);
        };
        d.OnApplyLive = [&, live](Dlg* s) {
            ++lives;
            live(s);
        };
        TypeOver(d.Y.Intervall, "0");
        // A valid value in the same apply as the refused interval: it has to arrive although the
        // range does not.
        TypeOver(d.SpinEdit_ZAxisLength, "400");
        dialogs->Clear();
        Click(d.ButtonUebernehmen);
        EXPECT_EQ(dialogs->Texts(),
                  std::vector<std::string>{"Unzulässige Eigenschaftswerte: (Intervall <= 0) nicht zulässig !"});
        EXPECT_EQ(TextOf(d.Y.Intervall), "1");   // what the axis kept
        EXPECT_EQ(d.TrackBarZAxisLength->value(), 400);
        EXPECT_EQ(d.SpinEdit_ZAxisLength->value(), 400);
        // The write-back called nobody back.
        EXPECT_EQ(applies, 1);
        // Setting the slider to 400 during the write-back must not act like a user moving it, or
        // the live handler would run.
        EXPECT_EQ(lives, 0);
    });
    EXPECT_EQ(chart->YAxis().Intervall(), 1);
    EXPECT_EQ(chart->ZAxis().Length(), 400);
}

TEST_F(AreaDialogTest, ALengthBeyondTheSliderStaysInTheSpinEdit)
{
    chart->SetDimension(dim3D);
    // 100 beyond the end of the slider, which stops at 1000.
    chart->ZAxis().SetLength(1100);
    OpenWith([&](Dlg& d) {
        EXPECT_EQ(d.SpinEdit_ZAxisLength->value(), 1100);
        EXPECT_EQ(d.TrackBarZAxisLength->value(), 1000);
        // The length has to be taken from the spin edit; taken from the slider it would shrink
        // from 1100 to 1000 with each apply.
        Click(d.ButtonUebernehmen);
        EXPECT_EQ(d.SpinEdit_ZAxisLength->value(), 1100);
        EXPECT_EQ(d.TrackBarZAxisLength->value(), 1000);
        Click(d.BitBtnOK);
    });
    EXPECT_EQ(chart->ZAxis().Length(), 1100);
}

// A field that holds no number is reported and the chart keeps every setting, also those
// of fields before it.
TEST_F(AreaDialogTest, BadNumbersChangeNothing)
{
    struct Case {
        const char* what;
        std::function<QLineEdit*(Dlg&)> field;
        std::string typed, message;
    };
    // Empty is not read as zero, 1e999 exceeds the range of a double, and the point is no decimal
    // separator here, since the fields expect a comma.
    const Case cases[] = {
        {"letters", [](Dlg& d) { return d.Y.Min; }, "abc", "'abc' ist kein gültiger Gleitkommawert"},
        {"empty", [](Dlg& d) { return d.Y.Intervall; }, "", "'' ist kein gültiger Gleitkommawert"},
        {"too large", [](Dlg& d) { return d.Y.Max; }, "1e999", "'1e999' ist kein gültiger Gleitkommawert"},
        {"a point", [](Dlg& d) { return d.X.Base; }, "2.5", "'2.5' ist kein gültiger Gleitkommawert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        chart->YAxis().SetAutomatic({});
        const TKVX_XYAxisSettings x = chart->XAxis().Settings(), y = chart->YAxis().Settings();
        OpenWith([&](Dlg& d) {
            // Two valid changes precede the bad field. Neither may reach the chart, so the numbers
            // have to be checked before anything is set.
            TypeOver(d.X.Name, "geändert");
            Click(d.RadioGroupPositionItems[2]);
            TypeOver(c.field(d), c.typed);   // typed, not left: the check comes with the apply
            dialogs->Clear();
            Click(d.ButtonUebernehmen);
            EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{c.message});
            // The changes are still pending after a refused apply, so the button has to stay
            // available.
            EXPECT_TRUE(d.ButtonUebernehmen->isEnabled());
            dialogs->Clear();
            Click(d.BitBtnOK);
            EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{c.message});
            EXPECT_TRUE(d.isVisible());   // OK does not close over a bad field
            Click(d.ButtonClose);
        });
        EXPECT_EQ(chart->XAxis().Settings(), x);
        EXPECT_EQ(chart->YAxis().Settings(), y);
        // A new chart has no legend; leAlignRight here would mean that the chosen position slipped
        // through.
        EXPECT_EQ(chart->Legend(), leNone);
        EXPECT_FALSE(chart->GraphicArea().Building());
    }
}

// The automatic y range of an XY diagram looks at the x range as the logarithmic x axis
// gives it: 10^5000 overflows while the dialog is applied. The user hears of it, and the
// diagram is drawn again instead of staying blank.
TEST_F(AreaDialogTest, AFailureWhileApplyingLeavesTheDiagramDrawn)
{
    // With the automatics off, the maximum of x can be typed. Just the minimum of y is made
    // automatic again, which makes the apply compute y from the range of x.
    chart->XAxis().SetAutomatic({});
    chart->YAxis().SetAutomatic({});
    OpenWith([&](Dlg& d) {
        Click(d.X.Log);
        TypeOver(d.X.Base, "10");
        TypeOver(d.X.Max, "5000");
        Click(d.Y.AutoMin);
        dialogs->Clear();
        Click(d.ButtonUebernehmen);
        EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{"Gleitkommaüberlauf"});
        // Checked while the dialog is open and again after closing: an exception halfway through
        // must not leave the area in its building state.
        EXPECT_FALSE(chart->GraphicArea().Building());
        Click(d.ButtonClose);
    });
    EXPECT_FALSE(chart->GraphicArea().Building());
}

// A range with more ticks than a loop could run, or wider than a number holds, is refused
// when applied, naming the field; the chart keeps its settings and paints as before.
TEST_F(AreaDialogTest, ARangeThatCannotBeDrawnIsRefusedNamingItsField)
{
    struct Case {
        bool xAxis;
        const char *min, *max, *intervall;
        std::string message;   // empty: applied
        bool intervallNamed;
    };
    // The first case asks for 2E300 / 0,5 = 4E300 ticks, the second for 1E10 / 0,001 = 1E13. The
    // third would need just about 34, but its width of 3,4E308 exceeds the largest double, so the
    // maximum is named instead of the interval.
    const Case cases[] = {
        {false, "-1E300", "1E300", "0,5",
         "Intervall der y - Achse: Der Bereich von -1E300 bis 1E300 lässt sich mit dem Intervall 0,5 nicht zeichnen "
         "(zu viele Teilstriche). Bitte ein größeres Intervall eingeben.",
         true},
        {true, "0", "1E10", "0,001",
         "Intervall der x - Achse: Der Bereich von 0 bis 1E10 lässt sich mit dem Intervall 0,001 nicht zeichnen "
         "(zu viele Teilstriche). Bitte ein größeres Intervall eingeben.",
         true},
        {false, "-1,7E308", "1,7E308", "1E307",
         "Maximum der y - Achse: Der Bereich von -1,7E308 bis 1,7E308 ist zu groß, um gezeichnet zu werden.", false},
        {false, "0", "1000000", "1", "", false},   // a million ticks are drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min + std::string(" ") + c.max + " " + c.intervall);
        SetUp();
        chart->Redraw();
        const TKVX_XYAxisSettings x = chart->XAxis().Settings(), y = chart->YAxis().Settings();
        OpenWith([&](Dlg& d) {
            Dlg::AxisControls& a = c.xAxis ? d.X : d.Y;
            d.PageControl1->setCurrentWidget(a.Page);
            // Clicked without looking, as these automatics are on in a new chart; the fields below
            // take keys only once they are off.
            for (QCheckBox* box : {a.AutoMin, a.AutoMax, a.AutoIntervall})
                Click(box);
            TypeOver(a.Min, c.min);
            TypeOver(a.Max, c.max);
            TypeOver(a.Intervall, c.intervall);
            // Goes to another page on purpose, so that the refusal has to bring the page of the
            // named field back to the front.
            d.PageControl1->setCurrentWidget(d.TabSheetLegend);
            // Both buttons have to refuse alike: same message, dialog still open, focus in the
            // field to correct.
            for (QPushButton* button : {d.ButtonUebernehmen, d.BitBtnOK}) {
                if (c.message.empty())
                    break;
                dialogs->Clear();
                Click(button);
                EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{c.message});
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.PageControl1->currentWidget(), a.Page);
                // Asks the dialog for its own focus child, which does not depend on its window
                // being the active one.
                EXPECT_EQ(d.focusWidget(), c.intervallNamed ? a.Intervall : a.Max);
            }
            if (c.message.empty())
                Click(d.BitBtnOK);
            else
                Click(d.ButtonClose);
        });
        if (c.message.empty()) {
            EXPECT_EQ(chart->YAxis().Max(), 1000000);
            EXPECT_TRUE(dialogs->Texts().empty());
        } else {
            EXPECT_EQ(chart->XAxis().Settings(), x);
            EXPECT_EQ(chart->YAxis().Settings(), y);
        }
        dialogs->Clear();
        // grab() paints the chart into a pixmap at once, so a failure while drawing the ticks
        // would show up as a message here.
        chart->grab();
        EXPECT_TRUE(dialogs->Texts().empty());   // no failure of the tick count on painting
    }
}

// A typed number beyond a spin edit's range goes to the nearest bound when the field is
// left, instead of the old value coming back; the chart takes the bound.
TEST_F(AreaDialogTest, ASpinEditValueBeyondItsRangeGoesToTheNearestBound)
{
    chart->SetDimension(dim3D);
    OpenWith([&](Dlg& d) {
        struct Case {
            QSpinBox* spin;
            const char* typed;
            int value;
        };
        // The bounds seen here are 10 to 50 for the size, at most 100 for columns and label
        // frequency, at most 80 for the angle and at least 10 for the length.
        const Case cases[] = {
            {d.SpinEditSize, "99", 50},         {d.SpinEditSize, "5", 10},
            {d.SpinEditColCount, "500", 100},   {d.SpinEdit_ZAxisAngle, "95", 80},
            {d.SpinEdit_ZAxisLength, "5", 10},  {d.X.LabelFreq, "250", 100},
        };
        Click(d.X.AutoLabelFreq);   // the frequency is typed only without the automatic
        for (const Case& c : cases) {
            SCOPED_TRACE(c.spin->objectName().toStdString() + " " + c.typed);
            TypeOver(c.spin, c.typed);
            EXPECT_EQ(c.spin->text().toStdString(), c.typed);   // typed as it is
            Leave(c.spin);
            EXPECT_EQ(c.spin->value(), c.value);
            // The text is compared as well as the value, because while typing the two can differ.
            EXPECT_EQ(c.spin->text().toStdString(), std::to_string(c.value));
        }
        // Typed but not left, so OK itself has to apply the bound. The cases above left the size
        // at 10, so the 50 expected below can only come from this 99.
        TypeOver(d.SpinEditSize, "99");
        Click(d.BitBtnOK);
    });
    EXPECT_EQ(chart->LegendSize(), 50);
    EXPECT_EQ(chart->LegendColCount(), 100);
    EXPECT_EQ(chart->ZAxis().Angle(), 80);
    EXPECT_EQ(chart->ZAxis().Length(), 10);
}

// Needs no chart and does not show the dialog. The fields are typed into but not left, so
// SpinValue has to cope with unfinished text by itself.
TEST(AreaDialogSpinEdits, ReadTheirTextOrTheMinimum)
{
    Dlg d;
    struct Case {
        QSpinBox* spin;
        const char* text;
        int value;
    };
    // A spin box holds a number of its range or, while the user edits, any prefix of one.
    const Case cases[] = {
        {d.SpinEdit_ZAxisLength, "1200", 1200},
        {d.SpinEdit_ZAxisLength, "", 10},
        {d.SpinEditColCount, "7", 7},
        {d.SpinEdit_ZAxisAngle, "", 10},
    };
    for (const Case& c : cases) {
        // An empty angle reads as its minimum 10 here, whereas leaving the empty field puts 45
        // into it.
        TypeOver(c.spin, c.text);
        EXPECT_EQ(Dlg::SpinValue(c.spin), c.value) << c.spin->objectName().toStdString() << " '" << c.text << "'";
    }
}

}   // namespace

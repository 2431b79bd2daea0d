/*
 * Presses the buttons of the second demo window and reads the answers from its panel and its edit
 * field, which are its only output. The fixture supplies a new form and an empty dialog log; some
 * tests click, others call Zeichenmethode directly, which finds the form through the namespace
 * pointer DemoForm. Parameter is shared in the same way and is put back to 0 by the create button.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "demos/rahmenschau/UAlgorithmik.h"
#include "demos/rahmenschau/USteuerung.h"
#include "demos/rahmenschau/UTypenMethoden.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "tests/demos/DemoFormChecks.h"

namespace {

using Rahmenschau::TDemoForm;

// QLabel and QLineEdit have no common base class with text(), hence two overloads. Standard
// strings compare directly with literals and are readable in failure messages.
std::string Text(const QLabel* l) { return l->text().toStdString(); }
std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

class RahmenschauForm : public ::testing::Test {
protected:
    void SetUp() override { CurrentScriptedDialogs()->Clear(); }
    TDemoForm form;
};

TEST_F(RahmenschauForm, IsBuiltAsItsStoredDescriptionSays)
{
    EXPECT_EQ(form.objectName(), "DemoForm");
    EXPECT_EQ(form.windowTitle(), "Rahmenschau");
    EXPECT_EQ(form.pos(), QPoint(186, 103));
    EXPECT_EQ(form.size(), QSize(696, 480));

    // No parent is passed, so the helper checks name, place and caption but not on which widget a
    // control sits. The edit field is expected to hold a single blank, not to be empty.
    ASSERT_NO_FATAL_FAILURE(ExpectControls({
        {form.DrawPanel, "DrawPanel", {152, 64, 377, 153}, "Zeichenfläche"},
        {form.DrawBut, "DrawBut", {240, 288, 193, 81}, "Zeichnen"},
        {form.ContEdit, "ContEdit", {240, 384, 193, 21}, " "},
        {form.CreateBut, "CreateBut", {608, 376, 65, 33}, "Create"},
        {form.EndBut, "EndBut", {608, 416, 65, 33}, "Ende"},
    }));
    EXPECT_TRUE(form.DrawBut->font().bold());
    EXPECT_EQ(form.DrawPanel->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(form.DrawPanel->autoFillBackground());
}

TEST_F(RahmenschauForm, TabOrderFollowsTheControlList)
{
    // The walk begins at the panel and ends after at most 50 links, so a control outside the chain
    // gives a shorter list.
    const std::vector<QWidget*> expected = {form.DrawPanel, form.DrawBut, form.ContEdit, form.CreateBut, form.EndBut};
    EXPECT_EQ(FocusOrder(form.DrawPanel, expected, 50), expected);
}

TEST_F(RahmenschauForm, DrawingReportsThatTheRoutineIsNotWrittenYetEveryTime)
{
    for (int press = 0; press < 2; ++press) {
        form.DrawBut->click();
        EXPECT_EQ(Text(form.DrawPanel), "Zeichenroutine noch nicht implementiert.");
        EXPECT_EQ(Text(form.ContEdit), "Zeichenmethode aktiviert");
        // After "Create" the next press writes both texts again.
        form.CreateBut->click();
    }
    EXPECT_TRUE(CurrentScriptedDialogs()->Log().empty());
}

TEST_F(RahmenschauForm, CreateRestoresSurfaceStatusLineAndParameter)
{
    EXPECT_EQ(Rahmenschau::Parameter, 0);
    form.DrawBut->click();
    // The field and the parameter get values of their own first; otherwise a button that reset
    // nothing could pass unnoticed.
    form.ContEdit->setText("etwas");
    Rahmenschau::Parameter = 7;
    form.CreateBut->click();
    EXPECT_EQ(Text(form.DrawPanel), "Zeichenfläche");
    EXPECT_EQ(Text(form.ContEdit), " ");
    EXPECT_EQ(Rahmenschau::Parameter, 0);
}

TEST_F(RahmenschauForm, TheRoutinesReachTheWindowThatExists)
{
    EXPECT_EQ(Rahmenschau::DemoForm, &form);
    // Called without a click, the method must write the same two texts as the button.
    Rahmenschau::Zeichenmethode(42);   // the argument is not used
    EXPECT_EQ(Text(form.DrawPanel), "Zeichenroutine noch nicht implementiert.");
    EXPECT_EQ(Text(form.ContEdit), "Zeichenmethode aktiviert");
}

TEST(Rahmenschau, EndClosesTheWindow) { ExpectEndClosesTheWindow<TDemoForm>(); }

TEST(Rahmenschau, RoutinesDoNothingWithoutAWindow)
{
    {
        // The form is destroyed at the end of the block and must have cleared the pointer, which
        // the call below relies on.
        TDemoForm form;
    }
    EXPECT_EQ(Rahmenschau::DemoForm, nullptr);
    Rahmenschau::Zeichenmethode(0);
}

}   // namespace

/*
 * Drives the demo window through its own edit field and button, then compares the chart's table,
 * dots, line segments and the recorded messages with expected values. The fixture owns the form;
 * Draw puts a text into ParaEdit and clicks DrawBut, and Table, DotValues and LineCount read back
 * what the chart then holds. The tests of stored properties work on charts of their own: values
 * are first set as dynamic properties and take effect when ApplyStoredProperties runs. The
 * scripted dialogs and the demo's Parameter are shared beyond a single form, so the fixture clears
 * the dialog log before a test body starts.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QScreen>
#include <QImage>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/view/KVX_GraphicArea.h"
#include "chart/widgets/KVX_Toolbar.h"
#include "chart/widgets/Kurvex.h"
#include "chart/io/KVX_Settings.h"
#include "chart/widgets/KurvexStoredProperties.h"
#include "demos/folgenschau/UAlgorithmik.h"
#include "demos/folgenschau/USteuerung.h"
#include "demos/folgenschau/UTypenMethoden.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "tests/demos/DemoFormChecks.h"
#include "tests/support/WindowGrowth.h"
#include "ui_FolgenschauDemoForm.h"

namespace {

using Folgenschau::TDemoForm;

// Both rows of the chart's table, row by row.
std::vector<std::vector<std::string>> Table(const TKurvex& chart)
{
    // The result is a copy of the texts, so a table taken before an action can be compared with
    // the chart after it. GetCell takes the column first, then the row.
    std::vector<std::vector<std::string>> rows;
    for (int32_t r = 0; r < chart.Values().RowCount(); ++r) {
        rows.emplace_back();
        for (int32_t c = 0; c < chart.Values().ColCount(); ++c)
            rows.back().emplace_back(chart.Values().GetCell(c, r));
    }
    return rows;
}

// The row 0, 1, ..., n as texts.
std::vector<std::string> Sequence(int n)
{
    // The upper end is included: Sequence(5) gives the six texts "0" to "5". A negative n gives an
    // empty row.
    std::vector<std::string> row;
    for (int i = 0; i <= n; ++i)
        row.push_back(std::to_string(i));
    return row;
}

// Each test gets a new fixture object and with it a new form. The form is a member, so it is built
// before SetUp runs, and messages logged during its construction are gone when the test body
// starts.
class FolgenschauForm : public ::testing::Test {
protected:
    void SetUp() override { CurrentScriptedDialogs()->Clear(); }

    // Types the text and presses "Zeichnen".
    void Draw(const std::string& text)
    {
        // The text must be in the field before the click, since the button's handler takes its
        // number from there. click() runs directly connected slots before it returns, so a test
        // can check the effects right after Draw.
        form.ParaEdit->setText(QString::fromStdString(text));
        form.DrawBut->click();
    }

    TKurvex& chart() { return *form.Graphic; }

    // The diagram's objects: the dots' values and the number of line segments.
    std::vector<double> DotValues()
    {
        // A dot does not hand out its value by itself: Position looks it up in the area's point
        // list, and Y is the part compared. The order is that of the area's dot list.
        std::vector<double> ys;
        for (const TKVX_Dot& d : chart().GraphicArea().Dots())
            ys.push_back(d.Position(chart().GraphicArea().Points()).Y);
        return ys;
    }
    size_t LineCount() { return chart().GraphicArea().Lines().size(); }

    // The window stays hidden unless a test calls show(). Checks of visibility or of screen
    // contents need that call first.
    TDemoForm form;
};

// ---- the window ----

TEST_F(FolgenschauForm, IsBuiltAsItsStoredDescriptionSays)
{
    EXPECT_EQ(form.objectName(), "DemoForm");
    EXPECT_EQ(form.windowTitle(), "Folgenschau");
    EXPECT_EQ(form.pos(), QPoint(253, 189));
    EXPECT_EQ(form.size(), QSize(696, 480));

    // ExpectControls leaves only itself when a control is missing; the macro ends this test as
    // well, before the lines below dereference the pointers. The chart's caption is expected empty
    // because the helper reads texts from buttons, labels and line edits and from no other widget.
    ASSERT_NO_FATAL_FAILURE(ExpectControls(
        {
            {form.Label1, "Label1", {248, 248, 74, 20}, "Parameter"},
            {form.DrawPanel, "DrawPanel", {152, 64, 377, 153}, "Zeichenfläche"},
            {form.DrawBut, "DrawBut", {240, 288, 193, 81}, "Zeichnen"},
            {form.EndBut, "EndBut", {240, 392, 193, 33}, "Ende"},
            {form.ParaEdit, "ParaEdit", {368, 248, 57, 21}, "0"},   // FormCreate wrote "0"
            {form.Graphic, "Graphic", {152, 8, 377, 233}, ""},
        },
        &form));
    EXPECT_TRUE(form.DrawBut->font().bold());
    EXPECT_TRUE(form.EndBut->font().bold());
    // Measured against the form's own font instead of a fixed size, so the check does not depend
    // on the default font of the machine.
    EXPECT_GT(form.Label1->font().pointSizeF(), form.font().pointSizeF());
    EXPECT_EQ(form.DrawPanel->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(form.DrawPanel->autoFillBackground());
}

TEST_F(FolgenschauForm, TheChartLiesOverTheDrawingPanel)
{
    // The chart is created after the panel, so it is stacked above it.
    const auto& children = form.children();
    // Qt keeps the children in stacking order, a later sibling lying above an earlier one. The
    // position in this list therefore tells which of the two widgets covers the other.
    const auto panel = std::find(children.begin(), children.end(), form.DrawPanel);
    const auto graphic = std::find(children.begin(), children.end(), form.Graphic);
    // Both searches must succeed before the positions are compared. If the chart were missing, its
    // iterator would be end(), and the panel would still count as lying before it.
    ASSERT_NE(panel, children.end());
    ASSERT_NE(graphic, children.end());
    EXPECT_LT(panel, graphic);
    // The chart reaches from y 8 to 240 and the panel from 64 to 216, with the same left edge and
    // width. Shared edges count as contained.
    EXPECT_TRUE(form.Graphic->geometry().contains(form.DrawPanel->geometry()));
}

TEST_F(FolgenschauForm, AnEnlargedWindowGivesItsRoomToTheChartAndItsWholeToolbar)
{
    // A child of a hidden window reports itself as not visible, so the overflow button can be
    // checked only after show().
    form.show();
    // At the stored size the toolbar is wider than the chart.
    EXPECT_TRUE(chart().Toolbar().OverflowButton()->isVisible());
    ExpectTheChartTakesTheRoom(form, chart(), 260, 120);
    // The button must keep its stored place and size although the window has been enlarged.
    EXPECT_EQ(form.DrawBut->geometry(), QRect(240, 288, 193, 81));
}

TEST_F(FolgenschauForm, TabOrderIsPanelDrawEndEdit)
{
    // FocusOrder starts at the panel itself and passes over widgets that are not listed here, such
    // as parts of the chart that may sit in the chain. The focus chain is a ring; the limit of 100
    // links ends the walk if a listed control is not on it, and the shorter result then fails the
    // comparison.
    const std::vector<QWidget*> expected = {form.DrawPanel, form.DrawBut, form.EndBut, form.ParaEdit};
    EXPECT_EQ(FocusOrder(form.DrawPanel, expected, 100), expected);
}

TEST_F(FolgenschauForm, TheChartCarriesItsStoredProperties)
{
    const TKurvex& k = chart();
    EXPECT_TRUE(k.AutoSave());
    EXPECT_EQ(k.BorderStyle(), TKurvex::TBorderStyle::Single);
    EXPECT_TRUE(k.CanClickObjects());
    EXPECT_TRUE(k.CanEditValues());
    EXPECT_EQ(k.Dimension(), dim2D);
    EXPECT_FALSE(k.FirstColHeader());
    EXPECT_TRUE(k.FirstRowHeader());
    EXPECT_EQ(k.GraphicType(), gtDotsLines);
    EXPECT_TRUE(k.HelpLines().Empty());
    EXPECT_EQ(k.Legend(), leNone);
    EXPECT_EQ(k.LegendSize(), 20);
    EXPECT_EQ(k.LegendColCount(), 3);
    EXPECT_FALSE(k.OnlinePainting());
    EXPECT_TRUE(k.StatusbarVisible());
    // The set is built by counting through the enumeration, from tbButtonLoad up to but not
    // including tbButtonAbout. This relies on the enumerators having consecutive values in that
    // range.
    TKVX_ToolbarButtons allButAbout;
    for (int b = tbButtonLoad; b < tbButtonAbout; ++b)
        allButAbout.Include(static_cast<TKVX_ToolbarButton>(b));
    EXPECT_EQ(k.ToolbarButtons(), allButAbout);
    EXPECT_TRUE(k.ToolbarVisible());
    EXPECT_FALSE(k.UseDefaultFiles());
    EXPECT_EQ(k.Values().ValueOrientation(), voRows);

    // Before the first draw the axes hold the stored ranges.
    struct Axis {
        const char* name;
        const TKVX_XYAxis& axis;
        double intervall;
        int32_t labelFreq;
        double min, max;
    };
    // The rows hold references to the chart's axes, so nothing is copied. The X axis is expected
    // at 0 to 1 with interval 1, the Y axis at -0.5 to 0.5 with interval 0.1; settings that both
    // axes share are written directly in the loop.
    const Axis axes[] = {{"XAxis", k.XAxis(), 1, 1, 0, 1}, {"YAxis", k.YAxis(), 0.1, 2, -0.5, 0.5}};
    for (const Axis& a : axes) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.axis.Automatic(), kAllAutomatics);
        EXPECT_EQ(a.axis.Base(), 2);
        EXPECT_EQ(a.axis.Intervall(), a.intervall);
        EXPECT_EQ(a.axis.LabelFreq(), a.labelFreq);
        EXPECT_FALSE(a.axis.Log());
        EXPECT_EQ(a.axis.Min(), a.min);
        EXPECT_EQ(a.axis.Max(), a.max);
        EXPECT_EQ(a.axis.NumbPrec(), "05:02");
        EXPECT_EQ(a.axis.NumbType(), ffGeneral);
        EXPECT_FALSE(a.axis.ShowName());
    }
    EXPECT_EQ(k.ZAxis().Angle(), 30);
    EXPECT_FALSE(k.ZAxis().Inverted());
    EXPECT_EQ(k.ZAxis().Length(), 50);

    // Applied once: nothing of the description is left on the widget.
    EXPECT_TRUE(form.Graphic->dynamicPropertyNames().isEmpty());
    EXPECT_TRUE(CurrentScriptedDialogs()->Log().empty());
}

TEST(FolgenschauDescription, StoresTheChartPropertiesInTheirOrderOfApplication)
{
    // The header flag must be in place before the diagram type builds the first series,
    // and an axis's Min before its Max: the order of the description is the order applied.
    QWidget host;
    // Only the generated setup runs here, on a plain widget and without TDemoForm. The stored
    // values therefore remain on the chart as dynamic properties and can be listed, whereas the
    // finished form has none left.
    Ui::FolgenschauDemoForm ui;
    ui.setupUi(&host);
    std::vector<std::string> names;
    // Qt lists dynamic properties in the order in which they were first set, so this list shows
    // the order of the description.
    for (const QByteArray& n : ui.Graphic->dynamicPropertyNames())
        names.push_back(n.toStdString());
    std::vector<std::string> expected = {
        "AutoSave",       "BorderStyle",      "CanClickObjects", "CanEditValues",  "Dimension",      "FirstColHeader",
        "FirstRowHeader", "GraphicType",      "HelpLines",       "Legend",         "LegendSize",     "LegendColCount",
        "OnlinePainting", "StatusbarVisible", "ToolbarButtons",  "ToolbarVisible", "UseDefaultFiles"};
    // The names of an axis carry its prefix, as in "XAxis.Min". With 17 names for the chart, ten
    // for each of these two axes and three for the Z axis, 40 names are expected.
    for (const char* axis : {"XAxis.", "YAxis."}) {
        for (const char* p :
             {"Automatic", "Base", "Intervall", "LabelFreq", "Log", "Min", "Max", "NumbPrec", "NumbType", "ShowName"})
            expected.push_back(std::string(axis) + p);
    }
    for (const char* p : {"ZAxis.Angle", "ZAxis.Inverted", "ZAxis.Length"})
        expected.push_back(p);
    EXPECT_EQ(names, expected);
}

// ---- drawing ----

TEST_F(FolgenschauForm, BeforeTheFirstDrawTheTableHasTenColumnsButNoSeries)
{
    // Parameter belongs to the namespace and outlives a form, so an earlier test in the same
    // process may have left another number in it. A new form has to start from 0.
    EXPECT_EQ(Folgenschau::Parameter, 0);
    EXPECT_EQ(form.ParaEdit->text(), "0");
    EXPECT_EQ(Table(chart()), (std::vector<std::vector<std::string>>(2, std::vector<std::string>(10, "0"))));
    EXPECT_EQ(chart().Series().SeriesCount(), 0);
    EXPECT_TRUE(DotValues().empty());
    EXPECT_EQ(LineCount(), 0u);
}

TEST_F(FolgenschauForm, DrawingFiveShowsTheSequenceZeroToFiveAsOneSeries)
{
    Draw("5");
    EXPECT_TRUE(CurrentScriptedDialogs()->Log().empty());
    EXPECT_EQ(Folgenschau::Parameter, 5);
    // Drawing N fills N + 1 columns in both rows, here six. With the first row as header and the
    // values running along rows, one row is left to form a series.
    EXPECT_EQ(Table(chart()), (std::vector<std::vector<std::string>>{Sequence(5), Sequence(5)}));
    ASSERT_EQ(chart().Series().SeriesCount(), 1);
    EXPECT_EQ(chart().Series().Items(0).Name(), "Serie 0");
    // Dots joined by lines: six dots with the values 0 ... 5 and five segments between them.
    EXPECT_EQ(DotValues(), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(LineCount(), 5u);
    EXPECT_TRUE(chart().GraphicArea().Beams().empty());
    EXPECT_EQ(chart().GraphicArea().CategoryLabels(), Sequence(5));
}

TEST_F(FolgenschauForm, NumbersBelowTwoOnlySetTheParameter)
{
    // The chart is tried in two states: as created, and after a real drawing of 5. One form serves
    // both rounds, which works because the numbers of the first round must leave the chart as it
    // was.
    for (const char* first : {"", "5"}) {
        SCOPED_TRACE(std::string("after \"") + first + "\"");
        if (*first)
            Draw(first);
        // These are copies of the state before the small numbers are entered; references into the
        // chart would change along with it and prove nothing.
        const auto table = Table(chart());
        const auto dots = DotValues();
        const size_t lines = LineCount();
        const int32_t series = chart().Series().SeriesCount();
        struct Case {
            const char* text;
            int32_t parameter;
        };
        // Successive cases differ in their number, and so does the first from what precedes it. In
        // the second round the parameter goes from 5 to 1, 0 and -3, so a press that failed to set
        // it would be noticed.
        for (const Case& c : {Case{"1", 1}, Case{"0", 0}, Case{"-3", -3}}) {
            SCOPED_TRACE(c.text);
            Draw(c.text);
            EXPECT_EQ(Folgenschau::Parameter, c.parameter);
            EXPECT_EQ(Table(chart()), table);
            EXPECT_EQ(DotValues(), dots);
            EXPECT_EQ(LineCount(), lines);
            EXPECT_EQ(chart().Series().SeriesCount(), series);
        }
    }
    EXPECT_TRUE(CurrentScriptedDialogs()->Log().empty());
}

TEST_F(FolgenschauForm, ASmallerNumberShrinksTheTable)
{
    Draw("20");
    // 20 gives the columns 0 to 20, hence 21. Without them the column written next might not
    // exist, so the test stops here if the count is wrong.
    ASSERT_EQ(chart().Values().ColCount(), 21);
    // Leftovers of the longer run would show up here.
    chart().SetCell(7, 1, "99");
    // The new table has the columns 0 to 10, so the changed cell in column 7 is still inside it.
    // Cutting off columns is not enough: the remaining cells must be written again.
    Draw("10");
    EXPECT_EQ(Table(chart()), (std::vector<std::vector<std::string>>{Sequence(10), Sequence(10)}));
    EXPECT_EQ(chart().Values().RowCount(), 2);
    EXPECT_EQ(DotValues().size(), 11u);
    EXPECT_EQ(DotValues().back(), 10);
    EXPECT_EQ(LineCount(), 10u);
}

TEST_F(FolgenschauForm, TheNumberIsReadAsThePlatformReadsIntegers)
{
    struct Case {
        const char* text;
        int32_t n;
    };
    // Surrounding blanks and a plus sign are accepted, and a dollar sign introduces a hexadecimal
    // number, so "$A" is 10 and gives 11 columns.
    for (const Case& c : {Case{" 3 ", 3}, Case{"+4", 4}, Case{"$A", 10}}) {
        SCOPED_TRACE(c.text);
        Draw(c.text);
        EXPECT_EQ(Folgenschau::Parameter, c.n);
        EXPECT_EQ(chart().Values().ColCount(), c.n + 1);
    }
    EXPECT_TRUE(CurrentScriptedDialogs()->Log().empty());
}

TEST_F(FolgenschauForm, ATextThatIsNoIntegerIsShownAndChangesNothing)
{
    // Drawing 4 first gives the table, the dots and the parameter contents that a wrongly accepted
    // text would visibly change.
    Draw("4");
    const auto table = Table(chart());
    const auto dots = DotValues();
    // A decimal comma does not make an integer, and 3000000000 consists of digits but exceeds
    // 2147483647, the largest 32-bit signed value.
    for (const char* text : {"abc", "", "2,5", "3000000000"}) {
        SCOPED_TRACE(text);
        CurrentScriptedDialogs()->Clear();
        Draw(text);
        // The log was cleared just before the press, so the single entry belongs to this text. The
        // count is asserted because the next lines read entry 0.
        ASSERT_EQ(CurrentScriptedDialogs()->Log().size(), 1u);
        EXPECT_EQ(CurrentScriptedDialogs()->Log()[0].kind, MsgKind::Error);
        // The message quotes the text as it was typed; for "2,5" it begins with '2,5' in single
        // quotes.
        EXPECT_EQ(CurrentScriptedDialogs()->Texts()[0], std::string("'") + text + "' ist kein gültiger Integerwert");
        EXPECT_EQ(Folgenschau::Parameter, 4);
        EXPECT_EQ(Table(chart()), table);
        EXPECT_EQ(DotValues(), dots);
    }
}

TEST_F(FolgenschauForm, ANumberWhoseTableCannotBeHadIsRefusedBeforeAnythingChanges)
{
    Draw("4");
    const auto table = Table(chart());
    const auto dots = DotValues();
    // The largest number has no column count (N + 1 wraps); a billion columns of two
    // rows are more than this machine's memory.
    for (const char* text : {"2147483647", "1000000000"}) {
        SCOPED_TRACE(text);
        CurrentScriptedDialogs()->Clear();
        Draw(text);
        // Comparing the whole list also fixes the number of messages: one for each refused number,
        // as the log is cleared in each round.
        EXPECT_EQ(CurrentScriptedDialogs()->Texts(),
                  std::vector<std::string>{"Nicht genügend Arbeitsspeicher für diesen Vorgang"});
        EXPECT_EQ(Table(chart()), table);
        EXPECT_EQ(DotValues(), dots);
    }
}

TEST_F(FolgenschauForm, TheRoutinesReachTheWindowThatExists)
{
    EXPECT_EQ(Folgenschau::DemoForm, &form);
    // Called directly, the method finds the form through the namespace pointer checked above. The
    // argument 3 gives four columns, the same table the button would produce.
    Folgenschau::Zeichenmethode(3);
    EXPECT_EQ(Table(chart()), (std::vector<std::vector<std::string>>{Sequence(3), Sequence(3)}));
    // The method does not touch the parameter; only the button does.
    EXPECT_EQ(Folgenschau::Parameter, 0);
}

// The helper builds its own form, so this test does without the fixture and no second window
// exists beside it.
TEST(Folgenschau, EndClosesTheWindow) { ExpectEndClosesTheWindow<TDemoForm>(); }

TEST(Folgenschau, RoutinesDoNothingWithoutAWindow)
{
    {
        // The inner block destroys the form at once. The namespace pointer must be null
        // afterwards, since a pointer to the destroyed form would be followed by the two calls
        // below.
        TDemoForm form;
    }
    EXPECT_EQ(Folgenschau::DemoForm, nullptr);
    // No expectation follows these calls; the test passes if both return without a window to draw
    // in.
    Folgenschau::Zeichenmethode(5);
    Folgenschau::Zeichenroutine(5);
}

// ---- the stored properties of a chart ----

TEST(KurvexStoredProperties, AreAppliedInTheirStoredOrder)
{
    // Min 20 before Max 30 is pulled below the old Max 10; with Max first it is kept.
    struct Case {
        // Both cases start from the range 0 to 10. Min 20 first becomes 9 and stays there when Max
        // turns 30, giving 9 to 30; with Max 30 first, 20 fits and the result is 20 to 30.
        const char* first;
        double firstValue;
        const char* second;
        double secondValue;
        double min, max;
    };
    for (const Case& c :
         {Case{"YAxis.Min", 20, "YAxis.Max", 30, 9, 30}, Case{"YAxis.Max", 30, "YAxis.Min", 20, 20, 30}}) {
        SCOPED_TRACE(c.first);
        CurrentScriptedDialogs()->Clear();
        TKurvex chart;
        // The automatics are switched off first, so that the range set next is the chart's own
        // starting point and not one derived from its data.
        chart.YAxis().SetAutomatic({});
        chart.YAxis().SetRange(0, 10, 1);
        // A name with a dot cannot be a declared Qt property, so setProperty keeps the value as a
        // dynamic one. The axis changes when ApplyStoredProperties takes the values in the order
        // of these two calls.
        chart.setProperty(c.first, c.firstValue);
        chart.setProperty(c.second, c.secondValue);
        ApplyStoredProperties(chart);
        EXPECT_EQ(chart.YAxis().Min(), c.min);
        EXPECT_EQ(chart.YAxis().Max(), c.max);
    }
    CurrentScriptedDialogs()->Clear();
}

// Message boxes that first let the drawing area paint where the box lies, as the window
// system does when a box closes again.
class PaintingDialogs : public ScriptedDialogs {
public:
    // The area is held by reference and not owned, so it must outlive this object.
    explicit PaintingDialogs(QWidget& area) : area_(area) {}
    MsgResult Message(MsgKind kind, const std::string& text, MsgButtons buttons, const std::string& caption) override
    {
        // The part of the area under the box (the middle), as the box uncovers it.
        area_.repaint(QRect(area_.width() / 2 - 60, area_.height() / 2 - 30, 120, 60));
        // repaint() paints before it returns, unlike update(), so the area has been painted in the
        // middle of the running operation when the message is recorded and answered by the base
        // class.
        return ScriptedDialogs::Message(kind, text, buttons, caption);
    }

private:
    QWidget& area_;
};

// What the screen shows of a widget: the window's painted surface, not a fresh paint.
QImage OnScreen(QWidget& w)
{
    // Pending paint events are handled first, otherwise the picture could show an older state of
    // the window.
    QCoreApplication::processEvents();
    // grabWindow takes a window and an offset inside it, so the widget's corner is converted to
    // coordinates of its window. The result becomes a QImage because images can be compared by
    // their contents.
    const QPoint at = w.mapTo(w.window(), QPoint(0, 0));
    return w.screen()->grabWindow(w.window()->winId(), at.x(), at.y(), w.width(), w.height()).toImage();
}

TEST_F(FolgenschauForm, FailedLoadsLeaveTheDrawingOnScreen)
{
    QTemporaryDir dir;
    auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
    // The window has to be shown because the pictures compared below are taken from the screen.
    form.show();
    Draw("5");
    // The chart's own settings, twice, each beside a data file that cannot be used:
    // a cell that is no number, rows of unequal length.
    const std::string badCell = path("zelle.kxs"), ragged = path("zeilen.kxs");
    ASSERT_TRUE(SaveSettings(chart(), badCell, path("zelle.kxd")));
    ASSERT_TRUE(SaveSettings(chart(), ragged, path("zeilen.kxd")));
    // The data are written after SaveSettings, which is given the same data paths, so these
    // contents are what the load finds. The first file has "abc" where a number belongs; in the
    // second, the header has three fields and the rows below have four and two.
    WriteFileAtomically(path("zelle.kxd"), "x;A;B\r\nS1;1.5;2\r\nS2;3;abc\r\n");
    WriteFileAtomically(path("zeilen.kxd"), "x;A;B\r\nS1;1;2;3\r\nS2;3\r\n");

    QWidget& area = chart().GraphicArea();
    const QImage before = OnScreen(area);
    const std::vector<double> dots = DotValues();

    // The installed dialogs are remembered because the painting ones are local to this test. They
    // must be put back before the test ends, or the global pointer would refer to a destroyed
    // object.
    ScriptedDialogs* const installed = CurrentScriptedDialogs();
    PaintingDialogs dialogs(area);
    SetCurrentDialogs(&dialogs);
    for (const std::string& file : {badCell, ragged}) {
        // The file name is queued before the click, as the load button asks the dialogs for a file
        // while it is being handled.
        dialogs.PushFile(file);
        chart().Toolbar().Button(tbButtonLoad)->click();
    }
    SetCurrentDialogs(installed);

    const std::string invalid = "Fehlerhafte Werte in der Wertetabelle - Vorgang wurde abgebrochen";
    // The second file's settings are applied to the table of the first before its data fails.
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{invalid, "Fehler beim Laden der Datei " + path("zeilen.kxd") + " !", invalid}));
    EXPECT_EQ(DotValues(), dots);
    const QImage after = OnScreen(area);
    // The dialog repaints the middle of the area while a load is still failing. A gap or a
    // half-built drawing left there would make the two pictures differ.
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(after == area.grab().toImage());   // what a fresh paint shows
}

TEST(KurvexStoredProperties, SetsAndEnumerationsAreReadByTheirMemberNames)
{
    TKurvex chart;
    // A blank after the comma is accepted when a set is read, although sets are written back
    // without one.
    chart.setProperty("HelpLines", QString("hlHoriz, hlVertZeroLine"));
    chart.setProperty("Legend", QString("leAlignRight"));
    chart.setProperty("GraphicType", QString("gtXYDots"));
    chart.setProperty("YAxis.Automatic", QString(""));
    chart.setProperty("BorderStyle", QString("None"));
    ApplyStoredProperties(chart);
    EXPECT_EQ(chart.HelpLines(), (TKVX_HelpLines{hlHoriz, hlVertZeroLine}));
    EXPECT_EQ(chart.Legend(), leAlignRight);
    EXPECT_EQ(chart.GraphicType(), gtXYDots);
    EXPECT_TRUE(chart.YAxis().Automatic().Empty());
    EXPECT_EQ(chart.BorderStyle(), TKurvex::TBorderStyle::None);
}

TEST(KurvexStoredProperties, UnknownNamesAndValuesAreRefused)
{
    struct Case {
        const char* name;
        QVariant value;
    };
    // In the HelpLines case the first name is valid and the second is not: one unknown member is
    // enough to refuse the whole set.
    const Case cases[] = {
        {"Colour", QVariant(1)},                       // no such property
        {"WAxis.Min", QVariant(1.0)},                  // no such part
        {"GraphicType", QVariant(QString("gtPie"))},   // no such member
        {"HelpLines", QVariant(QString("hlDots,hlDiagonal"))},
        {"AutoSave", QVariant(QString("true"))},   // text where a truth value belongs
        {"ZAxis.Angle", QVariant(300)},            // does not fit the property
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chart for each case keeps a refused property from staying behind and causing the
        // next exception.
        TKurvex chart;
        chart.setProperty(c.name, c.value);
        // setProperty merely stores the value, whatever it is; names and values are examined when
        // they are applied.
        EXPECT_THROW(ApplyStoredProperties(chart), Exception);
    }
    CurrentScriptedDialogs()->Clear();
}

TEST(KurvexStoredProperties, ReadBackTheyGiveANewChartTheSameSettings)
{
    TKurvex designed;
    designed.SetGraphicType(gtXYDotsLines);
    designed.SetDimension(dim3D);
    designed.SetLegend(leAlignTop);
    designed.SetLegendSize(35);
    designed.SetHelpLines({hlDots, hlHorizZeroLine});
    designed.SetToolbarVisible(false);
    designed.SetToolbarButtons({tbButtonLoad, tbButtonPrint});
    designed.XAxis().SetAutomatic({aaAutoMin});
    designed.XAxis().SetName("Zeit in s");
    designed.YAxis().SetLog(true);
    designed.YAxis().SetNumbType(ffFixed);
    designed.ZAxis().SetAngle(45);
    const auto stored = StoredPropertyValues(designed);

    // A name that is not in the list yields an invalid QVariant, so a missing property fails the
    // comparison instead of ending the search unnoticed.
    const auto find = [&](const std::string& name) {
        for (const auto& [n, v] : stored)
            if (n == name)
                return v;
        return QVariant();
    };
    // Enumerations and sets are stored as member names and numbers as integers, the same forms
    // that ApplyStoredProperties reads.
    EXPECT_EQ(find("GraphicType"), QVariant(QString("gtXYDotsLines")));
    EXPECT_EQ(find("HelpLines"), QVariant(QString("hlDots,hlHorizZeroLine")));
    EXPECT_EQ(find("LegendSize"), QVariant(35));
    EXPECT_EQ(find("XAxis.Name"), QVariant(QString("Zeit in s")));
    EXPECT_EQ(find("ZAxis.Angle"), QVariant(45));

    TKurvex running;
    // The pairs are set in the order in which they were read out, because that order decides how
    // they are applied.
    for (const auto& [name, value] : stored)
        running.setProperty(name.c_str(), value);
    ApplyStoredProperties(running);
    // Comparing the complete lists also covers the properties that were not set above and must not
    // be changed by the transfer.
    EXPECT_EQ(StoredPropertyValues(running), stored);
    EXPECT_TRUE(CurrentScriptedDialogs()->Texts().empty());
    CurrentScriptedDialogs()->Clear();
}

}   // namespace

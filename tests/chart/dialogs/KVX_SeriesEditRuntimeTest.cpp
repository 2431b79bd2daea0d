/*
 * Drives the series attribute dialog the way a user does and checks what reaches the chart. The
 * fixture builds a chart with three series of known looks, queues a script, and clicks the toolbar
 * button; the script then works the open dialog, and the test compares the series afterwards.
 * Answers for the colour chooser and the script must be queued before the click that needs them,
 * because the click does not return until they have been used. The last tests need no chart: they
 * set attributes on a bare dialog and read back its preview pixels and list texts.
 */
#include "chart/dialogs/KVX_SeriesEditRuntime.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <memory>
#include <string>
#include <vector>

#include "chart/widgets/KVX_Toolbar.h"
#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "tests/chart/dialogs/DialogDriving.h"

namespace {

const char* const kNoSeries = "Es wurden keine Werteserien zur Bearbeitung ausgewählt!";

// What a series looks like, attribute by attribute.
struct Look {
    // Looks are written as plain brace lists in this field order, so a reordered field would
    // silently swap values such as border and fill, which have the same type.
    TColor border, fill;
    TBrushStyle brush;
    TPenStyle pen;
    int penWidth, dotWidth;
    // Compares field by field, so one EXPECT_EQ covers all six attributes, including those a test
    // expects to be left alone.
    bool operator==(const Look&) const = default;
};

Look LookOf(const TKVX_Serie& s)
{
    return {s.BorderColor(), s.FillColor(), s.BrushStyle(), s.PenStyle(), s.PenWidth(), s.DotWidth()};
}

// The counterpart of LookOf: what is given here must read back equal there. A new attribute has to
// be added to both and to Look, or the tests will not notice it.
void Give(TKVX_Serie& s, const Look& l)
{
    s.SetBorderColor(l.border);
    s.SetFillColor(l.fill);
    s.SetBrushStyle(l.brush);
    s.SetPenStyle(l.pen);
    s.SetPenWidth(l.penWidth);
    s.SetDotWidth(l.dotWidth);
}

// No two series share a value in any attribute, so a value taken from or written to the wrong
// series shows up in the comparison.
const Look kStart[] = {
    {clNavy, clAqua, bsSolid, psSolid, 1, 5},
    {clMaroon, clYellow, bsCross, psDot, 2, 7},
    {clGreen, clSilver, bsClear, psDashDot, 3, 3},
};

// The values the tests type into the dialog, and the list positions that stand for them.
const Look kTyped = {clFuchsia, clLime, bsDiagCross, psDashDotDot, 3, 9};
// Both positions count from zero and must select the brush and pen named in kTyped; if the order
// of a list changes, comparisons with kTyped fail.
constexpr int kTypedBrushIndex = 4;   // "Diagonal gekreuzt"
constexpr int kTypedPenIndex = 4;     // "Strich-Punkt-Punkt"

class SeriesDialogTest : public ::testing::Test {
protected:
    // Run by gtest before the test body, and called again by tests that need a fresh chart without
    // marks. It does not empty events, so the tests that compare events are those that run it only
    // once.
    void SetUp() override
    {
        dialogs = CurrentScriptedDialogs();
        dialogs->Clear();
        chart = std::make_unique<TKurvex>();
        chart->SetRowCount(3);
        chart->SetColCount(4);
        chart->Redraw();
        // Three rows and four columns give three series, so a series is a row here. The assertion
        // leaves SetUp before the loop would ask for a series that does not exist.
        ASSERT_EQ(chart->Series().SeriesCount(), 3);
        for (int i = 0; i < 3; ++i)
            Give(chart->Series().Items(i), kStart[i]);
        // Both handlers write to the same list as OpenWith, so the order of the entries shows
        // whether the dialog opened between them.
        chart->OnBeforeEditSeries = [this](TKurvex*) { events.push_back("before"); };
        chart->OnAfterEditSeries = [this](TKurvex*) { events.push_back("after"); };
    }

    void Mark(std::initializer_list<int> series)
    {
        for (int i : series)
            chart->Series().Items(i).SetMarked(true);
    }

    // Presses the toolbar button; the dialog is handed to `script` while it is open.
    void OpenWith(std::function<void(TKVX_SeriesEditRuntimeDlg&)> script)
    {
        // Queued before the click, since the click runs the dialog and returns only when it is
        // finished. That is also why scripts may capture the test's locals by reference. The cast
        // to a reference throws if some other dialog opens.
        dialogs->PushModal([this, script](QDialog& d) {
            events.push_back("shown");
            script(dynamic_cast<TKVX_SeriesEditRuntimeDlg&>(d));
        });
        chart->Toolbar().Button(tbButtonEditSeries)->click();
    }

    // Types kTyped into every control; the colour chooser answers with its colours.
    void TypeEverything(TKVX_SeriesEditRuntimeDlg& d)
    {
        // Each click on a colour field uses up one queued answer, so the answers are pushed one at
        // a time, directly before their click.
        dialogs->Push(std::optional<TColor>(kTyped.border));
        Click(d.ShapeBorderColor);
        dialogs->Push(std::optional<TColor>(kTyped.fill));
        Click(d.ShapeFillColor);
        Choose(d.ComboBoxBrushStyle, kTypedBrushIndex);
        Choose(d.ComboBoxPenStyle, kTypedPenIndex);
        // The widths go in as text, like keystrokes. 3 and 9 lie within the ranges 1 to 3 and 2 to
        // 10 that the size test below checks, so the fields accept them.
        TypeOver(d.SpinEditPenWidth, std::to_string(kTyped.penWidth));
        TypeOver(d.SpinEditDotWidth, std::to_string(kTyped.dotWidth));
    }

    // Hides the free function of the same name inside the fixture, so the call needs the leading
    // :: to reach it.
    Look LookOf(int i) const { return ::LookOf(chart->Series().Items(i)); }

    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TKurvex> chart;
    std::vector<std::string> events;
};

TEST_F(SeriesDialogTest, WithoutAMarkedSeriesOnlyAMessage)
{
    // Clicked directly instead of through OpenWith, because no dialog is expected and a queued
    // script would be left unused.
    chart->Toolbar().Button(tbButtonEditSeries)->click();
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{kNoSeries});
    for (const auto& shown : dialogs->Log())
        EXPECT_NE(shown.request, ScriptedDialogs::Request::RunModal);
    // The before handler runs even when nothing is marked; the after handler belongs to an edit
    // that took place and must stay silent here.
    EXPECT_EQ(events, std::vector<std::string>{"before"});
}

TEST_F(SeriesDialogTest, OneMarkedSeriesTakesEveryAttributeWithoutCheckBoxes)
{
    Mark({1});
    // Building the chart may leave both flags set. Clearing them first means that whatever is set
    // at the end comes from the dialog.
    chart->GraphicArea().SetPictureDirty(false);
    chart->GraphicArea().SetLayoutDirty(false);
    OpenWith([&](TKVX_SeriesEditRuntimeDlg& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Serienattribute editieren");
        EXPECT_EQ(d.size(), QSize(426, 262));
        EXPECT_FALSE(d.MultiEdit());
        // A widget counts as visible only while its window is shown, so this check has meaning
        // only inside the script, with the dialog open.
        for (QCheckBox* box : {d.CheckBoxApplyColor, d.CheckBoxApplyPenWidth, d.CheckBoxApplyDotWidth,
                               d.CheckBoxApplyPenStyle, d.CheckBoxApplyBrushStyle})
            EXPECT_FALSE(box->isVisible()) << box->objectName().toStdString();
        EXPECT_TRUE(d.BitBtnUebernehmen->isDefault());
        TypeEverything(d);
        Click(d.BitBtnUebernehmen);
        EXPECT_TRUE(d.isVisible());   // "Übernehmen" keeps the dialog open
        EXPECT_EQ(LookOf(1), kTyped);
        Click(d.BitBtnAbort);
    });
    EXPECT_EQ(LookOf(0), kStart[0]);
    EXPECT_EQ(LookOf(1), kTyped);   // applied before "Abbruch": stays
    EXPECT_EQ(LookOf(2), kStart[2]);
    EXPECT_TRUE(chart->GraphicArea().PictureDirty());
    EXPECT_FALSE(chart->GraphicArea().LayoutDirty());   // a repaint, no new layout
    EXPECT_TRUE(chart->Series().Items(1).Marked());     // the marks stay
    EXPECT_EQ(events, (std::vector<std::string>{"before", "shown", "after"}));
}

// Several marked series: each attribute goes to all of them only when its box is checked.
TEST_F(SeriesDialogTest, SeveralMarkedSeriesTakeWhatTheirBoxesSay)
{
    struct Case {
        const char* what;
        // Pointers to members, because each case opens its own dialog; the box is looked up in
        // that dialog when it is clicked.
        std::vector<QCheckBox * TKVX_SeriesEditRuntimeDlg::*> toggled;   // clicked once
        bool colours, brush, pen, penWidth, dotWidth;                    // taken over
    };
    using D = TKVX_SeriesEditRuntimeDlg;
    // One click reverses a box: the colour box starts unchecked and is switched on, the others
    // start checked and are switched off. The third case therefore leaves only the line width
    // active.
    const Case cases[] = {
        {"boxes as they start", {}, false, true, true, true, true},
        {"colour box checked too", {&D::CheckBoxApplyColor}, true, true, true, true, true},
        {"only the line width",
         {&D::CheckBoxApplyDotWidth, &D::CheckBoxApplyPenStyle, &D::CheckBoxApplyBrushStyle},
         false,
         false,
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the looks in kStart and removes the marks, so that no case sees values applied
        // by the one before it.
        SetUp();
        Mark({0, 1, 2});
        OpenWith([&](D& d) {
            EXPECT_TRUE(d.MultiEdit());
            EXPECT_FALSE(d.CheckBoxApplyColor->isChecked());
            for (QCheckBox* box :
                 {d.CheckBoxApplyPenWidth, d.CheckBoxApplyDotWidth, d.CheckBoxApplyPenStyle, d.CheckBoxApplyBrushStyle})
                EXPECT_TRUE(box->isVisible() && box->isChecked());
            TypeEverything(d);
            for (auto box : c.toggled)
                Click(d.*box);
            Click(d.BitBtnOK);
        });
        for (int i = 0; i < 3; ++i) {
            // In the third case series 1 should end as clMaroon, clYellow, bsCross, psDot, 3, 7:
            // only the 2 has become 3. Series 2 keeps bsClear there, because with its box
            // unchecked the brush is not written back.
            const Look was = kStart[i];
            const Look expected = {
                c.colours ? kTyped.border : was.border,      c.colours ? kTyped.fill : was.fill,
                c.brush ? kTyped.brush : was.brush,          c.pen ? kTyped.pen : was.pen,
                c.penWidth ? kTyped.penWidth : was.penWidth, c.dotWidth ? kTyped.dotWidth : was.dotWidth};
            EXPECT_EQ(LookOf(i), expected) << "series " << i;
        }
    }
}

TEST_F(SeriesDialogTest, TheLowestMarkedSeriesFillsTheDialogAndAClearFillBecomesSolid)
{
    Mark({2});   // the series with the clear fill
    OpenWith([&](TKVX_SeriesEditRuntimeDlg& d) {
        EXPECT_EQ(d.BorderColor(), kStart[2].border);
        EXPECT_EQ(d.FillColor(), kStart[2].fill);
        EXPECT_EQ(d.ComboBoxBrushStyle->currentText().toStdString(), "Farbfüllung");
        EXPECT_EQ(d.ComboBoxPenStyle->currentText().toStdString(), "Strich-Punkt");
        EXPECT_EQ(d.SpinEditPenWidth->value(), 3);
        EXPECT_EQ(d.SpinEditDotWidth->value(), 3);
        Click(d.BitBtnOK);
    });
    // Nothing was edited, yet OK changed bsClear to bsSolid: the list has no entry for a clear
    // fill, shows it as "Farbfüllung", and writes back what it shows.
    EXPECT_EQ(chart->Series().Items(2).BrushStyle(), bsSolid);

    // A new chart, since series 2 now has a solid fill and the marks of the first half must not
    // count.
    SetUp();
    Mark({2});
    Mark({0});   // marked last, numbered lowest
    OpenWith([&](TKVX_SeriesEditRuntimeDlg& d) {
        EXPECT_EQ(d.BorderColor(), kStart[0].border);
        EXPECT_EQ(d.SpinEditDotWidth->value(), kStart[0].dotWidth);
    });
}

TEST_F(SeriesDialogTest, ACancelledColourChoiceKeepsTheColourAndRedrawsThePreview)
{
    Mark({0});
    OpenWith([&](TKVX_SeriesEditRuntimeDlg& d) {
        // The key of a QImage changes when its contents are modified or replaced, so it reveals a
        // repaint even if the new pixels equal the old ones.
        const qint64 before = d.DotPreview().cacheKey();
        Click(d.ShapeFillColor);   // nothing queued: the chooser is cancelled
        ASSERT_FALSE(dialogs->Log().empty());
        EXPECT_EQ(dialogs->Log().back().request, ScriptedDialogs::Request::ChooseColor);
        EXPECT_EQ(dialogs->Log().back().color, kStart[0].fill);   // opened with the field's colour
        EXPECT_EQ(d.FillColor(), kStart[0].fill);
        EXPECT_NE(d.DotPreview().cacheKey(), before);
        // clAqua as red, green and blue; the field shows its colour through the Window role of its
        // palette.
        EXPECT_EQ(d.ShapeFillColor->palette().color(QPalette::Window), QColor(0, 255, 255));
    });
}

TEST_F(SeriesDialogTest, OKAfterUebernehmenAppliesTheSameValuesAgain)
{
    Mark({0, 2});
    int applies = 0;
    OpenWith([&](TKVX_SeriesEditRuntimeDlg& d) {
        // The handler already installed is copied and called from the wrapper, so the values still
        // reach the chart while the calls are counted. The wrapper holds its own copy because it
        // can be called after this local is gone.
        auto apply = d.OnApply;
        d.OnApply = [&, apply](TKVX_SeriesEditRuntimeDlg* s) {
            ++applies;
            apply(s);
        };
        TypeEverything(d);
        // With two series marked the colour box starts unchecked; without this click both would
        // keep their old colours and differ from kTyped.
        Click(d.CheckBoxApplyColor);
        Click(d.BitBtnUebernehmen);
        Click(d.BitBtnOK);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(applies, 2);
    EXPECT_EQ(LookOf(0), kTyped);
    EXPECT_EQ(LookOf(2), kTyped);
    EXPECT_EQ(LookOf(1), kStart[1]);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "shown", "after"}));
}

TEST_F(SeriesDialogTest, EmptyOrLetterFilledSizesChangeNothingElse)
{
    Mark({1});
    OpenWith([&](TKVX_SeriesEditRuntimeDlg& d) {
        TypeOver(d.SpinEditPenWidth, "");
        TypeOver(d.SpinEditDotWidth, "");
        // An empty field reads as a fixed fallback, not as the value of the series: series 1
        // started with widths 2 and 7, but 1 and 5 are read and then applied.
        EXPECT_EQ(d.PenWidth(), 1);
        EXPECT_EQ(d.DotWidth(), 5);
        Click(d.BitBtnUebernehmen);
        EXPECT_EQ(chart->Series().Items(1).PenWidth(), 1);
        EXPECT_EQ(chart->Series().Items(1).DotWidth(), 5);

        // Letters and numbers beyond the range are not taken by the fields.
        TypeOver(d.SpinEditPenWidth, "x9");
        TypeOver(d.SpinEditDotWidth, "99");
        Click(d.BitBtnOK);
    });
    // Only the ranges are checked, since the final numbers depend on which of the typed characters
    // the fields let through.
    const TKVX_Serie& s = chart->Series().Items(1);
    EXPECT_GE(s.PenWidth(), 1);
    EXPECT_LE(s.PenWidth(), 3);
    EXPECT_GE(s.DotWidth(), 2);
    EXPECT_LE(s.DotWidth(), 10);
    EXPECT_EQ(s.BorderColor(), kStart[1].border);
    EXPECT_EQ(s.BrushStyle(), kStart[1].brush);
    EXPECT_TRUE(dialogs->Texts().empty());
}

// The previews are painted with the pens and brushes of the chart's dots, lines and bars.
TEST(SeriesDialogPreview, DrawsDotLineAndBarAsTheChartDoes)
{
    TKVX_SeriesEditRuntimeDlg d;
    d.SetBorderColor(clBlue);
    d.SetFillColor(clRed);
    d.SetDotWidth(6);
    d.SetPenWidth(1);
    d.SetPenStyle(psSolid);
    d.SetBrushStyle(bsSolid);
    const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0);

    const QImage& dot = d.DotPreview();
    // The size is asserted before any pixel is read, because the coordinates below are valid only
    // for an image this large.
    ASSERT_EQ(dot.size(), QSize(33, 33));
    EXPECT_EQ(dot.pixel(10, 10), red);    // filled
    EXPECT_EQ(dot.pixel(7, 10), blue);    // 10 - 6/2: the outline
    EXPECT_EQ(dot.pixel(13, 10), blue);   // 10 + 3, last pixel of the square
    EXPECT_NE(dot.pixel(14, 10), blue);
    EXPECT_NE(dot.pixel(20, 20), red);   // background elsewhere

    const QImage& line = d.LinePreview();
    ASSERT_EQ(line.size(), QSize(81, 33));
    EXPECT_EQ(line.pixel(4, 29), blue);   // (4, h - 4) to (w - 4, 4)
    auto countBlue = [&](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == blue;
        return n;
    };
    // Kept as a number before the pen style changes, so the comparison with the dotted line does
    // not depend on what the reference shows later.
    const int solidLine = countBlue(line);
    d.SetPenStyle(psDot);
    EXPECT_LT(countBlue(d.LinePreview()), solidLine);
    d.SetPenWidth(3);
    EXPECT_GT(countBlue(d.LinePreview()), countBlue(line) / 2);

    // Undoes the wide dotted pen from above; with gaps in the outline the corner pixels checked
    // below need not be blue.
    d.SetPenStyle(psSolid);
    d.SetPenWidth(1);
    const QImage& bar = d.BeamPreview();
    ASSERT_EQ(bar.size(), QSize(81, 57));
    EXPECT_EQ(bar.pixel(20, 5), blue);   // Rectangle(20, 5, w - 20, h - 5)
    // With w = 81 and h = 57 the rectangle ends at 61 and 52. Those edges are exclusive, so the
    // last outline pixel is (60, 51).
    EXPECT_EQ(bar.pixel(60, 51), blue);
    EXPECT_EQ(bar.pixel(40, 28), red);
    d.SetBrushStyle(bsCross);   // a hatch: fill colour lines on the background
    int redPixels = 0, otherPixels = 0;
    // Covers only the inside of the bar, x 21 to 59 and y 6 to 50, so the blue outline is not
    // counted among the other pixels.
    for (int y = 6; y < 51; ++y)
        for (int x = 21; x < 60; ++x)
            (d.BeamPreview().pixel(x, y) == red ? redPixels : otherPixels)++;
    EXPECT_GT(redPixels, 0);
    EXPECT_GT(otherPixels, redPixels);
}

TEST(SeriesDialogLists, MapStylesBothWays)
{
    TKVX_SeriesEditRuntimeDlg d;
    // bsClear comes last on purpose of the check: the list then stands on "Längsgestreift" and has
    // to move back to "Farbfüllung" to pass.
    const std::pair<TBrushStyle, const char*> brushes[] = {
        {bsSolid, "Farbfüllung"},
        {bsFDiagonal, "Diagonalstreifen 1"},
        {bsBDiagonal, "Diagonalstreifen 2"},
        {bsCross, "Gekreuzt"},
        {bsDiagCross, "Diagonal gekreuzt"},
        {bsHorizontal, "Quergestreift"},
        {bsVertical, "Längsgestreift"},
        {bsClear, "Farbfüllung"},
    };
    for (const auto& [style, text] : brushes) {
        d.SetBrushStyle(style);
        EXPECT_EQ(d.ComboBoxBrushStyle->currentText().toStdString(), text);
        // The mapping is reversible except for bsClear, which shares its text with bsSolid and
        // reads back as that.
        EXPECT_EQ(d.BrushStyle(), style == bsClear ? bsSolid : style);
    }
    const std::pair<TPenStyle, const char*> pens[] = {
        {psSolid, "Linie"},
        {psDash, "Striche"},
        {psDot, "Punkte"},
        {psDashDot, "Strich-Punkt"},
        {psDashDotDot, "Strich-Punkt-Punkt"},
    };
    for (const auto& [style, text] : pens) {
        d.SetPenStyle(style);
        EXPECT_EQ(d.ComboBoxPenStyle->currentText().toStdString(), text);
        EXPECT_EQ(d.PenStyle(), style);
    }
    // Index -1 means that nothing is selected in a combo box; both getters must then fall back to
    // solid instead of looking up a missing entry.
    d.ComboBoxBrushStyle->setCurrentIndex(-1);
    d.ComboBoxPenStyle->setCurrentIndex(-1);
    EXPECT_EQ(d.BrushStyle(), bsSolid);
    EXPECT_EQ(d.PenStyle(), psSolid);
}

}   // namespace

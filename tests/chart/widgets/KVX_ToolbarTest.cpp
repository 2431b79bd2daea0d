/*
 * Tests the toolbar above a chart: where its buttons sit, their hints and pictures, the overflow
 * menu for narrow windows, and how presses change the button state and reach the handlers. Button
 * sets and expected positions are given as tables, and the tests walk through all buttons with
 * kAll. A press first changes the state of its group, then reports the button and last the click
 * of the toolbar itself, and a menu entry takes the same path. Where the owner is never shown,
 * AlignToOwner has to be called before positions or overflow are read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "chart/view/KVX_Glyphs.h"
#include "chart/widgets/KVX_Toolbar.h"

namespace {

// This order differs from the one on the bar: tbButtonHundredPercent comes before the XY buttons
// here and after them there, and copy comes before print. Lists collected by walking kAll come out
// in this order, so expected values have to follow it.
constexpr TKVX_ToolbarButton kAll[] = {
    tbButtonLoad,        tbButtonSave,           tbButtonEditArea, tbButtonEditValues,
    tbButtonEditSeries,  tbButtonDots,           tbButtonLines,    tbButtonDotsLines,
    tbButtonBeams,       tbButtonHundredPercent, tbButtonXYDots,   tbButtonXYLines,
    tbButtonXYDotsLines, tbButtonDim2D,          tbButtonDim3D,    tbButtonCopyToClipboard,
    tbButtonPrint,       tbButtonAbout};

TKVX_ToolbarButtons AllButtons()
{
    TKVX_ToolbarButtons s;
    for (auto b : kAll)
        s.Include(b);
    return s;
}

// Sends the event straight to the widget, so its handlers have run by the time this returns. The
// position is in the coordinates of that widget.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt reports the buttons held after the event: the pressed one for a press, none for a
    // release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// ------------------------------------------------------------------ layout

struct LayoutCase {
    const char* name;
    TKVX_ToolbarButtons visible;
    // Counted from the left edge of the toolbar, in pixels.
    std::map<TKVX_ToolbarButton, int> lefts;   // every other button is hidden
};

class ToolbarLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ToolbarLayout, ShownButtonsSitAtTheirLeftEdges)
{
    TKVX_Toolbar bar;
    bar.SetVisibleButtons(GetParam().visible);
    for (auto b : kAll) {
        SCOPED_TRACE(ToolbarButtonName(b));
        const auto it = GetParam().lefts.find(b);
        if (it == GetParam().lefts.end()) {
            EXPECT_FALSE(bar.ButtonShown(b));
            // A button that is not shown has no position worth comparing.
            continue;
        }
        ASSERT_TRUE(bar.ButtonShown(b));
        // Every button is 28 pixels square and starts 4 pixels below the top, so only the left
        // edge differs from case to case.
        EXPECT_EQ(bar.Button(b)->geometry(), QRect(it->second, 4, 28, 28));
    }
}

// Neighbours are 28 pixels apart, and a new group adds a gap of 10. Save at 32 is followed by the
// edit group at 32 + 28 + 10 = 70. The last button starts at 550 and its right-most pixel is 577,
// the number the overflow cases rest on.
const std::map<TKVX_ToolbarButton, int> kFullLayout = {{tbButtonLoad, 4},
                                                       {tbButtonSave, 32},
                                                       {tbButtonEditArea, 70},
                                                       {tbButtonEditValues, 98},
                                                       {tbButtonEditSeries, 126},
                                                       {tbButtonDots, 164},
                                                       {tbButtonLines, 192},
                                                       {tbButtonDotsLines, 220},
                                                       {tbButtonBeams, 248},
                                                       {tbButtonXYDots, 286},
                                                       {tbButtonXYLines, 314},
                                                       {tbButtonXYDotsLines, 342},
                                                       {tbButtonHundredPercent, 380},
                                                       {tbButtonDim2D, 418},
                                                       {tbButtonDim3D, 446},
                                                       {tbButtonPrint, 484},
                                                       {tbButtonCopyToClipboard, 512},
                                                       {tbButtonAbout, 550}};

// tbButtonAbout is expected in every case, whether or not the set names it, so the first two cases
// share one layout. A group with no button shown leaves no gap behind: dots and print end up at 4
// and 4 + 28 + 10 = 42, and with an empty set the information button moves to the left edge.
INSTANTIATE_TEST_SUITE_P(
    Sets, ToolbarLayout,
    ::testing::Values(
        LayoutCase{"AllButAbout", AllButtons() - TKVX_ToolbarButtons{tbButtonAbout}, kFullLayout},
        LayoutCase{"AllWithAbout", AllButtons(), kFullLayout},
        LayoutCase{"DotsAndPrint",
                   {tbButtonDots, tbButtonPrint},
                   {{tbButtonDots, 4}, {tbButtonPrint, 42}, {tbButtonAbout, 80}}},
        // The first button of a group hidden: the gap goes to the next shown one.
        LayoutCase{"LinesAndCopy",
                   {tbButtonLines, tbButtonBeams, tbButtonCopyToClipboard},
                   {{tbButtonLines, 4}, {tbButtonBeams, 32}, {tbButtonCopyToClipboard, 70}, {tbButtonAbout, 108}}},
        LayoutCase{"Empty", {}, {{tbButtonAbout, 4}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Toolbar, StartsWithAllButAboutAndAlwaysShowsTheInformationButton)
{
    TKVX_Toolbar bar;
    // VisibleButtons returns the set as it was given. The information button is shown without
    // being in it, so this set and ButtonShown may differ for that one button.
    EXPECT_EQ(bar.VisibleButtons(), AllButtons() - TKVX_ToolbarButtons{tbButtonAbout});
    EXPECT_TRUE(bar.ButtonShown(tbButtonAbout));
    bar.SetVisibleButtons({tbButtonSave});
    EXPECT_TRUE(bar.ButtonShown(tbButtonAbout));
    EXPECT_FALSE(bar.ButtonShown(tbButtonLoad));
    bar.SetVisibleButtons(AllButtons());
    EXPECT_TRUE(bar.ButtonShown(tbButtonLoad));
    EXPECT_EQ(bar.VisibleButtons(), AllButtons());
}

TEST(Toolbar, LiesAlongTheTopOfItsOwnerOverTheWholeWidth)
{
    QWidget owner;
    owner.resize(300, 200);
    auto* bar = new TKVX_Toolbar(&owner);
    owner.show();
    // 36 pixels are the 28 of a button with 4 above and 4 below. The height stays the same however
    // tall the owner is.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 300, 36));
    owner.resize(450, 120);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 450, 36));
}

// ------------------------------------------------------------------ hints and glyphs

TEST(Toolbar, HintsAreTheGermanTexts)
{
    // The overflow menu uses these texts for its entries, and a test below finds entries by them.
    // Two equal hints would make that search return the wrong button.
    const std::map<TKVX_ToolbarButton, std::string> hints = {
        {tbButtonLoad, "Einstellungen & Daten laden"},
        {tbButtonSave, "Einstellungen & Daten speichern"},
        {tbButtonEditArea, "Achseneinstellungen etc. editieren"},
        {tbButtonEditValues, "Werte editieren"},
        {tbButtonEditSeries, "Serien editieren"},
        {tbButtonDots, "Punktdiagramm"},
        {tbButtonLines, "Liniendiagramm"},
        {tbButtonDotsLines, "Punkt-Linien-Diagramm"},
        {tbButtonBeams, "Balkendiagramm"},
        {tbButtonXYDots, "Punktdiagramm in XY-Darstellung"},
        {tbButtonXYLines, "Liniendiagramm in XY-Darstellung"},
        {tbButtonXYDotsLines, "Punkt-Linien-Diagramm in XY-Darstellung"},
        {tbButtonHundredPercent, "Balken in Hundert-Prozent-Darstellung"},
        {tbButtonDim2D, "2D-Darstellung aktivieren"},
        {tbButtonDim3D, "3D-Darstellung aktivieren"},
        {tbButtonPrint, "Grafik drucken"},
        {tbButtonCopyToClipboard, "Grafik in Datei oder Zwischenablage exportieren"},
        {tbButtonAbout, "Info zur Kurvex anzeigen"}};
    TKVX_Toolbar bar;
    for (const auto& [b, hint] : hints)
        EXPECT_EQ(bar.Hint(b), hint) << ToolbarButtonName(b);
}

TEST(ToolbarGlyphs, EveryPictureHoldsTwo26PixelGlyphsInTheSixteenClassicColours)
{
    // qRgb sets the alpha byte to 255. The pixels read below are brought to the same form, as
    // otherwise equal colours would not compare equal.
    const QSet<QRgb> classic = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                                qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
                                qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                                qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    QSet<QString> seen;
    for (auto b : kAll) {
        SCOPED_TRACE(ToolbarButtonName(b));
        const QString name = QString::fromStdString(ToolbarGlyphResource(b));
        // No two buttons may share a picture, so a name that turns up again is an error.
        EXPECT_FALSE(seen.contains(name));
        seen.insert(name);
        const QImage img = QImage(name).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        // Two glyphs of 26 by 26 side by side, the normal one on the left and the disabled one on
        // the right.
        ASSERT_EQ(img.size(), QSize(52, 26));
        QSet<QRgb> colours;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 52; ++x)
                colours.insert(img.pixel(x, y) | 0xFF000000u);
        EXPECT_LE(colours.size(), 16);
        for (QRgb c : colours)
            EXPECT_TRUE(classic.contains(c)) << std::hex << c;
        // Both halves carry a drawing, and the disabled one is not a copy.
        const QImage normal = img.copy(0, 0, 26, 26), disabled = img.copy(26, 0, 26, 26);
        // The pixel at the lower left is the background colour, and it serves for both halves.
        // Whatever differs from it counts as drawing.
        const QRgb key = img.pixel(0, 25);
        EXPECT_NE(normal, disabled);
        int inkNormal = 0, inkDisabled = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 26; ++x) {
                inkNormal += normal.pixel(x, y) != key;
                inkDisabled += disabled.pixel(x, y) != key;
            }
        // More than 40 of the 676 pixels have to be drawn, which rules out an empty or nearly
        // empty half.
        EXPECT_GT(inkNormal, 40);
        EXPECT_GT(inkDisabled, 40);
    }
}

TEST(ToolbarGlyphs, ADisabledButtonShowsTheRightHalfOfItsPicture)
{
    TKVX_Toolbar bar;
    TKVX_SpeedButton* print = bar.Button(tbButtonPrint);
    const QImage picture(QString::fromStdString(ToolbarGlyphResource(tbButtonPrint)));
    const QRgb key = picture.pixel(0, 25);
    // Lists row by row which pixels are drawn. In the picture file that means different from the
    // background colour, in the finished glyph not fully transparent, and there the key is
    // ignored. The comparison thus covers the shape of the glyph and not its colours.
    auto opaqueMask = [](const QImage& img, QRgb transparentKey, bool fromPicture) {
        std::vector<bool> mask;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 26; ++x)
                mask.push_back(fromPicture ? img.pixel(x, y) != transparentKey : qAlpha(img.pixel(x, y)) != 0);
        return mask;
    };
    const QImage left = picture.copy(0, 0, 26, 26), right = picture.copy(26, 0, 26, 26);

    // The enabled state has to be compared before the button is disabled, because CurrentGlyph
    // follows the state at the time of the call.
    EXPECT_EQ(opaqueMask(print->CurrentGlyph().toImage(), 0, false), opaqueMask(left, key, true));
    bar.SetButtonEnabled(tbButtonPrint, false);
    EXPECT_FALSE(bar.ButtonEnabled(tbButtonPrint));
    EXPECT_EQ(opaqueMask(print->CurrentGlyph().toImage(), 0, false), opaqueMask(right, key, true));
}

// ------------------------------------------------------------------ overflow

struct OverflowCase {
    int width;
    std::vector<TKVX_ToolbarButton> overflowed;   // in layout order
};

TEST(ToolbarOverflow, ButtonsBeyondTheRightEndAreReachedThroughTheOverflowMenu)
{
    // The default buttons end at 577; the overflow button takes the last 16 pixels
    // before the bevel when they do not fit.
    const OverflowCase cases[] = {
        {700, {}},
        {579, {}},
        {578, {tbButtonAbout}},
        {425, {tbButtonDim2D, tbButtonDim3D, tbButtonPrint, tbButtonCopyToClipboard, tbButtonAbout}},   // Netzkart
        {377,
         {tbButtonXYDotsLines, tbButtonHundredPercent, tbButtonDim2D, tbButtonDim3D, tbButtonPrint,
          tbButtonCopyToClipboard, tbButtonAbout}},   // Folgenschau
    };
    for (const OverflowCase& k : cases) {
        SCOPED_TRACE(k.width);
        QWidget owner;
        owner.resize(k.width, 200);
        // Declared after its owner, the toolbar is destroyed first and leaves the list of children
        // in time. In the other order the owner would try to delete an object on the stack.
        TKVX_Toolbar bar(&owner);
        bar.AlignToOwner();
        QToolButton* more = bar.OverflowButton();
        ASSERT_NE(more, nullptr);
        // isHidden is asked because the owner is never shown. isVisible would be false for every
        // child and tell nothing.
        EXPECT_EQ(!more->isHidden(), !k.overflowed.empty());
        std::vector<TKVX_ToolbarButton> overflowed;
        for (const auto b : kAll) {
            // A button in the overflow menu still counts as shown. ButtonShown says that it
            // belongs to the toolbar, ButtonOverflowed where it is found.
            EXPECT_TRUE(bar.ButtonShown(b) || b == tbButtonAbout);
            if (bar.ButtonOverflowed(b))
                overflowed.push_back(b);
            // A button is on the bar or in the menu, never both, never cut.
            EXPECT_EQ(bar.Button(b)->isHidden(), !bar.ButtonShown(b) || bar.ButtonOverflowed(b));
            if (!bar.Button(b)->isHidden()) {
                EXPECT_LT(bar.Button(b)->geometry().right(), more->isHidden() ? k.width - 1 : more->x());
            }
        }
        // The buttons were collected in the order of kAll, and the expected lists follow the bar.
        // An overflowed button is hidden but keeps its place in the layout, so its x still gives
        // the right order.
        std::sort(overflowed.begin(), overflowed.end(),
                  [&](auto a, auto b) { return bar.Button(a)->x() < bar.Button(b)->x(); });
        EXPECT_EQ(overflowed, k.overflowed);
        if (k.overflowed.empty())
            continue;
        // 16 pixels for the button and 1 for the bevel make 17.
        EXPECT_EQ(more->geometry(), QRect(k.width - 17, 4, 16, 28));
        const QList<QAction*> actions = more->menu()->actions();
        // The loop below indexes the expected list by action, so the two sizes must agree before
        // it starts.
        ASSERT_EQ(actions.size(), qsizetype(k.overflowed.size()));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            EXPECT_EQ(actions[i]->text().toStdString(), bar.Hint(k.overflowed[size_t(i)]));
            EXPECT_FALSE(actions[i]->icon().isNull());
        }
    }
}

TEST(ToolbarOverflow, AMenuEntryIsTheButtonsOwnClick)
{
    QWidget owner;
    // At this width both dimension buttons, print, copy and information are in the menu, which are
    // the entries used below.
    owner.resize(425, 200);
    TKVX_Toolbar bar(&owner);
    bar.AlignToOwner();
    bar.SetButtonDown(tbButtonDim2D, true);
    std::vector<std::string> events;
    bar.OnButtonClick = [&](TKVX_Toolbar*, TKVX_ToolbarButton b) { events.push_back(ToolbarButtonName(b)); };
    bar.OnClick = [&](QWidget*) { events.push_back("click"); };
    QMenu* menu = bar.OverflowButton()->menu();
    // The entries take over the state of their buttons when the menu is about to open. The signal
    // is sent by hand because the menu never appears on screen; without it they could show an
    // older state.
    emit menu->aboutToShow();
    // Looks the entry up anew at each call, so no pointer is kept while the menu is brought up to
    // date. The cast gives both return statements the same type, which the lambda needs.
    auto action = [&](TKVX_ToolbarButton b) {
        for (QAction* a : menu->actions())
            if (a->text().toStdString() == bar.Hint(b))
                return a;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(action(tbButtonDim3D), nullptr);
    EXPECT_TRUE(action(tbButtonDim2D)->isChecked());
    action(tbButtonDim3D)->trigger();
    // One report of the button and one click, in the same order as for a press on the bar.
    EXPECT_EQ(events, (std::vector<std::string>{"tbButtonDim3D", "click"}));
    // The group follows as after a press on the bar.
    EXPECT_TRUE(bar.ButtonDown(tbButtonDim3D));
    EXPECT_FALSE(bar.ButtonDown(tbButtonDim2D));

    // A disabled button's entry is disabled too.
    bar.SetButtonEnabled(tbButtonPrint, false);
    emit menu->aboutToShow();
    EXPECT_FALSE(action(tbButtonPrint)->isEnabled());

    // Wider again: everything back on the bar.
    owner.resize(700, 200);
    // A widget that was never shown gets its resize event only once it is shown, so the toolbar
    // has to be aligned by hand.
    bar.AlignToOwner();
    EXPECT_TRUE(bar.OverflowButton()->isHidden());
    EXPECT_FALSE(bar.Button(tbButtonAbout)->isHidden());
}

// ------------------------------------------------------------------ clicks

TEST(ToolbarClicks, EveryButtonReportsItselfAndThenTheToolbarsClick)
{
    TKVX_Toolbar bar;
    bar.SetVisibleButtons(AllButtons());
    std::vector<std::string> events;
    // The handlers append to one shared list, which makes their order part of the check.
    bar.OnButtonClick = [&](TKVX_Toolbar* sender, TKVX_ToolbarButton b) {
        EXPECT_EQ(sender, &bar);
        events.push_back(ToolbarButtonName(b));
    };
    bar.OnClick = [&](QWidget* sender) {
        EXPECT_EQ(sender, &bar);
        events.push_back("click");
    };
    for (auto b : kAll) {
        // Emptied for each button, so that a late or doubled report cannot be taken for one of the
        // next button.
        events.clear();
        bar.Button(b)->click();
        EXPECT_EQ(events, (std::vector<std::string>{ToolbarButtonName(b), "click"}));
    }
}

TEST(ToolbarClicks, ADisabledButtonReportsNothing)
{
    TKVX_Toolbar bar;
    int calls = 0;
    bar.OnButtonClick = [&](TKVX_Toolbar*, TKVX_ToolbarButton) { ++calls; };
    bar.OnClick = [&](QWidget*) { ++calls; };
    bar.SetButtonEnabled(tbButtonLoad, false);
    // The button is tried both ways, by a call of click and by real mouse events, since the two
    // enter Qt at different points.
    bar.Button(tbButtonLoad)->click();
    SendMouse(bar.Button(tbButtonLoad), QEvent::MouseButtonPress, {5, 5});
    SendMouse(bar.Button(tbButtonLoad), QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(calls, 0);
}

TEST(ToolbarClicks, MouseOnAButtonReachesTheOwnerInToolbarCoordinatesOnce)
{
    TKVX_Toolbar bar;
    std::vector<std::string> events;
    // Builds a handler that notes its name, the position and whether the sender was something
    // other than the toolbar. The list is captured by reference and has to live as long as the
    // handlers are used.
    auto record = [&](const char* what) {
        return [&events, what](QWidget* sender, TMouseButton, TShiftState, int x, int y) {
            events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y)
                             + (sender->inherits("TKVX_Toolbar") ? "" : " (not from the toolbar)"));
        };
    };
    bar.OnMouseDown = record("down");
    bar.OnMouseUp = record("up");
    bar.OnButtonClick = [&](TKVX_Toolbar*, TKVX_ToolbarButton b) { events.push_back(ToolbarButtonName(b)); };
    bar.OnClick = [&](QWidget*) { events.push_back("click"); };

    TKVX_SpeedButton* save = bar.Button(tbButtonSave);   // at left 32, top 4
    SendMouse(save, QEvent::MouseButtonPress, {5, 6});
    SendMouse(save, QEvent::MouseButtonRelease, {5, 6});
    // The button lies at (32, 4), so its point (5, 6) is (37, 10) on the toolbar. Each event
    // appears once; if the button also let it through to its parent, the list would hold it twice.
    // The mouse-up comes before the report of the button.
    EXPECT_EQ(events, (std::vector<std::string>{"down 37,10", "up 37,10", "tbButtonSave", "click"}));

    // On the toolbar itself, outside any button.
    bar.resize(700, 36);
    events.clear();
    SendMouse(&bar, QEvent::MouseButtonPress, {600, 20});
    SendMouse(&bar, QEvent::MouseButtonRelease, {600, 20});
    // The toolbar reports its click here too, but with no button name before it.
    EXPECT_EQ(events, (std::vector<std::string>{"down 600,20", "up 600,20", "click"}));
}

TEST(ToolbarClicks, ARightClickOnAButtonIsNoPress)
{
    TKVX_Toolbar bar;
    int downs = 0, presses = 0;
    // The right button still reaches the owner as a mouse-down, while the toolbar button neither
    // reports nor changes its state.
    bar.OnMouseDown = [&](QWidget*, TMouseButton b, TShiftState, int, int) {
        EXPECT_EQ(b, mbRight);
        ++downs;
    };
    bar.OnButtonClick = [&](TKVX_Toolbar*, TKVX_ToolbarButton) { ++presses; };
    SendMouse(bar.Button(tbButtonDots), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    SendMouse(bar.Button(tbButtonDots), QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(bar.ButtonDown(tbButtonDots));
}

// ------------------------------------------------------------------ groups and state

std::vector<TKVX_ToolbarButton> DownButtons(const TKVX_Toolbar& bar)
{
    // Follows the order of kAll and not the order of the presses, so the expected lists name the
    // type button before the dimension button.
    std::vector<TKVX_ToolbarButton> down;
    for (auto b : kAll)
        if (bar.ButtonDown(b))
            down.push_back(b);
    return down;
}

TEST(ToolbarGroups, TypeAndDimensionButtonsStayDownOnePerGroup)
{
    TKVX_Toolbar bar;
    // A new toolbar knows no chart yet, so neither group has a button down.
    EXPECT_TRUE(DownButtons(bar).empty());

    bar.Button(tbButtonDots)->click();
    bar.Button(tbButtonDim2D)->click();
    EXPECT_EQ(DownButtons(bar), (std::vector{tbButtonDots, tbButtonDim2D}));

    bar.Button(tbButtonLines)->click();
    // The press on lines released dots but left the dimension group as it was.
    EXPECT_EQ(DownButtons(bar), (std::vector{tbButtonLines, tbButtonDim2D}));

    // Across the layout gaps the type buttons are still one group.
    bar.Button(tbButtonHundredPercent)->click();
    bar.Button(tbButtonDim3D)->click();
    EXPECT_EQ(DownButtons(bar), (std::vector{tbButtonHundredPercent, tbButtonDim3D}));

    // Pressed again, a button of these groups stays down.
    bar.Button(tbButtonDim3D)->click();
    bar.Button(tbButtonHundredPercent)->click();
    EXPECT_EQ(DownButtons(bar), (std::vector{tbButtonHundredPercent, tbButtonDim3D}));

    // Plain buttons spring back and leave the groups alone.
    bar.Button(tbButtonLoad)->click();
    bar.Button(tbButtonPrint)->click();
    // Setting such a button down from code has no lasting effect either, since it belongs to
    // neither group.
    bar.SetButtonDown(tbButtonSave, true);
    EXPECT_EQ(DownButtons(bar), (std::vector{tbButtonHundredPercent, tbButtonDim3D}));
}

struct StateCase {
    TKVX_GraphicType type;
    TKVX_Dimension dimension;
    // Both lists are in the order of kAll, as they are compared with lists collected from it.
    std::vector<TKVX_ToolbarButton> down;
    std::vector<TKVX_ToolbarButton> disabled;
};

class ToolbarState : public ::testing::TestWithParam<StateCase> {};

TEST_P(ToolbarState, ShowsTypeAndDimension)
{
    TKVX_Toolbar bar;
    // Start from a state that every case must change.
    bar.ShowChartState(gtXYDotsLines, dim3D);
    // The first call disables both bar buttons, and this one has to enable them again and disable
    // tbButtonDim3D. A case in 3D then has to undo that in turn, so buttons that are disabled but
    // never enabled again are noticed.
    bar.ShowChartState(gtBeams, dim2D);
    bar.ShowChartState(GetParam().type, GetParam().dimension);
    EXPECT_EQ(DownButtons(bar), GetParam().down);
    std::vector<TKVX_ToolbarButton> disabled;
    for (auto b : kAll)
        if (!bar.ButtonEnabled(b))
            disabled.push_back(b);
    EXPECT_EQ(disabled, GetParam().disabled);
}

// Bars and 3D exclude each other. In 3D the two bar types are disabled, and with a bar type the 3D
// button is; the other types in 2D leave everything enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolbarState,
    ::testing::Values(
        StateCase{gtDots, dim2D, {tbButtonDots, tbButtonDim2D}, {}},
        StateCase{gtLines, dim3D, {tbButtonLines, tbButtonDim3D}, {tbButtonBeams, tbButtonHundredPercent}},
        StateCase{gtDotsLines, dim2D, {tbButtonDotsLines, tbButtonDim2D}, {}},
        StateCase{gtBeams, dim2D, {tbButtonBeams, tbButtonDim2D}, {tbButtonDim3D}},
        StateCase{gtHundredPercentBeams, dim2D, {tbButtonHundredPercent, tbButtonDim2D}, {tbButtonDim3D}},
        StateCase{gtXYDots, dim3D, {tbButtonXYDots, tbButtonDim3D}, {tbButtonBeams, tbButtonHundredPercent}},
        StateCase{gtXYLines, dim2D, {tbButtonXYLines, tbButtonDim2D}, {}},
        StateCase{gtXYDotsLines, dim2D, {tbButtonXYDotsLines, tbButtonDim2D}, {}}));

TEST(ToolbarGroups, StateSurvivesANewLayout)
{
    TKVX_Toolbar bar;
    bar.ShowChartState(gtXYLines, dim3D);
    bar.SetButtonEnabled(tbButtonSave, false);
    // This hides the 3D button and the save button while they hold their state. Hiding must not
    // reset a button, so both are expected unchanged once all buttons are back.
    bar.SetVisibleButtons({tbButtonXYLines});
    bar.SetVisibleButtons(AllButtons());
    EXPECT_EQ(DownButtons(bar), (std::vector{tbButtonXYLines, tbButtonDim3D}));
    EXPECT_FALSE(bar.ButtonEnabled(tbButtonSave));
    // Disabled by the 3D state set at the start, not by a call for this button.
    EXPECT_FALSE(bar.ButtonEnabled(tbButtonBeams));
}

}   // namespace

/*
 * Lays glyph buttons out in a bar and turns clicks on them into toolbar events. kLayout fixes
 * their order, gaps and groups; ConfigButtons walks it and sets up the laid-out buttons, then
 * PlaceOverflow hides those past the right end, which the overflow menu offers instead. A click
 * first settles the group state in TKVX_SpeedButton::Pressed and then reaches ButtonClicked. The
 * arrays buttons_, laidOut_ and overflowed_ are indexed by enumeration member, not by layout
 * position. ShowChartState sets the buttons from outside without causing clicks.
 */
#include "chart/widgets/KVX_Toolbar.h"

#include <QKeySequence>

#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QString>
#include <QToolButton>

#include <algorithm>

#include "chart/view/KVX_Glyphs.h"
#include "platform/Color.h"
#include "platform/Exception.h"

namespace {

struct ButtonEntry {
    TKVX_ToolbarButton member;
    // UTF-8; serves as tooltip, accessible name and text in the overflow menu.
    const char* hint;
    // 0 is a plain push button. Group 1 holds the chart types and group 2 the dimensions, each
    // with at most one button down.
    int group;
    // When false, a click on the button that is down leaves it down, so clicking cannot empty the
    // group.
    bool allowAllUp;
    bool startsGroup;   // a gap in front of it
};

// Layout order.
constexpr ButtonEntry kLayout[TKVX_Toolbar::kButtonCount] = {
    {tbButtonLoad, "Einstellungen & Daten laden", 0, true, true},
    {tbButtonSave, "Einstellungen & Daten speichern", 0, true, false},
    {tbButtonEditArea, "Achseneinstellungen etc. editieren", 0, true, true},
    {tbButtonEditValues, "Werte editieren", 0, true, false},
    {tbButtonEditSeries, "Serien editieren", 0, true, false},
    {tbButtonDots, "Punktdiagramm", 1, false, true},
    {tbButtonLines, "Liniendiagramm", 1, false, false},
    {tbButtonDotsLines, "Punkt-Linien-Diagramm", 1, false, false},
    {tbButtonBeams, "Balkendiagramm", 1, false, false},
    {tbButtonXYDots, "Punktdiagramm in XY-Darstellung", 1, false, true},
    {tbButtonXYLines, "Liniendiagramm in XY-Darstellung", 1, false, false},
    {tbButtonXYDotsLines, "Punkt-Linien-Diagramm in XY-Darstellung", 1, false, false},
    {tbButtonHundredPercent, "Balken in Hundert-Prozent-Darstellung", 1, false, true},
    {tbButtonDim2D, "2D-Darstellung aktivieren", 2, false, true},
    {tbButtonDim3D, "3D-Darstellung aktivieren", 2, false, false},
    {tbButtonPrint, "Grafik drucken", 0, true, true},
    {tbButtonCopyToClipboard, "Grafik in Datei oder Zwischenablage exportieren", 0, true, false},
    {tbButtonAbout, "Info zur Kurvex anzeigen", 0, true, true},
};

// Keys of the buttons' functions while the chart has the focus, as a German keyboard names them.
struct ShortcutEntry {
    TKVX_ToolbarButton member;
    // Goes to the menu action as a key sequence; the text below is what the tooltip shows. The two
    // must be changed together.
    QKeyCombination keys;
    const char* text;
};
const ShortcutEntry kShortcuts[] = {
    {tbButtonLoad, Qt::CTRL | Qt::Key_O, "Strg+O"},
    {tbButtonSave, Qt::CTRL | Qt::Key_S, "Strg+S"},
    {tbButtonPrint, Qt::CTRL | Qt::Key_P, "Strg+P"},
    {tbButtonCopyToClipboard, Qt::CTRL | Qt::Key_E, "Strg+E"},
    {tbButtonEditValues, Qt::CTRL | Qt::Key_T, "Strg+T"},
    {tbButtonEditSeries, QKeyCombination(Qt::Key_F2), "F2"},
    {tbButtonEditArea, Qt::CTRL | Qt::SHIFT | Qt::Key_A, "Strg+Umschalt+A"},
};

QColor Rgb(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb)));
}

void SetClassicPalette(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Rgb(clBtnFace));
    pal.setColor(QPalette::Button, Rgb(clBtnFace));
    pal.setColor(QPalette::Light, Rgb(clBtnHighlight));
    pal.setColor(QPalette::Midlight, Rgb(cl3DLight));
    pal.setColor(QPalette::Mid, Rgb(clBtnShadow));
    pal.setColor(QPalette::Dark, Rgb(clBtnShadow));
    pal.setColor(QPalette::Shadow, Rgb(cl3DDkShadow));
    pal.setColor(QPalette::WindowText, Rgb(clBtnText));
    w->setPalette(pal);
}

// Both edges of a one-pixel bevel: raised = light at top and left.
void DrawBevel(QPainter& p, const QRect& r, bool raised)
{
    const QColor light = Rgb(clBtnHighlight), dark = Rgb(clBtnShadow);
    // The first two lines stop one pixel short, which leaves the top-right and bottom-left corners
    // to the second colour.
    p.setPen(raised ? light : dark);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(raised ? dark : light);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}   // namespace

// ------------------------------------------------------------------ TKVX_SpeedButton

TKVX_SpeedButton::TKVX_SpeedButton(QWidget* parent) : QAbstractButton(parent)
{
    // A click must not take the focus from the chart, whose shortcuts work only while it has it.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(28, 28);
    // Connected first, so the group's state is settled before anyone hears of the click.
    connect(this, &QAbstractButton::clicked, this, &TKVX_SpeedButton::Pressed);
}

// Calling this again with the same group changes nothing, so a new layout pass keeps the down
// state. A button that is down when it enters another group releases the one that was down there;
// group 0 has no lasting down state.
void TKVX_SpeedButton::SetGroupIndex(int group)
{
    if (group == groupIndex_)
        return;
    groupIndex_ = group;
    if (groupIndex_ == 0)
        down_ = false;
    else if (down_)
        ReleaseOthers();
}

// Sets the state from code: no click is emitted, and AllowAllUp is not consulted, so a group can
// be emptied this way. In group 0 the button stays up whatever is asked.
void TKVX_SpeedButton::SetDown(bool down)
{
    if (groupIndex_ == 0)
        down = false;
    if (down == down_)
        return;
    down_ = down;
    if (down_)
        ReleaseOthers();
    update();
}

void TKVX_SpeedButton::ReleaseOthers()
{
    if (groupIndex_ == 0 || !parentWidget())
        return;
    // Only direct children of the same parent count as the group. The others' down_ is written
    // directly, and just those that change are redrawn.
    for (TKVX_SpeedButton* other : parentWidget()->findChildren<TKVX_SpeedButton*>(Qt::FindDirectChildrenOnly)) {
        if (other != this && other->groupIndex_ == groupIndex_ && other->down_) {
            other->down_ = false;
            other->update();
        }
    }
}

// Runs on every click before the toolbar hears of it. With the dots button down, a click on the
// lines button puts that down and releases dots; a second click on it changes nothing, as its
// group does not allow all up, but the click is still reported.
void TKVX_SpeedButton::Pressed()
{
    if (groupIndex_ == 0)
        return;
    if (!down_)
        SetDown(true);
    else if (allowAllUp_)
        SetDown(false);
}

// The picture must not be null, because its bottom-left pixel is read; ConfigButtons checks this
// before the call.
void TKVX_SpeedButton::SetGlyph(const QImage& picture)
{
    // Four bytes a pixel, which the cast of the scan line to QRgb relies on. Writing through
    // scanLine detaches the image, so the caller's picture keeps its pixels.
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    // Taken before the loop, which clears this very pixel. The comparison covers all four
    // channels, so a nearly equal colour stays opaque.
    const QRgb key = img.pixel(0, img.height() - 1);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    // A picture 32 wide gives two glyphs of 16; with an odd width the last column is dropped.
    const int w = img.width() / 2;
    normal_ = QPixmap::fromImage(img.copy(0, 0, w, img.height()));
    disabled_ = QPixmap::fromImage(img.copy(w, 0, w, img.height()));
    update();
}

// With null pixmaps, paintEvent draws the face and edges but no picture.
void TKVX_SpeedButton::ClearGlyph()
{
    normal_ = QPixmap();
    disabled_ = QPixmap();
    update();
}

void TKVX_SpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // down_ is the lasting group state, isDown() Qt's own state while the mouse holds the button;
    // either one makes it look pressed.
    const bool sunken = down_ || (isDown() && isEnabled());
    if (down_ && !isDown()) {
        // A button that stays down shows a dithered face, as such buttons always have.
        p.fillRect(r.adjusted(1, 1, -1, -1), QBrush(Rgb(clBtnHighlight), Qt::Dense4Pattern));
    }
    if (sunken)
        DrawBevel(p, r, false);
    else if (hovered_ && isEnabled())
        DrawBevel(p, r, true);

    const QPixmap glyph = CurrentGlyph();
    if (!glyph.isNull()) {
        // A glyph of 16 by 16 sits at 6, 6 in the 28 by 28 button and moves to 7, 7 while sunken.
        QPoint at((r.width() - glyph.width()) / 2, (r.height() - glyph.height()) / 2);
        if (sunken)
            at += QPoint(1, 1);
        p.drawPixmap(at, glyph);
    }
}

void TKVX_SpeedButton::mousePressEvent(QMouseEvent* e)
{
    QAbstractButton::mousePressEvent(e);
    ForwardMouse(OnMouseDown, this, e);
    e->accept();   // the toolbar hears of it through the forwarding, not a second time
}

void TKVX_SpeedButton::mouseReleaseEvent(QMouseEvent* e)
{
    // Before the base class, which emits the click: a listener hears mouse down, mouse up, then
    // click.
    ForwardMouse(OnMouseUp, this, e);
    QAbstractButton::mouseReleaseEvent(e);   // the click, if any
    e->accept();
}

void TKVX_SpeedButton::mouseMoveEvent(QMouseEvent* e)
{
    QAbstractButton::mouseMoveEvent(e);
    ForwardMouse(OnMouseMove, this, e);
    // An event that is not accepted would go on to the toolbar, which would then report the same
    // move twice.
    e->accept();
}

void TKVX_SpeedButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (OnDblClick)
        OnDblClick(this);
    // Qt sends the second press of a double click as this event instead of a press. Passing it on
    // as one keeps OnMouseDown paired with OnMouseUp and lets the second release click again.
    mousePressEvent(e);
}

void TKVX_SpeedButton::enterEvent(QEnterEvent* e)
{
    // paintEvent draws the raised edge only while this is set, so both changes of it need a
    // redraw.
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void TKVX_SpeedButton::leaveEvent(QEvent* e)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// ------------------------------------------------------------------ TKVX_Toolbar

TKVX_Toolbar::TKVX_Toolbar(QWidget* owner) : QFrame(owner), TKVX_ChartBar(this)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    SetClassicPalette(this);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setGeometry(0, 0, owner ? owner->contentsRect().width() : 0, kHeight);

    // Relies on the enumeration running without gaps from tbButtonLoad to tbButtonAbout, as each
    // value is an index into buttons_. The buttons start hidden; ConfigButtons shows those that
    // are laid out.
    for (int m = tbButtonLoad; m <= tbButtonAbout; ++m) {
        const auto member = static_cast<TKVX_ToolbarButton>(m);
        visibleButtons_.Include(member);
        buttons_[member] = new TKVX_SpeedButton(this);
        buttons_[member]->hide();
    }
    // Not part of the set, yet ConfigButtons lays it out regardless of the set.
    visibleButtons_.Exclude(tbButtonAbout);
    overflow_ = new QToolButton(this);
    overflow_->setObjectName("Overflow");
    overflow_->setAutoRaise(true);
    overflow_->setFocusPolicy(Qt::NoFocus);
    overflow_->setText(QString::fromUtf8("»"));
    overflow_->setToolTip(QString::fromUtf8("Weitere Schaltflächen"));
    overflow_->setPopupMode(QToolButton::InstantPopup);
    overflow_->setMenu(new QMenu(overflow_));
    // The state of the buttons may have changed since the menu was filled.
    connect(overflow_->menu(), &QMenu::aboutToShow, this, &TKVX_Toolbar::FillOverflowMenu);
    overflow_->hide();
    // Only now, because placing the bar ends in PlaceOverflow, which needs the buttons, the
    // overflow button and its menu.
    WatchOwner();
    ConfigButtons();
}

void TKVX_Toolbar::SetVisibleButtons(TKVX_ToolbarButtons buttons)
{
    if (buttons == visibleButtons_)
        return;
    visibleButtons_ = buttons;
    ConfigButtons();
}

void TKVX_Toolbar::ConfigButtons()
{
    constexpr int kGroupGap = 10, kStep = 28;
    // The gap of the first group brings this to 4, the left margin. With only load and lines
    // visible, load stands at 4, lines at 4 + 28 + 10 = 42 and the information button at 80.
    int x = -6;
    bool newGroup = true;
    for (const ButtonEntry& entry : kLayout) {
        TKVX_SpeedButton* b = buttons_[entry.member];
        // Carried over hidden buttons, so a group without a shown button adds no gap.
        if (entry.startsGroup)
            newGroup = true;
        laidOut_[entry.member] = entry.member == tbButtonAbout || visibleButtons_.Contains(entry.member);
        if (!laidOut_[entry.member]) {
            b->hide();
            continue;
        }
        if (newGroup) {
            x += kGroupGap;
            newGroup = false;
        }
        b->setGeometry(x, 4, 28, 28);
        QString tip = QString::fromUtf8(entry.hint);
        // Gives for example "Werte editieren (Strg+T)". Buttons without a shortcut get the bare
        // hint, and the accessible name below leaves the keys out for all of them.
        if (const char* keys = ShortcutText(entry.member))
            tip += QStringLiteral(" (") + QString::fromUtf8(keys) + QLatin1Char(')');
        b->setToolTip(tip);
        b->setAccessibleName(QString::fromUtf8(entry.hint));
        // A button belongs to its group only from here on; one that has never been laid out is
        // still in group 0 and cannot be put down.
        b->SetGroupIndex(entry.group);
        b->SetAllowAllUp(entry.allowAllUp);
        const QImage picture(QString::fromStdString(ToolbarGlyphResource(entry.member)));
        if (picture.isNull()) {
            b->ClearGlyph();
            throw Exception("Fehler in TKVX_Toolbar.ConfigButtons");
        }
        b->SetGlyph(picture);
        // Repeated in every pass; ConnectButton drops the earlier connection first, so a click is
        // not reported twice.
        ConnectButton(b);
        b->show();
        x += kStep;
    }
    // Last, as it needs the final positions and may hide again what the loop has shown.
    PlaceOverflow();
}

// Works in two passes: the first asks whether all buttons fit, the second cuts at the space left
// beside the overflow button. With all 18 laid out, the last one covers 550 to 577. A bar 579 wide
// ends at 578 and shows them all; at 578 the end is 577, the limit drops to 561 and the last
// button moves to the menu.
void TKVX_Toolbar::PlaceOverflow()
{
    constexpr int kOverflowWidth = 16;
    const int end = width() - lineWidth();   // the bevel's first pixel
    bool tooWide = false;
    for (int m = 0; m < kButtonCount; ++m)
        tooWide = tooWide || (laidOut_[m] && buttons_[m]->geometry().right() >= end);
    // A bar that has no width yet is not cut.
    if (width() <= 0)
        tooWide = false;
    const int limit = tooWide ? end - kOverflowWidth : end;
    for (int m = 0; m < kButtonCount; ++m) {
        overflowed_[m] = laidOut_[m] && buttons_[m]->geometry().right() >= limit;
        // Buttons outside the layout are left alone; ConfigButtons has hidden them.
        if (laidOut_[m])
            buttons_[m]->setVisible(!overflowed_[m]);
    }
    overflow_->setGeometry(limit, 4, kOverflowWidth, 28);
    overflow_->setVisible(tooWide);
    FillOverflowMenu();
}

void TKVX_Toolbar::FillOverflowMenu() { FillMenu(overflow_->menu(), true); }

// Builds the menu anew in layout order, from the buttons' present state. With overflowedOnly it
// takes those cut off at the bar's end, otherwise all that are laid out.
void TKVX_Toolbar::FillMenu(QMenu* menu, bool overflowedOnly)
{
    menu->clear();
    for (const ButtonEntry& entry : kLayout) {
        if (overflowedOnly ? !overflowed_[entry.member] : !laidOut_[entry.member])
            continue;
        TKVX_SpeedButton* b = buttons_[entry.member];
        // "&" is a mnemonic in a menu: doubled, the hint shows as it reads.
        QAction* a = menu->addAction(QIcon(b->CurrentGlyph()), QString::fromUtf8(entry.hint).replace(
                                                                   QLatin1Char('&'), QStringLiteral("&&")));
        // Shown beside the text; the chart's own shortcut does the work.
        a->setShortcut(Shortcut(entry.member));
        // Limits the key to the focus of the action's own widget, so it does not compete with the
        // chart's shortcut for the same keys.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setEnabled(b->isEnabled());
        // Buttons of a group show a check mark while down. Qt toggles the mark itself when the
        // entry is chosen; the next filling takes it from the button again.
        a->setCheckable(entry.group != 0);
        a->setChecked(b->Down());
        // The button's own click: its group state, then OnButtonClick as from the bar.
        const TKVX_ToolbarButton member = entry.member;
        connect(a, &QAction::triggered, this, [this, member] { buttons_[member]->click(); });
    }
}

void TKVX_Toolbar::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // The buttons' positions do not depend on the bar's width, so a resize needs only the cut at
    // the right end, not a new layout.
    PlaceOverflow();
}

// Expects one of the buttons in buttons_, since its position there is taken as its enumeration
// member.
void TKVX_Toolbar::ConnectButton(TKVX_SpeedButton* b)
{
    const auto member =
        static_cast<TKVX_ToolbarButton>(std::find(buttons_.begin(), buttons_.end(), b) - buttons_.begin());
    // Removes just the connections to the toolbar. The button's own one to Pressed stays, and
    // stays first, so ButtonClicked finds the group state already settled.
    b->disconnect(this);
    connect(b, &QAbstractButton::clicked, this, [this, member] { ButtonClicked(member); });
    b->OnDblClick = [this](QWidget*) {
        if (OnDblClick)
            OnDblClick(this);
    };
    // Takes a pointer to the event member and reads it when the mouse event arrives, so a handler
    // set on the toolbar later is still called.
    auto forward = [this, b](TKVX_MouseEvent TKVX_Toolbar::*event) {
        return [this, b, event](QWidget*, TMouseButton button, TShiftState shift, int x, int y) {
            // From button to toolbar coordinates: a press at 5, 6 in a button at 42, 4 is reported
            // as 47, 10, with the toolbar as sender.
            if (this->*event)
                (this->*event)(this, button, shift, x + b->x(), y + b->y());
        };
    };
    b->OnMouseDown = forward(&TKVX_Toolbar::OnMouseDown);
    b->OnMouseMove = [this, b](QWidget*, TShiftState shift, int x, int y) {
        if (OnMouseMove)
            OnMouseMove(this, shift, x + b->x(), y + b->y());
    };
    b->OnMouseUp = forward(&TKVX_Toolbar::OnMouseUp);
}

void TKVX_Toolbar::ButtonClicked(TKVX_ToolbarButton button)
{
    if (OnButtonClick)
        OnButtonClick(this, button);
    if (OnClick)
        OnClick(this);
}

std::string TKVX_Toolbar::Hint(TKVX_ToolbarButton button) const
{
    for (const ButtonEntry& entry : kLayout)
        if (entry.member == button)
            return entry.hint;
    return {};
}

// Null for a button without an entry in kShortcuts, which ConfigButtons takes as no keys to show.
const char* TKVX_Toolbar::ShortcutText(TKVX_ToolbarButton button)
{
    for (const ShortcutEntry& e : kShortcuts)
        if (e.member == button)
            return e.text;
    return nullptr;
}

// An empty sequence for a button without an entry; its menu line then shows no keys.
QKeySequence TKVX_Toolbar::Shortcut(TKVX_ToolbarButton button)
{
    for (const ShortcutEntry& e : kShortcuts)
        if (e.member == button)
            return QKeySequence(e.keys);
    return {};
}

TKVX_ToolbarButton TKVX_Toolbar::ButtonOfType(TKVX_GraphicType type)
{
    switch (type) {
    case gtLines: return tbButtonLines;
    case gtDots: return tbButtonDots;
    case gtDotsLines: return tbButtonDotsLines;
    case gtBeams: return tbButtonBeams;
    case gtXYLines: return tbButtonXYLines;
    case gtXYDots: return tbButtonXYDots;
    case gtXYDotsLines: return tbButtonXYDotsLines;
    case gtHundredPercentBeams: return tbButtonHundredPercent;
    }
    // Reached only by a value that none of the cases names.
    return tbButtonDots;
}

// SetDown emits no click, so OnButtonClick is not called and the chart's state can be shown from
// within its handler. Putting the type's button down releases the previous type through the group.
void TKVX_Toolbar::ShowChartState(TKVX_GraphicType type, TKVX_Dimension dimension)
{
    SetButtonEnabled(tbButtonDim3D, !IsBarType(type));
    SetButtonEnabled(tbButtonBeams, dimension != dim3D);
    SetButtonEnabled(tbButtonHundredPercent, dimension != dim3D);
    // The one that applies goes down and releases the other, whichever of these two calls comes
    // first.
    SetButtonDown(tbButtonDim2D, dimension == dim2D);
    SetButtonDown(tbButtonDim3D, dimension == dim3D);
    SetButtonDown(ButtonOfType(type), true);
}

// ------------------------------------------------------------------ placement and mouse

bool TKVX_Toolbar::event(QEvent* e)
{
    BarEvent(e);
    return QFrame::event(e);
}

bool TKVX_Toolbar::eventFilter(QObject* watched, QEvent* e)
{
    OwnerEvent(watched, e);
    // The owner's event is only watched: the base class's answer is returned, so the owner still
    // handles its resize.
    return QFrame::eventFilter(watched, e);
}

// Along the owner's top edge, over its whole width.
void TKVX_Toolbar::AlignToOwner()
{
    if (!Owner())
        return;
    // The area inside the owner's frame, so a border around the owner stays visible.
    const QRect r = Owner()->contentsRect();
    setGeometry(r.left(), r.top(), r.width(), kHeight);
    PlaceOverflow();   // a hidden bar hears of its new size only when shown
}

// Mouse events on the bar's own surface; those on a glyph button come through the handlers set in
// ConnectButton.
void TKVX_Toolbar::mousePressEvent(QMouseEvent* e) { MousePressed(e); }
void TKVX_Toolbar::mouseReleaseEvent(QMouseEvent* e) { MouseReleased(e); }
void TKVX_Toolbar::mouseMoveEvent(QMouseEvent* e) { MouseMoved(e); }
void TKVX_Toolbar::mouseDoubleClickEvent(QMouseEvent* e) { MouseDoubleClicked(e); }

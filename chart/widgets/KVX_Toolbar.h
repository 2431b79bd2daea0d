#pragma once
// The chart's toolbar: a raised strip along the top edge of its owner with 18 flat
// glyph buttons. What a button does is the owner's business (OnButtonClick); the
// toolbar only lays the buttons out, keeps the groups' down state and passes its
// mouse notifications on.
#include <QAbstractButton>
#include <QFrame>
#include <QImage>
#include <QPixmap>

#include <array>
#include <functional>
#include <string>

#include "chart/widgets/KVX_ChartBar.h"
#include "chart/model/KurvexTypes.h"

class QToolButton;
class TKVX_Toolbar;

using TKVX_ButtonClickEvent = std::function<void(TKVX_Toolbar* sender, TKVX_ToolbarButton button)>;

// A flat button showing one picture of two glyphs side by side, the normal look on
// the left and the disabled look on the right; the colour of the picture's bottom-left
// pixel is transparent. Buttons of one parent with the same GroupIndex > 0 form a
// group in which at most one is down: pressing one puts it down and releases the
// others; pressing the down one again releases it only when AllowAllUp is set.
// GroupIndex 0 springs back after every press.
class TKVX_SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TKVX_SpeedButton(QWidget* parent = nullptr);

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int group);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
    bool Down() const { return down_; }
    // Putting a grouped button down releases the others of its group.
    void SetDown(bool down);

    void SetGlyph(const QImage& picture);
    void ClearGlyph();
    // The glyph the button shows in its current state (disabled look when disabled).
    QPixmap CurrentGlyph() const { return isEnabled() ? normal_ : disabled_; }

    QSize sizeHint() const override { return {28, 28}; }

    TKVX_MouseEvent OnMouseDown, OnMouseUp;
    TKVX_MouseMoveEvent OnMouseMove;
    TKVX_NotifyEvent OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Pressed();
    void ReleaseOthers();

    int groupIndex_ = 0;
    bool allowAllUp_ = true;
    bool down_ = false;
    bool hovered_ = false;
    QPixmap normal_, disabled_;
};

class TKVX_Toolbar : public QFrame, public TKVX_ChartBar {
    Q_OBJECT
public:
    static constexpr int kButtonCount = 18;
    static constexpr int kHeight = 36;

    // Creates the 18 buttons and lays out all but the information-dialog member as
    // visible. The information button is always shown. Throws
    // "Fehler in TKVX_Toolbar.ConfigButtons" when a glyph picture cannot be loaded.
    explicit TKVX_Toolbar(QWidget* owner = nullptr);

    TKVX_ToolbarButtons VisibleButtons() const { return visibleButtons_; }
    // A different set is stored and the buttons are laid out anew.
    void SetVisibleButtons(TKVX_ToolbarButtons buttons);
    // Places the shown buttons from the left, a gap before every group of the layout.
    void ConfigButtons();

    TKVX_SpeedButton* Button(TKVX_ToolbarButton button) const { return buttons_[button]; }
    // Laid out: in the visible set (or the information button), on the bar or in the
    // overflow menu.
    bool ButtonShown(TKVX_ToolbarButton button) const { return laidOut_[button]; }
    // Laid out, but beyond the bar's right end: reached through the overflow menu.
    bool ButtonOverflowed(TKVX_ToolbarButton button) const { return overflowed_[button]; }
    // At the bar's right end while buttons do not fit; its menu lists them with their
    // glyphs and hints and presses them.
    QToolButton* OverflowButton() const { return overflow_; }
    bool ButtonDown(TKVX_ToolbarButton button) const { return buttons_[button]->Down(); }
    void SetButtonDown(TKVX_ToolbarButton button, bool down) { buttons_[button]->SetDown(down); }
    bool ButtonEnabled(TKVX_ToolbarButton button) const { return buttons_[button]->isEnabled(); }
    // A disabled button shows its disabled glyph and ignores presses.
    void SetButtonEnabled(TKVX_ToolbarButton button, bool enabled) { buttons_[button]->setEnabled(enabled); }
    std::string Hint(TKVX_ToolbarButton button) const;

    // Shows a chart's type and dimension: the button of the type and the one of the
    // dimension down, 3D unavailable for the two bar types, the bar types unavailable in 3D.
    void ShowChartState(TKVX_GraphicType type, TKVX_Dimension dimension);
    static TKVX_ToolbarButton ButtonOfType(TKVX_GraphicType type);

    void AlignToOwner() override;

    // A press of a button first reports the button, then the toolbar's own click.
    TKVX_ButtonClickEvent OnButtonClick;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ButtonClicked(TKVX_ToolbarButton button);
    void ConnectButton(TKVX_SpeedButton* b);
    // Hides the laid-out buttons that do not fit and shows the overflow button for them.
    void PlaceOverflow();
    void FillOverflowMenu();

    std::array<TKVX_SpeedButton*, kButtonCount> buttons_{};   // by enumeration member
    TKVX_ToolbarButtons visibleButtons_;
    std::array<bool, kButtonCount> laidOut_{}, overflowed_{};
    QToolButton* overflow_ = nullptr;
};

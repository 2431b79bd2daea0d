/*
 * Gives controls reachable by Tab a name for screen readers and lists those still without one.
 * Naming first settles the layouts, since the label search compares geometry, then lets labels
 * name their buddies, and last tries the nearest label, the group title and the tooltip for what
 * remains. The check asks the accessibility interface instead, so it also accepts names a control
 * supplies itself. Both skip editors nested in another control.
 */
#include "platform/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QStringList>
#include <QTabWidget>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <limits>

namespace {

QString Caption(QString text)
{
    text.remove(QLatin1Char('&'));
    // Trimming first lets the loop see the colon: " &Width : " becomes "Width :", then "Width "
    // and at last "Width".
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed();
}

bool Reachable(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

// The editor inside a spin box or combo box, or a cell's editor inside a grid: its owner
// (the control, the cell) is what a reader names.
bool InnerEditor(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    // Only the direct parent counts here, while the loop below climbs through all ancestors, as a
    // cell's editor sits inside the grid's viewport.
    if (p && (p->focusProxy() == w || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)))
        return true;
    for (; p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// Geometry as the window will show it: the layouts placed before the window is shown.
void PlaceLayouts(QWidget* window)
{
    // Placing an outer layout can resize widgets whose own layouts must then place their children
    // again, hence the repeated passes.
    for (int pass = 0; pass < 3; ++pass) {
        if (window->layout())
            window->layout()->activate();
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->layout())
                w->layout()->activate();
    }
}

// The label a user reads as the control's caption: on its row to the left, or above it.
const QLabel* NearestLabel(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return nullptr;
    const QRect c = control->geometry();
    const QLabel* best = nullptr;
    int bestScore = std::numeric_limits<int>::max();
    // Only siblings are compared, because geometry() is relative to the parent.
    for (const QLabel* label : parent->findChildren<const QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (Caption(label->text()).isEmpty())
            continue;
        const QRect l = label->geometry();
        const bool sameRow = l.bottom() >= c.top() && l.top() <= c.bottom();
        int score = -1;
        if (sameRow && l.right() <= c.left() + 2)
            score = c.left() - l.right();
        else if (l.bottom() <= c.top() + 2 && l.right() >= c.left() - 8 && l.left() <= c.right())
            score = 1000 + c.top() - l.bottom();   // above: only when nothing stands on the left
        // A label ending 10 pixels to the left scores 10, one ending 5 pixels above scores 1005,
        // so the left one wins; on a tie the first found stays.
        if (score >= 0 && score < bestScore) {
            bestScore = score;
            best = label;
        }
    }
    return best;
}

QString GroupTitle(const QWidget* control)
{
    // The innermost group decides, even when its title is empty.
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget())
        if (const auto* group = qobject_cast<const QGroupBox*>(p))
            return Caption(group->title());
    return {};
}

}   // namespace

void NameControlsFromLabels(QWidget* window)
{
    if (!window)
        return;
    PlaceLayouts(window);
    // Buddies come first so that the loop below finds them named and does not go by geometry; of
    // two captioned labels with one buddy the first wins.
    for (const QLabel* label : window->findChildren<const QLabel*>())
        if (QWidget* buddy = label->buddy(); buddy && buddy->accessibleName().isEmpty())
            buddy->setAccessibleName(Caption(label->text()));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Reachable(w) || !w->accessibleName().isEmpty() || qobject_cast<QAbstractButton*>(w))
            continue;
        if (InnerEditor(w))
            continue;
        QString name;
        if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
            // The pages it holds.
            QStringList pages;
            for (int i = 0; i < tabs->count(); ++i)
                pages << Caption(tabs->tabText(i));
            w->setAccessibleName(pages.join(QStringLiteral(", ")));
            continue;
        }
        if (const QLabel* label = NearestLabel(w))
            name = Caption(label->text());
        if (name.isEmpty())
            name = GroupTitle(w);
        if (name.isEmpty())
            name = Caption(w->toolTip());
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
}

std::vector<QString> UnnamedControls(QWidget* window)
{
    std::vector<QString> unnamed;
    if (!window)
        return unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Reachable(w) || InnerEditor(w))
            continue;
        // accessibleName() is empty for a button named only by its text, while the interface
        // reports that text. A control without an interface counts as unnamed.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.push_back(w->objectName() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className())
                              + QLatin1Char(')'));
    }
    return unnamed;
}

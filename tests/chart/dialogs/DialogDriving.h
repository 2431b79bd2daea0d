#pragma once
// Driving dialog controls as a user does: typing over a field's text, leaving a field,
// choosing a list entry with the keyboard, clicking.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <string>

// Selects the whole text and types the new one (an empty text deletes it).
inline void TypeOver(QWidget* field, const std::string& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar ch : QString::fromStdString(text)) {
        if (ch.unicode() < 128) {
            QTest::keyClick(field, char(ch.unicode()));
        } else {   // an umlaut has no key of its own here: the key event carries the text
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
    }
}

// Focus leaves the field, as when the user tabs to the next control.
inline void Leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

inline void TypeAndLeave(QWidget* field, const std::string& text)
{
    TypeOver(field, text);
    Leave(field);
}

// The list entry of that index, chosen with the arrow keys.
inline void Choose(QComboBox* combo, int index)
{
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

inline void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

inline std::string TextOf(const QLineEdit* e) { return e->text().toStdString(); }

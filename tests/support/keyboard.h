#pragma once
// Keys pressed as a keyboard presses them: each where the application sends
// a real keyboard's key at that moment.
#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace testsupport {

// Where the application sends a real keyboard's keys: the open menu (or any
// other popup), else the widget with the keyboard focus, else the active
// window itself. Keys sent to a field directly would reach it even where a
// user's are lost.
inline QWidget* KeyboardTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// Presses and releases a key (with its modifier keys) as a keyboard does:
// the press and the release each go where the keyboard's would at that
// moment, since a press that opens or closes a menu moves its release.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = KeyboardTarget();
    ASSERT_NE(target, nullptr) << "a key pressed with no window of the program active";
    QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
    // A press that closed the last window of the program leaves its release nowhere.
    if ((target = KeyboardTarget()))
        QTest::sendKeyEvent(QTest::Release, target, key, text, modifiers);
}

// Types text key by key, each key where the keyboard's goes.
inline void TypeKeys(const QString& text) {
    for (const QChar c : text)
        PressKey(static_cast<Qt::Key>(c.toUpper().unicode()), Qt::NoModifier, QString(c));
}

}  // namespace testsupport

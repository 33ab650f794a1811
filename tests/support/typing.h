// A person's keys and wheel, written as a script: plain characters are typed,
// <Name> is one key, <Name*N> the same key N times. The names:
//   Home End Left Right Up Down PageUp PageDown Delete Backspace
//   ShiftHome ShiftEnd ShiftLeft Tab Backtab Return Enter (the keypad's)
//   Space SelectAll Copy Cut Paste Undo Redo
//   WheelUp WheelDown (one notch over the list that holds the key's target)
// An unknown name, or a script played to the focus when nothing holds it,
// fails the test; the keys after it are not played.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QPointF>
#include <QString>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace velmorade::testing {

// Wheel notches (120 eighths of a degree each, positive away from the
// person) at the centre of `w`, as the window system delivers them: Qt then
// gives the focus to a widget that takes it by the wheel, and passes an
// ignored event on to the parent. Returns whether `w` accepted it.
inline bool Wheel(QWidget* w, int notches) {
    const QPointF at = QPointF(w->rect().center());
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Straight to notify(), as QTest sends its keys: sendEvent() would mark
    // the event the program's own, which Qt neither focuses by nor passes on.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(w, &event);
    return event.isAccepted();
}

// Plays `script` into `target`, or, when it is null, into whatever holds the
// focus as each key comes (so that Tab moves where the next key goes).
inline void Play(QWidget* target, const QString& script) {
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Key keys[] = {
        {"Home", Qt::Key_Home, Qt::NoModifier},
        {"End", Qt::Key_End, Qt::NoModifier},
        {"ShiftHome", Qt::Key_Home, Qt::ShiftModifier},
        {"ShiftEnd", Qt::Key_End, Qt::ShiftModifier},
        {"Left", Qt::Key_Left, Qt::NoModifier},
        {"Right", Qt::Key_Right, Qt::NoModifier},
        {"ShiftLeft", Qt::Key_Left, Qt::ShiftModifier},
        {"Up", Qt::Key_Up, Qt::NoModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"PageUp", Qt::Key_PageUp, Qt::NoModifier},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
        {"SelectAll", Qt::Key_A, Qt::ControlModifier},
        {"Copy", Qt::Key_C, Qt::ControlModifier},
        {"Cut", Qt::Key_X, Qt::ControlModifier},
        {"Paste", Qt::Key_V, Qt::ControlModifier},
        {"Undo", Qt::Key_Z, Qt::ControlModifier},
        {"Redo", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    };
    const auto to = [target]() -> QWidget* {
        return target ? target : QApplication::focusWidget();
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        QVERIFY2(to(), "no widget holds the focus");
        if (script[i] != '<') {
            QTest::keyClick(to(), script[i].toLatin1());
            continue;
        }
        const qsizetype end = script.indexOf('>', i);
        QVERIFY2(end > i, qPrintable("no '>' after " + script.mid(i)));
        QString name = script.mid(i + 1, end - i - 1);
        i = end;
        int times = 1;
        if (const qsizetype star = name.indexOf('*'); star > 0) {
            times = name.mid(star + 1).toInt();
            name = name.left(star);
        }
        for (int n = 0; n < times; ++n) {
            QWidget* w = to();
            QVERIFY2(w, "no widget holds the focus");
            if (name == "WheelUp" || name == "WheelDown") {
                // Over the list that holds the target (its field is a child).
                QWidget* list = w;
                while (list && !qobject_cast<QComboBox*>(list)) list = list->parentWidget();
                QVERIFY2(list, "the wheel's target is in no list");
                Wheel(list, name == "WheelUp" ? 1 : -1);
                continue;
            }
            const Key* key = nullptr;
            for (const Key& k : keys)
                if (name == k.name) key = &k;
            QVERIFY2(key, qPrintable("no key named " + name));
            QTest::keyClick(w, key->key, key->modifiers);
        }
    }
}

// Plays `script` into whatever holds the focus.
inline void Play(const QString& script) { Play(nullptr, script); }

}  // namespace velmorade::testing

#include "app/qt/windows/standard_keys.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace velmorade::app {

namespace {

// Every key sequence the platform gives `key` (Close is Ctrl+W and Ctrl+F4
// on most desktops), or `otherwise` where it gives none: a platform with
// the keyboard conventions of another system has no key to quit, say.
QList<QKeySequence> KeysOf(QKeySequence::StandardKey key, const QKeySequence& otherwise) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty()) keys.append(otherwise);
    return keys;
}

void Bind(QWidget* window, const QList<QKeySequence>& keys, std::function<void()> action) {
    if (!action) return;
    auto* shortcut = new QShortcut(window);
    shortcut->setKeys(keys);
    // Queued: the action may close or delete this very window.
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(action),
                     Qt::QueuedConnection);
}

}  // namespace

void InstallStandardKeys(QWidget* window, const StandardKeyActions& actions) {
    Bind(window, KeysOf(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)), actions.quit);
    Bind(window, KeysOf(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)), actions.openHelp);
    // The journal has no standard key.
    Bind(window, {QKeySequence(Qt::CTRL | Qt::Key_J)}, actions.openJournal);
    const QPointer<QWidget> target(window);
    Bind(window, KeysOf(QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W)), [target] {
        if (target) target->close();
    });
}

}  // namespace velmorade::app

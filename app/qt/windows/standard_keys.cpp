#include "app/qt/windows/standard_keys.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace velmorade::app {

namespace {

void Bind(QWidget* window, const QKeySequence& keys, std::function<void()> action) {
    if (!action) return;
    auto* shortcut = new QShortcut(keys, window);
    // Queued: the action may close or delete this very window.
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(action),
                     Qt::QueuedConnection);
}

}  // namespace

void InstallStandardKeys(QWidget* window, const StandardKeyActions& actions) {
    Bind(window, QKeySequence(Qt::CTRL | Qt::Key_Q), actions.quit);
    Bind(window, QKeySequence(Qt::Key_F1), actions.openHelp);
    Bind(window, QKeySequence(Qt::CTRL | Qt::Key_J), actions.openJournal);
    const QPointer<QWidget> target(window);
    Bind(window, QKeySequence(Qt::CTRL | Qt::Key_W), [target] {
        if (target) target->close();
    });
}

}  // namespace velmorade::app

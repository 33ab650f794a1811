#include "app/qt/mirror/one_pass_button.h"

namespace velmorade::app {

OnePassButton::OnePassButton(const QString& text, QWidget* parent) : PushButton(text, parent) {
    // Qt reports `released` after the repaint it would have made and before
    // `clicked`: painting is back on before any handler runs, so a handler
    // that opens a modal box finds the button drawn up behind it.
    connect(this, &QAbstractButton::released, this, &OnePassButton::resume);
}

void OnePassButton::mouseReleaseEvent(QMouseEvent* event) {
    hold();
    PushButton::mouseReleaseEvent(event);
    resume();  // a release that clicks nothing reports no `released`
}

void OnePassButton::keyReleaseEvent(QKeyEvent* event) {
    hold();
    PushButton::keyReleaseEvent(event);
    resume();
}

void OnePassButton::hold() {
    if (!updatesEnabled()) return;
    holding_ = true;
    setUpdatesEnabled(false);
}

void OnePassButton::resume() {
    if (!holding_) return;
    holding_ = false;
    setUpdatesEnabled(true);  // schedules the repaint Qt's own was held back from
}

}  // namespace velmorade::app

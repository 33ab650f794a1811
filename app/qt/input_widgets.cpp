#include "app/qt/input_widgets.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

namespace velmorade::app {

ListBox::ListBox(QWidget* parent) : QComboBox(parent) {
    // The wheel must not bring the focus to a list on its way (a combo box's
    // default): over a list without the focus it changes nothing.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (popupOpen_) {
            popupOpen_ = false;
            emit itemPicked(index);
        }
    });
}

void ListBox::showPopup() {
    popupOpen_ = true;
    QComboBox::showPopup();
}

void ListBox::hidePopup() {
    QComboBox::hidePopup();
    // The combo box reports the chosen item right after closing its popup;
    // anything it reports later (Enter in the field, leaving it) is not a pick.
    QTimer::singleShot(0, this, [this] { popupOpen_ = false; });
}

bool ListBox::step(int steps) {
    // From what the field shows, not from the combo box's current index: the
    // person may have typed an item's text, or the program written one.
    const int shown = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    int next = shown + steps;
    if (shown < 0) {
        if (steps < 0) return false;
        next = 0;
    }
    if (next < 0 || next >= count()) return false;
    setCurrentIndex(next);
    // setCurrentIndex leaves an equal field alone; an item already current
    // whose text the person typed over must still show again.
    if (currentText() != itemText(next)) setEditText(itemText(next));
    emit itemPicked(next);
    return true;
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    int steps = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        // Ctrl+Up belongs to the field, as in the combo box itself.
        if (!(mods & Qt::ControlModifier)) steps = -1;
        break;
    case Qt::Key_Down:
        // Alt+Down opens the popup; Ctrl+Down belongs to the field.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) steps = 1;
        break;
    case Qt::Key_PageUp:
        steps = -1;
        break;
    case Qt::Key_PageDown:
        steps = 1;
        break;
    default:
        break;
    }
    if (steps == 0) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    step(steps);
}

void ListBox::wheelEvent(QWheelEvent* event) {
    // A list the person is not in keeps its item: the wheel was meant for
    // something else, and a silent change would be a pick nobody asked for.
    const bool focused = hasFocus() || (lineEdit() && lineEdit()->hasFocus());
    if (!focused || view()->isVisible()) {
        event->ignore();
        return;
    }
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta != 0) step(delta > 0 ? -1 : 1);
}

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat() &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
    if (!(event->modifiers() & ~Qt::KeypadModifier)) {
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            event->accept();
            emit stepped(true);
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
            event->accept();
            emit stepped(false);
            return;
        default:
            break;
        }
    }
    QRadioButton::keyPressEvent(event);
}

}  // namespace velmorade::app

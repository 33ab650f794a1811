// The binding's own input widgets: what a person's keys and wheel do in a
// text field, a drop-down list and on a push button, where Qt's defaults
// would let the screen and the model disagree or leave a key dead.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velmorade::app {

// A single-line field that holds a text of any length through a window
// (long_text.h): a text box, and the field of every drop-down list. A screen
// reader reads and edits it through field_accessible.h, on the whole text.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent);
};

// An editable drop-down list that reports every change of item a person
// makes, by popup, arrow keys or wheel, as one pick, and tells it apart from
// everything else the combo box does on Enter or on leaving it.
//
// Up / PageUp and Down / PageDown step from the item the field shows (when
// the field shows no item's text: Down goes to the first item, Up changes
// nothing); stepping past either end changes nothing and picks nothing.
// Home and End stay with the field (they move its caret). The wheel steps the
// same way, one item a notch, but only while the list holds the focus; over
// a list without the focus it is ignored and goes to the parent, and it
// never brings the focus to a list (Tab and clicks do).
//
// Its field is a TextField. Its style is the application's with a narrower
// arrow, so that the design's list shows four characters in its field
// (input_widgets.cpp).
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent);
    void showPopup() override;
    void hidePopup() override;

signals:
    // The person chose an item, even the one already shown (from the popup);
    // the field already shows its text.
    void itemPicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Watches the popup for what chooses an item in it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the item `steps` away from the one the field shows (negative:
    // up) and reports the pick; false when that leaves the list's ends.
    bool step(int steps);

    bool popupOpen_ = false;
    // The person did in the popup what chooses an item: Return or Enter,
    // F4 or Alt+Up/Down (which close it on the highlighted item), or a
    // click in it. What the combo box reports activated otherwise (Escape,
    // a click outside, as some Qt versions do) is no pick.
    bool chosen_ = false;
    bool watchingPopup_ = false;
};

// A push button that Enter and the keypad's Enter press as Space does. It is
// never a default button: Enter elsewhere presses nothing.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    PushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// An option button whose four arrow keys step through its group, each step
// selecting the button it reaches: Right and Down forward, Left and Up back.
// Qt's own arrows only move the focus unless the group has a selection, and
// only to a neighbour that lies in the arrow's direction; which button comes
// next is the binding's to say (stepped()).
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent) : QRadioButton(parent) {}

signals:
    void stepped(bool forward);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velmorade::app

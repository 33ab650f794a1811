#include "app/qt/mirror/input_widgets.h"

#include "app/qt/mirror/long_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

namespace velmorade::app {

namespace {

// The application's style as a list draws it, with a narrower arrow: the
// design's list, 41 pixels wide at 9 points, is left a field of two
// characters by Fusion's 19-pixel arrow. The arrow's button keeps a third of
// the list's height (8 pixels at 9 points), which the design's proportions
// keep at every scale, and the field runs up to it; everything else, the
// arrow's drawing included, is the base style's.
//
// Fusion keeps a list's picture in the pixmap cache under its size and state
// alone, not its style: a plain combo box of the same size would share it.
// Every list of the program is a DropDownList.
class DropDownListStyle : public QProxyStyle {
public:
    explicit DropDownListStyle(QStyle* base) : QProxyStyle(base) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl sub, const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_ComboBox || (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField))
            return rect;
        const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
        const int width = std::min(arrow.width(), option->rect.height() / 3);
        const bool leftToRight = option->direction != Qt::RightToLeft;
        if (sub == SC_ComboBoxArrow) {
            if (leftToRight)
                rect.setLeft(arrow.right() - width + 1);
            else
                rect.setRight(arrow.left() + width - 1);
        } else if (leftToRight) {
            rect.setRight(arrow.right() - width);
        } else {
            rect.setLeft(arrow.left() + width);
        }
        return rect;
    }
};

// A fresh instance of the style the application's style is made of (a
// proxy's base, through every proxy), or null for the style Qt would choose.
QStyle* BaseOfApplicationStyle() {
    QStyle* style = QApplication::style();
    while (auto* proxy = qobject_cast<QProxyStyle*>(style)) style = proxy->baseStyle();
    return style && !style->name().isEmpty() ? QStyleFactory::create(style->name()) : nullptr;
}

// One such style for every list of the program, made with the first and
// owned by the application.
QStyle* DropDownListsStyle() {
    static QPointer<DropDownListStyle> style;
    if (!style) {
        style = new DropDownListStyle(BaseOfApplicationStyle());
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    // The long text first: setting the length already tells a listening
    // screen reader of the caret, and the field's accessible text is read
    // from the long text.
    LongText::Attach(this);
    setMaxLength(std::numeric_limits<int>::max());
}

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setStyle(DropDownListsStyle());
    // Editable (which sets the popup up for an editable list), then with a
    // field that holds a text of any length in place of the plain one.
    setEditable(true);
    auto* field = new TextField(this);
    field->setPalette(palette());
    setLineEdit(field);
    // The wheel must not bring the focus to a list on its way (a combo box's
    // default): over a list without the focus it changes nothing.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (popupOpen_ && chosen_) {
            popupOpen_ = false;
            chosen_ = false;
            emit itemPicked(index);
        }
    });
}

void DropDownList::showPopup() {
    if (!watchingPopup_) {
        // After the combo box's own filters, which are made with the popup:
        // this one sees each event first.
        watchingPopup_ = true;
        view()->installEventFilter(this);
        view()->viewport()->installEventFilter(this);
    }
    popupOpen_ = true;
    chosen_ = false;
    QComboBox::showPopup();
}

void DropDownList::hidePopup() {
    QComboBox::hidePopup();
    // The combo box reports the chosen item right after closing its popup;
    // anything it reports later (Enter in the field, leaving it) is not a pick.
    QTimer::singleShot(0, this, [this] {
        popupOpen_ = false;
        chosen_ = false;
    });
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
    if (!popupOpen_ || (watched != view() && watched != view()->viewport()))
        return QComboBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select:
        case Qt::Key_F4:
            chosen_ = true;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (alt) chosen_ = true;
            break;
        case Qt::Key_Escape:
            chosen_ = false;
            break;
        default:
            break;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == view()->viewport()) chosen_ = true;
        break;
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}

bool DropDownList::step(int steps) {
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

void DropDownList::keyPressEvent(QKeyEvent* event) {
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

void DropDownList::wheelEvent(QWheelEvent* event) {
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

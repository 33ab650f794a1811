#include "app/qt/mirror/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "app/qt/mirror/field_accessible.h"
#include "app/qt/mirror/input_widgets.h"
#include "app/qt/mirror/long_text.h"
#include "app/qt/mirror/qt_binding.h"

namespace velmorade::app {

namespace {

int TabPositionOf(const QObject* object) {
    const QVariant v = object->property(kTabPositionProperty);
    return v.isValid() ? v.toInt() : INT_MAX;
}

// The widget's children a screen reader walks, in tab order: every child
// widget that is not a window of its own, as Qt lists them, sorted stably by
// tab position.
QList<QWidget*> ChildrenInTabOrder(const QWidget* parent) {
    QList<QWidget*> children;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow()) children.append(w);
    }
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return TabPositionOf(a) < TabPositionOf(b);
    });
    return children;
}

// A container whose children come in tab order: the window (a frame) and
// its frames (groupings named by their caption).
class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    int childCount() const override { return ChildrenInTabOrder(widget()).size(); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = ChildrenInTabOrder(widget());
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object()) return -1;
        return ChildrenInTabOrder(widget()).indexOf(qobject_cast<QWidget*>(child->object()));
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && role() == QAccessible::Grouping) {
            QString name = widget()->accessibleName();
            if (name.isEmpty()) name = static_cast<const QGroupBox*>(widget())->title();
            return name;
        }
        return QAccessibleWidget::text(t);
    }
};

// A picture: named by its row, and not showing while covered.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (IsCovered(widget())) s.invisible = true;
        return s;
    }
};

// A drop-down list as a screen reader sees it. Qt's own interface for a
// combo box names an editable one by its text on Linux, leaving the name to
// a labelled-by relation the lists have no label for; this one says the
// list's accessible name, keeps the text as its value, and offers the field
// (its child widget) and the popup as Qt's does.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        const auto* list = static_cast<const QComboBox*>(widget());
        switch (t) {
        case QAccessible::Name:
            if (!list->accessibleName().isEmpty()) return list->accessibleName();
            break;
        case QAccessible::Value:
            // The whole text of the field, not the window it shows.
            if (const LongText* field = LongText::Of(list->lineEdit())) return field->text();
            return list->currentText();
        default:
            break;
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            static_cast<QComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

// The announcer: a notification named by what it says.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const Announcer*>(widget())->words();
        return QAccessibleWidget::text(t);
    }
};

// Qt asks for each class of the object, the most derived first; the answer
// rests on the object's classes alone, not on their names.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (auto* field = qobject_cast<TextField*>(object)) return MakeFieldAccessible(field);
    if (auto* list = qobject_cast<DropDownList*>(object)) return new ListAccessible(list);
    if (qobject_cast<FrameBox*>(object)) return new ContainerAccessible(w, QAccessible::Grouping);
    if (qobject_cast<PictureBox*>(object)) return new PictureAccessible(w);
    if (qobject_cast<Announcer*>(object)) return new AnnouncerAccessible(w);
    if (qobject_cast<QtWindow*>(object) && w->isWindow())
        return new ContainerAccessible(w, QAccessible::Window);
    return nullptr;
}

// Qt raises the name-change event on every new name it is given, so an
// unchanged one is not given again.
void Rename(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

}  // namespace

void InstallAccessibleInterfaces() {
    // Once in Qt's list of factories, however often it is called.
    QAccessible::removeFactory(Factory);
    QAccessible::installFactory(Factory);
}

QString AccessibleNameFor(const ControlRow& row, const std::string& value) {
    return QString::fromStdString(SpokenName(row, value));
}

void NameForScreenReader(QWidget* widget, const ControlRow& row, const std::string& value) {
    InstallAccessibleInterfaces();
    const QString name = AccessibleNameFor(row, value);
    if (name.isEmpty()) return;
    Rename(widget, name);
    if (row.kind == ControlKind::DropDownList)
        if (QLineEdit* field = static_cast<QComboBox*>(widget)->lineEdit()) Rename(field, name);
}

bool IsCovered(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent || widget->isHidden()) return false;
    const QObjectList& siblings = parent->children();
    const qsizetype at = siblings.indexOf(const_cast<QWidget*>(widget));
    for (qsizetype i = at + 1; i < siblings.size(); ++i) {
        const auto* front = qobject_cast<const QWidget*>(siblings.at(i));
        if (front && !front->isWindow() && !front->isHidden() &&
            front->geometry().contains(widget->geometry()))
            return true;
    }
    return false;
}

Announcer::Announcer(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    lower();
    hide();
}

void Announcer::say(const QString& words) {
    if (words.isEmpty()) return;
    words_ = words;
    ++spoken_;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The event carries the words themselves; the notification stays hidden.
    QAccessibleAnnouncementEvent event(this, words);
    QAccessible::updateAccessibility(&event);
#else
    if (!isVisible()) {
        show();
        return;
    }
    // Shown already: it is hidden and shown again for a screen reader by
    // the events alone. Hiding and showing the widget itself would ask the
    // display where the pointer is (a round trip on X11, for the enter and
    // leave events of a widget shown under it) before the click's results
    // are painted; bench/run_click.py times the click with and without.
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

}  // namespace velmorade::app

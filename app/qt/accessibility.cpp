#include "app/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "app/qt/input_widgets.h"

namespace velmorade::app {

namespace {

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

QAccessibleInterface* ListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(ListBox::staticMetaObject.className()))
        if (auto* list = qobject_cast<QComboBox*>(object)) return new ListAccessible(list);
    return nullptr;
}

// Qt raises the name-change event on every new name it is given, so an
// unchanged one is not given again.
void Rename(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

}  // namespace

QString AccessibleNameFor(const ControlRow& row, const std::string& value) {
    if (!row.heading.empty()) {
        QString name = QString::fromStdString(row.heading);
        if (!value.empty()) name += QLatin1Char(' ') + QString::fromStdString(value);
        return name;
    }
    return QString::fromStdString(row.accessibleName);
}

void NameForScreenReader(QWidget* widget, const ControlRow& row, const std::string& value) {
    // Registered with Qt once, before the first list is asked for its
    // interface.
    static const bool listsRegistered = (QAccessible::installFactory(ListFactory), true);
    (void)listsRegistered;
    const QString name = AccessibleNameFor(row, value);
    if (name.isEmpty()) return;
    Rename(widget, name);
    if (row.kind == ControlKind::DropDownList)
        if (QLineEdit* field = static_cast<QComboBox*>(widget)->lineEdit()) Rename(field, name);
}

}  // namespace velmorade::app

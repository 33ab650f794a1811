#include "app/qt/windows/journal_window.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <functional>
#include <string_view>

#include "app/qt/mirror/accessibility.h"

namespace velmorade::app {

namespace {

enum class Kind { List, Label, Button };
// Where the layout puts a control: the list takes the room that is left,
// each line below it takes the width and the height its text needs, and the
// buttons share a row at the bottom, the ones that take away (Effacer,
// Annuler) at the far end, away from "Copier".
enum class Place { Entries, Line, ButtonsNear, ButtonsFar };

// One control of the journal window, in tab order.
struct JournalControl {
    const char* name;
    Kind kind;
    Place place;
    const char* text;
    bool visible;
};

// The design size of the client area and the least of use, in twips.
constexpr int kClientWidth = 8400, kClientHeight = 4860;
constexpr int kMinimumWidth = 5400, kMinimumHeight = 2000;
// The design position of the client area, just under the main window's.
constexpr int kLeft = 180, kTop = 4500;
// The window's margins and the gaps between its controls.
constexpr int kMargin = 120, kGap = 72;

constexpr JournalControl kRows[] = {
    {"List1", Kind::List, Place::Entries, "", true},
    {"Label2", Kind::Label, Place::Line, "", true},
    {"Label1", Kind::Label, Place::Line, "", false},
    {"Label3", Kind::Label, Place::Line, "", false},
    {"Command1", Kind::Button, Place::ButtonsNear, "Copier", true},
    {"Command4", Kind::Button, Place::ButtonsNear, "Aide", true},
    {"Command2", Kind::Button, Place::ButtonsFar, "Effacer", true},
    {"Command3", Kind::Button, Place::ButtonsFar, "Annuler", false},
};

constexpr const char* kNewestHeading = "Dernière entrée :";

// The list of entries. Ctrl+C copies the selection and not only the current
// line, as a list view would by itself; moving with the arrows, Home, End
// and the page keys alone selects nothing, so that reading the journal
// never narrows what "Copier" takes.
class EntryList final : public QListView {
public:
    EntryList(QWidget* parent, std::function<void()> copy)
        : QListView(parent), copy_(std::move(copy)) {}

protected:
    // The entry made current before the list had the focus (the newest, at
    // the opening) is told to a screen reader as the focused one when the
    // list gets the focus: the view itself tells only a change of the
    // current entry, so a reader would name the list and none of its lines.
    // The toolkit tells the list's own focus after this handler, so the
    // entry is told on the next turn of the event loop, once the list's has
    // gone out.
    void focusInEvent(QFocusEvent* event) override {
        QListView::focusInEvent(event);
        if (!QAccessible::isActive()) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QModelIndex current = currentIndex();
                if (!hasFocus() || !current.isValid()) return;
                QAccessibleEvent focused(this, QAccessible::Focus);
                focused.setChild(current.row());
                QAccessible::updateAccessibility(&focused);
            },
            Qt::QueuedConnection);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            copy_();
            event->accept();
            return;
        }
        QListView::keyPressEvent(event);
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        if (event && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool moves = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                               key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                               key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                               key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
            if (moves && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
                return QItemSelectionModel::NoUpdate;
        }
        return QListView::selectionCommand(index, event);
    }

private:
    std::function<void()> copy_;
};

QString DroppedText(std::size_t dropped, std::size_t capacity) {
    const QString kept = QStringLiteral(" (%1 au plus sont conservées)").arg(capacity);
    if (dropped == 1) return QStringLiteral("1 entrée plus ancienne retirée") + kept;
    return QStringLiteral("%1 entrées plus anciennes retirées").arg(dropped) + kept;
}

// "1 entrée", "3 entrées".
QString Entries(std::size_t n) {
    return n == 1 ? QStringLiteral("1 entrée") : QStringLiteral("%1 entrées").arg(n);
}

}  // namespace

JournalListModel::JournalListModel(SessionJournal& journal, QObject* parent)
    : QAbstractListModel(parent), journal_(journal), rows_(static_cast<int>(journal.size())) {
    journal_.subscribe(this);
}

JournalListModel::~JournalListModel() { journal_.unsubscribe(this); }

int JournalListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant JournalListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(journal_.size())) return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    return QString::fromStdString(journal_.entries()[static_cast<std::size_t>(index.row())].line());
}

void JournalListModel::entryAdded(std::size_t dropped) {
    if (dropped > 0 && rows_ > 0) {
        const int gone = std::min(rows_, static_cast<int>(dropped));
        beginRemoveRows({}, 0, gone - 1);
        rows_ -= gone;
        endRemoveRows();
    }
    beginInsertRows({}, rows_, rows_);
    ++rows_;
    endInsertRows();
    emit changed(true);
}

void JournalListModel::entriesReset() {
    beginResetModel();
    rows_ = static_cast<int>(journal_.size());
    endResetModel();
    emit changed(false);
}

void AnnounceNewEntry(QLabel* announcer, const QString& line) {
    announcer->setText(line);
    const QString name =
        QString::fromUtf8(kNewestHeading) + (line.isEmpty() ? QString() : QLatin1Char(' ') + line);
    if (announcer->accessibleName() != name) announcer->setAccessibleName(name);
}

JournalWindow::JournalWindow(SessionJournal& journal)
    : QWidget(nullptr, Qt::Window), journal_(journal), model_(new JournalListModel(journal, this)) {
    setObjectName(QStringLiteral("Journal"));
    setWindowTitle(QStringLiteral("Journal"));
    setGeometry(scale_.box(kLeft, kTop, kClientWidth, kClientHeight));

    auto* layout = new QVBoxLayout(this);
    const int margin = scale_.extent(kMargin), gap = scale_.extent(kGap);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(gap);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(gap);
    bool far = false;
    for (const JournalControl& c : kRows) {
        const std::string_view name = c.name;
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::List: {
            list_ = new EntryList(this, [this] { copy(); });
            list_->setModel(model_);
            list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
            // Each entry whole, wrapped at the list's width as it is resized.
            list_->setWordWrap(true);
            list_->setTextElideMode(Qt::ElideNone);
            list_->setResizeMode(QListView::Adjust);
            list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list_->setAccessibleName(QStringLiteral("Journal"));
            w = list_;
            break;
        }
        case Kind::Label: {
            auto* label = new QLabel(QString::fromUtf8(c.text), this);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            (name == "Label1" ? dropped_ : name == "Label2" ? newest_ : status_) = label;
            w = label;
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(QString::fromUtf8(c.text), this);
            // Return presses the button that has the focus.
            button->setAutoDefault(true);
            (name == "Command1"   ? copy_
             : name == "Command2" ? clear_
             : name == "Command3" ? undo_
                                  : help_) = button;
            w = button;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        w->setVisible(c.visible);
        switch (c.place) {
        case Place::Entries:
            layout->addWidget(w, 1);
            break;
        case Place::Line:
            layout->addWidget(w);
            break;
        case Place::ButtonsFar:
            if (!far) buttons->addStretch(1);
            far = true;
            buttons->addWidget(w);
            break;
        case Place::ButtonsNear:
            buttons->addWidget(w);
            break;
        }
    }
    layout->addLayout(buttons);
    // The tab order is the table's; the labels take no focus.
    QWidget* previous = nullptr;
    for (const JournalControl& c : kRows) {
        QWidget* w = control(QString::fromLatin1(c.name));
        if (c.kind == Kind::Label) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    announcer_ = new Announcer(this);

    connect(copy_, &QPushButton::clicked, this, &JournalWindow::copy);
    connect(clear_, &QPushButton::clicked, this, &JournalWindow::clearJournal);
    connect(undo_, &QPushButton::clicked, this, &JournalWindow::undoClear);
    connect(help_, &QPushButton::clicked, this, &JournalWindow::helpRequested);
    // Ctrl+C wherever the focus is in the window; the list takes it itself.
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, &JournalWindow::copy);
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    connect(undoKey, &QShortcut::activated, this, &JournalWindow::undoClear);
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    connect(model_, &JournalListModel::changed, this, &JournalWindow::refresh);

    refresh(false);
    // A journal emptied by "Effacer" before it was closed can be brought back.
    if (journal_.canUndoClear())
        status_->setText(QStringLiteral("Journal effacé : « Annuler » ou Ctrl+Z le rétablit."));
    status_->setVisible(!status_->text().isEmpty());
    list_->setFocus(Qt::OtherFocusReason);
}

JournalWindow::~JournalWindow() = default;

QSize JournalWindow::minimumClientSize() const {
    return QSize(scale_.extent(kMinimumWidth), scale_.extent(kMinimumHeight))
        .expandedTo(layout()->minimumSize());
}

QWidget* JournalWindow::control(const QString& name) const {
    for (QWidget* w : {static_cast<QWidget*>(list_), static_cast<QWidget*>(dropped_),
                       static_cast<QWidget*>(newest_), static_cast<QWidget*>(status_),
                       static_cast<QWidget*>(copy_), static_cast<QWidget*>(clear_),
                       static_cast<QWidget*>(undo_), static_cast<QWidget*>(help_)})
        if (w && w->objectName() == name) return w;
    return nullptr;
}

QString JournalWindow::status() const { return status_->text(); }

void JournalWindow::refresh(bool added) {
    const auto& entries = journal_.entries();
    AnnounceNewEntry(newest_,
                     entries.empty() ? QString() : QString::fromStdString(entries.back().line()));
    dropped_->setText(journal_.dropped() ? DroppedText(journal_.dropped(), journal_.capacity())
                                         : QString());
    dropped_->setVisible(journal_.dropped() > 0);
    undo_->setVisible(journal_.canUndoClear());
    // The newest entry current and in view, unless the person has moved up
    // to read an older one while a new one came.
    const int rows = model_->rowCount();
    if (rows == 0) return;
    const QModelIndex current = list_->currentIndex();
    const bool followNewest = !added || !current.isValid() || current.row() >= rows - 2;
    if (!followNewest) return;
    const QModelIndex newest = model_->index(rows - 1, 0);
    list_->selectionModel()->setCurrentIndex(newest, QItemSelectionModel::NoUpdate);
    list_->scrollTo(newest, QAbstractItemView::PositionAtBottom);
}

void JournalWindow::tell(const QString& words) {
    status_->setText(words);
    status_->setVisible(true);
    announcer_->say(words);
}

void JournalWindow::copy() {
    if (journal_.size() == 0) {
        tell(QStringLiteral("Journal vide : rien n'est copié, le presse-papiers est inchangé."));
        return;
    }
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    const bool chosen = !rows.empty();
    const std::size_t count = chosen ? rows.size() : journal_.size();
    QGuiApplication::clipboard()->setText(QString::fromStdString(journal_.text(std::move(rows))));
    tell(chosen ? Entries(count) + (count == 1 ? QStringLiteral(" choisie copiée")
                                               : QStringLiteral(" choisies copiées")) +
                      QStringLiteral(" dans le presse-papiers.")
                : (count == 1 ? QStringLiteral("La seule entrée du journal copiée")
                              : QStringLiteral("Les %1 entrées du journal copiées").arg(count)) +
                      QStringLiteral(" dans le presse-papiers."));
}

void JournalWindow::clearJournal() {
    const std::size_t count = journal_.size();
    if (count == 0 && journal_.dropped() == 0) {
        tell(QStringLiteral("Journal déjà vide : rien n'est effacé."));
        return;
    }
    journal_.clear();
    tell(QStringLiteral("Journal effacé (%1) : « Annuler » ou Ctrl+Z le rétablit.")
             .arg(Entries(count)));
}

void JournalWindow::undoClear() {
    if (!journal_.canUndoClear()) {
        tell(QStringLiteral("Aucun effacement à annuler."));
        return;
    }
    const std::size_t before = journal_.size();
    journal_.undoClear();
    const std::size_t back = journal_.size() > before ? journal_.size() - before : 0;
    tell(QStringLiteral("Effacement annulé : %1 rétablie%2.")
             .arg(Entries(back), back == 1 ? QString() : QStringLiteral("s")));
}

}  // namespace velmorade::app

#include "app/qt/windows/journal_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

namespace velmorade::app {

namespace {

enum class Kind { List, Label, Button };

// One control of the journal window: places and sizes in twips, relative to
// the client area, as in the other windows' tables.
struct JournalControl {
    const char* name;
    Kind kind;
    int left, top, width, height;
    const char* text;
    bool visible;
};

constexpr int kClientWidth = 8400;
constexpr int kClientHeight = 4860;
// The design position of the client area, just under the main window's.
constexpr int kLeft = 180, kTop = 4500;

// Back to front; tab order follows the rows.
constexpr JournalControl kRows[] = {
    {"List1", Kind::List, 120, 120, 8160, 3780, "", true},
    {"Label2", Kind::Label, 120, 3960, 8160, 372, "", true},
    {"Command1", Kind::Button, 120, 4440, 972, 300, "Copier", true},
    {"Command2", Kind::Button, 1200, 4440, 972, 300, "Effacer", true},
    {"Command3", Kind::Button, 2280, 4440, 972, 300, "Annuler", false},
    {"Label1", Kind::Label, 3360, 4464, 4920, 300, "", false},
};

constexpr const char* kNewestHeading = "Dernière entrée :";

// The list of entries, where Ctrl+C copies the selection and not only the
// current line, as a list view would by itself.
class EntryList final : public QListView {
public:
    EntryList(QWidget* parent, std::function<void()> copy)
        : QListView(parent), copy_(std::move(copy)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            copy_();
            event->accept();
            return;
        }
        QListView::keyPressEvent(event);
    }

private:
    std::function<void()> copy_;
};

QString DroppedText(std::size_t dropped, std::size_t capacity) {
    const QString kept = QStringLiteral(" (%1 au plus sont conservées)").arg(capacity);
    if (dropped == 1) return QStringLiteral("1 entrée plus ancienne retirée") + kept;
    return QStringLiteral("%1 entrées plus anciennes retirées").arg(dropped) + kept;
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
    emit changed();
}

void JournalListModel::entriesReset() {
    beginResetModel();
    rows_ = static_cast<int>(journal_.size());
    endResetModel();
    emit changed();
}

void AnnounceNewEntry(QLabel* announcer, const QString& line) {
    announcer->setText(line);
    const QString name =
        QString::fromUtf8(kNewestHeading) + (line.isEmpty() ? QString() : QLatin1Char(' ') + line);
    if (announcer->accessibleName() != name) announcer->setAccessibleName(name);
}

JournalWindow::JournalWindow(SessionJournal& journal)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      journal_(journal),
      model_(new JournalListModel(journal, this)) {
    setObjectName(QStringLiteral("Journal"));
    setWindowTitle(QStringLiteral("Journal"));
    const QRect client = scale_.box(kLeft, kTop, kClientWidth, kClientHeight);
    setGeometry(client);
    setFixedSize(client.size());

    for (const JournalControl& c : kRows) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::List: {
            list_ = new EntryList(this, [this] { copy(); });
            list_->setModel(model_);
            list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
            list_->setUniformItemSizes(true);
            list_->setAccessibleName(QStringLiteral("Journal"));
            w = list_;
            break;
        }
        case Kind::Label: {
            auto* label = new QLabel(QString::fromUtf8(c.text), this);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            (c.name == std::string_view("Label1") ? dropped_ : newest_) = label;
            w = label;
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(QString::fromUtf8(c.text), this);
            button->setAutoDefault(false);
            const std::string_view name = c.name;
            (name == "Command1" ? copy_ : name == "Command2" ? clear_ : undo_) = button;
            w = button;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        w->setGeometry(scale_.box(c.left, c.top, c.width, c.height));
        w->setVisible(c.visible);
    }
    connect(copy_, &QPushButton::clicked, this, &JournalWindow::copy);
    connect(clear_, &QPushButton::clicked, this, &JournalWindow::clearJournal);
    connect(undo_, &QPushButton::clicked, this, &JournalWindow::undoClear);
    // Ctrl+C wherever the focus is in the window; the list takes it itself.
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, &JournalWindow::copy);
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    connect(undoKey, &QShortcut::activated, this, &JournalWindow::undoClear);
    connect(model_, &JournalListModel::changed, this, &JournalWindow::refresh);

    refresh();
    list_->setFocus(Qt::OtherFocusReason);
}

JournalWindow::~JournalWindow() { journal_.forgetClear(); }

QWidget* JournalWindow::control(const QString& name) const {
    for (QWidget* w : {static_cast<QWidget*>(list_), static_cast<QWidget*>(dropped_),
                       static_cast<QWidget*>(newest_), static_cast<QWidget*>(copy_),
                       static_cast<QWidget*>(clear_), static_cast<QWidget*>(undo_)})
        if (w && w->objectName() == name) return w;
    return nullptr;
}

void JournalWindow::refresh() {
    const auto& entries = journal_.entries();
    AnnounceNewEntry(newest_,
                     entries.empty() ? QString() : QString::fromStdString(entries.back().line()));
    dropped_->setText(journal_.dropped() ? DroppedText(journal_.dropped(), journal_.capacity())
                                         : QString());
    dropped_->setVisible(journal_.dropped() > 0);
    undo_->setVisible(journal_.canUndoClear());
    // The newest entry in view.
    list_->scrollToBottom();
}

void JournalWindow::copy() {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    QGuiApplication::clipboard()->setText(QString::fromStdString(journal_.text(std::move(rows))));
}

void JournalWindow::clearJournal() { journal_.clear(); }

void JournalWindow::undoClear() { journal_.undoClear(); }

void JournalWindow::closeEvent(QCloseEvent* event) {
    // What "Effacer" took can be brought back only while the window is open.
    journal_.forgetClear();
    event->accept();
}

}  // namespace velmorade::app

#include "app/qt/mirror/qt_binding.h"

#include "app/qt/mirror/accessibility.h"
#include "app/qt/mirror/long_text.h"
#include "app/qt/mirror/one_pass_button.h"
#include "app/qt/mirror/picture_variants.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <limits>

namespace velmorade::app {

namespace {

const char* const kControlProperty = "velmoradeControl";
// What a text box or a list's field gives back of the padding a line edit keeps inside its
// frame, a side.
constexpr int kFieldPaddingGiven = 2;

QString ToQt(const std::string& text) { return QString::fromStdString(text); }
std::string FromQt(const QString& text) { return text.toStdString(); }

// Counts nested writes from the model so that signals they raise in the
// widgets are not taken for a person's actions.
class SyncGuard {
public:
    explicit SyncGuard(int& depth) : depth_(depth) { ++depth_; }
    ~SyncGuard() { --depth_; }
    SyncGuard(const SyncGuard&) = delete;
    SyncGuard& operator=(const SyncGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

QtWindow::QtWindow(Window& model, std::function<void()> onClose)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      model_(&model), onClose_(std::move(onClose)) {
    const WindowTable& table = model_->table();
    setObjectName(ToQt(table.name));
    setWindowTitle(ToQt(table.caption));
    const QRect client = scale_.box(table.left, table.top, table.clientWidth, table.clientHeight);
    setGeometry(client);
    setFixedSize(client.size());

    SyncGuard guard(syncing_);
    announcer_ = new Announcer(this);
    widgets_.resize(model_->size(), nullptr);
    // Controls hidden at start wait until they are first shown (see the
    // header): most of the burst-fire panel, and all but one picture.
    for (ControlId id = 0; id < model_->size(); ++id)
        if (model_->isVisible(id)) materialize(id);
    if (auto f = model_->focused()) widgets_[*f]->setFocus(Qt::OtherFocusReason);
    model_->subscribe(this);
}

QtWindow::~QtWindow() { detach(); }

void QtWindow::detach() {
    if (model_) model_->unsubscribe(this);
    model_ = nullptr;
}

QWidget* QtWindow::widget(ControlId id) {
    if (QWidget* w = widgets_.at(id)) return w;
    if (!model_) return nullptr;
    return materialize(id);
}

QWidget* QtWindow::widget(std::string_view name) {
    if (!model_) return nullptr;
    return widget(model_->id(name));
}

QWidget* QtWindow::materialize(ControlId id) {
    if (widgets_[id]) return widgets_[id];
    // Writing the model's state into the new widget is no person's action.
    SyncGuard guard(syncing_);
    const ControlRow& c = model_->control(id);
    QWidget* parent = c.container.empty() ? this : materialize(model_->id(c.container));
    QWidget* w = create(c, ToQt(model_->text(id)), parent);
    w->setObjectName(ToQt(c.name));
    w->setProperty(kControlProperty, static_cast<qulonglong>(id));
    w->setProperty(kTabPositionProperty, c.tabPosition);
    w->setGeometry(scale_.box(c.left, c.top, c.width, c.height));
    NameForScreenReader(w, c, model_->text(id));
    widgets_[id] = w;
    place(id, w);
    if (model_->isSelected(id)) mirror(id, Property::Selected);
    if (!model_->detail(id).empty()) mirror(id, Property::Detail);
    w->setVisible(model_->isVisible(id));
    loadPictureIfShown(id);
    connectEvents(id, w);
    return w;
}

void QtWindow::place(ControlId id, QWidget* w) {
    const ControlRow& c = model_->control(id);
    // Rows come back to front and a new child goes on top of its siblings,
    // so the widget goes just beneath the first later row of its container
    // that has a widget already; with none it is right where it is.
    for (ControlId later = id + 1; later < model_->size(); ++later) {
        if (widgets_[later] && model_->control(later).container == c.container) {
            w->stackUnder(widgets_[later]);
            break;
        }
    }
    // Qt's own chain follows the model's tab order too, for what Qt does by
    // itself (such as choosing where the focus goes when a widget hides): the
    // widget goes right after the nearest lower tab position that has one.
    if (w->focusPolicy() == Qt::NoFocus) return;
    QWidget* previous = nullptr;
    int previousTab = 0;
    for (ControlId other = 0; other < model_->size(); ++other) {
        const int tab = model_->control(other).tabPosition;
        QWidget* candidate = widgets_[other];
        if (candidate && candidate != w && candidate->focusPolicy() != Qt::NoFocus &&
            tab < c.tabPosition && (!previous || tab > previousTab)) {
            previous = candidate;
            previousTab = tab;
        }
    }
    if (previous) setTabOrder(previous, w);
}

QWidget* QtWindow::create(const ControlRow& c, const QString& text, QWidget* parent) {
    switch (c.kind) {
    case ControlKind::Frame: {
        auto* frame = new FrameBox(parent);
        frame->setTitle(text);
        return frame;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::TextBox: {
        auto* edit = new TextField(parent);
        // The design's text box is four characters wide: the two pixels a
        // side that a line edit keeps inside its frame would cut the fourth.
        edit->setTextMargins(-kFieldPaddingGiven, 0, -kFieldPaddingGiven, 0);
        // A text of any length; a long one shows through a window.
        LongText::Attach(edit)->setText(text);
        return edit;
    }
    case ControlKind::PushButton: {
        return new OnePassButton(text, parent);
    }
    case ControlKind::DropDownList: {
        auto* list = new DropDownList(parent);
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        list->setDuplicatesEnabled(true);
        for (const std::string& item : c.items) list->addItem(ToQt(item));
        list->setCurrentIndex(-1);
        list->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
        // As in a text box: four characters need the field's padding too.
        list->lineEdit()->setTextMargins(-kFieldPaddingGiven, 0, -kFieldPaddingGiven, 0);
        LongText::Attach(list->lineEdit())->setText(text);
        return list;
    }
    case ControlKind::OptionButton: {
        auto* option = new OptionButton(parent);
        option->setAutoExclusive(true);
        return option;
    }
    case ControlKind::Picture: {
        auto* picture = new PictureBox(parent);
        picture->setScaledContents(true);
        return picture;
    }
    }
    return new QWidget(parent);
}

void QtWindow::connectEvents(ControlId id, QWidget* w) {
    switch (model_->control(id).kind) {
    case ControlKind::TextBox:
        // Every change that is not the binding's own is a person's edit:
        // typing, paste, drop, an input method, undo, and a screen reader's
        // or on-screen keyboard's text set through the accessibility
        // interface (long_text.h hands each on with the whole text).
        connect(LongText::Of(static_cast<QLineEdit*>(w)), &LongText::textEdited, this,
                [this, id](const QString& text) {
                    if (!syncing_ && model_) act(id, [&] { model_->type(id, FromQt(text)); });
                });
        break;
    case ControlKind::PushButton:
        connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this, [this, id] {
            if (syncing_ || !model_) return;
            announcer_->clear();
            pressWords_.clear();
            pressing_ = true;
            act(id, [&] { model_->press(id); });
            pressing_ = false;
            // Said after the focus has moved, so that the words come after
            // what a screen reader says of the control now focused.
            if (model_) announcer_->say(pressWords_);
            pressWords_.clear();
        });
        break;
    case ControlKind::DropDownList: {
        auto* list = static_cast<DropDownList*>(w);
        connect(LongText::Of(list->lineEdit()), &LongText::textEdited, this,
                [this, id](const QString& text) {
                    if (!syncing_ && model_) act(id, [&] { model_->type(id, FromQt(text)); });
                });
        connect(list, &DropDownList::itemPicked, this, [this, id](int index) {
            if (!syncing_ && model_ && index >= 0)
                act(id, [&] { model_->pick(id, static_cast<std::size_t>(index)); });
        });
        break;
    }
    case ControlKind::OptionButton:
        connect(static_cast<QRadioButton*>(w), &QRadioButton::toggled, this,
                [this, id](bool checked) {
                    if (!syncing_ && model_ && checked) act(id, [&] { model_->choose(id); });
                });
        connect(static_cast<OptionButton*>(w), &OptionButton::stepped, this,
                [this, id](bool forward) {
                    if (syncing_ || !model_) return;
                    if (auto next = nextOption(id, forward))
                        act(*next, [&] { model_->choose(*next); });
                });
        break;
    case ControlKind::Frame:
    case ControlKind::Label:
    case ControlKind::Picture:
        break;
    }
}

std::optional<ControlId> QtWindow::controlOf(const QObject* object) const {
    for (; object && object != this; object = object->parent()) {
        const QVariant v = object->property(kControlProperty);
        if (v.isValid()) return static_cast<ControlId>(v.toULongLong());
    }
    return std::nullopt;
}

void QtWindow::focusArrived(QWidget* now) {
    if (syncing_ || !model_ || !now || now->window() != this) return;
    if (auto id = controlOf(now)) model_->focus(*id);
}

void QtWindow::controlChanged(ControlId id, Property property) {
    if (!model_) return;
    SyncGuard guard(syncing_);
    mirror(id, property);
}

void QtWindow::announced(const std::string& words) {
    if (!model_) return;
    // A press says the last words it announced; anything else at once.
    if (pressing_)
        pressWords_ = ToQt(words);
    else
        announcer_->say(ToQt(words));
}

std::optional<ControlId> QtWindow::nextOption(ControlId from, bool forward) const {
    // The option buttons of the same frame that can take the focus, in tab
    // order; the arrows go round them.
    const std::string& container = model_->control(from).container;
    std::vector<ControlId> group;
    for (ControlId id : model_->tabOrder())
        if (model_->control(id).kind == ControlKind::OptionButton &&
            model_->control(id).container == container)
            group.push_back(id);
    const auto at = std::find(group.begin(), group.end(), from);
    if (at == group.end() || group.size() < 2) return std::nullopt;
    const std::size_t i = static_cast<std::size_t>(at - group.begin());
    return group[(i + (forward ? 1 : group.size() - 1)) % group.size()];
}

void QtWindow::mirror(ControlId id, Property property) {
    QWidget* w = widgets_[id];
    if (!w) {
        // Not made yet: it takes the model's whole state when it is, the
        // first time the model shows it.
        if (property == Property::Visible && model_->isVisible(id)) materialize(id);
        return;
    }
    const ControlRow& c = model_->control(id);
    switch (property) {
    case Property::Text: {
        const QString text = ToQt(model_->text(id));
        switch (c.kind) {
        case ControlKind::Label:
            static_cast<QLabel*>(w)->setText(text);
            // A result's name follows its value.
            NameForScreenReader(w, c, model_->text(id));
            break;
        case ControlKind::TextBox: {
            // A box that shows the text already, the person's own keystroke
            // among them, keeps its caret, selection and undo history.
            LongText* edit = LongText::Of(static_cast<QLineEdit*>(w));
            if (edit->text() != text) edit->setText(text);
            break;
        }
        case ControlKind::PushButton:
            static_cast<QPushButton*>(w)->setText(text);
            break;
        case ControlKind::DropDownList: {
            LongText* field = LongText::Of(static_cast<QComboBox*>(w)->lineEdit());
            if (field->text() != text) field->setText(text);
            break;
        }
        case ControlKind::Frame:
            static_cast<QGroupBox*>(w)->setTitle(text);
            break;
        case ControlKind::OptionButton:
        case ControlKind::Picture:
            break;
        }
        break;
    }
    case Property::Visible:
        w->setVisible(model_->isVisible(id));
        loadPictureIfShown(id);
        break;
    case Property::Selected: {
        // An exclusive group refuses to uncheck its checked button; the model
        // decides, so exclusivity is lifted while its state is copied.
        auto* option = static_cast<QRadioButton*>(w);
        option->setAutoExclusive(false);
        option->setChecked(model_->isSelected(id));
        option->setAutoExclusive(true);
        break;
    }
    case Property::Focus: {
        if (!w->isVisible() || w->hasFocus()) break;
        w->setFocus(focusReason_);
        // A field the program brings the focus to (after Tab, a warning, or
        // the focused button hiding) has its text selected, so that what is
        // typed next replaces it; the field a person acts on (a click, keys
        // sent to it) keeps its caret.
        QLineEdit* field = nullptr;
        if (c.kind == ControlKind::TextBox) field = static_cast<QLineEdit*>(w);
        if (c.kind == ControlKind::DropDownList) field = static_cast<QComboBox*>(w)->lineEdit();
        if (field && actingOn_ != id) field->selectAll();
        break;
    }
    case Property::Detail: {
        // The die behind a verdict, for a sighted person's pointer and a
        // screen reader alike.
        const QString detail = ToQt(model_->detail(id));
        w->setToolTip(detail);
        w->setAccessibleDescription(detail);
        break;
    }
    }
}

void QtWindow::loadPictureIfShown(ControlId id) {
    const ControlRow& c = model_->control(id);
    if (c.kind != ControlKind::Picture || !model_->isVisible(id)) return;
    auto* picture = static_cast<QLabel*>(widgets_[id]);
    // Decoded the first time it is shown, then kept for the window's life:
    // the drawing that suits the box's size on this screen.
    if (picture->pixmap().isNull()) picture->setPixmap(PictureFor(ToQt(c.text), *picture));
}

void QtWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onClose_) onClose_();
}

bool QtWindow::focusNextPrevChild(bool next) {
    // Qt asks for the next control itself when it hides the focused widget;
    // the model has moved the focus already and tells us where.
    if (syncing_) return true;
    if (model_) {
        // The widget the model moves to learns it came by Tab, so that a
        // line edit selects its text.
        focusReason_ = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
        model_->tab(next);
        focusReason_ = Qt::OtherFocusReason;
    }
    return true;
}

}  // namespace velmorade::app

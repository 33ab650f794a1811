#include "app/qt/mirror/long_text.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStyleHints>
#include <algorithm>
#include <initializer_list>

namespace velmorade::app {

namespace {

// A place in `text` moved off the middle of a surrogate pair, so that no
// side of the window cuts a character in two.
qsizetype Boundary(const QString& text, qsizetype at) {
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() &&
        text.at(at - 1).isHighSurrogate())
        return at - 1;
    return at;
}

bool MatchesAny(QKeyEvent* key, std::initializer_list<QKeySequence::StandardKey> keys) {
    return std::any_of(keys.begin(), keys.end(), [key](auto k) { return key->matches(k); });
}

class Writing {
public:
    explicit Writing(bool& flag) : flag_(flag) { flag_ = true; }
    ~Writing() { flag_ = false; }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

private:
    bool& flag_;
};

}  // namespace

LongText* LongText::Attach(QLineEdit* edit) {
    if (LongText* existing = Of(edit)) return existing;
    return new LongText(edit);
}

LongText* LongText::Of(const QLineEdit* edit) {
    return edit ? edit->findChild<LongText*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

LongText::LongText(QLineEdit* edit) : QObject(edit), edit_(edit) {
    // The line edit says textEdited, then textChanged, for a person's edit;
    // textChanged alone for QLineEdit::setText, which replaces everything.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        if (writing_) return;
        personEdit_ = true;
        span_.reset();
        editedInLineEdit_ = true;
        redo_.clear();
        // The line edit keeps a step for each character an edit removes or
        // inserts: at most its text before and after.
        const qsizetype shown = edit_->text().size();
        lineEditHistory_ += shownSize_ + shown + 1;
        shownSize_ = shown;
        if (lineEditHistory_ > kLineEditHistoryChars && !forgetQueued_) {
            // Not inside the line edit's own change.
            forgetQueued_ = true;
            QMetaObject::invokeMethod(this, [this] { forgetLineEditHistory(); },
                                      Qt::QueuedConnection);
        }
        emit textEdited(text());
    });
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (writing_) return;
        // A change that came without textEdited (QLineEdit::setText from a
        // screen reader or an on-screen keyboard) replaced the whole text and
        // is a person's edit all the same.
        const bool replacedWhole = !personEdit_;
        shownSize_ = edit_->text().size();
        if (replacedWhole) {
            head_.clear();
            tail_.clear();
            undo_.clear();
            redo_.clear();
            lineEditHistory_ = 0;
        }
        personEdit_ = false;
        span_.reset();
        if (replacedWhole) emit textEdited(text());
        // A change made outside the events seen here (a context menu's
        // Undo, a screen reader) may have outgrown the window.
        QMetaObject::invokeMethod(this, [this] { settle(); }, Qt::QueuedConnection);
    });
    const auto selectionMoved = [this] {
        if (!writing_) span_.reset();
    };
    connect(edit_, &QLineEdit::selectionChanged, this, selectionMoved);
    connect(edit_, &QLineEdit::cursorPositionChanged, this, selectionMoved);
    shownSize_ = edit_->text().size();
    edit_->installEventFilter(this);
    // A list's field: the list hands it the keys (long_text.h).
    if (auto* list = qobject_cast<QComboBox*>(edit_->parentWidget())) {
        list_ = list;
        list_->installEventFilter(this);
    }
    if (edit_->text().size() > kWindowChars) setText(edit_->text());
}

QString LongText::text() const {
    if (!isLong()) return edit_->text();
    QString whole;
    whole.reserve(size());
    whole += head_;
    whole += edit_->text();
    whole += tail_;
    return whole;
}

qsizetype LongText::size() const { return head_.size() + edit_->text().size() + tail_.size(); }

QString LongText::mid(qsizetype from, qsizetype n) const {
    const qsizetype total = size();
    from = std::clamp(from, qsizetype(0), total);
    const qsizetype to = n < 0 ? total : from + std::min(n, total - from);
    if (!isLong()) return edit_->text().mid(from, to - from);
    QString part;
    part.reserve(to - from);
    const QString window = edit_->text();
    const qsizetype w0 = head_.size();
    const qsizetype w1 = w0 + window.size();
    if (from < w0) part += QStringView(head_).mid(from, std::min(to, w0) - from);
    if (to > w0 && from < w1) {
        const qsizetype a = std::max(from, w0);
        part += QStringView(window).mid(a - w0, std::min(to, w1) - a);
    }
    if (to > w1) {
        const qsizetype a = std::max(from, w1);
        part += QStringView(tail_).mid(a - w1, to - a);
    }
    return part;
}

QChar LongText::at(qsizetype at) const {
    if (at < head_.size()) return head_.at(at);
    at -= head_.size();
    const QString window = edit_->text();
    if (at < window.size()) return window.at(at);
    return tail_.at(at - window.size());
}

bool LongText::isReadOnly() const { return edit_->isReadOnly(); }

void LongText::select(qsizetype anchor, qsizetype caret) {
    const qsizetype total = size();
    anchor = std::clamp(anchor, qsizetype(0), total);
    caret = std::clamp(caret, qsizetype(0), total);
    const QString whole = text();
    show(whole, Boundary(whole, caret), Boundary(whole, anchor));
}

bool LongText::edit(qsizetype from, qsizetype to, const QString& inserted) {
    if (edit_->isReadOnly()) return false;
    const qsizetype total = size();
    from = std::clamp(from, qsizetype(0), total);
    to = std::clamp(to, qsizetype(0), total);
    if (to < from) std::swap(from, to);
    // Nothing changes: nothing to tell.
    if (to - from == inserted.size() && mid(from, to - from) == inserted) return true;
    if (!isLong() && total - (to - from) + inserted.size() <= kWindowChars) {
        // Within the line edit, as a paste over [from, to): one step of its
        // own to undo, and textEdited as for the person's keys.
        if (from == to)
            edit_->setCursorPosition(int(from));
        else
            edit_->setSelection(int(from), int(to - from));
        edit_->insert(inserted);
        return true;
    }
    replace(from, to, inserted);
    return true;
}

qsizetype LongText::undoChars() const {
    qsizetype chars = 0;
    for (const auto* steps : {&undo_, &redo_})
        for (const Step& step : *steps) chars += step.removed.size() + step.inserted.size();
    return chars;
}

void LongText::forgetLineEditHistory() {
    forgetQueued_ = false;
    if (lineEditHistory_ <= kLineEditHistoryChars) return;
    const Span s = selection();
    {
        // The line edit's setText drops its steps; the text stays.
        const Writing writing(writing_);
        const QSignalBlocker blocker(edit_);
        edit_->setText(edit_->text());
    }
    lineEditHistory_ = 0;
    // The steps here follow the line edit's, gone now.
    undo_.clear();
    redo_.clear();
    editedInLineEdit_ = false;
    show(text(), s.caret, s.anchor);
}

void LongText::trimUndo() {
    // Called after a new step, when nothing is left to redo: the oldest
    // steps go first, the newest stays.
    qsizetype chars = undoChars();
    std::size_t drop = 0;
    while (undo_.size() - drop > 1 &&
           (undo_.size() - drop > kUndoSteps || chars > kUndoBudgetChars)) {
        chars -= undo_[drop].removed.size() + undo_[drop].inserted.size();
        ++drop;
    }
    undo_.erase(undo_.begin(), undo_.begin() + std::ptrdiff_t(drop));
}

qsizetype LongText::caret() const { return selection().caret; }
qsizetype LongText::anchor() const { return selection().anchor; }

void LongText::setText(const QString& text) {
    span_.reset();
    undo_.clear();
    redo_.clear();
    show(text, text.size(), text.size());
}

LongText::Span LongText::selection() const {
    if (span_) return *span_;
    const qsizetype base = head_.size();
    const qsizetype caret = edit_->cursorPosition();
    if (!edit_->hasSelectedText()) return {base + caret, base + caret};
    const qsizetype start = edit_->selectionStart();
    const qsizetype anchor = caret == start ? edit_->selectionEnd() : start;
    return {base + anchor, base + caret};
}

void LongText::show(const QString& whole, qsizetype caret, qsizetype anchor) {
    qsizetype start = 0;
    qsizetype end = whole.size();
    if (whole.size() > kWindowChars) {
        start = Boundary(whole, std::clamp(caret - kWindowChars / 2, qsizetype(0),
                                           whole.size() - kWindowChars));
        end = Boundary(whole, std::min(start + kWindowChars, whole.size()));
    }
    const Writing writing(writing_);
    // Moving the window is no change of the text: nobody hears of it.
    const QSignalBlocker blocker(edit_);
    head_ = whole.left(start);
    tail_ = whole.mid(end);
    const QString window = whole.mid(start, end - start);
    if (edit_->text() != window) {
        // The line edit's steps go with its text; the steps here stay good
        // only if nothing was edited in it since the last of them.
        if (editedInLineEdit_) {
            undo_.clear();
            redo_.clear();
        }
        edit_->setText(window);
        lineEditHistory_ = 0;
    }
    shownSize_ = window.size();
    const qsizetype caretIn = caret - start;
    span_.reset();
    if (anchor == caret) {
        edit_->setCursorPosition(int(caretIn));
    } else if (anchor >= start && anchor <= end) {
        edit_->setSelection(int(anchor - start), int(caret - anchor));
    } else {
        // The selection reaches past the window: the window shows its part.
        span_ = Span{anchor, caret};
        const qsizetype side = anchor < start ? 0 : end - start;
        edit_->setSelection(int(side), int(caretIn - side));
    }
}

void LongText::replace(qsizetype from, qsizetype to, const QString& inserted, bool undoing) {
    QString whole = text();
    if (!undoing) {
        undo_.push_back({from, whole.mid(from, to - from), inserted});
        redo_.clear();
        trimUndo();
    }
    editedInLineEdit_ = false;
    whole.replace(from, to - from, inserted);
    const qsizetype caret = from + inserted.size();
    show(whole, caret, caret);
    emit textEdited(whole);
}

bool LongText::undo() {
    if (edit_->isUndoAvailable() || undo_.empty() || edit_->isReadOnly()) return false;
    const Step step = undo_.back();
    undo_.pop_back();
    replace(step.from, step.from + step.inserted.size(), step.removed, true);
    redo_.push_back(step);
    return true;
}

bool LongText::redo() {
    if (edit_->isRedoAvailable() || redo_.empty() || edit_->isReadOnly()) return false;
    const Step step = redo_.back();
    redo_.pop_back();
    replace(step.from, step.from + step.removed.size(), step.inserted, true);
    undo_.push_back(step);
    return true;
}

bool LongText::insertsTooMuch(const QString& inserted) const {
    if (span_) return true;
    return edit_->text().size() - edit_->selectedText().size() + inserted.size() > kWindowChars;
}

void LongText::paste(const QString& inserted) {
    if (edit_->isReadOnly()) return;
    const Span s = selection();
    if (inserted.isEmpty() && s.low() == s.high()) return;
    replace(s.low(), s.high(), inserted);
}

void LongText::copy() const {
    if (!span_) {
        edit_->copy();
        return;
    }
    QGuiApplication::clipboard()->setText(text().mid(span_->low(), span_->high() - span_->low()));
}

void LongText::cut() {
    if (!span_) {
        edit_->cut();
        settle();
        return;
    }
    copy();
    if (!edit_->isReadOnly()) replace(span_->low(), span_->high(), QString());
}

void LongText::deleteSelection() {
    if (!span_) {
        if (edit_->hasSelectedText()) edit_->del();
        settle();
        return;
    }
    if (!edit_->isReadOnly()) replace(span_->low(), span_->high(), QString());
}

void LongText::selectAll() {
    if (!isLong()) {
        edit_->selectAll();
        return;
    }
    // As the line edit does: the caret at the end.
    show(text(), size(), 0);
}

void LongText::settle() {
    if (writing_) return;
    const qsizetype shown = edit_->text().size();
    const qsizetype caretIn = edit_->cursorPosition();
    const bool outgrown = shown > kWindowChars + kMarginChars;
    const bool nearHead = !head_.isEmpty() && caretIn < kMarginChars;
    const bool nearTail = !tail_.isEmpty() && shown - caretIn < kMarginChars;
    const bool shrunk = isLong() && size() <= kWindowChars;
    if (outgrown || nearHead || nearTail || shrunk) {
        const Span s = selection();
        show(text(), s.caret, s.anchor);
    } else if (isLong() && !span_ && shown > 0 && edit_->selectedText().size() == shown) {
        // Select all, Tab into the box, a triple click: the whole text.
        selectAll();
    }
}

bool LongText::handleKey(QKeyEvent* key) {
    const bool readOnly = edit_->isReadOnly();
    // The line edit's own steps first (it takes the key when it has one).
    if (key->matches(QKeySequence::Undo)) return undo();
    if (key->matches(QKeySequence::Redo)) return redo();
    if (key->matches(QKeySequence::Paste)) {
        const QString inserted = QGuiApplication::clipboard()->text();
        if (readOnly || !insertsTooMuch(inserted)) return false;
        paste(inserted);
        return true;
    }
    if (!isLong()) return false;
    if (key->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    if (span_) {
        if (key->matches(QKeySequence::Copy)) {
            copy();
            return true;
        }
        if (key->matches(QKeySequence::Cut)) {
            cut();
            return true;
        }
        const int k = key->key();
        if (k == Qt::Key_Backspace || k == Qt::Key_Delete ||
            MatchesAny(key, {QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
                             QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})) {
            deleteSelection();
            return true;
        }
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            if (!readOnly) replace(span_->low(), span_->high(), typed);
            return true;
        }
        // Left and Right move the caret one character (a surrogate pair is
        // one) from where it is, as the line edit does: with Shift the
        // selection follows, without it the selection ends.
        const Span s = *span_;
        const bool back = key->matches(QKeySequence::SelectPreviousChar) ||
                          key->matches(QKeySequence::MoveToPreviousChar);
        const bool forth = key->matches(QKeySequence::SelectNextChar) ||
                           key->matches(QKeySequence::MoveToNextChar);
        if (back || forth) {
            const QString whole = text();
            qsizetype caret = s.caret;
            if (back && caret > 0)
                caret = Boundary(whole, caret - 1);
            else if (forth && caret < whole.size())
                caret = Boundary(whole, caret + 1) == caret ? caret + 2 : caret + 1;
            const bool selecting = key->matches(QKeySequence::SelectPreviousChar) ||
                                   key->matches(QKeySequence::SelectNextChar);
            show(whole, caret, selecting ? s.anchor : caret);
            return true;
        }
    }
    // The ends of the whole text, not of the window.
    const Span s = selection();
    if (MatchesAny(key, {QKeySequence::MoveToStartOfLine, QKeySequence::MoveToStartOfBlock,
                         QKeySequence::MoveToStartOfDocument})) {
        show(text(), 0, 0);
        return true;
    }
    if (MatchesAny(key, {QKeySequence::MoveToEndOfLine, QKeySequence::MoveToEndOfBlock,
                         QKeySequence::MoveToEndOfDocument})) {
        show(text(), size(), size());
        return true;
    }
    if (MatchesAny(key, {QKeySequence::SelectStartOfLine, QKeySequence::SelectStartOfBlock,
                         QKeySequence::SelectStartOfDocument})) {
        show(text(), 0, s.anchor);
        return true;
    }
    if (MatchesAny(key, {QKeySequence::SelectEndOfLine, QKeySequence::SelectEndOfBlock,
                         QKeySequence::SelectEndOfDocument})) {
        show(text(), size(), s.anchor);
        return true;
    }
    return false;
}

void LongText::showContextMenu(const QPoint& globalPos) {
    // The line edit's own menu, made here so that each entry acts on the
    // whole text: the same entries, in the same order, in the toolkit's own
    // words (its catalogue's, under the line edit's context).
    auto* menu = new QMenu(edit_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool readOnly = edit_->isReadOnly();
    const Span s = selection();
    const bool selected = s.low() != s.high();
    const auto add = [this, menu](const char* words, QKeySequence::StandardKey key,
                                  const char* icon, bool enabled, auto slot) {
        QString caption = QCoreApplication::translate("QLineEdit", words);
        if (key != QKeySequence::UnknownKey && QGuiApplication::styleHints()->showShortcutsInContextMenus())
            caption += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(caption);
        action->setIcon(QIcon::fromTheme(QLatin1String(icon)));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    if (!readOnly) {
        add("&Undo", QKeySequence::Undo, "edit-undo", edit_->isUndoAvailable() || !undo_.empty(),
            [this] {
                if (!undo()) {
                    edit_->undo();
                    settle();
                }
            });
        add("&Redo", QKeySequence::Redo, "edit-redo", edit_->isRedoAvailable() || !redo_.empty(),
            [this] {
                if (!redo()) {
                    edit_->redo();
                    settle();
                }
            });
        menu->addSeparator();
        add("Cu&t", QKeySequence::Cut, "edit-cut", selected, [this] { cut(); });
    }
    add("&Copy", QKeySequence::Copy, "edit-copy", selected, [this] { copy(); });
    if (!readOnly) {
        add("&Paste", QKeySequence::Paste, "edit-paste",
            !QGuiApplication::clipboard()->text().isEmpty(), [this] {
                const QString inserted = QGuiApplication::clipboard()->text();
                if (insertsTooMuch(inserted)) {
                    paste(inserted);
                } else {
                    edit_->paste();
                    settle();
                }
            });
        add("Delete", QKeySequence::UnknownKey, "edit-delete", selected,
            [this] { deleteSelection(); });
        menu->addSeparator();
    }
    const bool allSelected = s.low() == 0 && s.high() == size();
    add("Select All", QKeySequence::SelectAll, "edit-select-all", size() > 0 && !allSelected,
        [this] { selectAll(); });
    menu->popup(globalPos);
}

bool LongText::eventFilter(QObject* watched, QEvent* event) {
    if (writing_) return false;
    if (watched == edit_) return filterEvent(edit_, event);
    if (watched == list_) {
        // What the list hands its field past the field's filters.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            return filterEvent(list_, event);
        default:
            return false;
        }
    }
    return false;
}

bool LongText::filterEvent(QObject* target, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handleKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (!edit_->isReadOnly() && input->preeditString().isEmpty() &&
            input->replacementLength() == 0 && !input->commitString().isEmpty() &&
            insertsTooMuch(input->commitString())) {
            paste(input->commitString());
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // The selection pasted with the middle button, as the line edit
        // pastes it, at the caret that the press placed.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection() && !edit_->isReadOnly() &&
            edit_->rect().contains(mouse->position().toPoint())) {
            const QString inserted = QGuiApplication::clipboard()->text(QClipboard::Selection);
            if (insertsTooMuch(inserted)) {
                paste(inserted);
                event->accept();
                return true;
            }
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        if (data && data->hasText() && !edit_->isReadOnly() && drop->source() != edit_ &&
            insertsTooMuch(data->text())) {
            const qsizetype at = head_.size() + edit_->cursorPositionAt(drop->position().toPoint());
            replace(at, at, data->text());
            drop->acceptProposedAction();
            // The line edit ends its drag's look (the caret it showed where
            // the text would fall) as for a drag that leaves it.
            QDragLeaveEvent leave;
            static_cast<QObject*>(edit_)->event(&leave);
            return true;
        }
        break;
    }
    case QEvent::ContextMenu:
        showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        event->accept();
        return true;
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
        break;
    default:
        return false;
    }
    // The line edit (or its list) carries the event out; then the window
    // follows. The event is delivered here once: true keeps Qt from
    // delivering it again, and a key the line edit ignored still goes on to
    // its parent.
    target->event(event);
    settle();
    return true;
}

}  // namespace velmorade::app

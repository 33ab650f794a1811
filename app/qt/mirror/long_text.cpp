#include "app/qt/mirror/long_text.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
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
        emit textEdited(text());
    });
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (writing_) return;
        // A change that came without textEdited (QLineEdit::setText from a
        // screen reader or an on-screen keyboard) replaced the whole text and
        // is a person's edit all the same.
        const bool replacedWhole = !personEdit_;
        if (replacedWhole) {
            head_.clear();
            tail_.clear();
            undo_.clear();
            redo_.clear();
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
    edit_->installEventFilter(this);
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
    }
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
    QMenu* menu = edit_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The line edit's own menu: Undo, Redo, -, Cut, Copy, Paste, Delete, -,
    // Select all. Those that act on the text act on the whole text.
    const QList<QAction*> actions = menu->actions();
    if (actions.size() == 9 && actions[2]->isSeparator() && actions[7]->isSeparator()) {
        const auto rewire = [this](QAction* action, auto slot) {
            QObject::disconnect(action, &QAction::triggered, edit_, nullptr);
            for (QObject* child : edit_->children())
                if (child != this) QObject::disconnect(action, &QAction::triggered, child, nullptr);
            connect(action, &QAction::triggered, this, slot);
        };
        actions[0]->setEnabled(edit_->isUndoAvailable() || !undo_.empty());
        actions[1]->setEnabled(edit_->isRedoAvailable() || !redo_.empty());
        rewire(actions[0], [this] {
            if (!undo()) {
                edit_->undo();
                settle();
            }
        });
        rewire(actions[1], [this] {
            if (!redo()) {
                edit_->redo();
                settle();
            }
        });
        rewire(actions[3], [this] { cut(); });
        rewire(actions[4], [this] { copy(); });
        rewire(actions[5], [this] {
            const QString inserted = QGuiApplication::clipboard()->text();
            if (insertsTooMuch(inserted)) {
                paste(inserted);
            } else {
                edit_->paste();
                settle();
            }
        });
        rewire(actions[6], [this] { deleteSelection(); });
        rewire(actions[8], [this] { selectAll(); });
    }
    menu->popup(globalPos);
}

bool LongText::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || writing_) return false;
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
    // The line edit carries the event out; then the window follows. The
    // event is delivered here once: true keeps Qt from delivering it again,
    // and a key the line edit ignored still goes on to its parent.
    static_cast<QObject*>(edit_)->event(event);
    settle();
    return true;
}

}  // namespace velmorade::app

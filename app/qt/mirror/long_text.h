// The whole text of a line edit, of any length, for a line edit that shows
// only a window of it once it is long.
//
// Qt's line edit lays its whole text out again for every change and every
// paint (each blink of the caret), and keeps one undo step per character
// typed, pasted or deleted: with millions of characters every keystroke,
// click and blink takes seconds. Up to kWindowChars characters the line edit
// holds the text itself and this object only mirrors it; past that, the line
// edit holds a window of kWindowChars characters around the caret, this
// object the text before and after it, and the window moves when the caret
// comes within kMarginChars of a side of it that is not an end of the text.
// A box shows a few dozen characters: a person never sees the window's
// sides.
//
// The whole text is always the text before + the line edit's text + the
// text after, whatever changed the line edit's text: a person's keys, the
// input method, undo, or a call of QLineEdit::setText from elsewhere (a
// screen reader's), which replaces the whole text. What would put more than
// a window into the line edit (a paste, a drop, the selection pasted with
// the middle button, an input method's commit) is done here instead, as is
// what acts on the whole text (Home, End, select all, and a cut, copy,
// deletion or replacement of a selection that reaches past the window):
// the person sees and gets the same as in a plain line edit, and the line
// edit lays out no more than its window. The context menu is made here, with
// the line edit's own entries in the toolkit's own words, each acting on the
// whole text. Undo and redo take back the line
// edit's own steps first, then those done here; moving the window after an
// edit in the line edit drops both (the line edit's steps start again with
// its new text), as does the program's write. The steps kept here are
// bounded: the last kUndoSteps, and of those only as many as hold
// kUndoBudgetChars characters between them (the newest is always kept, so
// that the last paste or deletion can be taken back whatever its size); the
// line edit's own steps are dropped once they could hold more than
// kLineEditHistoryChars characters, undo starting again from there.
//
// In a drop-down list the list takes the focus and hands its keys, input
// method and focus events straight to its field, past the field's event
// filters: they are watched on the list too, so that a list's field handles
// a long text as a text box does.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

class QKeyEvent;
class QLineEdit;

namespace velmorade::app {

class LongText : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kWindowChars = 512;
    static constexpr qsizetype kMarginChars = 128;
    static constexpr std::size_t kUndoSteps = 32;
    static constexpr qsizetype kUndoBudgetChars = 4 * 1024 * 1024;
    // The line edit's own steps (one a character removed or inserted) are
    // dropped, all at once, past this many.
    static constexpr qsizetype kLineEditHistoryChars = 64 * 1024;

    // Makes the line edit's long-text handling (a child object and an event
    // filter on it); `edit` keeps its text, which becomes the whole text.
    static LongText* Attach(QLineEdit* edit);
    // The handling attached to `edit`, or null.
    static LongText* Of(const QLineEdit* edit);

    // The whole text.
    QString text() const;
    qsizetype size() const;
    // Part of the whole text, as QString::mid, without making the whole.
    QString mid(qsizetype from, qsizetype n = -1) const;
    // The character at `at` (0 <= at < size()).
    QChar at(qsizetype at) const;
    // The program's write: the whole text becomes `text`, the caret goes to
    // its end and nothing is selected, as QLineEdit::setText does. Emits
    // nothing.
    void setText(const QString& text);

    // Where the line edit's text lies in the whole text (0 and the whole
    // length while the text is short).
    qsizetype windowStart() const { return head_.size(); }
    // The caret and the selection in the whole text (the selection empty
    // when nothing is selected; anchor == caret then).
    qsizetype caret() const;
    qsizetype anchor() const;
    // Moves the caret to `caret` and selects from `anchor` (each clamped to
    // the whole text), the window following the caret. Emits nothing.
    void select(qsizetype anchor, qsizetype caret);
    // A person's edit from outside the keys (an assistive technology's):
    // [from, to) of the whole text, clamped to it, becomes `inserted`, a
    // step to undo; textEdited is emitted. False, and nothing done, when the
    // line edit is read-only.
    bool edit(qsizetype from, qsizetype to, const QString& inserted);
    bool isReadOnly() const;
    // The steps kept to undo and redo, and the characters they hold.
    std::size_t undoSteps() const { return undo_.size() + redo_.size(); }
    qsizetype undoChars() const;

signals:
    // A person's edit, by whatever path: the new whole text.
    void textEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LongText(QLineEdit* edit);

    bool isLong() const { return !head_.isEmpty() || !tail_.isEmpty(); }
    // Where a selection that reaches past the window lies, in the whole text.
    struct Span {
        qsizetype anchor, caret;
        qsizetype low() const { return anchor < caret ? anchor : caret; }
        qsizetype high() const { return anchor < caret ? caret : anchor; }
    };
    // The selection (or the caret) in the whole text.
    Span selection() const;
    // Shows `whole` with the caret at `caret` and the selection from
    // `anchor`, the window placed around the caret.
    void show(const QString& whole, qsizetype caret, qsizetype anchor);
    // Replaces [from, to) of the whole text with `inserted` as a person's
    // edit: the caret after it, nothing selected, textEdited emitted; a step
    // to undo unless `undoing`.
    void replace(qsizetype from, qsizetype to, const QString& inserted, bool undoing = false);
    // Undo and redo of the steps done here, when the line edit has none.
    bool undo();
    bool redo();
    // What a line edit does with what the person pastes or drops, done here
    // when it would put more than a window into the line edit.
    bool insertsTooMuch(const QString& inserted) const;
    void paste(const QString& inserted);
    void copy() const;
    void cut();
    void deleteSelection();
    void selectAll();
    // After a person's action that the line edit carried out: moves the
    // window if the caret came near its side or the window outgrew its
    // size, and takes a selection of the whole window for one of the whole
    // text (select all, Tab into the box, a triple click).
    void settle();
    bool handleKey(QKeyEvent* key);
    void showContextMenu(const QPoint& globalPos);
    // Drops the oldest steps past the bounds.
    void trimUndo();
    // Drops the line edit's own steps once they outgrow their bound.
    void forgetLineEditHistory();
    // An event for the line edit, whether it came to it or to its list.
    bool filterEvent(QObject* target, QEvent* event);

    QLineEdit* edit_;
    // The drop-down list the line edit is the field of, or null.
    QWidget* list_ = nullptr;
    QString head_, tail_;
    // The edits done here, to undo and to redo: at `from`, `removed` was
    // replaced with `inserted`.
    struct Step {
        qsizetype from;
        QString removed, inserted;
    };
    std::vector<Step> undo_, redo_;
    // The person edited in the line edit since the last step done here.
    bool editedInLineEdit_ = false;
    // The line edit's text's length after its last change, and what its own
    // steps hold at most since it last started them afresh.
    qsizetype shownSize_ = 0;
    qsizetype lineEditHistory_ = 0;
    bool forgetQueued_ = false;
    std::optional<Span> span_;
    // Set while this object writes the line edit.
    bool writing_ = false;
    // A textEdited of the line edit was seen and its textChanged not yet.
    bool personEdit_ = false;
};

}  // namespace velmorade::app

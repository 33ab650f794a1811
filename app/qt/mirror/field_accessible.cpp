/*
 * Answers assistive tools' requests about a text field from the LongText attached to its line
 * edit, since the line edit itself may hold only a window of the text. Offsets count UTF-16 units
 * of the whole text. A request by character, word, sentence or line goes through place(), which
 * resolves the offset, UnitAt(), which finds the bounds, and answer(), which reports them with the
 * text. Edits and caret moves go to the LongText too. The line edit is consulted for its read-only
 * state and for geometry, where windowStart() converts between window and whole-text offsets.
 */
#include "app/qt/mirror/field_accessible.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>
#include <climits>

#include "app/qt/mirror/input_widgets.h"
#include "app/qt/mirror/long_text.h"

namespace velmorade::app {

namespace {

// [start, end) of the whole text.
struct Span {
    // Half-open, so end - start is the length and one unit's end is the next one's start.
    qsizetype start, end;
};

// The code point whose UTF-16 unit is at `i`.
char32_t CodePointAt(const LongText& t, qsizetype i) {
    const QChar c = t.at(i);
    // Either half of a surrogate pair gives the same code point, so both halves fall in the same
    // class and a word boundary cannot split them. An unpaired surrogate comes back as its own
    // value.
    if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, t.at(i + 1));
    if (c.isLowSurrogate() && i > 0 && t.at(i - 1).isHighSurrogate())
        return QChar::surrogateToUcs4(t.at(i - 1), c);
    return c.unicode();
}

bool IsWordCharacter(char32_t c) {
    // Marks count, so a letter followed by a combining accent stays inside its word.
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_';
}

bool IsBlank(char32_t c) { return QChar::isSpace(c); }

// A sign that joins two word characters into one word: 12,5  3.5  l'as.
bool IsJoiner(char32_t c) { return c == U',' || c == U'.' || c == U'\'' || c == U'\u2019'; }

bool EndsSentence(char32_t c) {
    return c == U'.' || c == U'!' || c == U'?' || c == U'\u2026';
}

// What a unit of the text belongs to, for words: a word, blanks, or signs.
enum class WordClass { Word, Blank, Sign };

WordClass ClassAt(const LongText& t, qsizetype i) {
    const char32_t c = CodePointAt(t, i);
    if (IsWordCharacter(c)) return WordClass::Word;
    if (IsBlank(c)) return WordClass::Blank;
    // Both neighbours must be word characters. In "12,5" the comma stands between 2 and 5 and is
    // Word; in "12, 5" a blank follows it, and in "1..5" each point touches the other, so these
    // are Sign. A joiner at either end of the text is Sign too.
    if (IsJoiner(c) && i > 0 && i + 1 < t.size() && IsWordCharacter(CodePointAt(t, i - 1)) &&
        IsWordCharacter(CodePointAt(t, i + 1)))
        return WordClass::Word;
    return WordClass::Sign;
}

// The character (a surrogate pair is one) that holds unit `i`.
Span CharacterAt(const LongText& t, qsizetype i) {
    if (t.at(i).isLowSurrogate() && i > 0 && t.at(i - 1).isHighSurrogate()) return {i - 1, i + 1};
    if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate())
        return {i, i + 2};
    return {i, i + 1};
}

// Grows from `i` in both directions while the class stays the same. In "l'as 12,5", unit 7 (the
// comma) gives [5, 9), the whole of "12,5", and unit 4 gives the blank alone.
Span WordAt(const LongText& t, qsizetype i) {
    const WordClass c = ClassAt(t, i);
    qsizetype start = i;
    while (start > 0 && ClassAt(t, start - 1) == c) --start;
    qsizetype end = i + 1;
    while (end < t.size() && ClassAt(t, end) == c) ++end;
    return {start, end};
}

// A sentence starts at `i` when blanks before it follow the end of one.
bool StartsSentence(const LongText& t, qsizetype i) {
    // The start of the text counts whatever stands there; the backward search in SentenceAt relies
    // on this to stop.
    if (i == 0) return true;
    // Only the first non-blank after blanks can start a sentence, so the blanks stay with the
    // sentence before them, and the point in "3.5" ends nothing.
    if (IsBlank(CodePointAt(t, i)) || !IsBlank(CodePointAt(t, i - 1))) return false;
    qsizetype j = i - 1;
    while (j > 0 && IsBlank(CodePointAt(t, j - 1))) --j;
    // When j reaches 0 there are only blanks before `i`, and they belong to the first sentence.
    return j > 0 && EndsSentence(CodePointAt(t, j - 1));
}

// In "Oui. Non", unit 2 gives [0, 5), the blank included, and unit 5 gives [5, 8). Each step may
// look back over a run of blanks.
Span SentenceAt(const LongText& t, qsizetype i) {
    qsizetype start = i;
    while (!StartsSentence(t, start)) --start;
    qsizetype end = i + 1;
    while (end < t.size() && !StartsSentence(t, end)) ++end;
    return {start, end};
}

// The unit of `type` that holds unit `i` (0 <= i < size).
Span UnitAt(const LongText& t, QAccessible::TextBoundaryType type, qsizetype i) {
    switch (type) {
    case QAccessible::CharBoundary:
        return CharacterAt(t, i);
    case QAccessible::WordBoundary:
        return WordAt(t, i);
    case QAccessible::SentenceBoundary:
        return SentenceAt(t, i);
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
        break;
    }
    // The field has a single line, so a line or a paragraph is the whole text, as is a request
    // without a boundary.
    return {0, t.size()};
}

// Qt's accessible interfaces speak in int: an offset too large for one is held at the limit and
// does not wrap to a negative, which would read as a special offset.
int ToInt(qsizetype n) { return int(std::clamp(n, qsizetype(INT_MIN), qsizetype(INT_MAX))); }

// What is inserted without the null characters at its end: AT-SPI's
// InsertText carries a length, and Qt's bridge pads the text with nulls up
// to it (a caller's length of a million gives a million of them). Nobody
// types a null.
QString WithoutPadding(const QString& text) {
    // Nulls inside the text stay, and a text of nulls alone becomes empty: "ab" followed by two
    // nulls goes from end 4 to end 2.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isNull()) --end;
    return end == text.size() ? text : text.left(end);
}

class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(TextField* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The caller gets a bare void*, and with several bases each one lies at its own address in
        // the object, so the cast to the exact base must come before the conversion.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const bool readOnly = edit()->isReadOnly();
        s.editable = !readOnly;
        s.readOnly = readOnly;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return whole().text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // Replaces everything as one edit. The text goes in as given, without the trimming that
        // insertText and replaceText do.
        whole().edit(0, whole().size(), text);
    }

    // Reading.
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        const qsizetype anchor = whole().anchor();
        const qsizetype caret = whole().caret();
        // The anchor may lie after the caret, as when selecting backwards, so the two are put in
        // order: anchor 7 and caret 3 are reported as 3 to 7. Without a selection, or for another
        // index, both offsets stay 0.
        if (index != 0 || anchor == caret) return;
        *startOffset = ToInt(std::min(anchor, caret));
        *endOffset = ToInt(std::max(anchor, caret));
    }
    int selectionCount() const override { return whole().anchor() != whole().caret() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        // The field has one selection at most, so adding one replaces what was selected.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override {
        // Collapses the selection onto the caret, which stays where it is.
        if (index == 0) whole().select(whole().caret(), whole().caret());
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) whole().select(startOffset, endOffset);
    }
    int cursorPosition() const override { return ToInt(whole().caret()); }
    void setCursorPosition(int position) override { whole().select(position, position); }
    QString text(int startOffset, int endOffset) const override {
        const qsizetype n = whole().size();
        const qsizetype start = std::clamp(qsizetype(startOffset), qsizetype(0), n);
        // A negative end means the end of the text. The end is clamped to no less than the start,
        // so a reversed range such as 5 to 2 gives an empty text, not a negative length.
        const qsizetype end = endOffset < 0 ? n : std::clamp(qsizetype(endOffset), start, n);
        return whole().mid(start, end - start);
    }
    int characterCount() const override { return ToInt(whole().size()); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        *startOffset = *endOffset = -1;
        const LongText& t = whole();
        const qsizetype n = t.size();
        qsizetype at = place(offset);
        if (at < 0) return QString();
        if (at == n) {
            // Past the last character there is none; the last word,
            // sentence and line are those that end here.
            if (type == QAccessible::CharBoundary || n == 0) {
                *startOffset = *endOffset = ToInt(n);
                return QString();
            }
            // From here the request is treated as one about the last character: in "12,5", offset
            // 4 becomes 3 and the word is [0, 4).
            at = n - 1;
        }
        return answer(UnitAt(t, type, at), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        *startOffset = *endOffset = -1;
        const LongText& t = whole();
        const qsizetype at = place(offset);
        if (at < 0 || t.size() == 0 || type == QAccessible::NoBoundary) return QString();
        // At the end of the text the character before is the last one, but the word before is the
        // one preceding the last word. In "Oui. Non" at offset 8, the character is the final "n"
        // (start 8), while the word is the blank at 4 (start 5). The empty text is turned away
        // above because size - 1 would be -1.
        const qsizetype start = at == t.size() && type == QAccessible::CharBoundary
                                    ? at
                                    : UnitAt(t, type, std::min(at, t.size() - 1)).start;
        if (start == 0) return QString();
        return answer(UnitAt(t, type, start - 1), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        *startOffset = *endOffset = -1;
        const LongText& t = whole();
        const qsizetype at = place(offset);
        if (at < 0 || at >= t.size() || type == QAccessible::NoBoundary) return QString();
        // Units follow each other without gaps, so the end of this one lies in the next. In "Oui.
        // Non", the word after offset 0 is the point, [3, 4).
        const qsizetype end = UnitAt(t, type, at).end;
        if (end >= t.size()) return QString();
        return answer(UnitAt(t, type, end), startOffset, endOffset);
    }

    QRect characterRect(int offset) const override {
        // The line edit lays out its window alone: a character in it is
        // placed from the caret's rectangle, when the caret is in it too.
        const QLineEdit* e = edit();
        // Relative to the window: with the window starting at 1000, offset 1003 is its character
        // 3. One outside the window has no place on screen and gets an empty rectangle.
        const qsizetype in = qsizetype(offset) - whole().windowStart();
        const QString window = e->text();
        const int caret = e->cursorPosition();
        if (in < 0 || in >= window.size()) return QRect();
        const QRect caretRect = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics = e->fontMetrics();
        // The caret's x already includes the field's margins and scrolling, so only the difference
        // of two text widths is added. With 8-pixel characters, the caret at 4 with x 40 and the
        // character at 1: 40 + 8 - 32 = 16.
        const int x = caretRect.x() + metrics.horizontalAdvance(window.left(int(in))) -
                      metrics.horizontalAdvance(window.left(caret));
        const QRect local(x, caretRect.y(), metrics.horizontalAdvance(window.mid(int(in), 1)),
                          caretRect.height());
        return QRect(e->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        QLineEdit* e = edit();
        const QPoint local = e->mapFromGlobal(point);
        if (!e->rect().contains(local)) return -1;
        // The line edit answers within its window; adding the window's start gives the offset in
        // the whole text.
        return ToInt(whole().windowStart() + e->cursorPositionAt(local));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // Visiting the end first and the start last leaves the caret at startIndex. Any selection
        // is lost on the way.
        whole().select(endIndex, endIndex);
        whole().select(startIndex, startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run without attributes of its own.
        const qsizetype n = whole().size();
        // The offset equal to the size is accepted, since the caret can stand there.
        if (offset < 0 || offset > n) {
            *startOffset = *endOffset = -1;
        } else {
            *startOffset = 0;
            *endOffset = ToInt(n);
        }
        return QString();
    }

    // Editing.
    void deleteText(int startOffset, int endOffset) override {
        whole().edit(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override {
        // An empty range at `offset`, so nothing is replaced.
        whole().edit(offset, offset, WithoutPadding(text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        whole().edit(startOffset, endOffset, WithoutPadding(text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    // Looked up at each call, not kept. The dereference relies on TextField attaching its LongText
    // at the start of its constructor; a plain QLineEdit would not do here.
    LongText& whole() const { return *LongText::Of(edit()); }

    // The unit offset a request names (-1 the end, -2 the caret), or -1
    // when it lies outside the text.
    qsizetype place(int offset) const {
        // The size itself is a valid result, the place after the last character, so callers must
        // handle it before asking UnitAt, which needs a unit inside the text.
        const qsizetype n = whole().size();
        if (offset == -1) return n;
        if (offset == -2) return whole().caret();
        if (offset < 0 || offset > n) return -1;
        return offset;
    }
    QString answer(Span span, int* startOffset, int* endOffset) const {
        *startOffset = ToInt(span.start);
        *endOffset = ToInt(span.end);
        // The text is cut with the full-width offsets; only the reported ones are narrowed to int.
        return whole().mid(span.start, span.end - span.start);
    }
};

}  // namespace

// Ownership passes to Qt, whose accessibility cache keeps what a factory returns and deletes it.
QAccessibleInterface* MakeFieldAccessible(TextField* field) { return new FieldAccessible(field); }

}  // namespace velmorade::app

// What a screen reader, an on-screen keyboard or dictation reads and edits in
// a text field (a text box or a list's field, input_widgets.h): the whole
// text, whatever window of it the line edit holds (long_text.h).
//
//  - Reading: the text, its length, the caret and the selection are the
//    whole text's. A request for the character, word, sentence or line at,
//    before or after an offset is answered from the text alone, in a time
//    bounded by the length of the text, at every offset: -1 stands for the
//    end and -2 for the caret, as in Qt; any other offset outside the text,
//    and the character at its end, is answered with nothing (an empty text,
//    offsets -1). At the end of the text the word, sentence and line are the
//    last ones. A word is a run of letters and digits (a comma, point or
//    apostrophe between two of them joins them: "12,5" is one word), a run
//    of blanks, or a run of other signs; a sentence ends after ".", "!",
//    "?" or "…" followed by a blank; the field has one line.
//  - Editing: an insertion, deletion or replacement is a person's edit of
//    the whole text (a step to undo, the model told), its offsets clamped to
//    the text, the null characters at the end of an insertion dropped (the
//    padding Qt's AT-SPI bridge adds up to the length the caller gives); a
//    read-only field refuses it.
//
// Qt's own interface for a line edit reads and rewrites the line edit's
// text alone, and its search for a word at the end of the text never ends.
#pragma once

#include <QAccessibleWidget>

namespace velmorade::app {

class TextField;

// The interface for `field`, made by the factory of accessibility.h.
QAccessibleInterface* MakeFieldAccessible(TextField* field);

}  // namespace velmorade::app

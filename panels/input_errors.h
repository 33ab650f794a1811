// French messages for what was typed and cannot be used. Each names the
// field (by its prompt or its place) and quotes what was typed.
//
// Typography of the messages: a no-break space (U+00A0) inside « » and
// before ":" and "?", so that a line is never broken between a word and its
// mark. The captions on screen are left as they are; only the text of a
// message follows these rules, a caption it names included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rules/percentile_rules.h"

namespace velmorade::panels {

// How much of a typed text a message quotes: the first kQuotedChars
// characters, then "…", when the text is longer; a text of at most
// kQuotedChars characters is quoted whole. A character is a Unicode code
// point of the UTF-8 text (an accented letter typed as a letter and a
// combining accent counts two; that accent may be the one cut off).
inline constexpr std::size_t kQuotedChars = 40;

// The text cut as above, otherwise exactly as typed: how a caption echoes a
// typed value (a text of any length stays a caption a person can read).
// Every byte that is not a UTF-8 continuation byte (10xxxxxx) starts a
// character, so a cut never falls inside a well-formed character; in a text
// that is not valid UTF-8, a stray continuation byte goes with the character
// before it (one at the very start counts as a character of its own).
std::string CutTyped(std::string_view text);

// "«\u00A0<text>\u00A0»", the text cut as CutTyped cuts it, blanks and all
// (an empty text gives the two marks and their spaces), with every control
// character shown as a symbol, so that a quote stays on its line: C0 codes
// and DEL as their control pictures (carriage return "\u240D", tab "\u2409",
// line feed "\u240A", DEL "\u2421"), the next-line code and the line and
// paragraph separators (U+0085, U+2028, U+2029) as "\u2424", any other C1
// code as "\uFFFD". Each stands for one character of the count.
std::string QuoteTyped(std::string_view text);

// A typed text as an entry of the journal repeats it, appended to `to`: as
// typed when it is a short plain number (not empty, at most kQuotedChars
// characters, each a digit, "+", "-", "," or "."), so that "07" stays "07"
// and "00" stays "00"; otherwise as QuoteTyped quotes it, so that its blanks
// show, a control character is a symbol (a pasted line break can never
// start a second line) and a long paste is cut.
void AppendTypedForJournal(std::string& to, std::string_view text);

// A caption named by a message: the blank before a final "?" or ":" of the
// caption becomes a no-break space ("Car. Active ?" -> "Car. Active\u00A0?");
// any other caption comes back unchanged.
std::string FieldName(std::string_view caption);

// "<field>\u00A0: «\u00A0<text>\u00A0» n'est pas <noun>." for Empty and
// NotANumber, "... est hors des limites du calcul." for OutOfRange; the
// field as FieldName gives it, the text as QuoteTyped gives it. `noun` is
// what the field holds ("un nombre", "un nombre de balles").
std::string ParseFailureMessage(std::string_view field, std::string_view text,
                                rules::ParseError error, std::string_view noun = "un nombre");

// "<field>\u00A0: ", the field as FieldName gives it: how every message
// that names a field begins.
std::string FieldIntro(std::string_view caption);

inline constexpr const char* kBadInputTitle = "Saisie incorrecte";

}  // namespace velmorade::panels

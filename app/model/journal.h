// What the panels tell the session's journal: one entry for every
// resolution they make (a roll, an announced threshold, a burst of fire, a
// hit location, the skill guard's line), never for a press refused with a
// warning. The panels build the entry from the values the rules gave them,
// the dice included exactly as the rules used them; the journal stores and
// shows it and computes nothing. Plain standard C++.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmorade::app {

struct JournalEntry {
    // The panel, and for burst fire its mode: "Jet de Résistance",
    // "Tir en Rafales, plusieurs cibles groupées".
    std::string heading;
    // What was typed or picked and what the rules computed, the dice
    // included: "active 12, passive 10, seuil 60, jet 37".
    std::string facts;
    // What the panel showed for it: "Réussite", "Echec auto.".
    std::string outcome;
    // Every die drawn for it, in order, as the rules used it; empty when
    // nothing was drawn.
    std::vector<int> dice;

    // "heading : facts : outcome", the line a person reads and copies.
    std::string line() const { return heading + " : " + facts + " : " + outcome; }

    bool operator==(const JournalEntry&) const = default;
};

// The narrow interface the panels record through; the program owns the one
// journal of the session and hands it to every panel with the draws.
class Journal {
public:
    virtual ~Journal() = default;
    virtual void record(JournalEntry entry) = 0;
};

// A text as an entry repeats it: whole up to kJournalQuotedChars characters
// (code points of the UTF-8 text), else cut there and followed by "…", so
// that a pasted page never becomes a page of the journal. QuoteForJournal
// puts it between « and » (no-break spaces inside).
inline constexpr std::size_t kJournalQuotedChars = 40;
std::string CutForJournal(std::string_view text);
std::string QuoteForJournal(std::string_view typed);

}  // namespace velmorade::app

// What the panels tell the session's journal: one entry for every
// resolution they make (a roll, an announced threshold, a burst of fire, a
// hit location, the skill guard's line), never for a press refused with a
// warning. The panels build the entry from the values the rules gave them,
// the dice included exactly as the rules used them; the journal stores and
// shows it and computes nothing. Plain standard C++.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velmorade::app {

// The dice of one entry, in the order drawn: at most kMost (a burst at eight
// targets), kept in place so that an entry costs one allocation, its line.
class JournalDice {
public:
    static constexpr std::size_t kMost = 8;
    JournalDice() = default;
    // Values past the kMost-th are left out.
    JournalDice(std::initializer_list<int> values) {
        for (int v : values) push(v);
    }
    void push(int value) {
        if (count_ < kMost) values_[count_++] = value;
    }
    std::size_t size() const { return count_; }
    std::vector<int> values() const { return {values_.begin(), values_.begin() + count_}; }
    bool operator==(const JournalDice& other) const { return values() == other.values(); }

private:
    std::array<int, kMost> values_{};
    std::size_t count_ = 0;
};

class JournalEntry {
public:
    // heading: the panel, and for burst fire its mode ("Jet de Résistance",
    // "Tir en Rafales, plusieurs cibles groupées"); facts: what was typed or
    // picked and what the rules computed, the dice included ("active 12,
    // passive 10, seuil 60, jet 37"); outcome: what the panel showed for it
    // ("Réussite", "Echec auto."); dice: every die drawn for it, none when
    // nothing was drawn.
    JournalEntry(std::string_view heading, std::string_view facts, std::string_view outcome,
                 JournalDice dice = {});

    // "heading : facts : outcome", the line a person reads and copies.
    const std::string& line() const { return line_; }
    std::string_view heading() const { return std::string_view(line_).substr(0, headingSize_); }
    std::string_view facts() const {
        return std::string_view(line_).substr(headingSize_ + kSeparator.size(),
                                               outcomeStart_ - kSeparator.size() - headingSize_ -
                                                   kSeparator.size());
    }
    std::string_view outcome() const { return std::string_view(line_).substr(outcomeStart_); }
    std::vector<int> dice() const { return dice_.values(); }

    bool operator==(const JournalEntry& other) const {
        return line_ == other.line_ && headingSize_ == other.headingSize_ &&
               outcomeStart_ == other.outcomeStart_ && dice_ == other.dice_;
    }

private:
    static constexpr std::string_view kSeparator = " : ";
    std::string line_;
    std::size_t headingSize_ = 0, outcomeStart_ = 0;
    JournalDice dice_;
};

// The narrow interface the panels record through; the program owns the one
// journal of the session and hands it to every panel with the draws.
class Journal {
public:
    virtual ~Journal() = default;
    virtual void record(JournalEntry entry) = 0;
};

// A text as an entry repeats it: whole up to `most` characters (code points
// of the UTF-8 text), else cut there and followed by "…", so that a pasted
// page never becomes a page of the journal. QuoteForJournal puts it, cut at
// kJournalQuotedChars, between « and » (no-break spaces inside).
inline constexpr std::size_t kJournalQuotedChars = 40;
// A line the panel wrote, such as the burst's instruction line, which
// quotes the skill as typed: cut well past any line built of short values.
inline constexpr std::size_t kJournalLineChars = 200;
std::string CutForJournal(std::string_view text, std::size_t most = kJournalQuotedChars);
std::string QuoteForJournal(std::string_view typed);

}  // namespace velmorade::app

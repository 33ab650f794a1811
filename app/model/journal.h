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
#include <utility>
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
    friend class JournalEntryWriter;
    static constexpr std::string_view kSeparator = " : ";
    JournalEntry(std::string line, std::size_t headingSize, std::size_t outcomeStart,
                 JournalDice dice)
        : line_(std::move(line)), headingSize_(headingSize), outcomeStart_(outcomeStart),
          dice_(dice) {}

    std::string line_;
    std::size_t headingSize_ = 0, outcomeStart_ = 0;
    JournalDice dice_;
};

// An entry written in place, part after part, for a panel that makes its
// facts or its outcome of many values: the line is the only text made, and
// it is allocated once when `size` covers it. The facts are appended to
// facts(), then the outcome to outcome(); entry() gives what the
// constructor from the three parts gives for the same texts.
class JournalEntryWriter {
public:
    // `size`: what the whole line is expected to take, reserved at once (a
    // longer line only costs a reallocation).
    JournalEntryWriter(std::string_view heading, std::size_t size);
    // The line, for the facts to be appended to; only before outcome().
    std::string& facts() { return line_; }
    // Ends the facts (at its first call): the line, for the outcome to be
    // appended to.
    std::string& outcome();
    // The entry, with an empty outcome when outcome() was never called; the
    // writer is spent.
    JournalEntry entry(JournalDice dice = {}) &&;

private:
    std::string line_;
    std::size_t headingSize_ = 0;
    std::size_t outcomeStart_ = 0;  // 0 until outcome()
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
// The same text cut the same way, appended to `to`: no text of its own.
void AppendCutForJournal(std::string& to, std::string_view text,
                         std::size_t most = kJournalQuotedChars);
std::string QuoteForJournal(std::string_view typed);

// A whole number appended as the rules write one (its digits, "-" before a
// negative one), with no text of its own: for the counts an entry names.
void AppendWholeForJournal(std::string& to, std::int64_t value);

}  // namespace velmorade::app

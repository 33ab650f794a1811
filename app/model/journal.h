// What the panels tell the session's journal: one entry for every
// resolution they make (a roll, an announced threshold, a burst of fire, a
// hit location, the skill guard's line), never for a press refused with a
// warning. The panels build the entry from the values their handler
// computed, the dice included exactly as the rules used them, and stamp it
// with the time of the press from the clock they are handed; the journal
// stores and shows it and computes nothing. Plain standard C++.
//
// An entry is one line that reads on its own when pasted into a chat: the
// time, the panel, the facts as the panel means them, the outcome. What was
// typed is repeated as the panels quote it (panels/input_errors.h), so no
// text a person types can break the line or forge another.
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

// A time of day on the local clock, to the second.
struct JournalTime {
    int hours = 0, minutes = 0, seconds = 0;  // 0-23, 0-59, 0-60 (a leap second)
    bool operator==(const JournalTime&) const = default;
};

// Where the panels take an entry's time from. The program hands them the
// system's local clock; tests hand them a clock they set.
class JournalClock {
public:
    virtual ~JournalClock() = default;
    virtual JournalTime now() const = 0;
};

// The system's clock, in the local time of its regional settings.
class LocalJournalClock final : public JournalClock {
public:
    JournalTime now() const override;
};

class JournalEntry {
public:
    // heading: the panel, and for burst fire its mode ("Jet de Résistance",
    // "Tir en Rafales, plusieurs cibles groupées"); facts: what was typed or
    // picked and what the rules computed, the dice included ("active 12,
    // passive 10, seuil 60, jet 37"); outcome: what the panel showed for it,
    // in words that need no screen beside them ("Réussite", "Assomé auto.");
    // dice: every die drawn for it, none when nothing was drawn; time: when
    // it was made (the panels always give it; 00:00:00 when left out). Hours,
    // minutes and seconds out of their range are written as their nearest
    // bound.
    JournalEntry(std::string_view heading, std::string_view facts, std::string_view outcome,
                 JournalDice dice = {}, JournalTime time = {});

    // "HH:MM:SS heading : facts : outcome", the line a person reads and copies.
    const std::string& line() const { return line_; }
    // "HH:MM:SS".
    std::string_view time() const { return std::string_view(line_).substr(0, kTimeSize); }
    std::string_view heading() const {
        return std::string_view(line_).substr(kHeadingStart, headingSize_);
    }
    std::string_view facts() const {
        const std::size_t start = kHeadingStart + headingSize_ + kSeparator.size();
        return std::string_view(line_).substr(start, outcomeStart_ - kSeparator.size() - start);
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
    // "HH:MM:SS" and the blank after it.
    static constexpr std::size_t kTimeSize = 8;
    static constexpr std::size_t kHeadingStart = kTimeSize + 1;
    static void AppendTime(std::string& to, JournalTime time);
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
    // `size`: what the whole line is expected to take beyond the heading,
    // reserved at once (a longer line only costs a reallocation).
    JournalEntryWriter(JournalTime time, std::string_view heading, std::size_t size);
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

// A whole number appended as the rules write one (its digits, "-" before a
// negative one), with no text of its own: for the counts an entry names.
void AppendWholeForJournal(std::string& to, std::int64_t value);

}  // namespace velmorade::app

/*
 * Puts a time, a heading, facts and an outcome into one string and remembers only where the parts
 * lie, so JournalEntry can cut them out without storing copies. The three-part constructor and
 * JournalEntryWriter build the same layout by separate code, so a change to one needs the same
 * change in the other.
 */
#include "app/model/journal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <ctime>

namespace velmorade::app {

JournalTime LocalJournalClock::now() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

void JournalEntry::AppendTime(std::string& to, JournalTime time) {
    const auto two = [&to](int value, int most) {
        // Clamping keeps each field at two digits and the time at eight characters, on which the
        // fixed kHeadingStart relies: 7 gives "07", 75 minutes give "59".
        value = std::clamp(value, 0, most);
        to += static_cast<char>('0' + value / 10);
        to += static_cast<char>('0' + value % 10);
    };
    two(time.hours, 23);
    to += ':';
    two(time.minutes, 59);
    to += ':';
    two(time.seconds, 60);
}

JournalEntry::JournalEntry(std::string_view heading, std::string_view facts,
                           std::string_view outcome, JournalDice dice, JournalTime time)
    : dice_(dice) {
    line_.reserve(kHeadingStart + heading.size() + facts.size() + outcome.size() +
                  2 * kSeparator.size());
    AppendTime(line_, time);
    line_ += ' ';
    line_ += heading;
    headingSize_ = heading.size();
    line_ += kSeparator;
    line_ += facts;
    line_ += kSeparator;
    // Offsets count bytes. With a 3-byte heading and 2-byte facts the outcome starts at 9 + 3 + 3
    // + 2 + 3 = 20, and facts() takes 20 - 3 - 15 = 2 bytes from 15.
    outcomeStart_ = line_.size();
    line_ += outcome;
}

JournalEntryWriter::JournalEntryWriter(JournalTime time, std::string_view heading,
                                       std::size_t size) {
    line_.reserve(JournalEntry::kHeadingStart + heading.size() +
                  std::max(size, 2 * JournalEntry::kSeparator.size()));
    JournalEntry::AppendTime(line_, time);
    line_ += ' ';
    line_ += heading;
    headingSize_ = heading.size();
    line_ += JournalEntry::kSeparator;
}

std::string& JournalEntryWriter::outcome() {
    // Zero can stand for "not started" because the line already holds the time and a separator.
    if (outcomeStart_ == 0) {
        line_ += JournalEntry::kSeparator;
        outcomeStart_ = line_.size();
    }
    return line_;
}

JournalEntry JournalEntryWriter::entry(JournalDice dice) && {
    outcome();
    return JournalEntry(std::move(line_), headingSize_, outcomeStart_, dice);
}

void AppendWholeForJournal(std::string& to, std::int64_t value) {
    std::array<char, 24> digits{};  // 19 digits and a sign at most
    // to_chars writes no terminating zero, so the length comes from the returned pointer.
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    to.append(digits.data(), written.ptr);
}

}  // namespace velmorade::app

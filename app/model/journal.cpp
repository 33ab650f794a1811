#include "app/model/journal.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace velmorade::app {

JournalEntry::JournalEntry(std::string_view heading, std::string_view facts,
                           std::string_view outcome, JournalDice dice)
    : dice_(dice) {
    line_.reserve(heading.size() + facts.size() + outcome.size() + 2 * kSeparator.size());
    line_ += heading;
    headingSize_ = line_.size();
    line_ += kSeparator;
    line_ += facts;
    line_ += kSeparator;
    outcomeStart_ = line_.size();
    line_ += outcome;
}

JournalEntryWriter::JournalEntryWriter(std::string_view heading, std::size_t size) {
    line_.reserve(std::max(size, heading.size() + 2 * JournalEntry::kSeparator.size()));
    line_ += heading;
    headingSize_ = line_.size();
    line_ += JournalEntry::kSeparator;
}

std::string& JournalEntryWriter::outcome() {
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

namespace {

// Where a text is cut to keep `most` characters, or npos when it is kept
// whole. Every byte but a UTF-8 continuation byte (10xxxxxx) starts a
// character; the cut falls at the start of the first character past the
// limit.
std::size_t JournalCut(std::string_view text, std::size_t most) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == most) return i;
    }
    return std::string_view::npos;
}

constexpr std::string_view kEllipsis = "\u2026";

}  // namespace

std::string CutForJournal(std::string_view text, std::size_t most) {
    std::string cut;
    AppendCutForJournal(cut, text, most);
    return cut;
}

void AppendCutForJournal(std::string& to, std::string_view text, std::size_t most) {
    const std::size_t at = JournalCut(text, most);
    if (at == std::string_view::npos) {
        to += text;
        return;
    }
    to += text.substr(0, at);
    to += kEllipsis;
}

void AppendWholeForJournal(std::string& to, std::int64_t value) {
    std::array<char, 24> digits{};  // 19 digits and a sign at most
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    to.append(digits.data(), written.ptr);
}

std::string QuoteForJournal(std::string_view typed) {
    return "«\u00A0" + CutForJournal(typed) + "\u00A0»";
}

}  // namespace velmorade::app

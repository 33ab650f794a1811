#include "app/model/journal.h"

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

std::string CutForJournal(std::string_view text, std::size_t most) {
    // Every byte but a UTF-8 continuation byte (10xxxxxx) starts a character;
    // the cut falls at the start of the first character past the limit.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == most) return std::string(text.substr(0, i)) + "\u2026";
    }
    return std::string(text);
}

std::string QuoteForJournal(std::string_view typed) {
    return "«\u00A0" + CutForJournal(typed) + "\u00A0»";
}

}  // namespace velmorade::app

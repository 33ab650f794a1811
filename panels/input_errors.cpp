#include "panels/input_errors.h"

namespace velmorade::panels {

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kEllipsis = "\u2026";

// Every byte of UTF-8 but the continuation bytes 10xxxxxx starts a character.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The byte length of the first `count` (at least 1) characters of `text`,
// or its whole length when it has no more. Each start of a character after
// byte 0 closes the one before it; the scan stops at the start of character
// count + 1, so a million-character paste costs no more than a short text.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t closed = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (StartsCharacter(text[i]) && ++closed == count) return i;
    return text.size();
}

// Appends `text` with its control characters as visible symbols (see
// QuoteTyped in the header); every other byte is copied as it is.
void AppendVisible(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = [&](std::size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
        };
        if (byte < 0x20) {
            // U+2400 + code: E2 90 80+code.
            out += "\xE2\x90";
            out += static_cast<char>(0x80 + byte);
        } else if (byte == 0x7F) {
            out += "\u2421";
        } else if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
            out += next(1) == 0x85 ? "\u2424" : "\uFFFD";
            ++i;
        } else if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
            out += "\u2424";
            i += 2;
        } else {
            out += static_cast<char>(byte);
        }
    }
}

}  // namespace

std::string CutTyped(std::string_view text) {
    const std::size_t kept = PrefixBytes(text, kQuotedChars);
    std::string cut(text.substr(0, kept));
    if (kept < text.size()) cut += kEllipsis;
    return cut;
}

std::string QuoteTyped(std::string_view text) {
    const std::size_t kept = PrefixBytes(text, kQuotedChars);
    std::string quoted = "«";
    quoted += kNoBreakSpace;
    AppendVisible(quoted, text.substr(0, kept));
    if (kept < text.size()) quoted += kEllipsis;
    quoted += kNoBreakSpace;
    quoted += "»";
    return quoted;
}

void AppendTypedForJournal(std::string& to, std::string_view text) {
    const bool plain = !text.empty() && text.size() <= kQuotedChars &&
                       text.find_first_not_of("0123456789+-,.") == std::string_view::npos;
    if (plain)
        to += text;
    else
        to += QuoteTyped(text);
}

std::string FieldName(std::string_view caption) {
    std::string name(caption);
    if (name.size() >= 2 && (name.back() == '?' || name.back() == ':') &&
        name[name.size() - 2] == ' ') {
        name.replace(name.size() - 2, 1, kNoBreakSpace);
    }
    return name;
}

std::string FieldIntro(std::string_view caption) {
    std::string intro = FieldName(caption);
    intro += kNoBreakSpace;
    intro += ": ";
    return intro;
}

std::string ParseFailureMessage(std::string_view field, std::string_view text,
                                rules::ParseError error, std::string_view noun) {
    std::string m = FieldIntro(field);
    m += QuoteTyped(text);
    switch (error) {
    case rules::ParseError::OutOfRange:
        m += " est hors des limites du calcul.";
        break;
    case rules::ParseError::Empty:
    case rules::ParseError::NotANumber:
    case rules::ParseError::None:
        m += " n'est pas ";
        m += noun;
        m += ".";
        break;
    }
    return m;
}

}  // namespace velmorade::panels

// Any bytes through the number conversions, under the comma, the point and a
// two-byte separator:
//  - ParseNumber never crashes, gives a finite value or an error whose
//    position lies in the text (0 for Empty and OutOfRange), and Empty
//    exactly for blanks only;
//  - whatever it accepts, FormatNumber writes and ParseNumber reads back to
//    the same text again: FormatNumber(ParseNumber(FormatNumber(v))) ==
//    FormatNumber(v). FormatNumber rounds to 15 significant digits, so the
//    first text is the value's rounded form (checked to lie within half a
//    unit of its fifteenth digit) and the round trip is checked on that.
//  - Exponent form ("1,5E+20", "-2E-07", for a magnitude from 1e15 or below
//    1e-5) is written but, by design, not read: ParseNumber rejects it as
//    NotANumber at the "E". Its round trip is checked through the same
//    digits written out without the exponent.
//  - ParseWholeNumber gives ParseNumber's errors as they are, and otherwise
//    the value rounded half to even when it lies in -32768..32767, else
//    OutOfRange; what it accepts formats to its plain digits and reads back
//    to the same value;
//  - the comma and the point are both separators under every format, so
//    every text reads the same under the comma and under the point, and a
//    text without the two-byte separator reads the same under it too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "rules/percentile_rules.h"

namespace {

using velmorade::rules::FormatNumber;
using velmorade::rules::NumberFormat;
using velmorade::rules::Parsed;
using velmorade::rules::ParseError;
using velmorade::rules::ParseNumber;
using velmorade::rules::ParseWholeNumber;

[[noreturn]] void Fail(const char* what, std::string_view text, const NumberFormat& format,
                       const std::string& detail = {}) {
    std::fprintf(stderr, "%s\n  separator \"%s\", text (%zu bytes):", what,
                 format.decimalSeparator.c_str(), text.size());
    for (unsigned char c : text) std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n  %s\n", detail.c_str());
    std::abort();
}

bool BlanksOnly(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t') return false;
    return true;
}

bool SameOutcome(const Parsed<double>& a, const Parsed<double>& b) {
    if (a.value.has_value() != b.value.has_value()) return false;
    if (a.value) return std::memcmp(&*a.value, &*b.value, sizeof(double)) == 0;
    return a.error == b.error && a.position == b.position;
}

// "[-]d[<sep>ddd]E(+|-)xx" written out without the exponent, digit for digit.
std::string WithoutExponent(std::string_view text, const NumberFormat& format) {
    std::string out;
    std::size_t i = 0;
    if (text[i] == '-') out += text[i++];
    std::string digits(1, text[i++]);
    if (text.substr(i).starts_with(format.decimalSeparator)) {
        i += format.decimalSeparator.size();
        while (text[i] != 'E') digits += text[i++];
    }
    const bool negative = text[i + 1] == '-';
    const int magnitude = std::atoi(std::string(text.substr(i + 2)).c_str());
    if (negative) {
        out += "0" + format.decimalSeparator + std::string(magnitude - 1, '0') + digits;
    } else {
        const std::size_t whole = static_cast<std::size_t>(magnitude) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + format.decimalSeparator + digits.substr(whole);
        }
    }
    return out;
}

void CheckNumber(std::string_view text, const NumberFormat& format) {
    const auto parsed = ParseNumber(text, format);
    if (!parsed) {
        if (parsed.error == ParseError::None) Fail("refused without an error", text, format);
        if (parsed.position > text.size()) Fail("error position past the end", text, format);
        if ((parsed.error == ParseError::Empty || parsed.error == ParseError::OutOfRange) &&
            parsed.position != 0)
            Fail("Empty or OutOfRange not at position 0", text, format);
        if ((parsed.error == ParseError::Empty) != BlanksOnly(text))
            Fail("Empty is not the same as blanks only", text, format);
        return;
    }
    const double value = *parsed.value;
    if (!std::isfinite(value)) Fail("accepted a value that is not finite", text, format);
    if (BlanksOnly(text)) Fail("accepted blanks only", text, format);

    const std::string written = FormatNumber(value, format);
    std::string plain = written;
    if (const std::size_t e = written.find('E'); e != std::string::npos) {
        const auto reread = ParseNumber(written, format);
        if (reread || reread.error != ParseError::NotANumber || reread.position != e)
            Fail("exponent form not refused at the E", text, format, written);
        plain = WithoutExponent(written, format);
    }
    const auto back = ParseNumber(plain, format);
    if (!back) Fail("the written number does not read back", text, format, plain);
    // Fifteen significant digits: within half a unit of the fifteenth digit
    // (5e-15 of the value), give or take the rounding of the reading back
    // (2^-53 of it, or half a subnormal's spacing).
    if (std::fabs(*back.value - value) > 5.12e-15 * std::fabs(value) + 5e-324)
        Fail("the written number is not the value to 15 digits", text, format, written);
    const std::string again = FormatNumber(*back.value, format);
    if (again != written)
        Fail("the written number reads back to another", text, format, written + " -> " + again);
}

void CheckWholeNumber(std::string_view text, const NumberFormat& format) {
    const auto number = ParseNumber(text, format);
    const auto whole = ParseWholeNumber(text, format);
    if (!number) {
        if (whole || whole.error != number.error || whole.position != number.position)
            Fail("ParseWholeNumber changed ParseNumber's error", text, format);
        return;
    }
    // The default rounding mode rounds halves to even.
    const double rounded = std::nearbyint(*number.value);
    if (rounded < -32768.0 || rounded > 32767.0) {
        if (whole || whole.error != ParseError::OutOfRange || whole.position != 0)
            Fail("out of range not refused as OutOfRange", text, format);
        return;
    }
    if (!whole || *whole.value != rounded)
        Fail("not rounded half to even", text, format, FormatNumber(rounded, format));
    const std::string written = FormatNumber(*whole.value, format);
    if (written != std::to_string(*whole.value))
        Fail("a whole number is not written as its digits", text, format, written);
    const auto back = ParseWholeNumber(written, format);
    if (!back || *back.value != *whole.value)
        Fail("a whole number does not read back", text, format, written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const NumberFormat formats[] = {{","}, {"."}, {"\xd9\xab"}};  // U+066B
    for (const NumberFormat& format : formats) {
        CheckNumber(text, format);
        CheckWholeNumber(text, format);
    }
    const auto underComma = ParseNumber(text, formats[0]);
    if (!SameOutcome(underComma, ParseNumber(text, formats[1])))
        Fail("a text reads differently under the comma and under the point", text, formats[0]);
    if (text.find(formats[2].decimalSeparator) == std::string_view::npos &&
        !SameOutcome(underComma, ParseNumber(text, formats[2])))
        Fail("a text without the two-byte separator reads differently under it", text, formats[2]);
    return 0;
}

// Percentile rules: text to number and back, the opposed threshold, and the
// rolls.
//
// Nothing here may depend on the C library's locale: the binding changes it
// for the toolkit, and a number typed as "2,5" must mean the same whatever it
// is. So numbers are read with std::from_chars and written with
// std::to_chars, both locale-independent and correctly rounded, and the
// regional separator is handled here, as plain text, from NumberFormat.
//
// The arithmetic is written out in the precision each rule names, and so
// that it gives the same result where the compiler fuses a product and a sum
// into one rounding (GCC does by default for C++ wherever the processor has
// a fused multiply-add).
#include "rules/percentile_rules.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <system_error>
#include <sys/random.h>

namespace velmorade::rules {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Parsed<double> NotANumberAt(std::size_t position) {
    return {std::nullopt, ParseError::NotANumber, position};
}

}  // namespace

bool TextEquals(std::string_view a, std::string_view b) {
    // string_view compares length and every byte, NULs included.
    return a == b;
}

Parsed<double> ParseNumber(std::string_view text, const NumberFormat& format) {
    const std::string_view separator = format.decimalSeparator;
    const std::size_t end = text.size();
    std::size_t i = 0;

    while (i < end && IsBlank(text[i])) ++i;
    if (i == end) return {std::nullopt, ParseError::Empty, 0};

    // The text is checked against the grammar here and copied into the one
    // form from_chars reads: [-]digits[.digits].
    std::string normal;
    normal.reserve(end - i + 1);
    const bool negative = text[i] == '-';
    if (negative || text[i] == '+') ++i;
    if (negative) normal += '-';

    const std::size_t wholeStart = i;
    bool wholeIsZero = true;
    while (i < end && IsDigit(text[i])) {
        wholeIsZero = wholeIsZero && text[i] == '0';
        ++i;
    }
    if (i == wholeStart) return NotANumberAt(i);
    normal.append(text.substr(wholeStart, i - wholeStart));

    // The regional separator is tried first: it may be longer than one byte,
    // and may even begin with a comma or a point.
    std::size_t separatorLength = 0;
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        separatorLength = separator.size();
    } else if (i < end && (text[i] == ',' || text[i] == '.')) {
        separatorLength = 1;
    }
    if (separatorLength > 0) {
        i += separatorLength;
        const std::size_t fractionStart = i;
        while (i < end && IsDigit(text[i])) ++i;
        if (i == fractionStart) return NotANumberAt(i);
        normal += '.';
        normal.append(text.substr(fractionStart, i - fractionStart));
    }

    while (i < end && IsBlank(text[i])) ++i;
    if (i != end) return NotANumberAt(i);

    // from_chars, unlike strtod and streams, ignores LC_NUMERIC and rounds
    // correctly however many digits there are.
    double value = 0.0;
    const char* first = normal.data();
    const char* last = first + normal.size();
    const auto [stop, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Reported both for an overflow and for a nonzero value whose nearest
        // double is zero. Below 1 it cannot be an overflow: the nearest
        // double is then a zero of the text's sign, which is a value.
        if (!wholeIsZero) return {std::nullopt, ParseError::OutOfRange, 0};
        return {negative ? -0.0 : 0.0, ParseError::None, 0};
    }
    if (ec != std::errc{} || stop != last) {
        // The grammar above admits nothing from_chars rejects.
        return NotANumberAt(0);
    }
    if (std::isinf(value)) return {std::nullopt, ParseError::OutOfRange, 0};
    return {value, ParseError::None, 0};
}

Parsed<std::int16_t> ParseWholeNumber(std::string_view text, const NumberFormat& format) {
    // The common case, a list item or a short typed count such as "3" or
    // "-2", is read directly: the handlers read eight of them per press.
    // Anything else (blanks, a sign "+", a separator, more digits) takes the
    // general path, which gives the same result for these texts.
    const bool minus = !text.empty() && text.front() == '-';
    const std::string_view digits = minus ? text.substr(1) : text;
    if (!digits.empty() && digits.size() <= 5 &&
        std::all_of(digits.begin(), digits.end(), IsDigit)) {
        int whole = 0;
        for (char c : digits) whole = whole * 10 + (c - '0');
        if (minus) whole = -whole;
        if (whole < -32768 || whole > 32767) return {std::nullopt, ParseError::OutOfRange, 0};
        return {static_cast<std::int16_t>(whole), ParseError::None, 0};
    }

    const Parsed<double> number = ParseNumber(text, format);
    if (!number) return {std::nullopt, number.error, number.position};

    const double value = *number.value;
    // Outside these bounds no rounding can bring the value into range; the
    // check also keeps huge values away from the arithmetic below.
    if (!(value >= -32768.5 && value <= 32767.5)) return {std::nullopt, ParseError::OutOfRange, 0};

    // Halves to even, spelt out rather than left to the floating-point
    // rounding mode. value - floor(value) is exact for every double.
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;

    if (whole < -32768.0 || whole > 32767.0) return {std::nullopt, ParseError::OutOfRange, 0};
    return {static_cast<std::int16_t>(whole), ParseError::None, 0};
}

std::string FormatNumber(double value, const NumberFormat& format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    if (value == 0.0) return "0";
    // Whole values of up to 15 digits, the rolls and counts among them, are
    // written straight from their integer: the general path below costs
    // far more, and handlers format several of them per press.
    if (std::fabs(value) < 1e15 && value == std::floor(value)) {
        std::array<char, 24> whole{};
        const auto written = std::to_chars(whole.data(), whole.data() + whole.size(),
                                           static_cast<long long>(value));
        return std::string(whole.data(), written.ptr);
    }

    // 15 significant digits and the exponent they are written with, from
    // to_chars (snprintf would take its decimal point from LC_NUMERIC):
    // [-]d.dddddddddddddde(+|-)dd[d]
    std::array<char, 40> buffer{};
    const auto [stop, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::scientific, 14);
    (void)ec;  // 40 characters hold every double at this precision
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(stop - buffer.data()));

    const bool negative = scientific.front() == '-';
    const std::size_t lead = negative ? 1 : 0;
    const std::size_t e = scientific.find('e');
    std::string digits;
    digits += scientific[lead];
    digits.append(scientific.substr(lead + 2, e - lead - 2));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    int exponent = 0;
    const std::string_view exponentText = scientific.substr(e + 2);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (scientific[e + 1] == '-') exponent = -exponent;

    std::string out;
    if (negative) out += '-';
    if (exponent >= 15 || exponent < -5) {
        out += digits.front();
        if (digits.size() > 1) {
            out += format.decimalSeparator;
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        std::array<char, 8> exponentDigits{};
        const auto written =
            std::to_chars(exponentDigits.data(), exponentDigits.data() + exponentDigits.size(), magnitude);
        out.append(exponentDigits.data(), written.ptr);
    } else if (exponent >= 0) {
        const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= wholeDigits) {
            out += digits;
            out.append(wholeDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, wholeDigits);
            out += format.decimalSeparator;
            out.append(digits, wholeDigits);
        }
    } else {
        out += '0';
        out += format.decimalSeparator;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

namespace {

// x * 5 rounded once. x * 4 is exact, so x * 4 + x rounds once to the same
// value whether or not the compiler fuses it; x * 5.0 written out would not
// survive being fused into the subtraction that follows.
double TimesFive(double x) { return x * 4.0 + x; }

}  // namespace

double OpposedThreshold(double active, double passive) {
    return TimesFive(active) - TimesFive(passive) + 50.0;
}

Verdict ThresholdVerdict(double threshold) {
    if (threshold < 5.0) return Verdict::AutoFailure;
    if (threshold > 95.0) return Verdict::AutoSuccess;
    return Verdict::Open;
}

namespace {

// Fills `size` bytes from the kernel's random source (blocking only until it
// is first seeded). A large request may come back short or be interrupted by
// a signal, so it is repeated until full. Throws std::system_error when the
// system gives no entropy (no getrandom, or any other failure).
void FillFromSystemEntropy(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::system_category(), "getrandom");
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
}

class SystemDrawSource final : public DrawSource {
public:
    SystemDrawSource() {
        // One word of entropy for every word of the engine's state, so that
        // no two runs can be expected to share a sequence. The words come from
        // one getrandom call rather than a device read per word: 624 reads
        // cost a visible part of the start.
        std::array<std::uint32_t, std::mt19937::state_size> words{};
        FillFromSystemEntropy(words.data(), sizeof words);
        std::seed_seq sequence(words.begin(), words.end());
        engine_.seed(sequence);
    }

    float DrawUniform() override {
        // The top 24 bits of one output fill a single's significand exactly:
        // k * 2^-24 for k in 0 .. 2^24 - 1, never 1.
        const auto bits = static_cast<std::uint32_t>(engine_() >> 8);
        return static_cast<float>(bits) * 0x1p-24f;
    }

private:
    std::mt19937 engine_;
};

}  // namespace

std::unique_ptr<DrawSource> MakeSystemDrawSource() { return std::make_unique<SystemDrawSource>(); }

// In both rolls the double product of a single draw and a whole number of at
// most 16 bits is exact, so only the sum and floor decide the result.
float RollD100(DrawSource& draws) {
    const float r = draws.DrawUniform();
    return static_cast<float>(std::floor(static_cast<double>(r) * 100.0 + 1.0));
}

float RollUpTo(DrawSource& draws, std::int16_t n) {
    const float r = draws.DrawUniform();
    const float sides = static_cast<float>(n);  // exact: every int16 is a single
    return static_cast<float>(std::floor(static_cast<double>(sides) * static_cast<double>(r) + 1.0));
}

bool RollSucceeds(double threshold, float roll) {
    return static_cast<float>(threshold) >= roll;
}

}  // namespace velmorade::rules

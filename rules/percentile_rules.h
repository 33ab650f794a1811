// Percentile rules: the arithmetic shared by every panel.
//
// Plain standard C++; no toolkit. Every function is a pure function of its
// arguments except the rolls, which take their next value from the
// DrawSource they are given (the program passes its one generator, tests a
// scripted list of draws).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmorade::rules {

// The user's regional settings as far as numbers go. The binding reads the
// separator from the system locale once at start; nothing here reads the C
// library's locale. FormatNumber writes this separator; ParseNumber reads it
// beside the comma and the point.
struct NumberFormat {
    std::string decimalSeparator = ",";  // UTF-8, never empty
};

// Why a text is not a number.
enum class ParseError {
    None,
    Empty,       // the empty text or blanks only
    NotANumber,  // anything the grammar does not allow
    OutOfRange,  // too large for a double, or, for whole numbers, outside -32768..32767
};

// The outcome of a conversion: the value, or the error and the byte offset in
// the text where reading stopped (0 for Empty and OutOfRange).
template <typename T>
struct Parsed {
    std::optional<T> value;
    ParseError error = ParseError::None;
    std::size_t position = 0;

    explicit operator bool() const { return value.has_value(); }
};

// Exact comparison: same length, same code at every position. Nothing is
// trimmed, case is kept, digits are not read as numbers.
bool TextEquals(std::string_view a, std::string_view b);

// Reads [blanks] [+|-] digits [separator digits] [blanks], where blanks are
// spaces and tabs and the separator is a comma, a point or
// format.decimalSeparator, whatever that is: with no digit grouping, either
// mark can only be a decimal separator, so a French "2,5" reads the same under
// any regional settings, and so does the point a numeric keypad types
// ("1,000" is one, never a thousand).
// Rejects exponents, "inf", "nan", hexadecimal forms, digit grouping,
// embedded blanks, a lone sign or separator, and a value whose nearest
// double is infinite. The result is the nearest double (correctly rounded,
// however many digits): a value too small for a double is not an error but
// gives the nearest subnormal or a zero of its sign; "-0" gives -0.0.
// On NotANumber, position is the byte offset of the first byte the grammar
// cannot take (the start of an unexpected character), or the length of the
// text when it ends where a digit is still needed ("5," -> 2).
Parsed<double> ParseNumber(std::string_view text, const NumberFormat& format);

// ParseNumber, then rounded to the nearest whole number, halves to even
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Outside -32768..32767 once rounded:
// OutOfRange (so 32767.5 is out of range, and -32768.5 gives -32768).
// Errors of ParseNumber come back as they are, position included.
Parsed<std::int16_t> ParseWholeNumber(std::string_view text, const NumberFormat& format);

// Writes a double as text:
//  - a whole value of at most 15 digits: its digits, "-" in front if negative;
//    zero, negative zero included, is "0";
//  - otherwise rounded to 15 significant digits, trailing zeros dropped, the
//    regional separator, at least one digit before it (52.5 -> "52,5",
//    51.666666666666664 -> "51,6666666666667");
//  - a magnitude of 1e15 and above, or below 1e-5, once rounded to 15
//    significant digits, is written in exponent form "1,5E+20", "-2E-07":
//    mantissa as above, "E", the sign, at least two exponent digits;
//  - not-a-number is "NaN", infinities "+Inf" and "-Inf" (callers check
//    their values before formatting; this only keeps the function total).
std::string FormatNumber(double value, const NumberFormat& format);

// active * 5 - passive * 5 + 50, in double precision, in that order.
// May overflow to an infinity, or to not-a-number when both products
// overflow alike, for huge inputs; callers check std::isfinite.
double OpposedThreshold(double active, double passive);

enum class Verdict { AutoFailure, AutoSuccess, Open };

// t < 5: AutoFailure; otherwise t > 95: AutoSuccess; otherwise Open.
// 5 and 95 are Open, and so is not-a-number (it fails both comparisons).
Verdict ThresholdVerdict(double threshold);

// The source of uniform draws. The program owns exactly one; every roll of
// every panel and window takes its next value from it.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    // A single in [0, 1): 0 can come, 1 cannot.
    virtual float DrawUniform() = 0;
};

// The program's generator: a 32-bit Mersenne Twister whose whole state is
// taken from the operating system's entropy (one getrandom call), so the
// dice differ from one run to the next. Each draw keeps 24 random bits and
// scales them by 2^-24, so the 2^24 values k / 2^24 are equally likely and
// every one of them is exactly representable as a single. Throws
// std::system_error when the system gives no entropy.
std::unique_ptr<DrawSource> MakeSystemDrawSource();

// floor(r * 100 + 1) from one draw r, formed in double precision from the
// single r; 1 to 100, held as a single.
float RollD100(DrawSource& draws);

// floor(n * r + 1) from one draw r, n converted exactly to single first, the
// product and sum formed in double precision. 1..n for n >= 1; 1 for n = 0;
// n + 1..1 for negative n.
float RollUpTo(DrawSource& draws, std::int16_t n);

// The threshold is rounded to the nearest single (ties to even) before the
// comparison; the roll succeeds when that value is at least the roll.
// A threshold too large for a single becomes an infinity of its sign;
// not-a-number never succeeds.
bool RollSucceeds(double threshold, float roll);

}  // namespace velmorade::rules

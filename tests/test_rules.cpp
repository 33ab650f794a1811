// Tests of the percentile rules: number text both ways, the opposed
// threshold and its verdict, the draws and the rolls.
//
// Doubles are compared bit for bit (QCOMPARE on doubles is fuzzy, and the
// point here is the exact rounding). Rolls take scripted draws.
#include <QtTest/QtTest>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "rules/percentile_rules.h"
#include "tests/support/scripted_draws.h"

using velmorade::rules::DrawSource;
using velmorade::rules::NumberFormat;
using velmorade::rules::ParseError;
using velmorade::rules::Verdict;
using velmorade::testing::ScriptedDraws;

// A table column stores its cells as QVariant, so both enums must be known to the meta-type system
// before addColumn and QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(velmorade::rules::ParseError)
Q_DECLARE_METATYPE(velmorade::rules::Verdict)

namespace velmorade::rules {

// Names in failure messages instead of numbers.
char* toString(const ParseError& error) {
    // QCOMPARE finds this overload by the namespace of its argument, so it must stay in the enum's
    // namespace. QtTest frees the returned text with delete[], which is why each branch hands out
    // a qstrdup copy and not a literal.
    switch (error) {
        case ParseError::None: return qstrdup("None");
        case ParseError::Empty: return qstrdup("Empty");
        case ParseError::NotANumber: return qstrdup("NotANumber");
        case ParseError::OutOfRange: return qstrdup("OutOfRange");
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can still
    // warn when a new enumerator has no name here.
    return qstrdup("?");
}

// Works as the overload for ParseError does: a fresh copy for QtTest to free, and a question mark
// for a value without a name.
char* toString(const Verdict& verdict) {
    switch (verdict) {
        case Verdict::AutoFailure: return qstrdup("AutoFailure");
        case Verdict::AutoSuccess: return qstrdup("AutoSuccess");
        case Verdict::Open: return qstrdup("Open");
    }
    return qstrdup("?");
}

}  // namespace velmorade::rules

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const QByteArray kComma = ",";
const QByteArray kPoint = ".";
const QByteArray kArabic = "\xD9\xAB";  // U+066B, the Arabic decimal separator

// The view takes its length from the array, not from a terminator, so bytes after a NUL stay in
// it. It owns nothing and is valid only while the array lives and is unchanged.
std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The separator goes in as bytes, so one of several bytes, such as kArabic, is passed whole.
NumberFormat Format(const QByteArray& separator) {
    return NumberFormat{std::string(View(separator))};
}

// Same value: both not-a-number, or the same bits (so 0 and -0 differ).
bool Same(double a, double b) {
    // Not-a-number has many bit patterns and differs even from itself, so it is settled before the
    // bits are compared.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Seventeen significant digits tell any two different finite doubles apart. With fewer, a failure
// by one rounding step could print the same number twice.
QByteArray Describe(double actual, double expected) {
    return "got " + QByteArray::number(actual, 'g', 17) + ", expected " +
           QByteArray::number(expected, 'g', 17);
}

QByteArray Zeros(int count) { return QByteArray(count, '0'); }

// The decimal digits of 5^n: 2^-n is 0.(n - digits zeros)(these digits).
QByteArray PowerOfFiveDigits(int n) {
    // Schoolbook multiplication by 5, done n times on a list of decimal digits, since the numbers
    // needed are far too long for a built-in type. For n = 3 the list goes 1, then 5, then 5 2,
    // then 5 2 1, which is written out as 125, and 2^-3 is indeed 0.125.
    std::vector<int> digits{1};  // least significant first
    for (int k = 0; k < n; ++k) {
        int carry = 0;
        for (int& d : digits) {
            const int v = d * 5 + carry;
            d = v % 10;
            carry = v / 10;
        }
        // The largest step is 9 * 5 + 4 = 49, so the carry is at most 4 and one more digit is
        // enough to hold it.
        if (carry > 0) digits.push_back(carry);
    }
    QByteArray text;
    // The digits were kept lowest first so that a carry can be appended; the text needs them
    // highest first.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) text += char('0' + *it);
    return text;
}

// 2^1024 - 2^970: halfway between the largest double and the next power of
// two, which ties to the even side, i.e. to infinity.
const QByteArray kHalfwayAboveMax =
    "17976931348623158079372897140530341507993413271003782693617377898044496829276475094664901797758"
    "72070963302864166928879109465555478519404026306574886715058206819089020007083836762738548458177"
    "11531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508"
    "093042880177904174497792";

}  // namespace

// Each slot with a _data twin runs once per table row, and the row name appears in a failure
// message. The other slots check what does not fit a table: the C locale, the system's random
// draws and the full range of faces. QtTest calls the private slots in the order they are declared
// here.
class TestRules : public QObject {
    Q_OBJECT

private slots:
    void textEquals_data();
    void textEquals();
    void parseNumber_data();
    void parseNumber();
    void parseWholeNumber_data();
    void parseWholeNumber();
    void formatNumber_data();
    void formatNumber();
    void numbersIgnoreTheCLocale();
    void opposedThreshold_data();
    void opposedThreshold();
    void thresholdVerdict_data();
    void thresholdVerdict();
    void systemDrawsAreWholeStepsOfTwoToMinus24();
    void systemSourcesStartDifferently();
    void rollD100_data();
    void rollD100();
    void rollD100GivesEveryFace();
    void rollUpTo_data();
    void rollUpTo();
    void rollSucceeds_data();
    void rollSucceeds();
};

// Equality is expected byte by byte: no trimming, no case folding, no reading as numbers and no
// Unicode normalization.
void TestRules::textEquals_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("only the empty text equals the empty text") << QByteArray("") << QByteArray("") << true;
    QTest::newRow("a blank is not the empty text") << QByteArray("") << QByteArray(" ") << false;
    QTest::newRow("the same word is equal") << QByteArray("Orque") << QByteArray("Orque") << true;
    QTest::newRow("case is kept") << QByteArray("Orque") << QByteArray("orque") << false;
    QTest::newRow("digits are not read as numbers") << QByteArray("0") << QByteArray("00") << false;
    QTest::newRow("a leading blank is not trimmed") << QByteArray("5") << QByteArray(" 5") << false;
    QTest::newRow("a trailing blank is not trimmed") << QByteArray("5") << QByteArray("5 ") << false;
    QTest::newRow("a prefix is not equal") << QByteArray("Épée") << QByteArray("Épé") << false;
    // The same visible letter in two encodings: the single code point U+00E9, and a plain e
    // followed by the combining accent U+0301.
    QTest::newRow("composed and decomposed accents differ")
        << QByteArray("\xC3\xA9") << QByteArray("e\xCC\x81") << false;
    // The explicit length is needed because QByteArray would otherwise stop at the NUL and make
    // both sides a plain "a", which are equal.
    QTest::newRow("bytes after a NUL still count")
        << QByteArray("a\0b", 3) << QByteArray("a\0c", 3) << false;
    QTest::newRow("a trailing NUL changes the length") << QByteArray("a") << QByteArray("a\0", 2) << false;
}

void TestRules::textEquals() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(velmorade::rules::TextEquals(View(a), View(b)), equal);
    // Asked both ways round, so that a comparison over the length of just one side is caught, as
    // with the prefix row.
    QCOMPARE(velmorade::rules::TextEquals(View(b), View(a)), equal);
}

void TestRules::parseNumber_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<double>("value");
    QTest::addColumn<ParseError>("error");
    QTest::addColumn<qsizetype>("position");

    // A successful parse is expected to report position 0, so these rows need no position of their
    // own.
    const auto ok = [](const char* name, const QByteArray& text, const QByteArray& separator, double value) {
        QTest::newRow(name) << text << separator << value << ParseError::None << qsizetype(0);
    };
    // The 0.0 only fills the value column: parseNumber() compares the value just when the parse
    // succeeded.
    const auto bad = [](const char* name, const QByteArray& text, const QByteArray& separator,
                        ParseError error, qsizetype position) {
        QTest::newRow(name) << text << separator << 0.0 << error << position;
    };

    ok("a whole number", "42", kComma, 42.0);
    ok("a decimal comma", "52,5", kComma, 52.5);
    ok("a point is accepted under a comma separator", "2.5", kComma, 2.5);
    ok("a point separator", "2.5", kPoint, 2.5);
    ok("a comma is accepted under a point separator", "-2,5", kPoint, -2.5);
    // The comma is a decimal separator here too, so the three zeros are decimals and the result is
    // 1, not 1000.
    ok("a comma is never digit grouping, even under a point separator", "1,000", kPoint, 1.0);
    ok("a multi-byte separator", "2" + kArabic + "5", kArabic, 2.5);
    ok("a comma is accepted under a multi-byte separator", "2,5", kArabic, 2.5);
    ok("a point is accepted under a multi-byte separator", "2.5", kArabic, 2.5);
    ok("blanks around the number are ignored", " \t-3,25\t ", kComma, -3.25);
    ok("a plus sign", "+7", kComma, 7.0);
    ok("negative zero keeps its sign", "-0", kComma, -0.0);
    ok("leading zeros", "007,50", kComma, 7.5);
    ok("one tenth is the nearest double", "0,1", kComma, 0.1);
    // 9007199254740993 is 2^53 + 1. Doubles are 2 apart from 2^53 on, so it lies exactly between
    // 2^53 and 2^53 + 2, and the tie goes to 2^53, whose significand is even.
    ok("a tie between doubles goes to the even one", "9007199254740993", kComma, 9007199254740992.0);
    ok("thousands of zeros keep the tie", "9007199254740993," + Zeros(3000), kComma, 9007199254740992.0);
    // The last 1 stands 3001 places after the separator, yet it puts the value above the tie, so
    // the result is the upper neighbour. A parser that cuts the digits off at some length would
    // give the lower one.
    ok("a nonzero digit far away breaks the tie", "9007199254740993," + Zeros(3000) + "1", kComma,
       9007199254740994.0);
    ok("thousands of leading zeros", Zeros(3000) + "1,5", kComma, 1.5);
    // The halfway integer ends in 2. Replacing that digit by 1 and adding fifty nines gives a
    // value just under the halfway point, which must still round down to the largest double.
    ok("just below the halfway point is the largest double",
       kHalfwayAboveMax.left(kHalfwayAboveMax.size() - 1) + "1," + QByteArray(50, '9'), kComma, DBL_MAX);
    // 10^-401 is far below half the smallest subnormal, about 2.5e-324. Underflow is expected to
    // give zero without an error, while overflow further down is OutOfRange.
    ok("a value whose nearest double is zero gives zero", "0," + Zeros(400) + "1", kComma, 0.0);
    ok("a negative value whose nearest double is zero gives negative zero", "-0," + Zeros(400) + "1",
       kComma, -0.0);
    // The text is 5e-324. The smallest subnormal is about 4.94e-324, and it is the nearest double.
    ok("the smallest subnormal", "0," + Zeros(323) + "5", kComma, std::numeric_limits<double>::denorm_min());
    {
        // 5^1075 has 752 digits, so 1075 - 752 = 323 zeros go between the separator and the digits
        // to write 2^-1075 exactly. Any shortened text would no longer be a tie.
        const QByteArray half = PowerOfFiveDigits(1075);  // 2^-1075, half the smallest subnormal
        const QByteArray halfText = "0," + Zeros(1075 - int(half.size())) + half;
        ok("half the smallest subnormal ties to zero", halfText, kComma, 0.0);
        // One more digit after the exact tie puts the value above it, so it rounds up to the
        // smallest subnormal instead of to zero.
        ok("just above half the smallest subnormal", halfText + "1", kComma,
           std::numeric_limits<double>::denorm_min());
    }

    bad("the empty text", "", kComma, ParseError::Empty, 0);
    bad("blanks only", " \t ", kComma, ParseError::Empty, 0);
    // The tie rounds to infinity, which counts as out of range and not as a value. Together with
    // the row just below this point, it pins the exact limit.
    bad("the halfway point above the largest double", kHalfwayAboveMax, kComma, ParseError::OutOfRange, 0);
    bad("a number too large for a double", "1" + Zeros(400), kComma, ParseError::OutOfRange, 0);
    // Out-of-range errors carry position 0 even when blanks and a sign come first, because no
    // single character is at fault.
    bad("a negative number too large for a double", " -1" + Zeros(400) + ",5", kComma,
        ParseError::OutOfRange, 0);
    bad("infinity", "inf", kComma, ParseError::NotANumber, 0);
    bad("not-a-number", "nan", kComma, ParseError::NotANumber, 0);
    bad("hexadecimal", "0x1A", kComma, ParseError::NotANumber, 1);
    bad("an exponent", "1e5", kComma, ParseError::NotANumber, 1);
    // The blank after the 1 could still be a trailing one, so the error is put at index 2, on the
    // digit that follows it.
    bad("digit grouping", "1 000", kComma, ParseError::NotANumber, 2);
    bad("an embedded blank", "1 5", kComma, ParseError::NotANumber, 2);
    bad("a blank after the sign", "- 5", kComma, ParseError::NotANumber, 1);
    bad("a lone plus", "+", kComma, ParseError::NotANumber, 1);
    // Where a digit is missing at the end, the position is the length of the text, one past its
    // last byte: 2 for a blank and a minus.
    bad("a lone minus", " -", kComma, ParseError::NotANumber, 2);
    bad("a lone separator", ",", kComma, ParseError::NotANumber, 0);
    bad("no digit before the separator", ",5", kComma, ParseError::NotANumber, 0);
    bad("no digit before a point", ".5", kComma, ParseError::NotANumber, 0);
    bad("no digit after the separator", "5,", kComma, ParseError::NotANumber, 2);
    // The digit was due at index 2, right after the separator, so the blank there is the error and
    // is not skipped as trailing.
    bad("a blank right after the separator", "5, ", kComma, ParseError::NotANumber, 2);
    bad("two signs", "--5", kComma, ParseError::NotANumber, 1);
    bad("plus then minus", "+-5", kComma, ParseError::NotANumber, 1);
    bad("two separators", "1,2,3", kComma, ParseError::NotANumber, 3);
    bad("a comma then a point", "1,2.3", kComma, ParseError::NotANumber, 3);
    bad("a letter after the digits", "12,5x", kComma, ParseError::NotANumber, 4);
    bad("a newline is not a blank", "5\n", kComma, ParseError::NotANumber, 1);
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow:
    // without the break, the 5 would become part of the escape.
    bad("a no-break space is not a blank", "\xC2\xA0" "5", kComma, ParseError::NotANumber, 0);
    bad("other digits than 0 to 9", "\xD9\xA1", kComma, ParseError::NotANumber, 0);
    bad("a point then a comma under a point separator", "1.2,3", kPoint, ParseError::NotANumber, 3);
    // Positions count bytes, not characters: the 1 is at 0, the separator takes 1 and 2, the 2 is
    // at 3, and so the point is at 4.
    bad("a multi-byte separator then a point", "1" + kArabic + "2.3", kArabic, ParseError::NotANumber, 4);
    bad("a comma then a multi-byte separator", "1,2" + kArabic + "3", kArabic, ParseError::NotANumber, 3);
    // The first byte of the separator alone does not match it, so the error is at that byte.
    bad("half a multi-byte separator", "2\xD9" "5", kArabic, ParseError::NotANumber, 1);
    bad("no digit after a multi-byte separator", "2" + kArabic, kArabic, ParseError::NotANumber, 3);
}

void TestRules::parseNumber() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, separator);
    QFETCH(double, value);
    QFETCH(ParseError, error);
    QFETCH(qsizetype, position);

    const auto parsed = velmorade::rules::ParseNumber(View(text), Format(separator));
    QCOMPARE(parsed.error, error);
    QCOMPARE(qsizetype(parsed.position), position);
    QCOMPARE(bool(parsed), error == ParseError::None);
    // The value may be read only after a successful parse. Same() keeps 0 and -0 apart and allows
    // no rounding slack, both of which some rows depend on.
    if (parsed) QVERIFY2(Same(*parsed.value, value), Describe(*parsed.value, value));
}

void TestRules::parseWholeNumber_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<ParseError>("error");
    QTest::addColumn<qsizetype>("position");

    const auto ok = [](const char* name, const QByteArray& text, int value) {
        QTest::newRow(name) << text << value << ParseError::None << qsizetype(0);
    };
    // The 0 is a filler, since parseWholeNumber() looks at the value only on success.
    const auto bad = [](const char* name, const QByteArray& text, ParseError error, qsizetype position) {
        QTest::newRow(name) << text << 0 << error << position;
    };

    ok("a whole number", " 12 ", 12);
    ok("a negative whole number", "-7", -7);
    // Halves go to the even neighbour: 2.5 lies between 2 and 3 and gives 2, while 3.5 in the next
    // row gives 4.
    ok("two and a half goes down to even", "2,5", 2);
    ok("three and a half goes up to even", "3,5", 4);
    ok("minus two and a half goes to even", "-2,5", -2);
    ok("one half goes to zero", "0,5", 0);
    ok("one and a half goes to two", "1.5", 2);
    ok("just above a half goes up", "2,5000000001", 3);
    // Adding 0.5 and taking the floor would fail here: the sum rounds to exactly 1.0 in double and
    // gives 1 instead of 0.
    ok("the largest double below a half goes down", "0,49999999999999994", 0);
    ok("below the top of the range goes down", "32767,4", 32767);
    ok("the bottom of the range", "-32768", -32768);
    // Rounding comes before the range check. -32768.5 ties to the even -32768, which fits in 16
    // bits, whereas 32767.5 in the next row ties to 32768, which does not.
    ok("a half below the bottom goes to the even bottom", "-32768,5", -32768);
    bad("a half above the top goes out of range", "32767,5", ParseError::OutOfRange, 0);
    bad("above the top", "32768", ParseError::OutOfRange, 0);
    bad("below the bottom", "-32769", ParseError::OutOfRange, 0);
    bad("just beyond a half below the bottom", "-32768,50001", ParseError::OutOfRange, 0);
    // 1e300 is a valid double that only the 16-bit range rejects; the next row, 1e400, is already
    // too large for a double. Both give the same error.
    bad("a huge double", "1" + Zeros(300), ParseError::OutOfRange, 0);
    bad("too large for a double", "1" + Zeros(400), ParseError::OutOfRange, 0);
    bad("the empty text passes through", "  ", ParseError::Empty, 0);
    // The error and its position are those ParseNumber gives for the same text, so a caller can
    // point at the same byte in both cases.
    bad("a text that is not a number passes through", "5,", ParseError::NotANumber, 2);
}

void TestRules::parseWholeNumber() {
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QFETCH(ParseError, error);
    QFETCH(qsizetype, position);

    // The comma is the separator for the whole table; the row with 1.5 relies on a point being
    // accepted as well.
    const auto parsed = velmorade::rules::ParseWholeNumber(View(text), Format(kComma));
    QCOMPARE(parsed.error, error);
    QCOMPARE(qsizetype(parsed.position), position);
    QCOMPARE(bool(parsed), error == ParseError::None);
    if (parsed) QCOMPARE(int(*parsed.value), value);
}

void TestRules::formatNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("text");

    const auto row = [](const char* name, double value, const QByteArray& separator, const QByteArray& text) {
        QTest::newRow(name) << value << separator << text;
    };

    row("a whole number", 50.0, kComma, "50");
    row("a negative whole number", -1.0, kComma, "-1");
    row("zero", 0.0, kComma, "0");
    // The sign of zero is dropped when writing although ParseNumber keeps it, so -0 does not
    // survive a round trip through text.
    row("negative zero is written as zero", -0.0, kComma, "0");
    row("a floored negative third", std::floor(-1.0 / 3.0), kComma, "-1");
    row("a floored seven thirds", std::floor(7.0 / 3.0), kComma, "2");
    row("one decimal", 52.5, kComma, "52,5");
    // Two digits stand before the separator, so thirteen are left after it, and the last 6 rounds
    // up to 7.
    row("rounded to fifteen significant digits", 51.666666666666664, kComma, "51,6666666666667");
    row("a long fraction kept to fifteen digits", 123456.7890123456, kComma, "123456,789012346");
    // The sum is 0.30000000000000004 in double. The stray 4 is in the seventeenth digit, beyond
    // the fifteen that are kept, and the trailing zeros left over are not written.
    row("the rounding noise of a sum is dropped", 0.1 + 0.2, kComma, "0,3");
    row("a digit before the separator", 0.5, kComma, "0,5");
    row("a negative fraction", -0.25, kComma, "-0,25");
    row("a value close to fifty", 49.9999995, kComma, "49,9999995");
    row("fifteen whole digits", 999999999999999.0, kComma, "999999999999999");
    row("fifteen negative whole digits", -999999999999999.0, kComma, "-999999999999999");
    // Sixteen nines round to 1 followed by fourteen zeros. That is fifteen whole digits, still few
    // enough for the fixed form.
    row("a fraction rounding to a whole number", 99999999999999.99, kComma, "100000000000000");
    row("fifteen digits of a fraction look whole", 123456789012345.6, kComma, "123456789012346");
    row("one tenth", 0.1, kComma, "0,1");
    row("the smallest fixed magnitude", 1e-5, kComma, "0,00001");
    row("fixed form keeps its leading zeros", 0.00001234567890123456, kComma, "0,0000123456789012346");
    // The choice between fixed and exponent form follows the rounded value: this double is just
    // below 1e-5, but at fifteen digits it reads as 0.00001 and so stays fixed.
    row("a value rounding up to the smallest fixed magnitude", std::nextafter(1e-5, 0.0), kComma, "0,00001");
    // 9.9999e-6 is still below 1e-5 after rounding, so it takes the exponent form. The exponent
    // has a sign and at least two digits.
    row("just below the smallest fixed magnitude", 9.9999e-6, kComma, "9,9999E-06");
    row("a millionth is in exponent form", 1e-6, kComma, "1E-06");
    row("a small negative exponent", 1.5e-7, kComma, "1,5E-07");
    row("a small negative value", -2e-7, kComma, "-2E-07");
    row("1e15 is in exponent form", 1e15, kComma, "1E+15");
    // The upper limit works on the rounded value too: 999999999999999.9 becomes 1e15 at fifteen
    // digits and switches form, while 999999999999999 above stays fixed.
    row("a value rounding up to 1e15", 999999999999999.9, kComma, "1E+15");
    row("sixteen whole digits", 1234567890123456.0, kComma, "1,23456789012346E+15");
    row("a large negative value", -2.5e20, kComma, "-2,5E+20");
    row("three exponent digits", 1e300, kComma, "1E+300");
    row("three negative exponent digits", 1e-300, kComma, "1E-300");
    row("the largest double", DBL_MAX, kComma, "1,79769313486232E+308");
    row("the smallest subnormal", std::numeric_limits<double>::denorm_min(), kComma, "4,94065645841247E-324");
    row("not-a-number", kNaN, kComma, "NaN");
    // Positive infinity carries an explicit plus sign, unlike finite positive numbers.
    row("infinity", kInf, kComma, "+Inf");
    row("negative infinity", -kInf, kComma, "-Inf");
    row("a point separator", 52.5, kPoint, "52.5");
    row("a point separator in exponent form", -2.5e20, kPoint, "-2.5E+20");
    row("a point separator with leading zeros", 1e-5, kPoint, "0.00001");
    row("a multi-byte separator", 52.5, kArabic, "52" + kArabic + "5");
    row("a multi-byte separator in exponent form", 1.5e-7, kArabic, "1" + kArabic + "5E-07");
}

void TestRules::formatNumber() {
    QFETCH(double, value);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(velmorade::rules::FormatNumber(value, Format(separator))), text);
}

void TestRules::numbersIgnoreTheCLocale() {
    // Called with a null pointer, setlocale only reports the current locale. The text it returns
    // may be overwritten by the next call, so it is copied before the loop changes anything.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* candidates[] = {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "de_DE.UTF-8", "de_DE.utf8"};
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        // A null result means that the locale is not installed and the current one is unchanged.
        // The names differ between systems, so the first that works is taken.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    // QCOMPARE, QVERIFY and QSKIP leave the function early by returning. The destructor puts the
    // locale back on those paths too; otherwise the comma locale would leak into the tests that
    // run after this one.
    struct Restore {
        std::string locale;
        ~Restore() { std::setlocale(LC_ALL, locale.c_str()); }
    } restore{saved};
    if (chosen == nullptr) QSKIP("no locale with a decimal comma is installed");

    // The locale does take effect for the C library...
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    // Proves that the comma locale is active. Without this check the rest could pass just because
    // nothing had changed.
    QCOMPARE(QByteArray(probe), QByteArray("2,5"));

    // ...and changes nothing here.
    const auto point = velmorade::rules::ParseNumber("2.5", Format(kPoint));
    QVERIFY(point);
    QVERIFY2(Same(*point.value, 2.5), Describe(*point.value, 2.5));
    const auto commaUnderPoint = velmorade::rules::ParseNumber("2,5", Format(kPoint));
    QVERIFY(commaUnderPoint);
    QVERIFY2(Same(*commaUnderPoint.value, 2.5), Describe(*commaUnderPoint.value, 2.5));
    const auto comma = velmorade::rules::ParseNumber("-52,5", Format(kComma));
    QVERIFY(comma);
    QVERIFY2(Same(*comma.value, -52.5), Describe(*comma.value, -52.5));
    const auto whole = velmorade::rules::ParseWholeNumber("3.5", Format(kPoint));
    QVERIFY(whole);
    QCOMPARE(int(*whole.value), 4);

    const auto format = [](double value, const QByteArray& separator) {
        return QByteArray::fromStdString(velmorade::rules::FormatNumber(value, Format(separator)));
    };
    QCOMPARE(format(52.5, kPoint), QByteArray("52.5"));
    QCOMPARE(format(-2.5e20, kPoint), QByteArray("-2.5E+20"));
    QCOMPARE(format(51.666666666666664, kComma), QByteArray("51,6666666666667"));
}

void TestRules::opposedThreshold_data() {
    QTest::addColumn<double>("active");
    QTest::addColumn<double>("passive");
    QTest::addColumn<double>("threshold");

    QTest::newRow("equal scores give fifty") << 10.0 << 10.0 << 50.0;
    // 9 * 5 - 0 * 5 + 50 = 95, which ThresholdVerdict still leaves open; one point more gives 100,
    // an automatic success.
    QTest::newRow("nine against nothing") << 9.0 << 0.0 << 95.0;
    QTest::newRow("ten against nothing") << 10.0 << 0.0 << 100.0;
    QTest::newRow("nothing against nine") << 0.0 << 9.0 << 5.0;
    QTest::newRow("nothing against ten") << 0.0 << 10.0 << 0.0;
    QTest::newRow("a half point") << 10.5 << 10.0 << 52.5;
    QTest::newRow("negative scores") << -2.0 << 3.0 << 25.0;
    // (0.34 - 2.11) * 5 + 50 gives 41.149999999999999, and so does a product
    // fused into the difference (a multiply-add build of a * 5 - p * 5).
    QTest::newRow("each product is rounded before the difference") << 0.34 << 2.11 << 41.150000000000006;
    // 1e308 * 5 is beyond the largest double, about 1.8e308, so the products are +infinity and
    // -infinity and their difference is +infinity.
    QTest::newRow("a huge active score overflows") << 1e308 << -1e308 << kInf;
    QTest::newRow("a huge passive score overflows") << -1e308 << 1e308 << -kInf;
    // Both products become +infinity, and infinity minus infinity is not-a-number. No clamping is
    // expected.
    QTest::newRow("two overflowing products give not-a-number") << 1e308 << 1e308 << kNaN;
}

void TestRules::opposedThreshold() {
    QFETCH(double, active);
    QFETCH(double, passive);
    QFETCH(double, threshold);
    const double got = velmorade::rules::OpposedThreshold(active, passive);
    // Bit comparison matters for the 41.15 row, where the expected value and the wrong one differ
    // only in the last place and a fuzzy compare would accept both.
    QVERIFY2(Same(got, threshold), Describe(got, threshold));
}

void TestRules::thresholdVerdict_data() {
    QTest::addColumn<double>("threshold");
    QTest::addColumn<Verdict>("verdict");

    QTest::newRow("negative infinity fails") << -kInf << Verdict::AutoFailure;
    QTest::newRow("a negative threshold fails") << -1.0 << Verdict::AutoFailure;
    QTest::newRow("zero fails") << 0.0 << Verdict::AutoFailure;
    QTest::newRow("just below five fails") << 4.999 << Verdict::AutoFailure;
    // With the next row this pins the limit: 5 itself is open, and the nearest double below it
    // already fails. The pair at ninety-five does the same for the upper limit.
    QTest::newRow("the double below five fails") << std::nextafter(5.0, 0.0) << Verdict::AutoFailure;
    QTest::newRow("five is open") << 5.0 << Verdict::Open;
    QTest::newRow("fifty is open") << 50.0 << Verdict::Open;
    QTest::newRow("ninety-five is open") << 95.0 << Verdict::Open;
    QTest::newRow("the double above ninety-five succeeds") << std::nextafter(95.0, 100.0) << Verdict::AutoSuccess;
    QTest::newRow("just above ninety-five succeeds") << 95.001 << Verdict::AutoSuccess;
    QTest::newRow("a hundred succeeds") << 100.0 << Verdict::AutoSuccess;
    QTest::newRow("infinity succeeds") << kInf << Verdict::AutoSuccess;
    // Both comparisons with a limit are false for not-a-number, so neither automatic verdict
    // applies. The roll then decides, and RollSucceeds is false for such a threshold.
    QTest::newRow("not-a-number is open") << kNaN << Verdict::Open;
}

void TestRules::thresholdVerdict() {
    QFETCH(double, threshold);
    QFETCH(Verdict, verdict);
    QCOMPARE(velmorade::rules::ThresholdVerdict(threshold), verdict);
}

void TestRules::systemDrawsAreWholeStepsOfTwoToMinus24() {
    const std::unique_ptr<DrawSource> source = velmorade::rules::MakeSystemDrawSource();
    QVERIFY(source);
    constexpr int kDraws = 100000;
    double sum = 0.0;
    bool someOddStep = false;
    for (int i = 0; i < kDraws; ++i) {
        const float r = source->DrawUniform();
        // One must stay excluded: a draw of 1 would make a hundred-sided roll give 101.
        QVERIFY2(r >= 0.0f && r < 1.0f, QByteArray::number(r, 'g', 9));
        const float steps = r * 16777216.0f;  // exact: a power of two
        QVERIFY2(steps == std::floor(steps), QByteArray::number(r, 'g', 9));
        // An odd step count means that the lowest of the 24 bits was set. A source with only 23
        // bits would give even counts throughout and leave this flag false.
        someOddStep = someOddStep || std::fmod(steps, 2.0f) == 1.0f;
        sum += r;
    }
    // The lowest of the 24 bits is used, and the draws spread over [0, 1):
    // the mean of 100000 uniform draws is within 0.01 of 0.5 but for a
    // chance far below one in a billion.
    QVERIFY(someOddStep);
    // The standard deviation of one uniform draw is about 0.289, so that of the mean of 100000 is
    // about 0.0009, and 0.01 is roughly eleven times that.
    QVERIFY2(std::fabs(sum / kDraws - 0.5) < 0.01, QByteArray::number(sum / kDraws));
}

void TestRules::systemSourcesStartDifferently() {
    const std::unique_ptr<DrawSource> first = velmorade::rules::MakeSystemDrawSource();
    const std::unique_ptr<DrawSource> second = velmorade::rules::MakeSystemDrawSource();
    std::vector<float> a, b;
    // Eight draws of 24 bits make 192 bits, so two independent sources agreeing by chance is not a
    // practical concern, while two that start from the same state would match on the whole run.
    for (int i = 0; i < 8; ++i) {
        a.push_back(first->DrawUniform());
        b.push_back(second->DrawUniform());
    }
    QVERIFY(a != b);
}

// A roll is the draw times 100, rounded down, plus one: 0.5 gives 50 + 1 = 51. The rows sit where
// rounding could move the result by one face.
void TestRules::rollD100_data() {
    QTest::addColumn<float>("draw");
    QTest::addColumn<float>("roll");

    QTest::newRow("a draw of zero gives one") << 0.0f << 1.0f;
    // 0.01f is just below 0.01: in double it stays below one hundredth,
    // where a single product would round up to 1 and give 2.
    QTest::newRow("the single nearest 0.01 still gives one") << 0.01f << 1.0f;
    QTest::newRow("the single above 0.01 gives two") << std::nextafter(0.01f, 1.0f) << 2.0f;
    QTest::newRow("one half gives fifty-one") << 0.5f << 51.0f;
    // The single nearest 0.99 is about 0.99000001, so the product is just over 99 and the roll is
    // 99 + 1 = 100.
    QTest::newRow("the single nearest 0.99 is above it and gives a hundred") << 0.99f << 100.0f;
    QTest::newRow("the largest draw gives a hundred") << std::nextafter(1.0f, 0.0f) << 100.0f;
}

void TestRules::rollD100() {
    QFETCH(float, draw);
    QFETCH(float, roll);
    ScriptedDraws draws{draw};
    QCOMPARE(velmorade::rules::RollD100(draws), roll);
    // Exactly one draw per roll is part of the contract: taking more would shift the results of
    // later rolls from the same script.
    QCOMPARE(draws.taken(), std::size_t(1));
}

void TestRules::rollD100GivesEveryFace() {
    for (int face = 1; face <= 100; ++face) {
        // Checks the helper and the roll against each other: the draw ForD100 gives for a face
        // must come back as that face, from 1 to 100.
        ScriptedDraws draws{ScriptedDraws::ForD100(face)};
        QCOMPARE(velmorade::rules::RollD100(draws), float(face));
    }
}

// The same rule as for the percentile roll, with n in place of 100. With n = 0 the product is zero
// whatever the draw, so the roll is 1.
void TestRules::rollUpTo_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<float>("draw");
    QTest::addColumn<float>("roll");

    const float top = std::nextafter(1.0f, 0.0f);
    QTest::newRow("zero sides give one for a low draw") << 0 << 0.0f << 1.0f;
    QTest::newRow("zero sides give one for a high draw") << 0 << top << 1.0f;
    QTest::newRow("one side gives one for a low draw") << 1 << 0.0f << 1.0f;
    QTest::newRow("one side gives one for a high draw") << 1 << top << 1.0f;
    QTest::newRow("ten sides start at one") << 10 << 0.0f << 1.0f;
    QTest::newRow("ten sides reach ten") << 10 << top << 10.0f;
    QTest::newRow("the middle of the seventh tenth gives seven") << 10 << ScriptedDraws::ForUpTo(10, 7) << 7.0f;
    QTest::newRow("a hundred sides work in double like the percentile roll") << 100 << 0.01f << 1.0f;
    // 32767 times the largest draw is about 32766.998, which rounds down to 32766 and gives 32767.
    // The product must not round up to 32767 before the floor, or the roll would be 32768.
    QTest::newRow("the most sides reach the top") << 32767 << top << 32767.0f;
    QTest::newRow("minus two sides give one for a draw of zero") << -2 << 0.0f << 1.0f;
    QTest::newRow("minus two sides give zero for one half") << -2 << 0.5f << 0.0f;
    // The product is about -1.98. Rounding down gives -2 and a roll of -1, while cutting off the
    // fraction would give -1 and a roll of 0.
    QTest::newRow("minus two sides give minus one for a high draw") << -2 << 0.99f << -1.0f;
    // -32768 times the largest draw is slightly above -32768; the floor takes it to -32768, and
    // adding one gives -32767.
    QTest::newRow("the fewest sides stop one above themselves") << -32768 << top << -32767.0f;
}

void TestRules::rollUpTo() {
    QFETCH(int, n);
    QFETCH(float, draw);
    QFETCH(float, roll);
    ScriptedDraws draws{draw};
    // The table holds n as an int; its values run from -32768 to 32767, so the cast to 16 bits
    // changes none of them.
    QCOMPARE(velmorade::rules::RollUpTo(draws, static_cast<std::int16_t>(n)), roll);
    QCOMPARE(draws.taken(), std::size_t(1));
}

// The threshold is brought to single precision before the roll is compared with it, and an equal
// roll succeeds. The rows around 50 show which way that rounding goes.
void TestRules::rollSucceeds_data() {
    QTest::addColumn<double>("threshold");
    QTest::addColumn<float>("roll");
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("a roll equal to the threshold succeeds") << 50.0 << 50.0f << true;
    QTest::newRow("a roll above the threshold fails") << 50.0 << 51.0f << false;
    QTest::newRow("a roll below the threshold succeeds") << 5.0 << 1.0f << true;
    QTest::newRow("a zero threshold fails a roll of one") << 0.0 << 1.0f << false;
    // The threshold is 5e-7 below 50 and half a step is about 1.9e-6, so it becomes exactly 50.
    // Compared in double, the roll would fail.
    QTest::newRow("a threshold within half a step rounds up to the roll") << 49.9999995 << 50.0f << true;
    // Here the distance is 1e-5, more than two steps of about 3.8e-6, so the threshold stays below
    // 50 as a single too.
    QTest::newRow("a threshold a step below fails") << 49.99999 << 50.0f << false;
    // Singles near 50 are 2^-18 apart; 50 has an even significand.
    QTest::newRow("a tie below an even single rounds up to it") << 50.0 - 0x1p-19 << 50.0f << true;
    QTest::newRow("just below that tie rounds down")
        << std::nextafter(50.0 - 0x1p-19, 0.0) << 50.0f << false;
    // Singles from 2^24 are 2 apart; 16777218 has an odd significand.
    QTest::newRow("a tie below an odd single rounds down to the even one")
        << 16777217.0 << 16777218.0f << false;
    QTest::newRow("a threshold beyond the singles succeeds") << 1e300 << 100.0f << true;
    QTest::newRow("a threshold far below the singles fails") << -1e300 << 1.0f << false;
    QTest::newRow("infinity succeeds") << kInf << 100.0f << true;
    // Comparisons with not-a-number are false, so even the lowest roll fails. The condition has to
    // be written as roll at most threshold; the negated opposite would succeed here.
    QTest::newRow("not-a-number never succeeds") << kNaN << 1.0f << false;
}

void TestRules::rollSucceeds() {
    QFETCH(double, threshold);
    QFETCH(float, roll);
    QFETCH(bool, succeeds);
    QCOMPARE(velmorade::rules::RollSucceeds(threshold, roll), succeeds);
}

// Runs the slots without an application object. The .moc file is included below because a class
// with Q_OBJECT defined in a source file needs its generated code in the same file.
QTEST_APPLESS_MAIN(TestRules)
#include "test_rules.moc"

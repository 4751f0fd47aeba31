// Number literals, the integer and float parsers with their "stoi" and "stold" failures, and
// the number texts: integerText, floatText (%.20Lg), fixedFloatText (%Lf), repeatText.
#include "values/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "values/errors.h"

namespace {

using values::ZorvError;

// Turns the outcome of f into a text that can be compared. Only ZorvError is caught: another
// exception type, such as std::bad_alloc, passes through and fails the test.
template <class F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const ZorvError& e) {
        return e.what();
    }
    return "no error";
}

// Stricter than parseInteger, which takes "+7", leading blanks and trailing text. Leading zeros
// and "-0" are still literals, and bytes above 0x7f do not count as digits.
TEST(Numbers, IntegerLiteralIsAnOptionalMinusAndDigitsOnly) {
    const std::pair<const char*, bool> table[] = {
        {"0", true},    {"-0", true},  {"123", true},  {"007", true},
        {"-5", true},   {"-", false},  {"", false},    {"+1", false},
        {"1-", false},  {" 1", false}, {"--5", false}, {"5a", false},
        {"1e3", false}, {"1 ", false}, {"1.0", false}, {"\xd9\xa3", false},
    };
    // The quotes make the empty token and the ones with blanks visible in a failure message.
    for (const auto& [token, literal] : table)
        EXPECT_EQ(values::isIntegerLiteral(token), literal) << '"' << token << '"';
}

// Reading skips leading whitespace, takes an optional sign and stops at the first byte that is no
// digit, so "5 6" gives 5. The range is judged by the value and not by the number of digits: a
// long run of zeros before 2147483647 does no harm.
TEST(Numbers, ParseIntegerReadsLikeStrtolWithin32Bits) {
    const std::pair<const char*, std::int64_t> table[] = {
        {" 42xyz", 42},
        {"12abc", 12},
        {"  -7", -7},
        {"+7", 7},
        {"\t\n\v\f\r9", 9},
        {"0012", 12},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"00000000000000000002147483647", 2147483647},
        {"5 6", 5},
    };
    for (const auto& [text, value] : table) EXPECT_EQ(values::parseInteger(text), value) << text;
}

TEST(Numbers, ParseIntegerFailsWithStoi) {
    // Two kinds of failure share the message: values one past either end of the range or far
    // beyond it, and texts with no digit where one must come, such as "- 5", where a blank follows
    // the sign.
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999", "x1", "", "-",
                             "+", " ", "- 5", "+-5", "x10", "\xef\xbc\x91"}) {
        EXPECT_EQ(errorOf([&] { values::parseInteger(text); }), "stoi") << '"' << text << '"';
    }
    // Integers are read as decimal only: the 0 is taken and the x ends the number. parseFloat, in
    // contrast, reads "0X10" as 16.
    EXPECT_EQ(values::parseInteger("0x10"), 0);
}

TEST(Numbers, ParseFloatReadsLikeStrtold) {
    // Hexadecimal forms scale by a power of two: "0x1.8p1" is 1.5 * 2 = 3. In "12e" no exponent
    // digits follow, so the e is left unread. 1e4932 lies beyond the range of a 64-bit double and
    // needs a wider long double.
    const std::pair<const char*, long double> table[] = {
        {"1.5abc", 1.5L}, {"  -2.5e3", -2500.0L}, {".5", 0.5L},    {"5.", 5.0L},
        {"0x1p3", 8.0L},  {"0x1.8p1", 3.0L},      {"0X10", 16.0L}, {"1e-3", 1e-3L},
        {"+7", 7.0L},     {"1e4932", 1e4932L},    {"3.7.1", 3.7L}, {"12e", 12.0L},
    };
    for (const auto& [text, value] : table) EXPECT_EQ(values::parseFloat(text), value) << text;

    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(values::parseFloat("inf"), inf);
    EXPECT_EQ(values::parseFloat("-INFINITY"), -inf);
    EXPECT_EQ(values::parseFloat("InFx"), inf);
    // A NaN is unequal even to itself, so it is tested with isnan; likewise -0.0 equals 0.0, and
    // only its sign bit tells them apart.
    EXPECT_TRUE(std::isnan(values::parseFloat("nan")));
    EXPECT_TRUE(std::isnan(values::parseFloat("NaN(123)")));
    EXPECT_TRUE(std::signbit(values::parseFloat("-0.0")));
}

TEST(Numbers, ParseFloatFailsWithStold) {
    // A result too small to represent fails like one too large: "1e-5000" does not become 0.
    for (const char* text : {"abc", "", " ", "-", ".", "e5", "1e5000", "-1e5000", "1e-5000"})
        EXPECT_EQ(errorOf([&] { values::parseFloat(text); }), "stold") << '"' << text << '"';
}

// The message stays "stoi" or "stold"; the detail says what failed, with the text (cut, its
// line ends shown escaped).
TEST(Numbers, FailureDetailNamesTheText) {
    // std::function lets lambdas of different types share one table. In the third row the expected
    // text holds a backslash and an n, not a line end.
    const std::pair<std::function<void()>, const char*> table[] = {
        {[] { values::parseInteger("total: "); }, "\"total: \" is not an integer"},
        {[] { values::parseInteger("2147483648"); }, "\"2147483648\" is out of the integer range"},
        {[] { values::parseFloat("a\nb"); }, "\"a\\nb\" is not a number"},
        {[] { values::parseFloat("1e5000"); }, "\"1e5000\" is out of the float range"},
        {[] { values::parseInteger(std::string(50, 'x')); },
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is not an integer"},
    };
    for (const auto& [fail, detail] : table) {
        try {
            fail();
            // Unlike FAIL, this does not return from the test, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << detail;
        } catch (const ZorvError& e) {
            EXPECT_EQ(e.detail, detail);
        }
    }
}

TEST(Numbers, IntegerTextIsPlainDecimal) {
    // The smallest value has no positive counterpart in 64 bits, so negating it before writing its
    // digits would overflow.
    const std::pair<std::int64_t, const char*> table[] = {
        {0, "0"},
        {-7, "-7"},
        {1234567890123, "1234567890123"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& [value, text] : table) EXPECT_EQ(values::integerText(value), text);
}

TEST(Numbers, FloatTextIsTwentySignificantDigits) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    // The exponent form starts below 0.0001 and at 1e20, where twenty digits no longer reach the
    // units: 1e19 is still written out. The last digits of 1/3 and 0.00001 show the rounding of a
    // long double with a 64-bit significand. Signs of zero and NaN are kept.
    const std::pair<long double, const char*> table[] = {
        {1.0L / 3.0L, "0.33333333333333333334"},
        {values::parseFloat("0.1"), "0.1"},
        {values::parseFloat("0.0001"), "0.0001"},
        {values::parseFloat("0.00001"), "9.9999999999999999999e-06"},
        {values::parseFloat("2.5e-5"), "2.5e-05"},
        {1e20L, "1e+20"},
        {1e19L, "10000000000000000000"},
        {100.0L, "100"},
        {3.0L, "3"},
        {0.5L, "0.5"},
        {-2.5L, "-2.5"},
        {0.0L, "0"},
        {-0.0L, "-0"},
        {7.0L, "7"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "-nan"},
    };
    for (const auto& [value, text] : table)
        EXPECT_EQ(values::floatText(value), text) << static_cast<double>(value);
}

TEST(Numbers, FixedFloatTextHasSixDecimals) {
    // No exponent is used at any size, so 1e-7 rounds to zero and 1e20 is written in full.
    // Infinity gets no decimals.
    const std::pair<long double, const char*> table[] = {
        {1.5L, "1.500000"},    {0.5L, "0.500000"},
        {-2.25L, "-2.250000"}, {1e20L, "100000000000000000000.000000"},
        {1e-7L, "0.000000"},   {std::numeric_limits<long double>::infinity(), "inf"},
    };
    for (const auto& [value, text] : table)
        EXPECT_EQ(values::fixedFloatText(value), text) << static_cast<double>(value);

    // 2^1000 has 302 digits, past any small fixed buffer.
    std::string huge = values::fixedFloatText(0x1p1000L);
    // The 7 is the point and the six decimals.
    EXPECT_EQ(huge.size(), 302u + 7u);
    EXPECT_EQ(huge.substr(0, 8), "10715086");
    EXPECT_EQ(huge.substr(huge.size() - 7), ".000000");
}

TEST(Numbers, RepeatText) {
    EXPECT_EQ(values::repeatText("ab", 3), "ababab");
    EXPECT_EQ(values::repeatText("ab", 1), "ab");
    EXPECT_EQ(values::repeatText("ab", 0), "");
    // A negative count gives the empty text, as zero does, and is no error.
    EXPECT_EQ(values::repeatText("ab", -4), "");
    EXPECT_EQ(values::repeatText("", 5), "");
    EXPECT_EQ(values::repeatText(std::string("\0x", 2), 2), std::string("\0x\0x", 4));
    // The result would need 3 * 2147483647 = 6442450941 bytes, more than 32 bits can count. The
    // failure has to arrive as a ZorvError, or errorOf would not catch it.
    EXPECT_EQ(errorOf([] { values::repeatText("abc", std::numeric_limits<std::int32_t>::max()); }),
              "out of memory");
}

}  // namespace

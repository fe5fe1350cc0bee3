/*
 * Checks how TextScanner moves through a text: each call reads on from where the last one stopped,
 * and the number tests compare both the result and the position left behind. They run tables of
 * texts, each on a fresh scanner, and preset the output so that a failed read can be seen to leave
 * it alone. The last test keeps one scanner through a whole text, so its calls depend on their
 * order.
 */
#include "scene/TextScanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace pelk::scene {
namespace {

// What fscanf("%f") does by the C rules: the longest prefix of a number is
// consumed (one character of look-ahead), and fails unless it is complete.
TEST(TextScanner, FloatConversionFollowsScanfRules) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        bool converts;
        float value;
        // Where the scanner must stand afterwards, also on failure: "1e+x" has "1e+" consumed and
        // ends at 3, with the x left to read.
        std::size_t end;
    };
    const Case cases[] = {
        {"1.5", true, 1.5f, 3},
        {" \t\n-2e3x", true, -2000.0f, 7},
        {"+.5", true, 0.5f, 3},
        {"1.e2", true, 100.0f, 4},
        {"00012", true, 12.0f, 5},
        {"7/8", true, 7.0f, 1},
        {"0x1.8p1", true, 3.0f, 7},
        {"0X10", true, 16.0f, 4},
        {"1e400", true, inf, 5},
        {"-1e-50", true, -0.0f, 6},
        {"infinity!", true, inf, 8},
        {"-INFx", true, -inf, 4},
        {"nanq", true, NAN, 3},
        {"NaN(abc_1)d", true, NAN, 10},
        // Incomplete prefixes: consumed, then a matching failure.
        {"1e+x", false, 0, 3},
        {"100ergs", false, 0, 4},
        {"0xg", false, 0, 2},
        {"0x.p", false, 0, 3},
        {"infin", false, 0, 5},
        {"nan(ab", false, 0, 6},
        {"-", false, 0, 1},
        {".x", false, 0, 1},
        // Nothing usable: only the white space goes.
        {"x1", false, 0, 0},
        {"  /", false, 0, 2},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextScanner scanner(c.text);
        float value = 42.0f;
        ASSERT_EQ(scanner.readFloat(value), c.converts);
        EXPECT_EQ(scanner.position(), c.end);
        if (!c.converts) {
            EXPECT_EQ(value, 42.0f);
        } else if (std::isnan(c.value)) {
            // NaN is unequal even to itself, so a plain comparison would fail here on a right
            // result.
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(value, c.value);
            // Zeros compare equal whatever their sign, so the sign is checked by itself: "-1e-50"
            // is too small for a float and must come out as minus zero.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        }
    }
}

TEST(TextScanner, IntegerConversionSaturatesAndStopsAtTheFirstNonDigit) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    struct Case {
        const char* text;
        bool converts;
        long long value;
        std::size_t end;
    };
    // Digits past the range are still consumed: the row of 23 nines yields kMax and leaves the
    // position at 23. A lone sign is consumed too, while a slash is left in place.
    const Case cases[] = {
        {"42/", true, 42, 2},          {"\n-7 ", true, -7, 3},
        {"1.5", true, 1, 1},           {"9223372036854775807", true, kMax, 19},
        {"-9223372036854775808", true, kMin, 20},
        {"99999999999999999999999", true, kMax, 23},
        {"-99999999999999999999999", true, kMin, 24},
        {"+x", false, 0, 1},           {"/1", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextScanner scanner(c.text);
        long long value = 42;
        ASSERT_EQ(scanner.readInt(value), c.converts);
        EXPECT_EQ(scanner.position(), c.end);
        EXPECT_EQ(value, c.converts ? c.value : 42);
    }
}

TEST(TextScanner, WordsLinesAndLiterals) {
    const std::string longWord(300, 'w');
    const std::string text = " \v\f\r\tabc " + longWord + "\nrest of line\nnext/x";
    TextScanner scanner(text);
    std::string_view word;
    ASSERT_TRUE(scanner.readWord(word));
    EXPECT_EQ(word, "abc");
    ASSERT_TRUE(scanner.readWord(word));
    EXPECT_EQ(word, longWord);
    scanner.skipLine(999);  // just the line break
    ASSERT_TRUE(scanner.readWord(word));
    EXPECT_EQ(word, "rest");
    scanner.skipLine(3);  // " of"
    ASSERT_TRUE(scanner.readWord(word));
    EXPECT_EQ(word, "line");
    scanner.skipLine(999);
    // A failed match consumes nothing: the word read next still begins with its n.
    EXPECT_FALSE(scanner.matchChar('/'));
    ASSERT_TRUE(scanner.readWord(word));
    EXPECT_EQ(word, "next/x");
    EXPECT_FALSE(scanner.readWord(word));
    EXPECT_TRUE(scanner.atEnd());
}

}  // namespace
}  // namespace pelk::scene

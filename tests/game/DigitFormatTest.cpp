/*
 * Pins the dollar texts that DigitFormat::Short makes from a double. Positive amounts up to and
 * including 100,000 show whole dollars, and larger ones show two decimals with k, m or b. The unit
 * is chosen from the amount before rounding, and only an amount strictly above a limit moves to
 * the next unit. Each test hands a table of inputs and texts to ExpectAll.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/DigitFormat.h"

namespace {

struct Case {
    double input;
    const char* expected;
};

// All rows share one EXPECT_EQ, so the input is added to the message to show which row failed.
void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(DigitFormat::Short(c.input), c.expected) << "input " << c.input;
}

// 123456 / 1000 is 123.456 and rounds to $123.46k. 999999 / 1000 is 999.999 and rounds to
// 1,000.00, yet it stays in k because the amount itself is not above a million.
TEST(DigitFormatTest, WorkedExamples) {
    ExpectAll({
        {0, "$0"},
        {999.99, "$999"},
        {12345.6, "$12,345"},
        {100000, "$100,000"},
        {100000.5, "$100.00k"},
        {123456, "$123.46k"},
        {999999, "$1,000.00k"},
        {1000000, "$1,000.00k"},
        {2500000, "$2.50m"},
        {1000000000, "$1,000.00m"},
        {1500000000, "$1.50b"},
        {1000000000000, "$1,000.00b"},
    });
}

// nextafter gives the closest double on either side of a limit, so the smallest possible step past
// 100,000 already switches from whole dollars to k.
TEST(DigitFormatTest, BoundariesAreStrict) {
    ExpectAll({
        {std::nextafter(100000.0, 0.0), "$99,999"},
        {std::nextafter(100000.0, 1e9), "$100.00k"},
        {std::nextafter(1000000.0, 1e9), "$1.00m"},
        {std::nextafter(1000000000.0, 1e12), "$1.00b"},
        {1000000001, "$1.00b"},
    });
}

// Halves are judged on the exact binary value of the quotient: a quotient that is exactly a half
// rounds away from zero, one that only looks like a half in decimal rounds to the nearer side.
TEST(DigitFormatTest, HalvesRoundOnTheExactValue) {
    ExpectAll({
        {100125, "$100.13k"},       // 100.125 exactly: away from zero, not to even
        {100625, "$100.63k"},       // 100.625 exactly
        {2125000, "$2.13m"},        // 2.125 exactly
        {1125000000, "$1.13b"},     // 1.125 exactly
        {100005, "$100.00k"},       // 100.00499999999999545...
        {999995, "$1,000.00k"},     // 999.99500000000000454...
        {100000.5, "$100.00k"},     // 100.000500000000000002...
    });
}

// 99999.999 would become $100,000 if it were rounded. NaN shows as $0 instead of reaching the
// digits.
TEST(DigitFormatTest, WholeDollarsTruncateTowardZero) {
    ExpectAll({
        {0.99, "$0"},
        {1.5, "$1"},
        {99999.999, "$99,999"},
        {1234, "$1,234"},
        {std::numeric_limits<double>::quiet_NaN(), "$0"},
        {std::numeric_limits<double>::denorm_min(), "$0"},
    });
}

// Negative amounts get no unit, however large. The fraction is cut before the sign is chosen, so
// -0.5 becomes $0 without a minus. Anything below the 32-bit minimum, such as -3e9, stops at
// -2,147,483,648.
TEST(DigitFormatTest, NegativeAmountsKeepWholeDollarsWithALeadingMinus) {
    ExpectAll({
        {-5.7, "-$5"},
        {-0.5, "$0"},
        {-0.0, "$0"},
        {-1234567, "-$1,234,567"},
        {-3e9, "-$2,147,483,648"},
        {-std::numeric_limits<double>::infinity(), "-$2,147,483,648"},
    });
}

// There is no unit above b, so the digits in front of it simply grow. Infinity shows as its UTF-8
// sign; the literal is split before "b" because "b" would otherwise be read as another hex digit
// of the escape.
TEST(DigitFormatTest, HugeAmountsStayInBillionsWithEveryDigit) {
    ExpectAll({
        {1e15, "$1,000,000.00b"},
        // 1e32 / 1e9 is the double 100000000000000008388608, written digit for digit.
        {1e32, "$100,000,000,000,000,008,388,608.00b"},
        {std::numeric_limits<double>::infinity(), "\xE2\x88\x9E" "b"},
    });
    // The largest double divided by 1e9 still has 300 digits before the point, so a short fixed
    // buffer would not hold the text.
    const std::string largest = DigitFormat::Short(std::numeric_limits<double>::max());
    EXPECT_EQ(largest,
              "$179,769,313,486,231,564,793,826,746,329,356,487,460,061,771,816,610,493,194,377,291,867,566,634,083,"
              "253,736,182,911,671,780,280,864,445,928,163,680,987,122,391,750,825,462,330,354,250,895,282,439,122,"
              "322,875,506,826,024,599,142,533,926,918,074,193,061,745,122,574,500,020,189,880,363,468,340,637,347,"
              "674,643,851,875,759,782,894,318,316,386,198,487,970,256,787,451,014,597,457,079,993,094,755,057,664."
              "00b");
}

}  // namespace

/*
 * Pins how numbers become short display text: ShrinkWorker reduces whole numbers to a few digits
 * and a suffix, Shrink gives the same form after rounding floating values, and Format keeps all
 * whole digits with group commas.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "game/Quillmark/Libs/Numbers/xShrink.h"

using Quillmark::Numbers::xShrink;

namespace {

// Negatives and values below 1000 stay whole. The suffix is picked before rounding, so 999999
// gives 1000K and not 1M. Decimals shrink with size: 12345678 keeps two (12.35M), 123456789 keeps
// one (123.5M), and from 1T up there are at most two, or one from 10T (12.3T); trailing zeros are
// dropped.
TEST(xShrinkTest, ShrinkWorkerBands) {
    const struct {
        int64_t value;
        const char* expected;
    } cases[] = {
        {999, "999"},
        {0, "0"},
        {-1, "-1"},
        {-5000, "-5,000"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
        {1000, "1K"},
        {1500, "1.5K"},
        {1234, "1.23K"},
        {1005, "1.01K"},   // 1.00499999... is cut to 15 digits first, then the half goes up
        {99999, "100K"},
        {100000, "100K"},
        {123456, "123.5K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {2500000, "2.5M"},
        {12345678, "12.35M"},
        {100000000, "100M"},
        {123456789, "123.5M"},
        {1000000000, "1B"},
        {1234567890, "1.23B"},
        {15000000000, "15B"},
        {123456789012, "123.5B"},
        {1000000000000, "1T"},
        {1234567890123, "1.23T"},
        {12345678901234, "12.3T"},
        {1000000000000000, "1Qa"},
        {1234567890123456, "1.23Qa"},
        {12345678901234567, "12.3Qa"},
        {999999999999999999, "1000Qa"},
        {1000000000000000000, "1Qi"},
        {std::numeric_limits<int64_t>::max(), "9.22Qi"},
    };
    for (const auto& c : cases) EXPECT_EQ(xShrink::ShrinkWorker(c.value), c.expected) << c.value;
}

TEST(xShrinkTest, ShrinkRoundsFloatingValuesTiesToEven) {
    // Rounding comes before the suffix: 999.5 becomes 1000 and so 1K, while 998.5 goes to the even
    // 998.
    EXPECT_EQ(xShrink::Shrink(999.5), "1K");
    EXPECT_EQ(xShrink::Shrink(998.5f), "998");
    EXPECT_EQ(xShrink::Shrink(2500000), "2.5M");
    // 1e19 is above the int64 maximum of about 9.22e18, and NaN has no whole value; both throw.
    EXPECT_THROW(xShrink::Shrink(1e19), std::overflow_error);
    EXPECT_THROW(xShrink::Shrink(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
}

TEST(xShrinkTest, FormatGroupsWithoutDecimals) {
    EXPECT_EQ(xShrink::Format(1234567), "1,234,567");
    EXPECT_EQ(xShrink::Format(int64_t{-1000}), "-1,000");
    EXPECT_EQ(xShrink::Format(999), "999");
    // Format rounds halves away from zero, unlike Shrink: ties to even would give 1,234 here and 0
    // for -0.5.
    EXPECT_EQ(xShrink::Format(1234.5), "1,235");
    EXPECT_EQ(xShrink::Format(-0.5), "-1");
    EXPECT_EQ(xShrink::Format(0.4f), "0");
    EXPECT_EQ(xShrink::Format(1e21), "1,000,000,000,000,000,000,000");
    EXPECT_EQ(xShrink::Format(std::numeric_limits<uint64_t>::max()), "18,446,744,073,709,551,615");
}

}  // namespace

// The statistics panel's texts for play time and counts.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Stats/StatsPanel.h"

namespace {

// The smaller unit is padded to two digits and anything below it is dropped: 27 hours, 7 minutes
// and 59 seconds show as "27 h 07 min". Hours do not roll over into days, and negative or NaN
// input shows "0 s".
TEST(StatsPanelFormatTest, PlayTimeShowsTheTwoLargestUnitsRoundedDown) {
    struct Case {
        double seconds;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0 s"},
        {59.99, "59 s"},
        {60, "1 min 00 s"},
        {3599.9, "59 min 59 s"},
        {3600, "1 h 00 min"},
        {3600 * 27 + 60 * 7 + 59, "27 h 07 min"},
        {3600.0 * 1234567, "1,234,567 h 00 min"},
        {-5, "0 s"},
        {std::nan(""), "0 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatsPanel::FormatPlayTime(c.seconds), c.shown) << c.seconds;
}

TEST(StatsPanelFormatTest, CountsAreGroupedInThousands) {
    EXPECT_EQ(StatsPanel::FormatCount(0), "0");
    EXPECT_EQ(StatsPanel::FormatCount(999), "999");
    EXPECT_EQ(StatsPanel::FormatCount(1000), "1,000");
    EXPECT_EQ(StatsPanel::FormatCount(123456), "123,456");
    // The largest unsigned 64-bit value, which would come out wrong if the count passed through a
    // signed integer or a double.
    EXPECT_EQ(StatsPanel::FormatCount(18446744073709551615u), "18,446,744,073,709,551,615");
}

}  // namespace

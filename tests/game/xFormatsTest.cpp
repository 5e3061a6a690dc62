/*
 * Checks a formatter that rounds a time to whole seconds and writes its minutes and seconds, and
 * that refuses values outside the 32-bit range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "game/Quillmark/Libs/Interface/xFormats.h"

using Quillmark::Interface::xFormats;

namespace {

// Rounding comes before the split, so 59.5 carries into the minutes. Of 3725 seconds, 3600 are
// dropped and 125 remain, giving 02:05.
TEST(xFormatsTest, ToTimeWritesMinutesAndSeconds) {
    const struct {
        float seconds;
        const char* expected;
    } cases[] = {
        {3725, "02:05"},   // hours dropped
        {59.5f, "01:00"},  // tie to even: 60
        {58.5f, "00:58"},  // tie to even: 58
        {0, "00:00"},
        {0.5f, "00:00"},
        {1.5f, "00:02"},
        {59.49f, "00:59"},
        {3599.4f, "59:59"},
        {3600, "00:00"},
        {-65, "-01:-05"},  // both components keep the sign of a negative span
    };
    for (const auto& c : cases) EXPECT_EQ(xFormats::ToTime(c.seconds), c.expected) << c.seconds;
}

TEST(xFormatsTest, ToTimeTakesAnyNumber) {
    EXPECT_EQ(xFormats::ToTime(61), "01:01");
    EXPECT_EQ(xFormats::ToTime(int64_t{125}), "02:05");
    EXPECT_EQ(xFormats::ToTime(2.5), "00:02");
}

TEST(xFormatsTest, ToTimeRejectsWhatIsNotA32BitCount) {
    EXPECT_THROW(xFormats::ToTime(std::nanf("")), std::overflow_error);
    EXPECT_THROW(xFormats::ToTime(3e9f), std::overflow_error);
    EXPECT_THROW(xFormats::ToTime(int64_t{1} << 40), std::overflow_error);
    // The largest value still passes: 2147483647 leaves 847 seconds after whole hours. As a float
    // it would become 2147483648 and be rejected.
    EXPECT_EQ(xFormats::ToTime(std::numeric_limits<int32_t>::max()), "14:07");   // 2147483647 s
}

}  // namespace

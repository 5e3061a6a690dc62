/*
 * Checks that a start time is read from a line in the format of Linux's /proc stat files, with
 * nullopt for a malformed one, and that this process gets a plausible age.
 */
#include "app/ProcessStart.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using app::ProcessStart;

struct StatCase {
    const char* name;
    const char* line;
    std::optional<unsigned long long> ticks;
};

TEST(ProcessStartTest, TheStartTimeIsTheTwentySecondField) {
    // The name may itself hold spaces and parentheses, so fields count from its last ')': the
    // state is field 3 and the start time 19 fields on, 42 in the second case.
    const StatCase cases[] = {
        {"plain", "1234 (crema) S 1 1234 1234 0 -1 4194560 500 0 0 0 3 1 0 0 20 0 1 0 987654 1000 200", 987654ull},
        {"a name with spaces and parentheses",
         "7 (a) b (c)) R 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 42 1 2 3", 42ull},
        {"cut before the field", "7 (crema) S 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0", std::nullopt},
        {"not a number", "7 (crema) S 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 12x 1", std::nullopt},
        {"no name", "7 crema S 1 7 7 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 12 1", std::nullopt},
    };
    for (const StatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessStart::StartTicks(c.line), c.ticks);
    }
}

TEST(ProcessStartTest, ThisProcessStartedInThePast) {
    const auto ago = ProcessStart::MillisecondsAgo();
    ASSERT_TRUE(ago.has_value());
    EXPECT_GE(*ago, 0.0);
    EXPECT_LT(*ago, 24.0 * 3600 * 1000) << "a test process does not run for a day";
}

}  // namespace

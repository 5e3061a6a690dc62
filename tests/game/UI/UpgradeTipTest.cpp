// The wait an upgrade tip writes: whole seconds rounded up, minutes and seconds under an hour,
// hours past it, and one text for a wait too long to count.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/UI/UpgradeTip.h"

namespace {

TEST(UpgradeTipTest, AWaitIsWrittenInWholeSecondsRoundedUp) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00"},          {0.01, "0:01"},         {41.2, "0:42"},       {59.5, "1:00"},
        {600, "10:00"},       {3599.5, "1:00:00"},    {3725, "1:02:05"},    {359999, "99:59:59"},
        {360000, "100+ hours"}, {1e30, "100+ hours"}, {INFINITY, "100+ hours"}, {NAN, "100+ hours"},
        {-5, "0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(UpgradeTip::Duration(c.seconds), c.text) << c.seconds;
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "GameServicesFixture.h"
#include "Quillmark/Libs/Time/xTime.h"

using AFK = Quillmark::Time::xTime::AFK;
using Param = AFK::AFKSessionParam;

namespace {

using xTimeTest = GameServicesFixture;

TEST_F(xTimeTest, StartStampsUtcSecondsAndSaves) {
    AFK::Start();
    const engine::KeyValueStore reopened(storePath);
    EXPECT_EQ(reopened.GetString("LastSessionTime"), std::to_string(StartUnixSeconds));
}

TEST_F(xTimeTest, LoadCountsWholeUnitsSinceStart) {
    AFK::Start();
    clock->AdvanceSeconds(150);
    EXPECT_EQ(AFK::Load(Param::Minuts), 2);
    EXPECT_EQ(AFK::Load(Param::Seconds), 150);
    EXPECT_EQ(AFK::Load(Param::Hours), 0);
    clock->AdvanceSeconds(2 * 604800.0);
    EXPECT_EQ(AFK::Load(Param::Weeks), 2);
    EXPECT_EQ(AFK::Load(Param::Days), 14);
}

TEST_F(xTimeTest, LoadIsNeverNegativeAndSaturates) {
    const struct {
        const char* stored;
        Param unit;
        int32_t expected;
    } cases[] = {
        {"1700000600", Param::Seconds, 0},            // a stamp in the future
        {"-9223372036854775808", Param::Seconds, 2147483647},
        {"0", Param::Seconds, 1700000000},
        {"0", Param::Minuts, 28333332},               // 28333333 passes through a float
        {"not a time", Param::Seconds, 0},            // unreadable counts as just now
    };
    for (const auto& c : cases) {
        store->SetString("LastSessionTime", c.stored);
        EXPECT_EQ(AFK::Load(c.unit), c.expected) << c.stored;
    }
}

TEST_F(xTimeTest, LoadWithoutAStampIsZero) {
    clock->AdvanceSeconds(1000);
    EXPECT_EQ(AFK::Load(Param::Seconds), 0);
}

}  // namespace

/*
 * Checks the time counted since a session began and the rescaling of a physics body to its own
 * clock. AFK::Start stores the current UTC second as text under LastSessionTime; AFK::Load reads
 * it back and turns the distance to the fixture's clock into whole units, so the tests move that
 * clock or write the stamp by hand. CustomTimeScale uses the current scene's time scale, so its
 * tests make a scene current first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "GameServicesFixture.h"
#include "game/Quillmark/Libs/Time/xTime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"

using Quillmark::Time::xTime;
using AFK = xTime::AFK;
using Param = AFK::AFKSessionParam;

namespace {

using xTimeTest = GameServicesFixture;

TEST_F(xTimeTest, StartStampsUtcSecondsAndSaves) {
    AFK::Start();
    // A second store opened on the same file sees the stamp only if Start wrote it to disk.
    const engine::KeyValueStore reopened(storePath);
    EXPECT_EQ(reopened.GetString("LastSessionTime"), std::to_string(StartUnixSeconds));
}

TEST_F(xTimeTest, LoadCountsWholeUnitsSinceStart) {
    AFK::Start();
    clock->AdvanceSeconds(150);
    EXPECT_EQ(AFK::Load(Param::Minuts), 2);
    EXPECT_EQ(AFK::Load(Param::Seconds), 150);
    EXPECT_EQ(AFK::Load(Param::Hours), 0);
    // The clock is now 1209600 + 150 s past the stamp; the extra 150 s are dropped from both weeks
    // and days.
    clock->AdvanceSeconds(2 * 604800.0);
    EXPECT_EQ(AFK::Load(Param::Weeks), 2);
    EXPECT_EQ(AFK::Load(Param::Days), 14);
}

// The result is held between 0 and 2147483647, so the lowest stamp gives the maximum instead of
// wrapping. From 2^24 to 2^25 a float holds only even whole numbers, which is why 1700000000 / 60
// = 28333333 comes out as 28333332.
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

TEST(xTimeCustomTimeScaleTest, MassShrinksAndSpinGrowsWithTheBodysClock) {
    // k = |Time| / the global time scale.
    const struct {
        float time, timeScale;
        float mass, angularVelocity;
    } cases[] = {
        {1, 1, 4, 10},
        {2, 1, 2, 20},
        {-2, 1, 2, 20},     // only the size of Time counts
        {1, 0.5f, 2, 20},   // the same k from a slowed world
        {0.5f, 2, 16, 2.5f},
    };
    engine::Scene scene;
    scene.MakeCurrent();
    engine::Rigidbody2D& body = scene.CreateObject("Body").AddComponent<engine::Rigidbody2D>();
    // Mass is the preset's 4 divided by k and spin is its 10 times k: 0.5 at scale 2 gives k =
    // 0.25, so 16 and 2.5. Both start from the preset, not from the body, so one body can serve
    // all cases without the factors piling up.
    const xTime::BodyCustomTimePreset preset{4, {3, -1}, 10};
    for (const auto& c : cases) {
        scene.time().timeScale = c.timeScale;
        body.velocity = {7, 7};
        engine::Rigidbody2D& returned = xTime::CustomTimeScale(body, c.time, preset);
        EXPECT_EQ(&returned, &body);
        EXPECT_FLOAT_EQ(body.mass, c.mass) << c.time << " at " << c.timeScale;
        EXPECT_FLOAT_EQ(body.angularVelocity, c.angularVelocity) << c.time << " at " << c.timeScale;
        EXPECT_EQ(body.velocity, (engine::Vector2{7, 7}));   // the preset's velocity is not applied
    }
}

TEST(xTimeCustomTimeScaleTest, AStoppedClockIsAnError) {
    engine::Scene scene;
    scene.MakeCurrent();
    engine::Rigidbody2D& body = scene.CreateObject("Body").AddComponent<engine::Rigidbody2D>();
    body.mass = 3;
    // Time 0 would make k zero and a time scale of 0 would divide by zero. Both throw before the
    // body is touched: its mass stays 3, not the preset's 4.
    EXPECT_THROW(xTime::CustomTimeScale(body, 0, {4, {}, 10}), std::invalid_argument);
    scene.time().timeScale = 0;
    EXPECT_THROW(xTime::CustomTimeScale(body, 1, {4, {}, 10}), std::invalid_argument);
    EXPECT_EQ(body.mass, 3);
}

}  // namespace

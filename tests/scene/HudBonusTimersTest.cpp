// The HUD's bonus timers in the real game scene: the one started last is listed first, on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/UI/Interface.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/ui/RectGeometry.h"
#include "scene/GameScene.h"
#include "scene/HudBuilder.h"
#include "../engine/SceneServices.h"
#include "game/State/FactoryRecord.h"

namespace {

class HudBonusTimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("crema-hud-timers-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::HostServices::SetDataFolder(folder.string());
        services.clock->SetLocalTicks(engine::Clock::UnixEpochTicks + 1'700'000'000LL * engine::Clock::TicksPerSecond);
        scene::BuildGameScene(*services.scene, {});
        services.scene->Start();
        services.scene->Step(1.0f / 60);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Start(BonusType type) {
        // The end lies 30 seconds ahead on a clock that this fixture never advances, so earlier
        // timers are still running when later ones start.
        Interface::Instance()->StartBonusLogic(type, services.clock->NowUnixSeconds() + 30);
        services.scene->Step(1.0f / 60);
    }
    float Top(const std::string& name) const {
        const engine::GameObject* o = services.scene->FindByPath("Canvas/HUD/BonusTimers/" + name);
        EXPECT_NE(o, nullptr) << name;
        // y grows upwards, so yMax is the upper edge and a lower place gives a smaller number.
        return o ? engine::RectGeometry::Of(o->transform()).world.yMax() : 0;
    }

    std::filesystem::path folder;
    enginetest::SceneServices services;
    // The factory loader's state, this test's own: no path (the data folder's file), nothing loaded.
    FactoryRecord* factoryRecord_ = services.host().Install<FactoryRecord>(std::make_shared<FactoryRecord>());
};

TEST_F(HudBonusTimersTest, TheNewestTimerStandsAtTheTopAndTheOthersMoveDown) {
    Start(BonusType::Speed);
    const float first = Top("Speed x2");
    Start(BonusType::Cups);
    EXPECT_FLOAT_EQ(Top("Cups"), first) << "the newest takes the top place";
    // Speed has moved down once, so this is the second place, which Cups must take when Rush
    // arrives.
    const float second = Top("Speed x2");
    EXPECT_LT(second, first);
    Start(BonusType::Rush);
    EXPECT_FLOAT_EQ(Top("Rush"), first);
    EXPECT_FLOAT_EQ(Top("Cups"), second);
    EXPECT_LT(Top("Speed x2"), second);
    // Timers do not overlap: each one's top lies at least a timer's height below the one above.
    const engine::GameObject* speed = services.scene->FindByPath("Canvas/HUD/BonusTimers/Speed x2");
    // Compares the second and third places: with tops at 500 and 440, a timer may be up to 60
    // high.
    EXPECT_GE(second - Top("Speed x2"), engine::RectGeometry::Of(speed->transform()).world.height);
}

// All four timers at once stand in the status row, clear of the HUD's rim, of the status row's
// other parts and of each other, each with its name beside its time.
TEST_F(HudBonusTimersTest, FourRunningTimersFitTheStatusRowAboveTheRim) {
    for (BonusType type : {BonusType::Cups, BonusType::Boost, BonusType::Rush, BonusType::Speed}) Start(type);
    auto rectOf = [this](const std::string& path) {
        const engine::GameObject* o = services.scene->FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? engine::RectGeometry::Of(o->transform()).world : engine::Rect{};
    };
    const engine::Rect hud = rectOf("Canvas/HUD");
    for (const char* name : {"Cups", "Money x2", "Rush", "Speed x2"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("Canvas/HUD/BonusTimers/") + name;
        const engine::Rect pill = rectOf(path);
        EXPECT_GE(pill.y, hud.y + scene::HudBuilder::BottomRim) << "on the rim or below the HUD";
        EXPECT_LE(pill.xMax(), hud.xMax());
        for (const char* other : {"StatusProgress", "StatusLabel", "NextStatus", "OfferCups", "LevelBar/Fill/LevelUpButton"})
            EXPECT_FALSE(pill.Overlaps(rectOf(std::string("Canvas/HUD/") + other))) << other;
        const engine::Rect caption = rectOf(path + "/Caption"), label = rectOf(path + "/Label");
        EXPECT_LE(caption.xMax(), label.x) << "the name runs into the time";
        EXPECT_GE(caption.x, pill.x);
        EXPECT_LE(label.xMax(), pill.xMax());
        for (const char* other : {"Cups", "Money x2", "Rush", "Speed x2"}) {
            if (other != std::string(name)) {
                EXPECT_FALSE(pill.Overlaps(rectOf(std::string("Canvas/HUD/BonusTimers/") + other))) << other;
            }
        }
    }
}

}  // namespace

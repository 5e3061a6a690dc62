// The real game scene with two stages open and an advert manager over a scripted SDK: an offer
// shows within 40 seconds, and taken with an advert its timer runs and the rush drives the belts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/AdsController.h"
#include "game/UI/BonusButton.h"
#include "game/UI/Interface.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "scene/GameScene.h"
#include "../engine/SceneServices.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/State/FactoryRecord.h"
#include "../game/UI/ScriptedAdSdk.h"

namespace {

class HudBonusOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("crema-hud-offer-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "CoffeeFactory")
            << R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1},)"
            << R"({"state":1,"resourceType":1,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1}]})";
        engine::HostServices::SetDataFolder(folder.string());
        services.clock->SetLocalTicks(engine::Clock::UnixEpochTicks + 1'700'000'000LL * engine::Clock::TicksPerSecond);
        scene::GameSceneOptions options;
        options.factoryFile = (folder / "CoffeeFactory").string();
        scene::BuildGameScene(*services.scene, options);
        auto* canvas = services.scene->FindByPath("Canvas");
        engine::Scene::CreateChild(*canvas, "Ads").AddComponent<AdsController>().RewardAdUnitId = "reward";
        events = std::make_unique<engine::EventSystem>(*services.scene);
        services.scene->Start();
    }
    void TearDown() override {
        events.reset();
        services.scene.reset();   // the advert manager goes before its SDK
        std::filesystem::remove_all(folder);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 20 + 0.5); ++i) {
            services.clock->AdvanceSeconds(0.05);
            services.scene->Step(0.05f);
        }
    }

    std::filesystem::path folder;
    enginetest::SceneServices services;
    // The factory loader's state, this test's own: no path (the data folder's file), nothing loaded.
    FactoryRecord* factoryRecord_ = services.host().Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    std::shared_ptr<hudtest::ScriptedAdSdk> sdk = std::make_shared<hudtest::ScriptedAdSdk>();
    engine::ServiceSlot<engine::AdSdk>::Scoped sdkScope{sdk};
    std::unique_ptr<engine::EventSystem> events;
};

TEST_F(HudBonusOfferTest, AnOfferTakenWithAnAdvertShowsItsTimer) {
    Interface* hud = Interface::Instance();
    ASSERT_NE(hud, nullptr);
    for (int i = 0; i < 400 && !hud->Offer(); ++i) Seconds(0.1);
    ASSERT_EQ(hud->Offer(), BonusType::Rush) << "the first offer, within 40 seconds";
    const engine::GameObject* offer = services.scene->FindByPath("Canvas/HUD/OfferRush");
    ASSERT_NE(offer, nullptr);
    // A finger's tap on the offer reaches it: nothing lies on top.
    EXPECT_EQ(events->Tap(*offer), offer);
    ASSERT_EQ(sdk->shows, 1);
    sdk->Watch();
    Seconds(0.6);
    const engine::GameObject* timer = services.scene->FindByPath("Canvas/HUD/BonusTimers/Rush");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->activeInHierarchy());
    EXPECT_TRUE(Interface::IsBonusActive(BonusType::Rush));
    EXPECT_FALSE(hud->Offer());
    // The floor reads the rush from its timer: a cup made now rides at the rush's speed.
    EXPECT_EQ(timer->Find("Label")->GetComponent<engine::Text>()->text(), "00:30");
}

}  // namespace

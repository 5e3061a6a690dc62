// The game's floor beside the desktop advert network's banner: the floor ends above the banner, so
// the last stage's upgrade buttons can still be scrolled into view and bought.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../game/GameServicesFixture.h"
#include "engine/ads/AdSdk.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectGeometry.h"
#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Game/GameController.h"
#include "platform/AdBanner.h"
#include "platform/SimulatedAdNetwork.h"
#include "scene/GameScene.h"

namespace {

// Writes a finished player's save, builds the real game scene with a simulated advert network, and
// checks the last machine's buttons both by their rectangles and by real clicks. The save and
// store values must be in place before the scene is built, and the network must be installed and
// attached before the scene starts. Input goes through the event system, which the scene calls in
// its input phase on each step. The fixture keeps that event system and the SDK installed earlier,
// so that teardown can undo both.
class BannerLayoutTest : public GameServicesFixture {
protected:
    void TearDown() override {
        // The event system was built on the scene, so it is released while the scene still exists.
        // No frame may be stepped after this, because the input phase dereferences it.
        events.reset();
        scene.reset();
        engine::AdSdk::Install(previousSdk);
        GameServicesFixture::TearDown();
    }

    std::shared_ptr<engine::AdSdk> previousSdk;
    std::unique_ptr<engine::EventSystem> events;
};

TEST_F(BannerLayoutTest, EveryUpgradeButtonOfTheLastStageScrollsIntoViewAboveTheBanner) {
    // A player with every stage open and money for anything.
    std::string machines;
    // The comma goes before every record but the first, which keeps the array valid JSON.
    for (int i = 0; i < 30; ++i) {
        machines += std::string(i ? "," : "") + R"({"state":1,"resourceType":)" + std::to_string(i) +
                    R"(,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1})";
    }
    WriteText(folder / "CoffeeFactory", R"({"coffeeMachines":[)" + machines + "]}");
    CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
    store->SetFloat("Money", 1e37f);
    store->SetInt("Level", 200);

    // No start-up time, no latency and a fill of 1 let the banner load within the three frames
    // stepped below.
    platform::AdNetworkSettings instant;
    instant.init = 0;
    instant.latency = 0;
    instant.fill = 1;
    auto network = std::make_shared<platform::SimulatedAdNetwork>(instant, 1);
    previousSdk = engine::AdSdk::Install(network);
    scene = std::make_unique<engine::Scene>();
    network->Attach(*scene);
    scene::GameSceneOptions options;
    options.floorBottom = platform::AdBanner::ReservedHeight();
    scene::BuildGameScene(*scene, options);
    events = std::make_unique<engine::EventSystem>(*scene);
    scene->inputPhase = [this] { events->ProcessFrame(); };
    scene->Start();
    // The scene's advert manager starts the network and shows the banner once it has loaded.
    for (int i = 0; i < 3; ++i) scene->Step(1.0f / 60);
    engine::GameObject* banner = scene->FindByPath("Canvas/AdBanner");
    ASSERT_NE(banner, nullptr);
    const engine::Rect bannerRect = engine::RectGeometry::Of(banner->transform()).world;

    // Scrolled to the end, as the End key does.
    EXPECT_TRUE(events->PageKey(engine::KeyCode::End));
    // The rectangles are read only after another frame, so the scroll has reached the layout.
    scene->Step(1.0f / 60);

    CoffeeMachine& last = *CoffeeFactory::Instance()->Machine(ResourceTypes::Resource30)->gameObject().GetComponent<CoffeeMachine>();
    engine::GameObject& open = *last.gameObject().Find("Open");
    const auto& record = *last.coffeeMachine;
    // Pointers into the live record, so each read after a click sees the level as it is then.
    const std::vector<std::pair<const char*, const int32_t*>> buttons = {
        {"ProductionUp", &record.productionLevel},
        {"RevenueUp", &record.revenueLevel},
        {"ConveyorUp", &record.conveyorLevel},
        {"ReloadUp", &record.reloadLevel},
    };
    for (const auto& [name, level] : buttons) {
        SCOPED_TRACE(name);
        engine::GameObject& button = *open.Find(name);
        const engine::Rect r = engine::RectGeometry::Of(button.transform()).world;
        // y grows upwards: r.y is the button's lower edge and yMax the banner's upper one.
        // Touching edges are allowed.
        EXPECT_GE(r.y, bannerRect.yMax()) << "the button's bottom lies under the banner";
        const engine::GameObject* hit = nullptr;
        // One point lies 2 units inside the lower corner, nearest the banner, the other at the
        // centre. Each click buys a level, so a button goes from 1 to 2 to 3.
        for (const engine::Vector2 p : {engine::Vector2{r.x + 2, r.y + 2}, engine::Vector2{r.x + r.width / 2, r.y + r.height / 2}}) {
            const int32_t before = *level;
            hit = events->Click(p);
            EXPECT_EQ(hit, &button) << "hit " << (hit ? hit->Path() : "nothing");
            EXPECT_EQ(*level, before + 1);
        }
    }
}

}  // namespace

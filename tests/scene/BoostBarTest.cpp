// The boost bar of the real game scene: the money boost doubles what a cup pays, and the boost
// controls stand clear of the floor and of the bottom strip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/Buttons/RevenueBoostButton.h"
#include "game/UI/Interface.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Text.h"
#include "../game/GameServicesFixture.h"
#include "scene/BoostBarBuilder.h"
#include "scene/GameScene.h"

namespace {

// The money after every change, and the rewarded-advert requests.
class Probe : public engine::ComponentOf<Probe> {
public:
    // Holds running totals, not payments; NextPay subtracts neighbours to get what one cup paid.
    std::vector<float> money;
    int requests = 0;
    void Awake() override {
        Events::MoneyChanged.Subscribe(this, &Probe::OnMoney);
        Events::RewardedAdsRequest.Subscribe(this, &Probe::OnRequest);
    }

private:
    // The event carries no amount, so the new total is read from the controller.
    void OnMoney() { money.push_back(GameController::Instance()->Money()); }
    void OnRequest() { ++requests; }
};

class BoostBarTest : public GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        // Set before the scene is built, so the factory loads from this test's own folder.
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
        scene = std::make_unique<engine::Scene>();
        scene::BuildGameScene(*scene, {});
        probe = &scene->FindByPath("Canvas")->AddComponent<Probe>();
        events = std::make_unique<engine::EventSystem>(*scene);
        scene->Start();
        scene->Step(1.0f / 60);
    }
    void TearDown() override {
        // The event system was built over the scene, so it goes before the base fixture tears
        // down.
        events.reset();
        GameServicesFixture::TearDown();
    }
    // Plays until the next payment and returns it.
    float NextPay() {
        // Entries from this index on arrived during this call. With totals 5 and 10 and one entry
        // seen, the result is 10 - 5 = 5.
        const size_t seen = probe->money.size();
        // At most 3600 steps of 1/60 second, one minute of play. Clock and scene advance together,
        // so boosts timed by the clock and cups moved by frames stay in step.
        for (int i = 0; i < 60 * 60 && probe->money.size() == seen; ++i) {
            clock->AdvanceSeconds(1.0 / 60);
            scene->Step(1.0f / 60);
        }
        EXPECT_GT(probe->money.size(), seen) << "no cup paid within a minute";
        // EXPECT_GT does not end the function, so this return keeps the read below from running
        // past the end of the vector.
        if (probe->money.size() == seen) return 0;
        // With nothing recorded yet the total before is taken as 0, which gives the right payment
        // only when the game starts without money.
        const float before = seen == 0 ? 0 : probe->money[seen - 1];
        return probe->money[seen] - before;
    }
    engine::Rect World(const std::string& path) const {
        const engine::GameObject* o = scene->FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        // A missing object fails the test but yields an empty rectangle, so the remaining checks
        // run without a null dereference.
        return o ? engine::RectGeometry::Of(o->transform()).world : engine::Rect{};
    }

    // Owned by the Canvas object, so it is valid only as long as the scene lives.
    Probe* probe = nullptr;
    std::unique_ptr<engine::EventSystem> events;
};

TEST_F(BoostBarTest, TheMoneyBoostDoublesWhatACupPays) {
    // Cast to float because money is kept as float and the payments are compared for exact
    // equality.
    const auto revenue = static_cast<float>(CoffeeFactory::Instance()->Machine(ResourceTypes::Resource1)->Revenue());
    ASSERT_GT(revenue, 0);
    EXPECT_EQ(NextPay(), revenue);
    GameController::Instance()->AddRevenueBoostTime(3600);
    ASSERT_FALSE(Interface::IsBonusActive(BonusType::Boost)) << "the boost alone, not the HUD's bonus";
    EXPECT_EQ(NextPay(), 2 * revenue);
    // The bonus of the timed bonus button doubles it too, and the two do not stack.
    Interface::Instance()->StartBonusLogic(BonusType::Boost, clock->NowUnixSeconds() + 120);
    EXPECT_EQ(NextPay(), 2 * revenue);
}

TEST_F(BoostBarTest, TheBoostControlsStandClearOfTheFloorAndTheBottomStrip) {
    // World y grows upwards: the floor's lower edge must be at or above the bar's upper edge.
    const engine::Rect floor = World("Canvas/Floor");
    const engine::Rect bar = World("Canvas/BoostBar");
    EXPECT_GE(floor.y, bar.yMax()) << "no floor control under the bar, however far it scrolls";
    EXPECT_GE(bar.y, scene::BoostBarBuilder::BottomStrip);
    for (const char* name : {"RevenueBoost", "MoneyBoostTimer", "ProductionBoost", "ProductionBoostTimer"}) {
        SCOPED_TRACE(name);
        const engine::Rect r = World(std::string("Canvas/BoostBar/") + name);
        EXPECT_GE(r.y, bar.y);
        EXPECT_LE(r.yMax(), bar.yMax());
        EXPECT_GE(r.x, 0);
        // The canvas is 1080 units wide, so 540 pixels halve every size and a font of 26 comes out
        // at 13.
        EXPECT_LE(r.xMax(), 1080);
        // At least 13 pixels in the smallest window, 540 wide.
        for (const engine::Text* t : scene->FindByPath(std::string("Canvas/BoostBar/") + name)
                                         ->GetComponentsInChildren<engine::Text>(true)) {
            // Inactive texts are included in the search, so a label hidden at this moment must
            // meet the size too.
            EXPECT_GE(t->fontSize, 26);
        }
    }
    EXPECT_FALSE(World("Canvas/BoostBar/RevenueBoost").Overlaps(World("Canvas/BoostBar/MoneyBoostTimer")));
    EXPECT_FALSE(World("Canvas/BoostBar/ProductionBoost").Overlaps(World("Canvas/BoostBar/ProductionBoostTimer")));

    // A finger reaches the button once an advert is loaded.
    GameController::Instance()->RewardedLoaded = true;
    // Raised after the flag is set, so a listener that reads RewardedLoaded finds it true.
    Events::RewardedAdsLoaded_Call();
    const engine::GameObject& button = *scene->FindByPath("Canvas/BoostBar/RevenueBoost");
    events->Tap(button);
    // Exactly one request: the tap got through to the button and was not handled twice.
    EXPECT_EQ(probe->requests, 1);
}

}  // namespace

// The real stage rows of the game's scene: a locked stage offers nothing but its unlock button,
// and once unlocked its machine and buttons work like stage 1's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/Buttons/CoffeeMachineButton.h"
#include "game/UI/Buttons/PulsingButton.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectGeometry.h"
#include "../game/GameServicesFixture.h"
#include "scene/GameScene.h"

namespace {

class LockedStageTest : public GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
    }
    void TearDown() override {
        events.reset();
        GameServicesFixture::TearDown();
    }

    // A returning player with this money and level.
    void StartGame(float money, int32_t level) {
        store->SetFloat("Money", money);
        store->SetInt("Level", level);
        scene = std::make_unique<engine::Scene>();
        scene::BuildGameScene(*scene, {});
        events = std::make_unique<engine::EventSystem>(*scene);
        scene->Start();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60);
    }

    static engine::GameObject& Row(int number) {
        return CoffeeFactory::Instance()->Machine(static_cast<ResourceTypes>(number - 1))->gameObject();
    }
    static CoffeeMachine& Machine(int number) { return *Row(number).GetComponent<CoffeeMachine>(); }
    static std::vector<int32_t> Levels(int number) {
        const auto& r = *Machine(number).coffeeMachine;
        return {r.productionLevel, r.revenueLevel, r.conveyorLevel, r.reloadLevel};
    }
    static bool Under(const engine::GameObject* o, const engine::GameObject& ancestor) {
        for (; o; o = o->parent()) {
            if (o == &ancestor) return true;
        }
        return false;
    }
    // Points inside a button: its four corners, one unit in, and its centre.
    static std::vector<engine::Vector2> PointsIn(const engine::GameObject& o) {
        const engine::Rect r = engine::RectGeometry::Of(o.transform()).world;
        const float l = r.x + 1, b = r.y + 1, rt = r.x + r.width - 1, t = r.y + r.height - 1;
        return {{l, b}, {rt, b}, {l, t}, {rt, t}, {r.x + r.width / 2, r.y + r.height / 2}};
    }

    // Scrolls the floor up, as a player would, until the object sits wholly above the floor's bottom edge.
    void BringIntoView(const engine::GameObject& o) {
        const engine::Rect r = engine::RectGeometry::Of(o.transform()).world;
        const engine::Rect view = engine::RectGeometry::Of(scene->FindByPath("Canvas/Floor/Viewport")->transform()).world;
        if (r.y >= view.y) return;
        scene->FindByPath("Canvas/Floor/Viewport/Content")->transform().anchoredPosition.y += view.y - r.y + 20;
    }

    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::EventSystem> events;
};

TEST_F(LockedStageTest, ALockedStageOffersNothingButItsUnlockButtonAndOpensToWorkingButtons) {
    // Ample money at level 1: nothing of stage 2 may react.
    StartGame(1e6f, 1);
    engine::GameObject& row = Row(2);
    engine::GameObject& open = *row.Find("Open");
    BringIntoView(*row.Find("Open/ProductionUp"));
    const auto buttons = row.GetComponentsInChildren<CoffeeMachineButton>(true);
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_FALSE(open.activeInHierarchy());
    for (PulsingButton* pulse : open.GetComponentsInChildren<PulsingButton>(true)) EXPECT_FALSE(pulse->_pulsing);

    // No frame between the clicks: stage 1's cups would pay meanwhile.
    const float money = GameController::Instance()->Money();
    for (CoffeeMachineButton* b : buttons) {
        for (engine::Vector2 p : PointsIn(b->gameObject())) {
            SCOPED_TRACE(b->gameObject().name + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
            const engine::GameObject* hit = events->Click(p);
            EXPECT_FALSE(Under(hit, open)) << "hit " << (hit ? hit->name : "nothing");
        }
    }
    EXPECT_EQ(Levels(2), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(GameController::Instance()->Money(), money);

    // Two level-ups reach the level stage 2 needs; UNLOCK opens it.
    GameController::Instance()->LevelUp();
    GameController::Instance()->LevelUp();
    // Level 3's new status is announced in a pop-up over the floor; the player closes it.
    events->Tap(*scene->FindByPath("Canvas/StatusWindow/Panel/Close"));
    engine::GameObject& unlock = *row.Find("LockPart/UnlockButton");
    EXPECT_TRUE(unlock.activeInHierarchy());
    events->Tap(unlock);
    Frames(2);
    ASSERT_EQ(Machine(2).coffeeMachine->state, Assets::Scripts::Model::CoffeeMachineState::Opened);
    EXPECT_TRUE(open.activeInHierarchy());
    EXPECT_TRUE(Machine(2).currentCup) << "the machine started with its first cup";
    for (CoffeeMachineButton* b : buttons) {
        SCOPED_TRACE(b->gameObject().name);
        EXPECT_TRUE(b->button->interactable());
        EXPECT_TRUE(b->_pulsingButton->_pulsing);
    }

    // The same corner that hit nothing under the glass now buys the upgrade.
    const int64_t price = Machine(2).ProductionUpCost();
    const float before = GameController::Instance()->Money();
    engine::GameObject& production = *open.Find("ProductionUp");
    EXPECT_EQ(events->Click(PointsIn(production)[0]), &production);
    EXPECT_EQ(Levels(2)[0], 2);
    EXPECT_EQ(GameController::Instance()->Money(), before - static_cast<float>(price));
}

}  // namespace

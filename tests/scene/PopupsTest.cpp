// The game's real pop-ups: a bonus cup comes within 20 cups and its tap opens its pop-up, which
// takes every click meant for the floor until it closes; the level-up pop-up after a level-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Controllers/Coffee/BonusCupMotion.h"
#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/Buttons/BonusCoffeeButton.h"
#include "game/UI/LevelUpWidget.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Text.h"
#include "../game/GameServicesFixture.h"
#include "scene/GameScene.h"
#include "scene/WidgetsBuilder.h"

namespace {

// Plays the built game scene frame by frame with taps, clicks and the back key, and reads the
// outcome off the object tree. Each test calls StartGame first: it writes the factory file, builds
// the scene and attaches the event system that the other helpers rely on. Frames then moves game
// time on, and Find looks objects up by path. The tests follow a bonus cup from belt to pop-up,
// collect a level-up reward, and measure the pop-ups' layout.
class PopupsTest : public GameServicesFixture {
protected:
    // The event system was built on the scene, so it goes before the base fixture takes its own
    // parts down.
    void TearDown() override {
        events.reset();
        GameServicesFixture::TearDown();
    }

    // A returning player; stage 1 fills and rides fast.
    void StartGame() {
        // The path is set and the file written before the scene is built, so the game starts with
        // this one machine.
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
        WriteText(folder / "CoffeeFactory",
                  R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]})");
        store->SetFloat("Money", 0);
        scene = std::make_unique<engine::Scene>();
        scene::BuildGameScene(*scene, {});
        events = std::make_unique<engine::EventSystem>(*scene);
        scene->Start();
        Frames(1);
    }
    // Each step is a sixtieth of a second of game time, so Frames(60) plays one second however
    // long it really takes.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60);
    }
    // The path starts below the first root, as in "Widgets/BonusCup". A missing object throws with
    // its path, so a renamed one fails the test instead of being read through null.
    engine::GameObject& Find(const std::string& path) const {
        engine::GameObject* o = scene->Roots().front()->Find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // Active in the hierarchy, not just by its own flag: a pop-up under an inactive parent counts
    // as closed.
    bool Open(const char* widget) const { return Find(std::string("Widgets/") + widget).activeInHierarchy(); }
    static engine::Vector2 Centre(const engine::GameObject& o) {
        const engine::Rect r = engine::RectGeometry::Of(o.transform()).world;
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The climb starts at the object itself, so an object counts as under itself; null gives
    // false.
    static bool Under(const engine::GameObject* o, const engine::GameObject& ancestor) {
        for (; o; o = o->parent()) {
            if (o == &ancestor) return true;
        }
        return false;
    }

    // Members are destroyed in reverse order, so the event system, declared second, is gone before
    // the scene even if TearDown did not reset it.
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::EventSystem> events;
};

TEST_F(PopupsTest, ABonusCupComesWithinTwentyCupsAndItsTapOpensItsPopupOverTheFloor) {
    StartGame();
    GameController& gc = *GameController::Instance();
    EXPECT_FALSE(Open("BonusCup"));
    BonusCoffeeButton* bonus = nullptr;
    // Stops at the first cup found. The cap of 20000 frames, about 333 seconds of game time, keeps
    // a game without bonus cups from looping for ever.
    for (int f = 0; f < 20000 && !bonus; ++f) {
        Frames(1);
        bonus = scene->Roots().front()->GetComponentInChildren<BonusCoffeeButton>();
    }
    ASSERT_TRUE(bonus) << "no bonus cup after " << gc.CupsCount() << " cups";
    EXPECT_LE(gc.CupsCount(), 20u);
    // A handle rather than the raw pointer, because the tap removes the cup and the test must
    // still be able to ask whether it exists.
    engine::Handle<engine::GameObject> cup(&bonus->gameObject());
    const std::string stage = "Floor/Viewport/Content/Stage1";
    EXPECT_TRUE(Under(cup.Get(), Find(stage + "/Open/Conveyor")));

    Frames(10);   // it has stood up and rides
    ASSERT_TRUE(cup);
    EXPECT_EQ(events->Tap(*cup), cup.Get());
    Frames(1);
    EXPECT_FALSE(cup);
    EXPECT_TRUE(Open("BonusCup"));
    EXPECT_TRUE(Find("Widgets/BonusCup/Panel/CoffeeWindow").activeInHierarchy());
    EXPECT_FALSE(Open("LevelUp"));

    // The dimmer takes a tap on the machine; the machine pours no faster.
    engine::GameObject& machine = Find(stage + "/Open/Machine");
    // Click takes a point, so it reaches whatever lies on top there: the dimmer while the pop-up
    // is open, the machine again once it has closed.
    EXPECT_EQ(events->Click(Centre(machine)), &Find("Widgets/BonusCup/Dimmer"));

    // The back key closes it, and the floor takes taps again.
    EXPECT_TRUE(events->Cancel());
    Frames(1);
    EXPECT_FALSE(Open("BonusCup"));
    EXPECT_EQ(events->Click(Centre(machine)), &machine);
    EXPECT_FALSE(events->Cancel()) << "nothing left to close";
}

TEST_F(PopupsTest, LevelUpOpensItsPopupWhichOnlyItsRewardsClose) {
    StartGame();
    GameController& gc = *GameController::Instance();
    gc.AddMoney(20, true);   // level 1's goal is 10
    Frames(1);
    events->Tap(Find("HUD/LevelBar/Fill/LevelUpButton"));
    Frames(1);
    ASSERT_EQ(gc.Level(), 2);
    ASSERT_TRUE(Open("LevelUp"));
    EXPECT_EQ(Find("Widgets/LevelUp/Panel/Level").GetComponent<engine::Text>()->text(), "Level 2");
    // The plain reward is $20 and the advert's is twice that, $40.
    EXPECT_EQ(Find("Widgets/LevelUp/Panel/Collect/Amount").GetComponent<engine::Text>()->text(), "+$20");
    EXPECT_EQ(Find("Widgets/LevelUp/Panel/CollectAds/Amount").GetComponent<engine::Text>()->text(), "+$40");

    EXPECT_FALSE(events->Cancel()) << "the level-up pop-up has no close";
    Frames(1);
    EXPECT_TRUE(Open("LevelUp"));
    const float money = gc.Money(), earned = gc.TotallyEarned();
    events->Tap(Find("Widgets/LevelUp/Panel/CollectAds"));   // no advert to watch: not clickable
    Frames(1);
    EXPECT_TRUE(Open("LevelUp"));
    events->Tap(Find("Widgets/LevelUp/Panel/Collect"));
    // Checked before the next frame: Collect pays the amount on its label at once, and the earned
    // total stays as it was because the reward is no part of it.
    EXPECT_FLOAT_EQ(gc.Money(), money + 20);
    EXPECT_FLOAT_EQ(gc.TotallyEarned(), earned);
    Frames(1);
    EXPECT_FALSE(Open("LevelUp"));
}

TEST_F(PopupsTest, PopupsStayOnTheCanvasClearOfTheBannerWithTextsReadableOnAPhone) {
    StartGame();
    engine::GameObject& widgets = Find("Widgets");
    for (const char* name : {"LevelUp", "StageUnlock", "BonusCup"}) {
        SCOPED_TRACE(name);
        engine::GameObject& widget = *widgets.Find(name);
        // Switched on directly, so the layout is measured without playing up to each pop-up, and
        // off again below so that each is measured alone.
        widget.SetActive(true);
        for (const engine::GameObject* o : {widget.Find("Dimmer"), widget.Find("Panel")}) {
            const engine::Rect r = engine::RectGeometry::Of(o->transform()).world;
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.width, 1080);
            // The canvas is 1080 by 1920, but the lowest BottomStrip units are kept free, so the
            // bottom limit is that height and not 0.
            EXPECT_GE(r.y, scene::WidgetsBuilder::BottomStrip);
            EXPECT_LE(r.y + r.height, 1920);
        }
        // Half a phone's 1080 pixels still gives 19 pixels a letter.
        for (const engine::Text* t : widget.GetComponentsInChildren<engine::Text>(true)) {
            EXPECT_GE(t->fontSize, 38) << t->gameObject().Path();
            // This measures the text's rectangle, not its drawn letters, and only sideways: both
            // edges must lie within the panel's.
            const engine::Rect r = engine::RectGeometry::Of(t->gameObject().transform()).world;
            const engine::Rect panel = engine::RectGeometry::Of(widget.Find("Panel")->transform()).world;
            EXPECT_GE(r.x, panel.x) << t->gameObject().Path();
            EXPECT_LE(r.x + r.width, panel.x + panel.width) << t->gameObject().Path();
        }
        widget.SetActive(false);
    }
}

}  // namespace

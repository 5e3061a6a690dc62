// The game's real pop-ups: a bonus cup comes within 20 cups and its tap opens its pop-up, which
// takes every click meant for the floor until it closes; the level-up pop-up after a level-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/Controllers/Coffee/BonusCupMotion.h"
#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Coffee/CoffeeMotion.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/Buttons/BonusCoffeeButton.h"
#include "game/UI/LevelUpWidget.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Text.h"
#include "../game/GameServicesFixture.h"
#include "scene/GameScene.h"
#include "scene/Templates.h"
#include "scene/WidgetsBuilder.h"

namespace {

// Plays the built game scene frame by frame and checks how its pop-ups open, take input and close.
// StartGame writes the factory file and the balance, builds the scene and puts an event system on
// it, so each test calls it before anything else. Taps go in through events, and a following
// Frames(1) lets the scene act on them before Open or Find reads the result. Paths are relative to
// the scene's first root, with the pop-ups under "Widgets".
class PopupsTest : public GameServicesFixture {
protected:
    void TearDown() override {
        // The event system works on the scene, so it goes first, while the scene still lives; the
        // scene itself is released only with the fixture object.
        events.reset();
        GameServicesFixture::TearDown();
    }

    // A returning player; stage 1 fills and rides fast.
    void StartGame() {
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
        // The file and its path have to be in place before the scene is built and started, or
        // stage 1 would not begin with these levels.
        WriteText(folder / "CoffeeFactory",
                  R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]})");
        store->SetFloat("Money", 0);
        scene = std::make_unique<engine::Scene>();
        scene::BuildGameScene(*scene, {});
        events = std::make_unique<engine::EventSystem>(*scene);
        scene->Start();
        Frames(1);
    }
    // Each step is 1/60 s of game time, so 10 frames are about 0.17 s and 60 are one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60);
    }
    // Throws on a wrong path instead of handing back null, so callers may use the result directly
    // and a mistyped path names itself in the failure.
    engine::GameObject& Find(const std::string& path) const {
        engine::GameObject* o = scene->Roots().front()->Find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    bool Open(const char* widget) const { return Find(std::string("Widgets/") + widget).activeInHierarchy(); }
    static engine::Vector2 Centre(const engine::GameObject& o) {
        const engine::Rect r = engine::RectGeometry::Of(o.transform()).world;
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Climbs the parents from the object itself, so an object counts as under itself; a null
    // object gives false.
    static bool Under(const engine::GameObject* o, const engine::GameObject& ancestor) {
        for (; o; o = o->parent()) {
            if (o == &ancestor) return true;
        }
        return false;
    }

    // Declared before events: members are destroyed in reverse order, so the scene outlives the
    // event system built on it.
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::EventSystem> events;
};

TEST_F(PopupsTest, ABonusCupComesWithinTwentyCupsAndItsTapOpensItsPopupOverTheFloor) {
    StartGame();
    GameController& gc = *GameController::Instance();
    EXPECT_FALSE(Open("BonusCup"));
    BonusCoffeeButton* bonus = nullptr;
    // The bound is about 333 s of game time, so a bonus cup that fails to come ends in the
    // assertion below and not in an endless loop.
    for (int f = 0; f < 20000 && !bonus; ++f) {
        Frames(1);
        bonus = scene->Roots().front()->GetComponentInChildren<BonusCoffeeButton>();
    }
    ASSERT_TRUE(bonus) << "no bonus cup after " << gc.CupsCount() << " cups";
    EXPECT_LE(gc.CupsCount(), 20u);
    // A handle and not a pointer, because the tap destroys the cup: the handle then turns false,
    // which is checked below, where a pointer would dangle.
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
    // Clicks a point on the screen, not an object, so whatever lies on top there gets it: the
    // dimmer now, the machine once the pop-up is closed.
    EXPECT_EQ(events->Click(Centre(machine)), &Find("Widgets/BonusCup/Dimmer"));

    // The back key closes it, and the floor takes taps again.
    EXPECT_TRUE(events->Cancel());
    Frames(1);
    EXPECT_FALSE(Open("BonusCup"));
    EXPECT_EQ(events->Click(Centre(machine)), &machine);
    EXPECT_FALSE(events->Cancel()) << "nothing left to close";
}

// A bonus cup swells to stand out. It grows from its bottom, so it stays on the belt line, and it
// never reaches the cups a place ahead or behind; its pop-up shows the very cup tapped, gold or mint.
TEST_F(PopupsTest, ABonusCupSwellsOnTheBeltWithinItsPlaceAndItsPopupShowsTheCupTapped) {
    StartGame();
    engine::GameObject& conveyor = Find("Floor/Viewport/Content/Stage1/Open/Conveyor");
    // The distance from one cup to the next on the belt, which bounds how wide a bonus cup may
    // swell.
    const float place = scene::Templates::NextCupX - scene::Templates::CupStartX;
    std::vector<std::string> tapped;
    int swellsWatched = 0;
    // Runs until two looks were tapped and one swell was watched, or 12 passes are used up. Looks
    // arriving as gold, gold, mint take three passes: tap, watch, tap.
    for (int cups = 0; cups < 12 && (tapped.size() < 2 || swellsWatched == 0); ++cups) {
        BonusCoffeeButton* bonus = nullptr;
        for (int f = 0; f < 20000 && !bonus; ++f) {
            Frames(1);
            bonus = conveyor.GetComponentInChildren<BonusCoffeeButton>();
        }
        ASSERT_TRUE(bonus);
        engine::Handle<engine::GameObject> cup(&bonus->gameObject());
        std::string picture;
        // The first image with a sprite gives the cup its look; images without one are passed
        // over, as they show nothing.
        for (const engine::Image* image : cup->GetComponentsInChildren<engine::Image>(true))
            if (picture.empty()) picture = image->sprite;
        SCOPED_TRACE(picture);
        const bool tap = std::find(tapped.begin(), tapped.end(), picture) == tapped.end();
        // A look not tapped yet is tapped once it has stood up; another is watched through its
        // appearing and a swell, as long as it stays on the belt.
        for (int f = 0; f < (tap ? 10 : 75) && cup; ++f) {
            // The belt line and the regular width are measured afresh each frame from the
            // full-size regular cups, so the bonus cup is compared with what rides beside it at
            // that moment.
            float belt = 0, regularWidth = 0;
            for (const CoffeeMotion* regular : conveyor.GetComponentsInChildren<CoffeeMotion>()) {
                if (regular->gameObject().transform().localScale.x != 1) continue;   // still appearing
                const engine::Rect r = engine::RectGeometry::Of(regular->gameObject().transform()).world;
                belt = r.y;
                regularWidth = r.width;
            }
            // Guards the comparisons below: without a full-size regular cup both measures would
            // stay 0 and the checks would mean nothing.
            ASSERT_GT(regularWidth, 0);
            for (const engine::Image* image : cup->GetComponentsInChildren<engine::Image>(true)) {
                if (image->sprite.empty()) continue;   // what the player sees
                const engine::Rect r = engine::RectGeometry::Of(image->gameObject().transform()).world;
                EXPECT_NEAR(r.y, belt, 0.5f) << "frame " << f << ": off the belt line";
                // Neighbouring centres are one place apart, so two cups stay clear while their
                // half widths add up to no more than that: widths 120 and 100 need a place of at
                // least 110.
                EXPECT_LE(r.width / 2 + regularWidth / 2, place) << "frame " << f << ": reaches the cup beside it";
            }
            Frames(1);
            // Counts only a cup still there at the start of the last of its 75 frames; one that
            // leaves the belt earlier ends the loop uncounted, and a later pass has to supply the
            // swell.
            if (!tap && f == 74) ++swellsWatched;
        }
        if (!tap) continue;
        ASSERT_TRUE(cup);
        events->Tap(*cup);
        Frames(1);
        ASSERT_TRUE(Open("BonusCup"));
        EXPECT_EQ(Find("Widgets/BonusCup/Panel/CoffeeWindow/Picture").GetComponent<engine::Image>()->sprite, picture);
        tapped.push_back(picture);
        EXPECT_TRUE(events->Cancel());
        Frames(1);
    }
    // The loop can also end by running out of passes, so both goals are checked once more here.
    EXPECT_GT(swellsWatched, 0);
    EXPECT_EQ(tapped.size(), 2u) << "both coffee looks were tapped";
}

// The only way out of this pop-up is to collect: the back key is refused and the advert button
// does nothing without an advert, so both attempts must leave it open before Collect closes it.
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
    EXPECT_EQ(Find("Widgets/LevelUp/Panel/Collect/Amount").GetComponent<engine::Text>()->text(), "+$20");
    EXPECT_EQ(Find("Widgets/LevelUp/Panel/CollectAds/Amount").GetComponent<engine::Text>()->text(), "+$40");

    EXPECT_FALSE(events->Cancel()) << "the level-up pop-up has no close";
    Frames(1);
    EXPECT_TRUE(Open("LevelUp"));
    // Read after the pop-up has opened, so the comparison below sees the reward alone.
    const float money = gc.Money(), earned = gc.TotallyEarned();
    events->Tap(Find("Widgets/LevelUp/Panel/CollectAds"));   // no advert to watch: not clickable
    Frames(1);
    EXPECT_TRUE(Open("LevelUp"));
    events->Tap(Find("Widgets/LevelUp/Panel/Collect"));
    // Checked before the next frame, so no cup can pay in between. The reward raises the balance
    // by 20 but leaves the earned total as it was.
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
        // Switched on directly, without playing up to it, since only the layout is measured here.
        widget.SetActive(true);
        for (const engine::GameObject* o : {widget.Find("Dimmer"), widget.Find("Panel")}) {
            const engine::Rect r = engine::RectGeometry::Of(o->transform()).world;
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.width, 1080);
            // World y grows upwards from the bottom of the canvas, so the lower edge has to lie at
            // or above the strip kept for the banner.
            EXPECT_GE(r.y, scene::WidgetsBuilder::BottomStrip);
            EXPECT_LE(r.y + r.height, 1920);
        }
        // Half a phone's 1080 pixels still gives 19 pixels a letter.
        for (const engine::Text* t : widget.GetComponentsInChildren<engine::Text>(true)) {
            EXPECT_GE(t->fontSize, 38) << t->gameObject().Path();
            const engine::Rect r = engine::RectGeometry::Of(t->gameObject().transform()).world;
            const engine::Rect panel = engine::RectGeometry::Of(widget.Find("Panel")->transform()).world;
            // Texts are held to the panel's left and right edges here; their height is not
            // compared.
            EXPECT_GE(r.x, panel.x) << t->gameObject().Path();
            EXPECT_LE(r.x + r.width, panel.x + panel.width) << t->gameObject().Path();
        }
        widget.SetActive(false);
    }
}

}  // namespace

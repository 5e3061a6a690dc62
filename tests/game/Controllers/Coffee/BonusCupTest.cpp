// Bonus cups on a small floor: when they come, on which stage and in which look, how they ride
// and what they pay when nobody taps them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FloorFixture.h"
#include "game/Controllers/Coffee/BonusCupMotion.h"
#include "game/State/Bonuses.h"
#include "game/UI/BonusTimer.h"
#include "game/UI/Buttons/BonusCoffeeButton.h"
#include "game/UI/Interface.h"

namespace {

// State 1 marks an opened stage. Stage one is saved at revenue level 3, so with the base revenue
// of 2 that StartReturning gives it, a cup pays 3 * 2 = 6. The conveyor levels of 1 keep both
// belts at speed 1.
const char* const TwoOpenStages =
    R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":3,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1},)"
    R"({"state":1,"resourceType":1,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1}]})";

// Records the stages told to make a bonus cup.
class BonusCupProbe : public engine::ComponentOf<BonusCupProbe> {
public:
    std::vector<ResourceTypes> stages;
    // SetUp creates the probe before the scene starts, so it is already listening when a test
    // raises its first event.
    void Start() override { Events::CreateBonusCup.Subscribe(this, &BonusCupProbe::Seen); }
    // The event outlives this component and holds a pointer to it, so the subscription has to end
    // with the component.
    void OnDestroy() override { Events::CreateBonusCup.Unsubscribe(this, &BonusCupProbe::Seen); }
    void Seen(ResourceTypes type) { stages.push_back(type); }
};

// Adds four bonus cup templates and a listening probe to the small floor. A test calls
// StartReturning, or adds its own stage and calls Start, and then raises the cup events by hand
// instead of waiting for cups to fill.
class BonusCupTest : public FloorFixture {
protected:
    // Four looks, told apart by their template number; the fourth is the cake.
    void SetUp() override {
        // The base class makes the scene, which the probe below needs.
        FloorFixture::SetUp();
        for (int n = 1; n <= 4; ++n) {
            auto cup = engine::Scene::CreateTemplate("Look" + std::to_string(n));
            cup->transform().sizeDelta = {120, 140};
            cup->AddComponent<BonusCupMotion>();
            cup->AddComponent<BonusCoffeeButton>().TypeBonusCup = n == 4 ? 1 : 0;
            // The template's name and its resource path end in the same digit; Look reads that
            // digit back from the name of a live cup.
            engine::Resources::Register("CoffeeCups/BonusCup" + std::to_string(n), cup);
        }
        probe = &scene->CreateObject("Probe").AddComponent<BonusCupProbe>();
    }

    // A returning player (no first-launch cup) with stages 1 and 2 open.
    void StartReturning() {
        // The stored value makes this a later launch, even though it is 0. The first-run test
        // leaves it out.
        store->SetFloat("Money", 0);
        // The saved stages have to be on disk before Start, which loads them.
        WriteText(folder / "CoffeeFactory", TwoOpenStages);
        AddStage(0, 2);
        AddStage(1, 5);
        Start();
    }
    CoffeeMachine& Machine(int index) { return *Factory().Machine(static_cast<ResourceTypes>(index)); }
    static std::vector<BonusCupMotion*> BonusCups(CoffeeMachine& m) {
        std::vector<BonusCupMotion*> live;
        for (BonusCupMotion* b : m.conveyor->GetComponentsInChildren<BonusCupMotion>(true)) {
            // A destroyed cup stays among the children until the end of the frame, so it is
            // skipped here to count live cups only.
            if (!b->gameObject().IsDestroyed()) live.push_back(b);
        }
        return live;
    }
    // Which look (1 to 4) a bonus cup was made from.
    static int Look(const BonusCupMotion& cup) { return cup.gameObject().name.back() - '0'; }
    // The Cups bonus of the HUD, running or not.
    BonusTimer& CupsBonus() {
        auto& hud = scene->CreateObject("HUD", canvas);
        auto& hudController = hud.AddComponent<Interface>();
        auto& timer = scene->CreateObject("CupsTimer", &hud).AddComponent<BonusTimer>();
        timer.MyType = BonusType::Cups;
        // The bonus test calls CupsBonus before StartReturning, so the timer is linked by the time
        // the scene starts.
        hudController.BonusCups.Timer = &timer;
        return timer;
    }

    size_t Lines(engine::LogLevel level) const {
        size_t n = 0;
        // The comparison adds 1 for an entry of the wanted level and 0 for another.
        for (const auto& e : log->Entries()) n += e.level == level;
        return n;
    }

    // Owned by the scene, so the pointer is dead once TearDown has reset the scene.
    BonusCupProbe* probe = nullptr;
};

TEST_F(BonusCupTest, TheCountdownRunsOverAllStagesAndTurnsTheRidingCupOfTheLastOne) {
    StartReturning();
    GameController& gc = Controller();
    // The countdown is drawn at random, so the test reads it and sizes its loop by it. With 12,
    // the loop raises 11 cups and leaves the countdown at 1; the twelfth cup, raised separately,
    // brings the bonus cup.
    const int32_t countdown = gc.nextRandomCup;
    ASSERT_GE(countdown, 10);
    ASSERT_LE(countdown, 20);
    // All but the last cup alternate between the stages and make no bonus cup.
    for (int i = 0; i < countdown - 1; ++i) Events::CupMovingStarted_Call(static_cast<ResourceTypes>(i % 2));
    EXPECT_TRUE(probe->stages.empty());
    EXPECT_EQ(gc.nextRandomCup, 1);

    CoffeeMachine& two = Machine(1);
    // A handle turns empty when its object is destroyed, which lets the test see the old cup go
    // without touching freed memory.
    engine::Handle<engine::GameObject> riding = two.currentCup;
    // Read before the event, because the bonus cup has to appear where the riding cup was at that
    // moment.
    const engine::Vector3 where = riding->transform().position();
    Events::CupMovingStarted_Call(ResourceTypes::Resource2);

    EXPECT_EQ(probe->stages, std::vector<ResourceTypes>{ResourceTypes::Resource2});
    EXPECT_GE(gc.nextRandomCup, 10) << "a new countdown is drawn";
    EXPECT_LE(gc.nextRandomCup, 20);
    ASSERT_EQ(BonusCups(two).size(), 1u);
    EXPECT_TRUE(BonusCups(Machine(0)).empty());
    const engine::Vector3 placed = BonusCups(two)[0]->rectTransform().position();
    EXPECT_FLOAT_EQ(placed.x, where.x);
    EXPECT_FLOAT_EQ(placed.y, where.y);
    // The riding cup goes at the end of the frame; filling goes on in a new regular cup.
    EXPECT_TRUE(riding);
    ASSERT_TRUE(two.currentCup);
    EXPECT_NE(two.currentCup, riding);
    EXPECT_FALSE(two.currentCup->GetComponent<CoffeeMotion>()->cupIsFull);
    Frames(1);
    EXPECT_FALSE(riding);
    EXPECT_TRUE(two.currentCup);
    // The loop raised countdown - 1 cups and the last event one more; making a bonus cup neither
    // adds to the count nor resets it.
    EXPECT_EQ(gc.CupsCount(), static_cast<uint64_t>(countdown));
}

TEST_F(BonusCupTest, WhileTheCupsBonusRunsEveryRidingCupBecomesOne) {
    BonusTimer& bonus = CupsBonus();
    StartReturning();
    Bonuses::Of(*bonus.scene()).Start(bonus.MyType, 0);
    GameController& gc = Controller();
    for (int i = 0; i < 3; ++i) {
        // 7 lies below the drawn range of 10 to 20, so a new draw cannot be mistaken for an
        // ordinary step, which would leave 6.
        gc.nextRandomCup = 7;
        Events::CupMovingStarted_Call(ResourceTypes::Resource1);
        EXPECT_GE(gc.nextRandomCup, 10) << "the countdown restarts at each one";
    }
    EXPECT_EQ(probe->stages.size(), 3u);
    // No frame runs between the events, so the three bonus cups are still on the belt.
    EXPECT_EQ(BonusCups(Machine(0)).size(), 3u);
    Bonuses::Of(*bonus.scene()).End(bonus.MyType);
    gc.nextRandomCup = 7;
    Events::CupMovingStarted_Call(ResourceTypes::Resource1);
    EXPECT_EQ(probe->stages.size(), 3u);
    EXPECT_EQ(gc.nextRandomCup, 6);
}

TEST_F(BonusCupTest, BakingStagesShowTheCakeOthersTheFirstOrSecondLook) {
    StartReturning();
    Machine(1).IAmBake = true;
    std::set<int> coffee, cake;
    // The look is picked at random, so one try proves little; 40 rounds make it very unlikely that
    // the first or second look stays unseen. The moving events also run the countdown down and can
    // add bonus cups of their own, which is why the test compares sets of looks and not numbers of
    // cups.
    for (int i = 0; i < 40; ++i) {
        for (int stage : {0, 1}) {
            Events::CreateBonusCup_Call(static_cast<ResourceTypes>(stage));
            Events::CupMovingStarted_Call(static_cast<ResourceTypes>(stage));   // a new riding cup to replace
        }
    }
    for (BonusCupMotion* b : BonusCups(Machine(0))) coffee.insert(Look(*b));
    for (BonusCupMotion* b : BonusCups(Machine(1))) cake.insert(Look(*b));
    EXPECT_EQ(coffee, (std::set<int>{1, 2})) << "the third look is never picked";
    EXPECT_EQ(cake, (std::set<int>{4}));
}

TEST_F(BonusCupTest, TheThirdCupOfTheFirstRunTurnsStageOnesRidingCup) {
    AddStage(0, 2);
    Start();
    ASSERT_TRUE(Controller().FirstLaunch());
    CoffeeMachine& one = Machine(0);
    // The first-run cup does not come from the countdown: three events only take it down by three,
    // for instance from 12 to 9, and it is not drawn again.
    const int32_t countdown = Controller().nextRandomCup;
    for (int i = 0; i < 3; ++i) Events::CupMovingStarted_Call(ResourceTypes::Resource1);
    EXPECT_EQ(probe->stages, std::vector<ResourceTypes>{ResourceTypes::Resource1});
    EXPECT_EQ(BonusCups(one).size(), 1u);
    EXPECT_EQ(Controller().nextRandomCup, countdown - 3) << "no new countdown";
}

TEST_F(BonusCupTest, AnUntappedBonusCupRidesLikeACupAndPaysItsStageRevenueOnce) {
    StartReturning();
    CoffeeMachine& one = Machine(0);
    Events::CreateBonusCup_Call(ResourceTypes::Resource1);
    ASSERT_EQ(BonusCups(one).size(), 1u);
    engine::Handle<BonusCupMotion> bonus(BonusCups(one)[0]);
    // Only the bonus cup rides: nothing else pays meanwhile.
    for (int stage : {0, 1}) {
        // Regular cups would pay into the same money and blur the sum. Cups returns a list of its
        // own, so destroying while looping over it is fine.
        for (CoffeeMotion* cup : Cups(Machine(stage))) scene->DestroyImmediate(cup->gameObject());
    }
    Frames(1);
    // Conveyor level 1 runs at 1: riding cups move 2 a frame.
    EXPECT_FLOAT_EQ(bonus->speed, 2.0f);
    const float money = Controller().Money();
    int frames = 0;
    // From x -400 the right edge is 940 units away, about 470 frames at 2 a frame. The cap of 1000
    // only ends a ride that would never finish.
    while (!bonus->invisible && frames < 1000) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(bonus->invisible);
    EXPECT_GT(bonus->rectTransform().position().x, bonus->screenRightEdge);
    EXPECT_FLOAT_EQ(Controller().Money() - money, static_cast<float>(one.Revenue()));
    EXPECT_EQ(one.Revenue(), 6);   // revenue level 3, base 2
    Frames(30);
    EXPECT_FLOAT_EQ(Controller().Money() - money, 6.0f) << "paid once";
    EXPECT_TRUE(bonus);
    // 30 + 31 = 61 frames, just past one second at 60 frames a second; halfway, the cup was still
    // there and had not paid again.
    Frames(31);
    EXPECT_FALSE(bonus) << "gone a second after it paid";
    EXPECT_EQ(Controller().CupsCount(), 0u) << "a bonus cup never counts as a riding cup";
}

TEST_F(BonusCupTest, ACountdownBelowZeroIsRedrawnWithOneLogLine) {
    StartReturning();
    // Drops what starting the scene may have logged, so the count below covers this one event.
    log->Clear();
    Controller().nextRandomCup = -4;
    Events::CupMovingStarted_Call(ResourceTypes::Resource1);
    EXPECT_GE(Controller().nextRandomCup, 10);
    EXPECT_LE(Controller().nextRandomCup, 20);
    EXPECT_EQ(Lines(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(probe->stages.empty());
}

TEST_F(BonusCupTest, AStageWithoutARidingCupOrTemplateMakesNoBonusCupAndSaysSo) {
    StartReturning();
    CoffeeMachine& one = Machine(0);
    log->Clear();
    // Destroyed at once and not at the end of the frame, so the stage has no riding cup when the
    // event arrives.
    scene->DestroyImmediate(*one.currentCup);
    Events::CreateBonusCup_Call(ResourceTypes::Resource1);
    EXPECT_TRUE(BonusCups(one).empty());
    EXPECT_EQ(Lines(engine::LogLevel::Warning), 1u);

    Events::CupMovingStarted_Call(ResourceTypes::Resource1);   // a cup again
    // The stage has a cup again, so only the emptied template list can stop the bonus cup now. The
    // two failures differ in level: a warning for the missing cup, an error for the missing
    // template.
    Controller().bonusCupsPrefabs = {};
    log->Clear();
    Events::CreateBonusCup_Call(ResourceTypes::Resource1);
    EXPECT_TRUE(BonusCups(one).empty());
    EXPECT_EQ(Lines(engine::LogLevel::Error), 1u) << "the bus logs the missing template";
}

}  // namespace

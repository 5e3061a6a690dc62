/*
 * Checks the rules of the coffee stages on the small floor: prices and speeds by level, the life
 * of a cup from filling to payment, upgrades and their saving, boosts, reloads, bonuses, and
 * levels at the edge of their integer range. A test usually sets up stages and saved state, starts
 * the scene, calls a machine or raises an event, and steps frames to see the effect. Expected
 * values are written out as numbers, so a change to a formula or a timing shows up here. The rush
 * tests add a HUD with a timer, which has to exist before the scene starts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FloorFixture.h"

using Assets::Scripts::Model::CoffeeMachineState;

namespace {

// The counters are globals because the events are given plain functions here, which cannot carry
// state. They keep their value between tests, so a test sets them to 0 before it counts.
int g_moneyEvents = 0;
void CountMoneyEvent() { ++g_moneyEvents; }
int g_taps = 0;
void CountTap() { ++g_taps; }

TEST(CoffeeMachineRules, SpeedRuleMatchesTheLevelTable) {
    struct Row {
        int level;
        int64_t production;
        int64_t conveyor;
    };
    // The rows fit 1 + (level - 1) * maximum / 100, rounded to the nearest whole number. Level 3
    // gives 1 + 2 * 1.29 = 3.58, so 4, for production and 1 + 2 * 0.3 = 1.6, so 2, for the
    // conveyor. Level 100 gives 30.7, so 31, which is above the 30 passed in: that number is a
    // slope and not a limit.
    const Row rows[] = {{1, 1, 1}, {2, 2, 1}, {3, 4, 2}, {10, 13, 4}, {50, 64, 16}, {100, 129, 31}};
    for (const Row& r : rows) {
        EXPECT_EQ(CoffeeMachine::SpeedRule(r.level, 129.0f), r.production) << "level " << r.level;
        EXPECT_EQ(CoffeeMachine::SpeedRule(r.level, 30.0f), r.conveyor) << "level " << r.level;
    }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own and RushFloorTest a
// base.
class FloorTest : public FloorFixture {};

TEST_F(FloorTest, PricesOfStageOneAndStageThree) {
    auto& one = AddStage(0, 1);
    auto& three = AddStage(2, 1);
    Start();
    EXPECT_EQ(one.ProductionUpCost(), 3);
    // Integer division drops the half: (5 * 1 * (1 * 1 + 1) + 5) / 2 = 15 / 2 = 7. At level 2
    // below it is (5 * 2 * (1 * 2 + 1) + 5) / 2 = 35 / 2 = 17.
    EXPECT_EQ(one.RevenueUpCost(), 7);
    EXPECT_EQ(one.ConveyorUpCost(), 4);
    EXPECT_EQ(one.ReloadUpCost(), 8);
    EXPECT_EQ(one.Revenue(), 1);
    one.coffeeMachine->revenueLevel = 2;
    // Writing the level into the record changes no price by itself; SetRevenue works the values
    // out again.
    one.SetRevenue();
    EXPECT_EQ(one.RevenueUpCost(), 17);
    // A locked stage has not been switched on: its values stay 0 until it is.
    EXPECT_EQ(three.ReloadUpCost(), 0);
    // Works out the values of a stage without opening it, so the price of the still locked stage
    // can be checked.
    three.SetParameters();
    EXPECT_EQ(three.ReloadUpCost(), 16);
}

TEST_F(FloorTest, FirstLaunchOpensStageOneWithASingleCup) {
    auto& one = AddStage(0);
    auto& two = AddStage(1);
    Start();
    EXPECT_TRUE(Controller().FirstLaunch());
    EXPECT_EQ(Cups(one).size(), 1u);
    EXPECT_EQ(Cups(two).size(), 0u);
    EXPECT_EQ(one.state, CoffeeMachineState::Opened);
    // A locked stage keeps speed 0 and adds nothing to the total revenue, which is therefore stage
    // one's 1 alone.
    EXPECT_EQ(two.ConveyorSpeed(), 0);
    EXPECT_EQ(Factory().GetTotalRevenue(), 1u);
    EXPECT_EQ(Controller().GetTotalRevenue(), 1u);
    EXPECT_EQ(Factory().GetLastOpenedSpeed(), 1u);
}

TEST_F(FloorTest, LaterLaunchPlacesFiveFinishedCupsThatPayAndStop) {
    // The stored value alone makes this a later launch; no stage file is written.
    store->SetFloat("Money", 0);
    auto& one = AddStage(0, 5);
    Start();
    // Five cups placed along the belt plus the one being filled.
    ASSERT_EQ(Cups(one).size(), 6u);
    int finished = 0;
    for (CoffeeMotion* c : Cups(one)) finished += c->cupIsFull && c->generated;
    EXPECT_EQ(finished, 5);
    // Five cups at 5 each make the 25. The sixth never fills, because nothing tells it that it has
    // appeared, so it is the one left and pays nothing.
    Frames(500);
    // Every pre-placed cup has left the screen and paid once; none asked for another cup.
    EXPECT_FLOAT_EQ(Controller().Money(), 25.0f);
    EXPECT_EQ(Cups(one).size(), 1u);
}

TEST_F(FloorTest, CupFillsRidesAsksForTheNextCupAndPaysOnce) {
    auto& one = AddStage(0, 3);
    Start();
    auto cups = Cups(one);
    ASSERT_EQ(cups.size(), 1u);
    CoffeeMotion* cup = cups[0];
    // The cup is destroyed during the test, so the end of the test asks the handle and no longer
    // the raw pointer.
    engine::Handle<CoffeeMotion> handle(cup);
    int filled = 0;
    Frames(10);
    EXPECT_FALSE(cup->cupIsFull) << "nothing fills before the cup has shown up";
    // The test gives this signal itself; filling waits for it.
    cup->CupAppeared();
    auto* fill = cup->gameObject().GetComponentInChildren<engine::Image>();
    while (fill->fillAmount() < 1.0f && filled < 1000) {
        Frames(1);
        ++filled;
    }
    // 200 steps of 0.005 would make exactly 1, but the rounding of single-precision sums leaves
    // them just short, so one more is needed.
    EXPECT_EQ(filled, 201) << "0.005 a frame in single precision";
    EXPECT_FALSE(cup->cupIsFull) << "the full image is noticed at the next step";
    Frames(1);
    EXPECT_TRUE(cup->cupIsFull);

    // It rides 2 units a frame; the next cup is asked for once it is past -260.
    float start = cup->rectTransform().anchoredPosition.x;
    // From -400, 70 frames at 2 a frame reach exactly -260, which is not yet past it. The 71st
    // frame reaches -258 and brings the second cup.
    Frames(70);
    EXPECT_EQ(Cups(one).size(), 1u);
    Frames(1);
    EXPECT_GT(cup->rectTransform().anchoredPosition.x, -260.0f);
    EXPECT_EQ(Cups(one).size(), 2u);
    EXPECT_NEAR(cup->rectTransform().anchoredPosition.x - start, 2.0f * 71, 0.01f);

    // It pays when it passes the right edge (world 1080), once, and is gone a second later.
    while (Controller().Money() == 0 && handle) Frames(1);
    EXPECT_FLOAT_EQ(Controller().Money(), 3.0f);
    EXPECT_FLOAT_EQ(Controller().TotallyEarned(), 3.0f);
    EXPECT_GT(cup->rectTransform().position().x, 1080.0f);
    Frames(59);
    ASSERT_TRUE(handle);
    EXPECT_FLOAT_EQ(Controller().Money(), 3.0f);
    // 59 + 2 = 61 frames after the payment, just over a second. The check in between shows that
    // the cup is still there at 59 and has not paid again.
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(FloorTest, CupMovingStartedCreatesACupOnlyOnItsOwnStage) {
    WriteText(folder / "CoffeeFactory",
              R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1},)"
              R"({"state":1,"resourceType":1,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1}]})");
    auto& one = AddStage(0);
    auto& two = AddStage(1);
    Start();
    // Counted after Start, which already puts cups on the belts; the test looks only at what the
    // event adds.
    size_t before1 = Cups(one).size(), before2 = Cups(two).size();
    // The event reaches both machines, and each has to compare the resource type with its own.
    Events::CupMovingStarted_Call(ResourceTypes::Resource2);
    EXPECT_EQ(Cups(one).size(), before1);
    EXPECT_EQ(Cups(two).size(), before2 + 1);
}

TEST_F(FloorTest, MissingRecordIsAppendedLockedAndLogged) {
    std::string nine = R"({"coffeeMachines":[)";
    for (int i = 0; i < 9; ++i) {
        // Puts a comma before each record but the first, and opens only stage one.
        nine += std::string(i ? "," : "") + R"({"state":)" + (i == 0 ? "1" : "0") + R"(,"resourceType":)" +
                std::to_string(i) + R"(,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1})";
    }
    WriteText(folder / "CoffeeFactory", nine + "]}");
    // Ten stages meet nine records, so the last one, Resource10, has none and must get a new
    // record.
    for (int i = 0; i < 10; ++i) AddStage(i);
    Start();
    const auto& list = Factory().coffeeFactory->coffeeMachines;
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.back()->resourceType, ResourceTypes::Resource10);
    EXPECT_EQ(list.back()->state, CoffeeMachineState::Locked);
    EXPECT_TRUE(log->Contains("Start Adding new coffee machine"));
    EXPECT_TRUE(log->Contains("Added new coffee machine"));
}

TEST_F(FloorTest, UpgradeWithExactMoneySucceedsAndIsSaved) {
    auto& one = AddStage(0);
    Start();
    // 3 is exactly the production price at level 1 with base revenue 1, so this is the limit case:
    // money may fall to 0 but not below.
    Controller().SetMoney(3);
    one.UpProductionSpeed();
    EXPECT_FLOAT_EQ(Controller().Money(), 0.0f);
    EXPECT_EQ(one.coffeeMachine->productionLevel, 2);
    EXPECT_EQ(one.ProductionSpeed(), 2);
    EXPECT_NE(ReadText(folder / "CoffeeFactory").find(R"("productionLevel":2)"), std::string::npos);
    // The upgrade picture shows for half a second.
    ASSERT_TRUE(one._machineUpgradeImage);
    EXPECT_TRUE(one._machineUpgradeImage->activeSelf());
    // Half a second is 30 frames; one more takes it safely past the end.
    Frames(31);
    EXPECT_FALSE(one._machineUpgradeImage->activeSelf());
}

TEST_F(FloorTest, UpgradeWithTooLittleMoneyChangesNothing) {
    auto& one = AddStage(0);
    Start();
    // The four level 1 prices are 3, 7, 4 and 8, so 2 is too little for the cheapest of them.
    Controller().SetMoney(2);
    // Set to 0 after SetMoney, so that only events from the refused upgrades would be counted.
    g_moneyEvents = 0;
    Events::MoneyChanged.Subscribe(&CountMoneyEvent);
    one.UpProductionSpeed();
    one.UpRevenue();
    one.UpConveyorSpeed();
    one.UpReloadSpeed();
    EXPECT_EQ(g_moneyEvents, 0);
    EXPECT_FLOAT_EQ(Controller().Money(), 2.0f);
    EXPECT_EQ(one.coffeeMachine->productionLevel, 1);
    EXPECT_EQ(one.coffeeMachine->revenueLevel, 1);
    EXPECT_EQ(one.coffeeMachine->conveyorLevel, 1);
    EXPECT_TRUE(log->Contains("<color=red>Error when up production speed.</color>Money value can not be lower than 0."));
    EXPECT_TRUE(log->Contains("<color=red>Error when up revenue. </color>Money value can not be lower than 0."));
    EXPECT_EQ(ReadText(folder / "CoffeeFactory"), "") << "nothing was saved";
}

TEST_F(FloorTest, SwipeBoostSetsTheCappedSpeedForOneSecond) {
    auto& one = AddStage(0);
    Start();
    // 1 + 129 * 0.3 = 39.7, rounded to 40, which lies above the boost's cap of 30.
    one.coffeeMachine->conveyorLevel = 130;
    one.SetConveyor();
    ASSERT_EQ(one.ConveyorSpeed(), 40);
    one.ConveyorBoost();
    EXPECT_EQ(one.ConveyorSpeed(), 30);
    // A second swipe neither extends nor restarts it; an upgrade bought meanwhile waits for its end.
    Frames(30);
    one.ConveyorBoost();
    Controller().SetMoney(1e9f);
    // The level goes up at once, but the speed stays at the boost's 30 until the boost ends.
    one.UpConveyorSpeed();
    EXPECT_EQ(one.ConveyorSpeed(), 30);
    // 30 + 31 = 61 frames since the first swipe. Had the second swipe started the second anew, the
    // boost would still be running here.
    Frames(31);
    EXPECT_EQ(one.ConveyorSpeed(), 40) << "level 131 gives 40 too";
    EXPECT_EQ(one.coffeeMachine->conveyorLevel, 131);

    // Level 31 gives 1 + 30 * 0.3 = 10, below the cap, and the boost leaves it at 10.
    one.coffeeMachine->conveyorLevel = 31;
    one.SetConveyor();
    ASSERT_EQ(one.ConveyorSpeed(), 10);
    one.ConveyorBoost();
    EXPECT_EQ(one.ConveyorSpeed(), 10);
}

TEST_F(FloorTest, BeltJumpsBackWhenItsOffsetReachesNinety) {
    auto& one = AddStage(0);
    Start();
    auto& belt = one.conveyorImage->transform();
    const float startX = one.conveyorStartX;
    // TurnOn moved it once already (the belt task's first step runs at once).
    Frames(88);
    // One step at switching on plus 88 frames make 89. The next step would make 90, and the belt
    // goes back to its start instead.
    EXPECT_FLOAT_EQ(belt.anchoredPosition.x - startX, 89.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(belt.anchoredPosition.x, startX);
}

TEST_F(FloorTest, TapPoursFasterAndIsRaisedWithoutACup) {
    auto& one = AddStage(0);
    g_taps = 0;
    Events::Tap.Subscribe(&CountTap);
    Start();
    CoffeeMotion* cup = Cups(one)[0];
    cup->CupAppeared();
    Frames(1);
    auto* pouring = cup->gameObject().GetComponentInChildren<CoffeePouring>();
    EXPECT_FLOAT_EQ(pouring->speed, 0.005f);
    one.PourCoffee();
    EXPECT_FLOAT_EQ(pouring->speed, 0.01f);
    one.PourCoffee();   // no stacking
    EXPECT_FLOAT_EQ(pouring->speed, 0.01f);
    // 61 frames are just over a second, after which pouring falls back from 0.01 to 0.005.
    Frames(61);
    EXPECT_FLOAT_EQ(pouring->speed, 0.005f);
    // Without a cup there is nothing to pour into, yet the tap is still raised: two taps with a
    // cup and one without make 3.
    one.currentCup = nullptr;
    one.PourCoffee();
    EXPECT_EQ(g_taps, 3);
}

}  // namespace

namespace {

TEST_F(FloorTest, ACupStartingToRideStartsOneReload) {
    auto& one = AddStage(0);
    Start();
    // Start already put a cup on the stage; a reload has to wait for the event that a cup rides.
    EXPECT_FALSE(one.reloading) << "switching on is no ride";
    Events::CupMovingStarted_Call(ResourceTypes::Resource1);
    EXPECT_TRUE(one.reloading);
    const engine::GameObject& icon = one.gameObject().GetComponentInChildren<ReloadIcon>(true)->gameObject();
    EXPECT_TRUE(icon.activeSelf());
    Events::CupMovingStarted_Call(ResourceTypes::Resource1);   // no second reload meanwhile
    // The reload's first step ran at once: 201 steps of 0.005 in all at reload speed 1.
    Frames(200);
    EXPECT_TRUE(one.reloading);
    // By now the first step and 200 frames have made 201 steps. The end of the reload is noticed
    // only on the following step, as with the full image of a cup.
    Frames(1);
    EXPECT_FALSE(one.reloading);
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_GE(one.reloadProgress, 1.0f);
}

// What a machine tells its stage reaches that stage's label and icon only.
TEST_F(FloorTest, APaidCupAndAReloadShowOnTheirOwnStageOnly) {
    auto& one = AddStage(0, 3);
    auto& two = AddStage(1, 5);
    Start();
    // Opens stage two directly, without paying a price, so both stages run side by side.
    two.Unlock();
    Frames(1);
    // The label and the icon are looked up from the stage's own object, so each lambda can only
    // see the parts of the machine it is given.
    auto label = [](CoffeeMachine& m) { return m.gameObject().GetComponentInChildren<RevenueGain>(true)->text->text(); };
    auto icon = [](CoffeeMachine& m) { return m.gameObject().GetComponentInChildren<ReloadIcon>(true)->gameObject().activeSelf(); };
    const std::string before = label(one);
    two.GiveRevenue();
    EXPECT_EQ(label(two), "$5");
    EXPECT_EQ(label(one), before);
    Frames(300);   // the reload of the unlock's first ride has run its course
    ASSERT_FALSE(icon(two));
    Events::CupMovingStarted_Call(ResourceTypes::Resource2);
    EXPECT_TRUE(icon(two));
    EXPECT_FALSE(icon(one));
}

}  // namespace

#include "game/State/Bonuses.h"
#include "game/UI/BonusTimer.h"
#include "game/UI/Interface.h"

namespace {

TEST_F(FloorTest, MoneyBonusDoublesWhatACupPays) {
    auto& one = AddStage(0, 7);
    auto& hud = scene->CreateObject("HUD", canvas);
    auto& hudController = hud.AddComponent<Interface>();
    auto& timerObject = scene->CreateObject("BoostTimer", &hud);
    auto& timer = timerObject.AddComponent<BonusTimer>();
    timer.MyType = BonusType::Boost;
    // The HUD knows the bonus through this timer, which is linked before Start.
    hudController.BonusBoost.Timer = &timer;
    Start();

    one.GiveRevenue();
    EXPECT_FLOAT_EQ(Controller().Money(), 7.0f);
    // The second payment is 2 * 7 = 14, so money goes from 7 to 7 + 14 = 21. The label shows the
    // doubled amount of the last payment and not the sum.
    Bonuses::Of(*timer.scene()).Start(timer.MyType, 0);
    one.GiveRevenue();
    EXPECT_FLOAT_EQ(Controller().Money(), 21.0f);
    EXPECT_FLOAT_EQ(Controller().TotallyEarned(), 21.0f);
    EXPECT_EQ(one.gameObject().GetComponentInChildren<RevenueGain>(true)->text->text(), "$14");
}

}  // namespace

namespace {

// Adds a HUD with a rush timer and the two rush templates. SetUpHud has to run before Start;
// StartRidingCup does both, so a test that uses it must add its stages first and must not call
// either again.
class RushFloorTest : public FloorTest {
protected:
    BonusTimer* rush = nullptr;
    void SetUpHud() {
        auto& hud = scene->CreateObject("HUD", canvas);
        auto& hudController = hud.AddComponent<Interface>();
        auto& timerObject = scene->CreateObject("RushTimer", &hud);
        rush = &timerObject.AddComponent<BonusTimer>();
        rush->MyType = BonusType::Rush;
        hudController.BonusRush.Timer = rush;
        // The paths come from the classes that load the templates, so a renamed path needs no
        // change here.
        engine::Resources::Register(CoffeeMachine::RushLinePath, engine::Scene::CreateTemplate("RushLine"));
        engine::Resources::Register(CoffeeMotion::RushSplashPath, engine::Scene::CreateTemplate("RushSplash"));
    }
    // The HUD set up, the scene started and the stage's first cup riding.
    CoffeeMotion* StartRidingCup(CoffeeMachine& stage) {
        SetUpHud();
        Start();
        CoffeeMotion* cup = Cups(stage)[0];
        // Spares the test the 201 frames of filling; two frames later the cup is riding at its
        // full speed.
        cup->FakeAction();
        Frames(2);
        return cup;
    }
    static size_t Lines(CoffeeMachine& m) {
        size_t n = 0;
        // Looks at the direct children of the stage only, and skips a line that is already
        // destroyed but still waits for the end of the frame.
        for (const auto& c : m.gameObject().children()) n += c->name == "RushLine" && !c->IsDestroyed();
        return n;
    }
};

TEST_F(RushFloorTest, UnlockOpensSavesAndShowsTheRushLineOnlyDuringARush) {
    AddStage(0);
    auto& two = AddStage(1);
    auto& three = AddStage(2);
    SetUpHud();
    int unlocked = 0;
    // The handler is a lambda turned into a plain function, which cannot capture, so it reaches
    // the local count through this static pointer. The pointer is good only while this test runs.
    static int* counter;
    counter = &unlocked;
    Events::StageUnlocked.Subscribe(+[] { ++*counter; });
    Start();

    two.Unlock();
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(two.coffeeMachine->state, CoffeeMachineState::Opened);
    EXPECT_EQ(Cups(two).size(), 1u);
    EXPECT_EQ(Lines(two), 0u);
    EXPECT_NE(ReadText(folder / "CoffeeFactory").find(R"({"state":1,"resourceType":1)"), std::string::npos);
    EXPECT_EQ(Controller().OpenedStagesCount, 2);

    // The rush starts after stage two was opened, so the same test covers an unlock without the
    // line and one with it.
    Bonuses::Of(*rush->scene()).Start(rush->MyType, 0);
    three.Unlock();
    EXPECT_EQ(Lines(three), 1u);
    // The rush ends: the line goes at the end of that frame.
    Bonuses::Of(*rush->scene()).End(rush->MyType);
    Frames(1);
    EXPECT_EQ(Lines(three), 0u);
}

// A riding cup's speed follows each of its inputs from the next frame on: the belt's level, the
// rush and the production boost, in any order.
TEST_F(RushFloorTest, ARidingCupsSpeedFollowsTheBeltTheRushAndTheBoost) {
    auto& one = AddStage(0);
    CoffeeMotion* cup = StartRidingCup(one);
    ASSERT_EQ(one.ConveyorSpeed(), 1);
    EXPECT_FLOAT_EQ(cup->speed, 2.0f);

    struct Step {
        const char* change;
        std::function<void()> apply;
        float speed;
    };
    // The steps build on each other, so their order matters. Belt speed 2 gives 4; the rush adds
    // 52, making 56; the production boost adds 34, making 90. Without the rush 38 is left, and
    // halving the belt speed to 1 halves that to 19.
    const Step steps[] = {
        {"belt level 5", [&] { one.coffeeMachine->conveyorLevel = 5; one.SetConveyor(); }, 4.0f},
        {"rush on", [&] { Bonuses::Of(*rush->scene()).Start(rush->MyType, 0); }, 56.0f},
        {"production boost on", [&] { Controller().AddProductionBoostTime(600); }, 90.0f},
        {"rush off", [&] { Bonuses::Of(*rush->scene()).End(rush->MyType); }, 38.0f},
        {"belt level 1", [&] { one.coffeeMachine->conveyorLevel = 1; one.SetConveyor(); }, 19.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        s.apply();
        // The cup takes up a change on its next step, so one frame has to pass before the speed is
        // read.
        Frames(1);
        EXPECT_FLOAT_EQ(cup->speed, s.speed);
    }
}

TEST_F(RushFloorTest, RidingCupsCarryTheSplashOnlyDuringARush) {
    auto& one = AddStage(0);
    CoffeeMotion* cup = StartRidingCup(one);
    EXPECT_FALSE(cup->TempRushEffect);
    Bonuses::Of(*rush->scene()).Start(rush->MyType, 0);
    Frames(1);
    ASSERT_TRUE(cup->TempRushEffect);
    // Children are drawn in order, so the first child lies behind those that follow.
    EXPECT_EQ(cup->gameObject().GetChild(0), cup->TempRushEffect.Get()) << "drawn behind the cup";
    EXPECT_GE(cup->speed, 53.0f) << "a rush moves cups at least 53 a frame";
    Bonuses::Of(*rush->scene()).End(rush->MyType);
    Frames(2);
    EXPECT_FALSE(cup->TempRushEffect);
}

}  // namespace

namespace {

TEST_F(FloorTest, LevelsFarAbove100UseTheSameFormulasAndWrapLikeTheGame) {
    auto& one = AddStage(0, 1000);
    Start();
    one.coffeeMachine->revenueLevel = 101;
    one.SetRevenue();
    // The formula holds past level 100: (505 * 101001 + 5) / 2 = 25502755.
    EXPECT_EQ(one.RevenueUpCost(), (5LL * 101 * (1000LL * 101 + 1) + 5) / 2);
    // A hand-made file with absurd levels: 64-bit prices wrap around instead of being undefined.
    one.coffeeMachine->productionLevel = 2'000'000'000;
    one.coffeeMachine->conveyorLevel = 2'000'000'000;
    one.SetParameters();
    // The expected price is worked out in unsigned numbers, where wrapping is defined. 1000 * P *
    // P is 4e21, far above the 64-bit limit of about 1.8e19, so the product does wrap.
    const uint64_t P = 2'000'000'000ULL;
    EXPECT_EQ(one.ProductionUpCost(), static_cast<int64_t>(P * (1000ULL * P + 1) + 1));
    EXPECT_EQ(one.ProductionSpeed(), CoffeeMachine::SpeedRule(2'000'000'000, 129.0f));
    // The 32-bit level wraps as the game's integers do, while its price stays positive.
    Controller().SetMoney(3e38f);
    // With base 1 the price at the highest level is about 4.6e18, below the signed 64-bit limit of
    // about 9.2e18. It stays positive, so the upgrade goes through and the level itself wraps.
    one._baseRevenue = 1;
    one.coffeeMachine->productionLevel = 2'147'483'647;
    one.SetProduction();
    ASSERT_GT(one.ProductionUpCost(), 0);
    one.UpProductionSpeed();
    EXPECT_EQ(one.coffeeMachine->productionLevel, -2'147'483'647 - 1) << "the 32-bit level wraps";
}

TEST_F(FloorTest, AnUpgradeWhosePriceWrappedToZeroOrBelowIsRefused) {
    using Record = Assets::Scripts::Model::CoffeeMachine;
    // Levels at the top of their range, on stages whose prices then wrap to 0 or below.
    auto& one = AddStage(0, 1);
    auto& two = AddStage(1, 2);
    auto& three = AddStage(2, 2);
    Start();
    // Member pointers let one loop run the same checks on four kinds of upgrade: which level to
    // raise, which price to read, which upgrade to call and which line to expect in the log.
    struct Case {
        const char* name;
        CoffeeMachine* machine;
        int32_t Record::*level;
        int64_t (CoffeeMachine::*price)() const;
        void (CoffeeMachine::*up)();
        const char* line;
    };
    const Case cases[] = {
        {"reload", &one, &Record::reloadLevel, &CoffeeMachine::ReloadUpCost, &CoffeeMachine::UpReloadSpeed,
         "Upgrade of stage 1 refused: its price 0 is not positive."},
        {"conveyor", &one, &Record::conveyorLevel, &CoffeeMachine::ConveyorUpCost, &CoffeeMachine::UpConveyorSpeed,
         "Upgrade of stage 1 refused: its price -2305843012434919422 is not positive."},
        {"production", &two, &Record::productionLevel, &CoffeeMachine::ProductionUpCost,
         &CoffeeMachine::UpProductionSpeed, "Upgrade of stage 2 refused: its price -8589934590 is not positive."},
        {"revenue", &three, &Record::revenueLevel, &CoffeeMachine::RevenueUpCost, &CoffeeMachine::UpRevenue,
         "Upgrade of stage 3 refused: its price -4611686034533515264 is not positive."},
    };
    // More than any 64-bit price, so a refusal cannot come from a lack of money.
    Controller().SetMoney(1e30f);
    Events::MoneyChanged.Subscribe(&CountMoneyEvent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_moneyEvents = 0;
        Record& record = *c.machine->coffeeMachine;
        record.*c.level = 2'147'483'647;
        // The price is worked out from the level just written; without this call the old, positive
        // price would still stand.
        c.machine->SetParameters();
        ASSERT_LE((c.machine->*c.price)(), 0);
        (c.machine->*c.up)();
        EXPECT_EQ(record.*c.level, 2'147'483'647);
        EXPECT_EQ(Controller().Money(), 1e30f);
        // Neighbouring floats near 1e30 lie about 7.6e22 apart, more than any 64-bit price, so the
        // money would look unchanged even after a payment. The missing event is what shows that
        // nothing was paid.
        EXPECT_EQ(g_moneyEvents, 0);
        EXPECT_TRUE(log->Contains(c.line));
        // Stage one serves two cases, so its level goes back to 1 before the next case sets
        // another one.
        record.*c.level = 1;
    }
    EXPECT_EQ(ReadText(folder / "CoffeeFactory"), "") << "nothing was saved";
}

}  // namespace

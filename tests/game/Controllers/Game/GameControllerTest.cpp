/*
 * Checks the controller that holds money, total earnings, level, sound and last play time: what it
 * loads, what it saves, which events it raises and what it refuses. A test usually fills the
 * store, calls Run to get a controller in a started scene, acts on it, and compares both the
 * controller and the store with the expected values. Stored values must be in place before Run,
 * because loading happens there; Restart plays the next launch, which has to read back what was
 * saved. Further tests cover finding the controller across scenes, advert counters per stage, the
 * cup countdown and the cheat button.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../../DestroyCase.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/State/UnlockAdverts.h"
#include "game/Controllers/Game/CheatButton.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/Game/NegativeMoneyError.h"
#include "GameCoreFixture.h"
#include "engine/services/HostServices.h"
#include "engine/services/Random.h"

namespace {

using engine::Clock;
using engine::HostServices;

// Counts what the controller raises, and the level it shows while LevelUp is delivered.
class EventProbe : public engine::ComponentOf<EventProbe> {
public:
    int moneyChanged = 0;
    std::vector<int32_t> levelsSeen;
    std::vector<ResourceTypes> bonusCups;

    // Subscribing here makes the probe count from the moment it is added, with no frame in
    // between.
    void Awake() override {
        Events::MoneyChanged.Subscribe(this, &EventProbe::OnMoneyChanged);
        Events::LevelUp.Subscribe(this, &EventProbe::OnLevelUp);
        Events::CreateBonusCup.Subscribe(this, &EventProbe::OnCreateBonusCup);
    }
    void OnMoneyChanged() { ++moneyChanged; }
    // Asks the controller for its level during delivery, so a level changed only after the event
    // would be recorded as the old one.
    void OnLevelUp() { levelsSeen.push_back(GameController::Instance()->Level()); }
    void OnCreateBonusCup(ResourceTypes type) { bonusCups.push_back(type); }
};

class GameControllerTest : public GameCoreFixture {
protected:
    // The probe belongs to the current scene, so call this after Run or Restart and again for each
    // new scene.
    EventProbe& AddProbe() { return scene->CreateObject("Probe").AddComponent<EventProbe>(); }
};

// ---- Loading ----------------------------------------------------------------------------------

TEST_F(GameControllerTest, FirstRunWritesTheDefaultsAndIsMarkedFirstLaunch) {
    GameController& gc = Run();

    EXPECT_TRUE(gc.FirstLaunch());
    EXPECT_EQ(gc.Money(), 0.0f);
    EXPECT_TRUE(gc.Sound());
    EXPECT_EQ(gc.Level(), 1);
    EXPECT_EQ(gc.TotallyEarned(), 0.0f);
    EXPECT_FALSE(HostServices::SoundPaused());

    EXPECT_TRUE(store->HasKey("Money"));
    // The fallback of -1 tells a stored 0 from a value that could not be read.
    EXPECT_EQ(store->GetFloat("Money", -1), 0.0f);
    EXPECT_EQ(store->GetString("Sound"), "True");
    EXPECT_EQ(store->GetInt("Level"), 1);
    // Loading does not create these two keys; they appear once there is something to save.
    EXPECT_FALSE(store->HasKey("TotallyEarned"));
    EXPECT_FALSE(store->HasKey("LastPlay"));

    // Before the first frame: the opened stages of the factory and a fresh countdown.
    EXPECT_TRUE(gc.GameStarted);
    EXPECT_EQ(gc.OpenedStagesCount, 1);
    EXPECT_GE(gc.nextRandomCup, 10);
    EXPECT_LE(gc.nextRandomCup, 20);
    EXPECT_EQ(gc.CupsCount(), 0u);
    // One counter for each of the 30 stages, all at zero on a first run.
    EXPECT_EQ(UnlockAdverts::Of(*gc.scene()).watchedAdsForStageUnlock, std::vector<int32_t>(30, 0));
}

TEST_F(GameControllerTest, ASecondRunReadsBackWhatTheFirstWrote) {
    // Money becomes 12.5 + 2 = 14.5, but the total stays at 12.5, because the second amount is
    // added without counting it. The level goes from 1 to 2.
    GameController& first = Run();
    first.AddMoney(12.5f, true);
    first.AddMoney(2.0f, false);
    first.LevelUp();
    first.SetSound(false);

    GameController& second = Restart();
    EXPECT_FALSE(second.FirstLaunch());
    EXPECT_EQ(second.Money(), 14.5f);
    EXPECT_EQ(second.TotallyEarned(), 12.5f);
    EXPECT_EQ(second.Level(), 2);
    EXPECT_FALSE(second.Sound());
    EXPECT_TRUE(HostServices::SoundPaused());
}

TEST_F(GameControllerTest, SoundIsOnOnlyForTheExactTextTrue) {
    struct Case {
        const char* stored;
        bool sound;
    };
    for (const Case& c : {Case{"True", true}, Case{"False", false}, Case{"true", false}, Case{"", false}}) {
        SCOPED_TRACE(c.stored);
        HostServices::SetSoundPaused(!c.sound);   // the load must set it, either way
        store->SetString("Sound", c.stored);
        GameController& gc = Run();
        EXPECT_EQ(gc.Sound(), c.sound);
        EXPECT_EQ(HostServices::SoundPaused(), !c.sound);
        // Loading also writes the setting back in its normal form, so a stored "true" or empty
        // text becomes "False".
        EXPECT_EQ(store->GetString("Sound"), c.sound ? "True" : "False");
    }
}

TEST_F(GameControllerTest, AValueSavedWithAnotherTypeReadsAsTheDefaultOfItsType) {
    store->SetString("Level", "5");
    store->SetString("Money", "40");
    store->SetInt("Sound", 1);
    GameController& gc = Run();

    // Not 1, the level of a first run: the key exists, so the wrong type gives the plain zero of
    // an int instead of the starting value.
    EXPECT_EQ(gc.Level(), 0);
    EXPECT_EQ(store->GetInt("Level", -1), 0);
    EXPECT_EQ(gc.Money(), 0.0f);
    EXPECT_FALSE(gc.FirstLaunch());   // the key was there
    EXPECT_FALSE(gc.Sound());
    // Each is said once in the log, naming its key.
    for (const char* key : {"\"Level\"", "\"Money\"", "\"Sound\""}) {
        size_t lines = 0;
        // Each comparison adds 0 or 1, so this counts the lines that mention the key in quotes.
        for (const auto& e : log->Entries()) lines += e.line.find(key) != std::string::npos;
        EXPECT_EQ(lines, 1u) << key;
    }
}

// Unlike text, an int under a money key is a number and is converted rather than replaced by 0.
TEST_F(GameControllerTest, MoneyStoredAsAnIntReadsItsValue) {
    store->SetInt("Money", 1500);
    store->SetInt("TotallyEarned", 2500);
    GameController& gc = Run();
    EXPECT_EQ(gc.Money(), 1500.0f);
    EXPECT_EQ(gc.TotallyEarned(), 2500.0f);
    EXPECT_EQ(store->GetFloat("Money", -1), 1500.0f);
    EXPECT_FALSE(gc.FirstLaunch());
}

TEST_F(GameControllerTest, StoredMoneyThatIsNotAFiniteNumberOrNegativeReadsAsZero) {
    struct Case {
        const char* key;
        float stored;
        const char* line;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"Money", std::nanf(""), "Stored Money is not a finite number (NaN); read as 0."},
        {"Money", inf, "Stored Money is not a finite number (Infinity); read as 0."},
        {"Money", -inf, "Stored Money is not a finite number (-Infinity); read as 0."},
        {"Money", -5, "Stored Money is negative (-5.000000); read as 0."},
        {"TotallyEarned", std::nanf(""), "Stored TotallyEarned is not a finite number (NaN); read as 0."},
        {"TotallyEarned", inf, "Stored TotallyEarned is not a finite number (Infinity); read as 0."},
        {"TotallyEarned", -inf, "Stored TotallyEarned is not a finite number (-Infinity); read as 0."},
        {"TotallyEarned", -5, "Stored TotallyEarned is negative (-5.000000); read as 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The fixture's log is shared by all cases, so it is cleared for the expected line to come
        // from this load.
        log->Clear();
        // Both keys get good values first and then one is overwritten with the bad one. The other
        // must come through unchanged, which shows that only the faulty value is zeroed.
        store->SetFloat("Money", 30);
        store->SetFloat("TotallyEarned", 60);
        store->SetFloat(c.key, c.stored);
        store->SetInt("Level", 4);
        GameController& gc = Run();

        const bool money = std::string(c.key) == "Money";
        EXPECT_EQ(gc.Money(), money ? 0.0f : 30.0f);
        EXPECT_EQ(gc.TotallyEarned(), money ? 60.0f : 0.0f);
        // The replacement is saved too, so the bad value is no longer in the store after this
        // load.
        EXPECT_EQ(store->GetFloat(c.key, -1), 0.0f);
        EXPECT_FALSE(gc.FirstLaunch());
        EXPECT_EQ(gc.Level(), 4);   // the rest of the load went on
        EXPECT_TRUE(log->Contains(c.line));
    }
}

// ---- Money and level --------------------------------------------------------------------------

TEST_F(GameControllerTest, AddMoneyCountsTheTotalOnlyWhenAskedAndAlwaysRaisesMoneyChanged) {
    GameController& gc = Run();
    EventProbe& probe = AddProbe();

    // With false, only the money grows; the key for the total is not even created.
    gc.AddMoney(5, false);
    EXPECT_EQ(gc.Money(), 5.0f);
    EXPECT_EQ(gc.TotallyEarned(), 0.0f);
    EXPECT_FALSE(store->HasKey("TotallyEarned"));
    EXPECT_EQ(probe.moneyChanged, 1);

    gc.AddMoney(7, true);
    EXPECT_EQ(gc.Money(), 12.0f);
    EXPECT_EQ(gc.TotallyEarned(), 7.0f);
    EXPECT_EQ(store->GetFloat("Money"), 12.0f);
    EXPECT_EQ(store->GetFloat("TotallyEarned"), 7.0f);
    EXPECT_EQ(probe.moneyChanged, 2);

    // Spending lowers the money from 12 to 0 and leaves the total at 7, yet it raises MoneyChanged
    // like the additions do.
    gc.MinusMoney(12);
    EXPECT_EQ(gc.Money(), 0.0f);
    EXPECT_EQ(gc.TotallyEarned(), 7.0f);
    EXPECT_EQ(probe.moneyChanged, 3);
}

TEST_F(GameControllerTest, MoneyIsSinglePrecision) {
    GameController& gc = Run();
    gc.SetMoney(16777216.0f);   // 2^24: the next float is 2 away
    // A float cannot hold 16777217 and rounds it back to 16777216, so this 1 is lost from the
    // money. The total starts from 0 and does register it.
    gc.AddMoney(1, true);
    EXPECT_EQ(gc.Money(), 16777216.0f);
    EXPECT_EQ(gc.TotallyEarned(), 1.0f);
    EXPECT_EQ(store->GetFloat("Money"), 16777216.0f);
}

TEST_F(GameControllerTest, MoneyBelowZeroIsRefusedAndNothingChanges) {
    GameController& gc = Run();
    // Added before the probe exists, so the probe's count covers the refused attempts alone.
    gc.AddMoney(10, true);
    EventProbe& probe = AddProbe();

    // From 10, the attempts would lead to -0.5, -0.5 and -1. The last also asks to count towards
    // the total, which must stay at 10 as well.
    const std::vector<std::function<void()>> attempts = {
        [&] { gc.SetMoney(-0.5f); },
        [&] { gc.MinusMoney(10.5f); },
        [&] { gc.AddMoney(-11, true); },
    };
    for (size_t i = 0; i < attempts.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            attempts[i]();
            // Reached only when the attempt did not throw.
            ADD_FAILURE() << "no error";
        } catch (const NegativeMoneyError& e) {
            EXPECT_STREQ(e.what(), "Money value can not be lower than 0.");
        }
        EXPECT_EQ(gc.Money(), 10.0f);
        EXPECT_EQ(store->GetFloat("Money"), 10.0f);
        EXPECT_EQ(gc.TotallyEarned(), 10.0f);
        EXPECT_EQ(store->GetFloat("TotallyEarned"), 10.0f);
    }
    // A refused change must not announce itself, or listeners would react to money that never
    // changed.
    EXPECT_EQ(probe.moneyChanged, 0);

    gc.MinusMoney(10);   // down to exactly 0 is allowed
    EXPECT_EQ(gc.Money(), 0.0f);
}

TEST_F(GameControllerTest, LevelUpSavesTheNewLevelBeforeTellingTheOthers) {
    GameController& gc = Run();
    EventProbe& probe = AddProbe();
    gc.LevelUp();
    gc.LevelUp();
    EXPECT_EQ(gc.Level(), 3);
    EXPECT_EQ(store->GetInt("Level"), 3);
    // Each LevelUp was seen with its new level already in place: 2 at the first, 3 at the second.
    EXPECT_EQ(probe.levelsSeen, (std::vector<int32_t>{2, 3}));

    // Setting the total creates its key even when the value is 0.
    gc.SetTotalEarned(0);
    EXPECT_EQ(gc.TotallyEarned(), 0.0f);
    EXPECT_TRUE(store->HasKey("TotallyEarned"));
}

// GetLevelGoal is called on the class, so this test needs neither the fixture nor a scene.
TEST(GameControllerLevelGoal, FollowsTheSinglePrecisionTable) {
    struct Case {
        int32_t level;
        uint64_t goal;
    };
    // Rows 1 to 4 equal ten times the cube of the level, as 10 * 27 = 270 for level 3. In rows 5
    // to 8 each goal is 1.6 times the one before, with the fraction cut off: 640 gives 1024, then
    // 1638.4 becomes 1638. From 24 to 26 the factor is about 1.12. The rounding differences are
    // part of the expected result, so computing in double would break these rows.
    const Case cases[] = {
        {1, 10},      {2, 80},      {3, 270},     {4, 640},     {5, 1024},    {6, 1638},
        {7, 2621},    {8, 4194},    {10, 10737},
        // Single precision shows in the last digits: the exact values are 7737125 and 8665580.
        {24, 7737127}, {25, 8665583}, {26, 9705453}, {30, 15271718}, {50, 147315456},
        // No goal below level 1; past the float's range the goal saturates.
        {0, 0},       {-3, 0},
        {200, std::numeric_limits<uint64_t>::max()}, {400, std::numeric_limits<uint64_t>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameController::GetLevelGoal(c.level), c.goal) << "level " << c.level;
    }
}

// ---- Instance and lifecycle ------------------------------------------------------------------

TEST_F(GameControllerTest, InstanceMakesAControllerWhenTheSceneHasNone) {
    // Replaces the fixture's scene with an empty one, so that no controller can be found.
    scene = std::make_unique<engine::Scene>();
    scene->Start();

    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->gameObject().name, "GameController");
    // The single root is the object just made for the controller.
    EXPECT_EQ(scene->Roots().size(), 1u);
    EXPECT_TRUE(log->Contains("Could not locate an GameController object. GameController was generated Automatically."));
    EXPECT_EQ(gc->Level(), 1);   // created on the spot: loaded at once

    log->Clear();
    // The second call must return the same controller without adding an object or logging again.
    EXPECT_EQ(GameController::Instance(), gc);
    EXPECT_EQ(scene->Roots().size(), 1u);
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(GameControllerTest, InstanceFindsTheActiveControllerOfTheScene) {
    GameController& gc = Run();
    EXPECT_EQ(GameController::Instance(), &gc);
    EXPECT_TRUE(log->Entries().empty());

    // After a reload the old one is gone and the new scene's is found.
    GameController& next = Restart();
    EXPECT_EQ(GameController::Instance(), &next);
}

// The known controller is remembered; once destroyed, by the frame's end or at once, and whether
// or not its memory is still held, the next one of the scene answers.
TEST_F(GameControllerTest, InstancePassesOverADestroyedController) {
    // The cases differ in two ways: whether the object is destroyed at once or at the end of the
    // frame, and whether a shared pointer still holds the component.
    for (const DestroyCase& c : DestroyCases) {
        SCOPED_TRACE(c.name);
        GameController& gc = Run();
        GameController& spare = scene->CreateObject("Spare").AddComponent<GameController>();
        // Two controllers exist here, and this call makes sure the first is the one remembered
        // before it is destroyed.
        ASSERT_EQ(GameController::Instance(), &gc);

        // Keeps the component's memory alive after its destruction, so a lookup that only tested
        // whether the pointer had expired would wrongly return it.
        std::shared_ptr<engine::Component> hold = c.held ? gc.SharedFromThisBase() : nullptr;
        if (c.immediate) {
            scene->DestroyImmediate(gc.gameObject());
        } else {
            scene->Destroy(gc.gameObject());
            EXPECT_EQ(GameController::Instance(), &gc);   // still there until the frame ends
            // The step ends the frame, and the destruction asked for above takes effect.
            scene->Step(1.0f / 60);
        }
        EXPECT_EQ(GameController::Instance(), &spare);
        hold.reset();
        // Ends this scene together with its spare controller before the next case runs.
        scene.reset();
    }
}

TEST_F(GameControllerTest, StageUnlockedRecountsTheOpenedStages) {
    GameController& gc = Run();
    ASSERT_EQ(gc.OpenedStagesCount, 1);
    // The machines are opened directly in the model, and the event afterwards makes the controller
    // count again: one open stage plus two gives 3.
    for (auto& machine : CoffeeFactoryLoader::coffeeFactory()->coffeeMachines) {
        if (machine->resourceType == ResourceTypes::Resource2 || machine->resourceType == ResourceTypes::Resource3)
            machine->state = Assets::Scripts::Model::CoffeeMachineState::Opened;
    }
    Events::StageUnlocked_Call();
    EXPECT_EQ(gc.OpenedStagesCount, 3);
}

// ---- Last play time ---------------------------------------------------------------------------

TEST_F(GameControllerTest, CheckOfflineBonusReadsTheStoredTicksOrZero) {
    struct Case {
        const char* stored;   // null: no key
        int64_t ticks;
    };
    // Surrounding blanks and one leading plus sign are accepted, but trailing letters or a second
    // sign make the whole text count as 0. Clock::MaxTicks is the last value allowed; one more
    // reads as 0.
    const Case cases[] = {
        {nullptr, 0},
        {"abc", 0},
        {"", 0},
        {"12abc", 0},
        {"638527230000000000", 638527230000000000},
        {" +638527230000000000\t", 638527230000000000},
        {"+-5", 0},
        {"99999999999999999999", 0},         // not a 64-bit number
        {"-1", 0},                           // before 0001-01-01
        {"3155378975999999999", Clock::MaxTicks},
        {"3155378976000000000", 0},          // past 9999-12-31
    };
    // One controller serves all cases, because CheckOfflineBonus reads the store anew on each
    // call.
    GameController& gc = Run();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored) {
            store->SetString("LastPlay", c.stored);
        } else {
            store->DeleteKey("LastPlay");
        }
        gc.CheckOfflineBonus();
        EXPECT_EQ(gc.LastPlay(), c.ticks);
        // The result is written back as plain digits: the text with blanks and a plus sign loses
        // both, and a missing key becomes "0".
        EXPECT_EQ(store->GetString("LastPlay"), std::to_string(c.ticks));
    }
}

TEST_F(GameControllerTest, LosingFocusStampsTheTimeAndRegainingItReadsTheStampBack) {
    int64_t noon = 0;
    ASSERT_TRUE(engine::ParseLocalDateTime("2024-06-01T12:00:00", noon));
    GameController& gc = Run();
    clock->SetLocalTicks(noon);

    scene->SendApplicationFocus(false);
    EXPECT_EQ(gc.LastPlay(), noon);
    EXPECT_EQ(store->GetString("LastPlay"), std::to_string(noon));

    // An hour passes without focus. The stamp must still say noon afterwards, so the time away can
    // be worked out from it; stamping again on return would wipe that out.
    clock->AdvanceSeconds(3600);
    scene->SendApplicationFocus(true);
    EXPECT_EQ(gc.LastPlay(), noon);
    EXPECT_EQ(store->GetString("LastPlay"), std::to_string(noon));

    // It is a re-read of the store, not of memory.
    store->SetString("LastPlay", "5");
    scene->SendApplicationFocus(true);
    EXPECT_EQ(gc.LastPlay(), 5);
}

TEST_F(GameControllerTest, GainingFocusBeforeTheFirstFrameChangesNothing) {
    scene = std::make_unique<engine::Scene>();
    scene->Start();
    store->SetString("LastPlay", "777");
    GameController* gc = GameController::Instance();   // created now: its Start waits for the next frame
    ASSERT_FALSE(gc->GameStarted);

    // The controller has not started, so the focus message must be ignored. The stored "777" also
    // has to stay as it is for the later read.
    scene->SendApplicationFocus(true);
    EXPECT_EQ(gc->LastPlay(), 0);
    EXPECT_EQ(store->GetString("LastPlay"), "777");

    // The first frame runs the controller's Start, after which the same message does read the
    // stored value.
    scene->Step(1.0f / 60);
    ASSERT_TRUE(gc->GameStarted);
    scene->SendApplicationFocus(true);
    EXPECT_EQ(gc->LastPlay(), 777);
}

// ---- Stage-unlock advert counters -------------------------------------------------------------

TEST_F(GameControllerTest, WatchedAdvertsAreSavedPerStageAndSurviveARestart) {
    GameController& gc = Run();
    // The counters are indexed from zero: Resource2 counts at index 1 and is saved under stage 2.
    gc.AddAdsForUnlock(ResourceTypes::Resource2);
    gc.AddAdsForUnlock(ResourceTypes::Resource2);
    gc.AddAdsForUnlock(ResourceTypes::Resource30);
    gc.AddAdsForUnlock(ResourceTypes::Resource1);
    for (int i = 0; i < 4; ++i) gc.AddAdsForUnlock(ResourceTypes::Resource7);   // past the 3 needed

    EXPECT_EQ(store->GetInt("Stage2AdsWatched"), 2);
    EXPECT_EQ(store->GetInt("Stage30AdsWatched"), 1);
    EXPECT_EQ(store->GetInt("Stage7AdsWatched"), 4);
    EXPECT_EQ(UnlockAdverts::Of(*gc.scene()).watchedAdsForStageUnlock[0], 1);   // stage 1 has no key: memory only
    for (const auto& entry : store->Entries()) EXPECT_NE(entry.key, "Stage1AdsWatched");

    GameController& again = Restart();
    // Only saved counters come back: 2 for stage 2, 4 for stage 7 and 1 for stage 30. Stage 1
    // starts at 0 again, since it was held in memory alone.
    std::vector<int32_t> expected(30, 0);
    expected[1] = 2;
    expected[6] = 4;
    expected[29] = 1;
    EXPECT_EQ(UnlockAdverts::Of(*again.scene()).watchedAdsForStageUnlock, expected);
    // Each stage needs 3 adverts; the saved 4 of stage 7 is not cut down to that.
    EXPECT_EQ(UnlockAdverts::Of(*again.scene()).neededAdsForStageUnlock, std::vector<int32_t>(30, 3));
}

TEST_F(GameControllerTest, AStageWithoutACounterIsRefusedWithALogLine) {
    store->SetInt("Stage9AdsWatched", 4);
    // The list passed to Run gives the adverts needed per stage, so its length also sets how many
    // counters exist, here indexes 0 to 4.
    GameController& gc = Run(std::vector<int32_t>(5, 2));   // a scene that lists five stages only
    EXPECT_EQ(UnlockAdverts::Of(*gc.scene()).watchedAdsForStageUnlock, std::vector<int32_t>(5, 0));
    EXPECT_TRUE(log->Contains("Stage9AdsWatched is saved but the scene gives no advert count for stage 9; left in the store."));

    // Taken after loading, so the comparison below covers only what the refused calls might write.
    const auto before = store->Entries();
    log->Clear();
    // 5 is the first index past the five counters, and 8 belongs to stage 9, whose saved value
    // must survive. 30 and -1 lie outside the stages altogether.
    for (int32_t bad : {5, 8, 29, 30, -1}) {
        SCOPED_TRACE(bad);
        gc.AddAdsForUnlock(static_cast<ResourceTypes>(bad));
        EXPECT_TRUE(log->Contains("AddAdsForUnlock: stage index " + std::to_string(bad) +
                                  " has no advert counter; nothing counted."));
    }
    EXPECT_EQ(UnlockAdverts::Of(*gc.scene()).watchedAdsForStageUnlock, std::vector<int32_t>(5, 0));
    const auto after = store->Entries();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].text, before[i].text) << after[i].key;
    EXPECT_EQ(store->GetInt("Stage9AdsWatched"), 4);
}

// ---- Cups -------------------------------------------------------------------------------------

TEST_F(GameControllerTest, EveryRidingCupIsCountedAndShortensTheCountdown) {
    GameController& gc = Run();
    // The starting value is random, so the test remembers it and checks the difference. It is at
    // least 10, so two cups cannot use it up.
    const int32_t countdown = gc.nextRandomCup;
    Events::CupMovingStarted_Call(ResourceTypes::Resource1);
    Events::CupMovingStarted_Call(ResourceTypes::Resource5);
    EXPECT_EQ(gc.CupsCount(), 2u);
    EXPECT_EQ(gc.nextRandomCup, countdown - 2);
}

TEST_F(GameControllerTest, TheThirdCupOfTheFirstRunBecomesABonusCupOnStageOne) {
    for (bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun);
        GameController& gc = firstRun ? Run() : Restart();
        ASSERT_EQ(gc.FirstLaunch(), firstRun);
        EventProbe& probe = AddProbe();
        const int32_t countdown = gc.nextRandomCup;
        // Four cups show that the bonus comes once, at the third, and not again at the fourth. The
        // cups ride as Resource2 while the bonus is Resource1, so its type is not taken from them.
        // Four is also below the smallest countdown of 10, so no ordinary bonus cup can mix in.
        for (int i = 0; i < 4; ++i) Events::CupMovingStarted_Call(ResourceTypes::Resource2);

        EXPECT_EQ(probe.bonusCups, firstRun ? std::vector<ResourceTypes>{ResourceTypes::Resource1}
                                            : std::vector<ResourceTypes>{});
        EXPECT_EQ(gc.nextRandomCup, countdown - 4);   // no new countdown drawn
    }
}

TEST_F(GameControllerTest, TheCountdownIsDrawnFromTenToTwentyInclusive) {
    GameController& gc = Run();
    // Indexed by the drawn value itself, hence 21 slots for 0 to 20, of which the first ten stay
    // unused.
    std::vector<int> seen(21, 0);
    for (int i = 0; i < 2000; ++i) {
        gc.SetNextRandomCup();
        ASSERT_GE(gc.nextRandomCup, 10);
        ASSERT_LE(gc.nextRandomCup, 20);
        ++seen[static_cast<size_t>(gc.nextRandomCup)];
    }
    // With 2000 draws over 11 values, a missing value points to a wrong range rather than to bad
    // luck.
    for (int v = 10; v <= 20; ++v) EXPECT_GT(seen[static_cast<size_t>(v)], 0) << v;
}

// ---- Cheat button -----------------------------------------------------------------------------

TEST_F(GameControllerTest, CheatButtonWarnsAndPaysAHundredPerLevel) {
    store->SetInt("Level", 3);
    GameController& gc = Run();
    auto& cheat = scene->CreateObject("Cheat").AddComponent<CheatButton>();
    EventProbe& probe = AddProbe();
    // The warning is checked after one frame, so the button has had its chance to start.
    scene->Step(1.0f / 60);
    EXPECT_TRUE(log->Contains("<color=red>REMOVE THIS SCRIPT BEFORE RELEASE!</color>"));

    // The amount follows the level, not the method's name: 3 * 100 = 300. It counts towards the
    // total and raises MoneyChanged once.
    cheat.Get1000Money();
    EXPECT_EQ(gc.Money(), 300.0f);
    EXPECT_EQ(gc.TotallyEarned(), 300.0f);
    EXPECT_EQ(probe.moneyChanged, 1);
}

}  // namespace

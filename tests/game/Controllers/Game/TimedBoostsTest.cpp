// The two timed boosts of the game controller: adding time, the watching task, the restore of a
// saved end time at start-up and the boost-button checks. The twins run through the same cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Events/Events.h"
#include "game/State/UnlockAdverts.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/Game/PlayerPrefsNames.h"
#include "game/State/Bonuses.h"
#include "game/UI/BonusTimer.h"
#include "game/UI/Buttons/ProductionBoostButton.h"
#include "game/UI/Buttons/RevenueBoostButton.h"
#include "game/UI/Interface.h"
#include "GameCoreFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Clock;

// One boost as the tests see it.
struct Side {
    const char* name;
    // Pointers to members let one test body drive either boost: (gc.*s.add)(600) calls
    // AddRevenueBoostTime for Revenue and AddProductionBoostTime for Production.
    void (GameController::*add)(float);
    bool (GameController::*boosted)() const;
    int64_t (GameController::*end)() const;
    // Points at the controller's live flag, which is separate from the int stored under secondKey;
    // the two can differ after a boost ends.
    bool GameController::*second;
    PlayerPrefsNames endKey;
    PlayerPrefsNames secondKey;
    // Besides selecting the HUD timer, this tells the sides apart: BoostProbe::Of takes Boost as
    // revenue and anything else as production.
    BonusType hudBonus;
    const char* parseError;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Side;
// failures then show the name instead of raw bytes.
void PrintTo(const Side& side, std::ostream* os) { *os << side.name; }

// Aggregate initialisation follows the field order of Side, so a field added or moved there must
// be matched here and in Production.
const Side Revenue{"Revenue",
                   &GameController::AddRevenueBoostTime,
                   &GameController::RevenueBoosted,
                   &GameController::RevenueBoostEnd,
                   &GameController::SecondRevenueBoost,
                   PlayerPrefsNames::RevenueBoostEnd,
                   PlayerPrefsNames::SecondRevenueBoost,
                   BonusType::Boost,
                   "Error when parse revenue boost end time. "};
const Side Production{"Production",
                      &GameController::AddProductionBoostTime,
                      &GameController::ProductionBoosted,
                      &GameController::ProductionBoostEnd,
                      &GameController::SecondProductionBoost,
                      PlayerPrefsNames::ProductionBoostEnd,
                      PlayerPrefsNames::SecondProductionBoost,
                      BonusType::Speed,
                      "Error when parse production boost end time. "};

// The running flag of each boost as its event is delivered.
class BoostProbe : public engine::ComponentOf<BoostProbe> {
public:
    // One entry per delivered event: the size counts the deliveries, and each value tells whether
    // the boost was already running at that moment.
    std::vector<bool> revenue, production;
    // Subscribes on waking so that an event raised by the restore at start-up is counted too; the
    // stored-end cases expect it right after Launch.
    void Awake() override {
        Events::BoostRevenue.Subscribe(this, &BoostProbe::OnRevenue);
        Events::BoostProduction.Subscribe(this, &BoostProbe::OnProduction);
    }
    const std::vector<bool>& Of(const Side& side) const { return side.hudBonus == BonusType::Boost ? revenue : production; }

private:
    // The flag is read during delivery, because a look after the add call could not tell whether
    // it was set before or after the event was raised.
    void OnRevenue() { revenue.push_back(GameController::Instance()->RevenueBoosted()); }
    void OnProduction() { production.push_back(GameController::Instance()->ProductionBoosted()); }
};

// The controller at the root with a probe, the HUD's boost and speed timers, and both buttons.
class TimedBoostsFixture : public GameCoreFixture {
protected:
    // Builds the whole object tree first and starts the scene last. Stored values, the clock and
    // hudBonusRunning must be set before the call, since the restore happens during the start.
    // Each launch points probe, hud and the buttons at the new scene's objects.
    GameController& Launch() {
        NewScene();
        engine::GameObject& root = scene->CreateObject("GameController");
        auto& gc = root.AddComponent<GameController>();
        UnlockAdverts::Of(*gc.scene()).neededAdsForStageUnlock = std::vector<int32_t>(30, 3);
        probe = &root.AddComponent<BoostProbe>();
        revenueButton = &scene->CreateObject("RevenueBoost", &root).AddComponent<RevenueBoostButton>();
        productionButton = &scene->CreateObject("ProductionBoost", &root).AddComponent<ProductionBoostButton>();
        auto& hudObject = scene->CreateObject("HUD", &root);
        hud = &hudObject.AddComponent<Interface>();
        // Both timers are wired before the scene starts, so that a boost restored at start-up has
        // a HUD timer to run.
        hud->BonusBoost.Timer = &HudTimer(hudObject, BonusType::Boost);
        hud->BonusSpeed.Timer = &HudTimer(hudObject, BonusType::Speed);
        if (hudBonusRunning) {
            BonusTimer& running = *hud->Preset(*hudBonusRunning).Timer;
            // The end time 7 is a marker: a second start by the restore would replace it with a
            // present-day count of Unix seconds.
            Bonuses::Of(*running.scene()).Start(running.MyType, 7);
        }
        scene->Start();
        return gc;
    }
    // Saving must come before OpenStore, which opens a new store object on the same file.
    // References and pointers from the earlier launch are dead once the scene is reset, so callers
    // go on with the returned controller.
    GameController& Relaunch() {
        scene.reset();
        store->Save();
        OpenStore();
        return Launch();
    }
    BonusTimer& HudTimer(engine::GameObject& parent, BonusType type) {
        auto& o = scene->CreateObject("Timer", &parent);
        auto& timer = o.AddComponent<BonusTimer>();
        timer.MyType = type;
        timer.TimerLabel = &scene->CreateObject("Label", &o).AddComponent<engine::Text>();
        timer.ProgressValue = &scene->CreateObject("Fill", &o).AddComponent<engine::Image>();
        // Done last, once the label and fill are attached, so the timer's object is inactive when
        // the scene starts.
        o.SetActive(false);
        return timer;
    }
    // A frame at the given local time.
    void FrameAt(int64_t ticks) {
        clock->SetLocalTicks(ticks);
        // The clock is set first so that the watching task sees the new time within this very
        // frame. The step stays 1/60 s however far the clock jumps, so a boost of 3600 s can end
        // in one frame only by comparing clock times, not by summing frame times.
        scene->Step(1.0f / 60);
    }
    int64_t Now() const { return clock->NowLocalTicks(); }
    // With 10,000,000 ticks to the second, 600 s is 6,000,000,000 ticks, which is more than 32
    // bits hold.
    static int64_t Seconds(double s) { return static_cast<int64_t>(std::llround(s * Clock::TicksPerSecond)); }
    // Gives "(none)" for a missing key and also for one holding an int, so HasKey is needed to
    // tell these apart.
    std::string Stored(PlayerPrefsNames key) const { return store->GetString(ToString(key), "(none)"); }
    // Meaningful only as a difference from an earlier count, since a launched scene may have other
    // tasks alive.
    size_t Tasks() { return scene->tasks().LiveTaskCount(); }
    BonusTimer& HudTimerOf(const Side& side) { return *hud->Preset(side.hudBonus).Timer; }
    BoostButton& ButtonOf(const Side& side) {
        return side.hudBonus == BonusType::Boost ? static_cast<BoostButton&>(*revenueButton) : *productionButton;
    }

    // Set before Launch to have that HUD bonus already running when the scene starts; empty means
    // none is.
    std::optional<BonusType> hudBonusRunning;
    // These four are owned by the scene and are valid only until it is reset or replaced.
    BoostProbe* probe = nullptr;
    Interface* hud = nullptr;
    RevenueBoostButton* revenueButton = nullptr;
    ProductionBoostButton* productionButton = nullptr;
};

class TimedBoostTest : public TimedBoostsFixture, public ::testing::WithParamInterface<Side> {};

TEST_P(TimedBoostTest, TimeAddedToAnIdleBoostRunsItUntilItsEndAndThenClearsIt) {
    const Side& s = GetParam();
    GameController& gc = Launch();
    // Set by hand to separate the live flag from the stored one: at the end the store gets 0 while
    // this stays true.
    gc.*s.second = true;
    const int64_t start = Now();
    const size_t tasks = Tasks();
    (gc.*s.add)(3600);
    const int64_t end = start + Seconds(3600);
    EXPECT_EQ((gc.*s.end)(), end);
    EXPECT_EQ(Stored(s.endKey), std::to_string(end));
    EXPECT_EQ(probe->Of(s), std::vector<bool>{true}) << "running before the event is delivered";
    EXPECT_EQ(Tasks(), tasks + 1);

    // One tick before the end the boost still runs, and the frame exactly at the end stops it, so
    // the end itself is excluded.
    FrameAt(end - 1);
    EXPECT_TRUE((gc.*s.boosted)());
    FrameAt(end);
    EXPECT_FALSE((gc.*s.boosted)());
    EXPECT_EQ((gc.*s.end)(), 0);
    EXPECT_EQ(Stored(s.endKey), "0");
    EXPECT_EQ(Stored(s.secondKey), "(none)") << "an int, not a text";
    EXPECT_TRUE(store->HasKey(ToString(s.secondKey)));
    // The default of -1 tells a written 0 from a value that was never stored.
    EXPECT_EQ(store->GetInt(ToString(s.secondKey), -1), 0);
    EXPECT_TRUE(gc.*s.second) << "the flag of this run stays";
    EXPECT_EQ(Tasks(), tasks);
    EXPECT_EQ(probe->Of(s).size(), 1u) << "ending raises nothing";
}

TEST_P(TimedBoostTest, TimeAddedWhileRunningExtendsItAndAfterTheEndStartsFromNow) {
    const Side& s = GetParam();
    GameController& gc = Launch();
    const int64_t start = Now();
    (gc.*s.add)(600);
    // Counted after the first add, so the watching task is already included and an extension must
    // leave the number unchanged.
    const size_t tasks = Tasks();
    FrameAt(start + Seconds(1));
    (gc.*s.add)(60);
    // The extension is added to the old end, not to the current time: 600 + 60 = 660 s from the
    // start, where counting from now would give 1 + 60 = 61 s.
    EXPECT_EQ((gc.*s.end)(), start + Seconds(660));
    EXPECT_EQ(Tasks(), tasks) << "no second task";
    EXPECT_EQ(probe->Of(s), (std::vector<bool>{true, true}));

    FrameAt(start + Seconds(600));
    EXPECT_TRUE((gc.*s.boosted)()) << "the old end no longer counts";
    FrameAt(start + Seconds(660));
    EXPECT_FALSE((gc.*s.boosted)());

    // The finished boost left no end to extend, so the next 30 s count from now and give 5030 s
    // from the start, not 690 s.
    const int64_t later = start + Seconds(5000);
    FrameAt(later);
    (gc.*s.add)(30);
    EXPECT_EQ((gc.*s.end)(), later + Seconds(30));
    EXPECT_TRUE((gc.*s.boosted)());
}

TEST_P(TimedBoostTest, AddedTimeIsRoundedToTheMillisecondAndKeptInsideTheCalendar) {
    const Side& s = GetParam();
    struct Case {
        float seconds;
        int64_t addedTicks;   // from now; -1: the calendar's last tick
        bool running;
    };
    // A millisecond is 10,000 ticks: 1.25 s is 1250 ms or 12,500,000 ticks, and 0.1234 s rounds to
    // 123 ms or 1,230,000 ticks.
    const Case cases[] = {
        {1.25f, 12'500'000, true},
        {0.1234f, 1'230'000, true},   // 123.4 ms
        {0.0004f, 0, false},          // under half a millisecond: over at once
        {3e38f, -1, true},
        {-1e30f, 0, false},           // before the calendar: unset, over at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The store outlives each scene, so without this the next launch would restore the end
        // saved by the case before, such as the calendar's last tick.
        store->DeleteAll();
        GameController& gc = Launch();
        const int64_t now = Now();
        (gc.*s.add)(c.seconds);
        if (c.running) {
            EXPECT_EQ((gc.*s.end)(), c.addedTicks < 0 ? Clock::MaxTicks : now + c.addedTicks);
        }
        // No frame is stepped after the add, so a boost that is over at once must have ended
        // within the call itself. Its event is still raised once.
        EXPECT_EQ((gc.*s.boosted)(), c.running);
        EXPECT_EQ(probe->Of(s).size(), 1u);
    }
}

TEST_P(TimedBoostTest, ALengthThatIsNotANumberIsRefusedAndChangesNothing) {
    const Side& s = GetParam();
    GameController& gc = Launch();
    // Infinity is refused, whereas the huge but finite 3e38 of the previous test is accepted and
    // clamped. Both values go to one controller, so the checks below cover what either might have
    // left behind.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW((gc.*s.add)(bad), std::invalid_argument);
    }
    EXPECT_EQ((gc.*s.end)(), 0);
    EXPECT_FALSE((gc.*s.boosted)());
    EXPECT_TRUE(probe->Of(s).empty());
    EXPECT_FALSE(store->HasKey(ToString(s.endKey)));
}

// ---- Start-up ---------------------------------------------------------------------------------

TEST_P(TimedBoostTest, AStoredEndIsRestoredAtStartWithTheHudBonus) {
    const Side& s = GetParam();
    const int64_t now = Now();
    struct Case {
        std::string stored;
        bool running;
        size_t events;
        bool hud;
        bool logged;
    };
    // "0" means no boost and is passed over quietly. An end in the past still raises the event and
    // starts the HUD bonus before it is cleared. The rejected texts include a number one tick past
    // the calendar, which still fits 64 bits, and one of twenty digits, which does not.
    const Case cases[] = {
        {"0", false, 0, false, false},
        {std::to_string(now + Seconds(1800)), true, 1, true, false},
        {std::to_string(now - Seconds(1800)), false, 1, true, false},
        {"abc", false, 0, false, true},
        {"", false, 0, false, true},
        {"-5", false, 0, false, true},
        {std::to_string(Clock::MaxTicks + 1), false, 0, false, true},
        {"99999999999999999999", false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored \"" + c.stored + "\"");
        store->DeleteAll();
        store->SetFloat(ToString(PlayerPrefsNames::Money), 42);
        store->SetString(ToString(s.endKey), c.stored);
        store->SetInt(ToString(s.secondKey), 1);
        log->Clear();
        GameController& gc = Launch();

        EXPECT_EQ((gc.*s.boosted)(), c.running);
        EXPECT_EQ(probe->Of(s).size(), c.events);
        EXPECT_EQ(HudTimerOf(s).BonusActived(), c.hud);
        if (c.hud) {
            // The HUD timer keeps Unix seconds while the store keeps local ticks, hence the
            // conversion. Parsing here cannot throw, because the cases that expect a HUD bonus
            // hold plain numbers.
            EXPECT_EQ(HudTimerOf(s).myEndTime(), clock->LocalTicksToUnixSeconds(std::stoll(c.stored)));
        }
        EXPECT_EQ(Stored(s.endKey), c.running ? c.stored : "0");
        // Only a boost that ends clears its second boost: one that ran out while closed is offered again.
        const bool secondKept = c.running || c.events == 0;
        // The expired end is the one case that raises an event without running, so its flag is
        // dropped both live and in the store. Rejected texts raise no event and keep the flag at
        // 1.
        EXPECT_EQ(gc.*s.second, secondKept);
        EXPECT_EQ(store->GetInt(ToString(s.secondKey)), secondKept ? 1 : 0);
        EXPECT_EQ(log->Entries().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_TRUE(Logged(engine::LogLevel::Error, s.parseError));
        }
        EXPECT_EQ(gc.Money(), 42) << "nothing else is lost";

        // A boost bought later in the run starts as usual.
        (gc.*s.add)(60);
        EXPECT_TRUE((gc.*s.boosted)());
    }
}

TEST_P(TimedBoostTest, ARunningHudBonusIsNotStartedAgain) {
    const Side& s = GetParam();
    store->SetString(ToString(s.endKey), std::to_string(Now() + Seconds(1800)));
    hudBonusRunning = s.hudBonus;   // the HUD's own saved bonus runs when the controller restores the boost
    GameController& gc = Launch();
    EXPECT_TRUE((gc.*s.boosted)());
    // The boost itself is restored, yet the marker end from Launch is untouched; a restart would
    // have set the time 1800 s ahead.
    EXPECT_EQ(HudTimerOf(s).myEndTime(), 7);
}

TEST_P(TimedBoostTest, ABoostLastsAcrossARestartAndEndsWhileTheGameIsClosed) {
    const Side& s = GetParam();
    GameController& gc = Launch();
    const int64_t end = Now() + Seconds(600);
    (gc.*s.add)(600);
    // The clock moves without a frame, so these 300 s pass as closed time. The saved end is an
    // absolute time, so the relaunched boost keeps the same end and has 300 s left.
    clock->SetLocalTicks(end - Seconds(300));
    GameController& second = Relaunch();
    EXPECT_TRUE((second.*s.boosted)());
    EXPECT_EQ((second.*s.end)(), end);

    clock->SetLocalTicks(end + Seconds(3600));
    GameController& third = Relaunch();
    EXPECT_FALSE((third.*s.boosted)());
    EXPECT_EQ(Stored(s.endKey), "0");
}

// The generator makes the side's name the test suffix, as in /Revenue. GoogleTest requires these
// names to be unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Boosts, TimedBoostTest, ::testing::Values(Revenue, Production),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The button checks ------------------------------------------------------------------------

class BoostButtonCheckTest : public TimedBoostsFixture {
protected:
    void Store(PlayerPrefsNames key, int64_t ticks) { store->SetString(ToString(key), std::to_string(ticks)); }
    // Marks both second boosts as taken, so that whether a button hides depends on the end times
    // and the level passed in. Must run before Launch, which reads the store.
    void StoreBoth(int64_t revenueEnd, int64_t productionEnd, int32_t level) {
        Store(PlayerPrefsNames::RevenueBoostEnd, revenueEnd);
        Store(PlayerPrefsNames::ProductionBoostEnd, productionEnd);
        store->SetInt(ToString(PlayerPrefsNames::SecondRevenueBoost), 1);
        store->SetInt(ToString(PlayerPrefsNames::SecondProductionBoost), 1);
        store->SetInt(ToString(PlayerPrefsNames::Level), level);
    }
};

TEST_F(BoostButtonCheckTest, ASecondBoostTakenHidesTheButtonOnlyWhileItsBoostStillRuns) {
    // The money boost still runs at start; the production boost ran out while the game was closed.
    StoreBoth(Now() + Seconds(600), Now() - Seconds(600), 3);
    // Start-up clears the expired production boost's second flag, so the check finds only the
    // revenue one still taken.
    Launch();
    EXPECT_FALSE(revenueButton->gameObject().activeSelf());
    EXPECT_TRUE(productionButton->gameObject().activeSelf()) << "a boost that ended offers its button again";
}

TEST_F(BoostButtonCheckTest, AButtonThatWakesAfterTheCheckHidesItselfUntilShownAgain) {
    StoreBoth(Now() + Seconds(600), Now() + Seconds(600), 3);
    Launch();
    // Added to a scene that has already started, so the button wakes after the controller's check
    // and has to learn of the withdrawal by itself.
    auto& late = scene->CreateObject("LateRevenueBoost").AddComponent<RevenueBoostButton>();
    EXPECT_FALSE(late.gameObject().activeSelf()) << "the second boost was taken before it woke";
    EXPECT_FALSE(scene->CreateObject("LateProductionBoost").AddComponent<ProductionBoostButton>().gameObject().activeSelf());
    late.SetActiveTrue();
    EXPECT_TRUE(late.gameObject().activeSelf());
    auto& later = scene->CreateObject("LaterRevenueBoost").AddComponent<RevenueBoostButton>();
    EXPECT_TRUE(later.gameObject().activeSelf()) << "shown again: the withdrawal is over";
}

TEST_F(BoostButtonCheckTest, AtLevelOneTheChecksWaitForTheLevelUpToTwoAndThenLeave) {
    StoreBoth(Now() + Seconds(600), Now() + Seconds(600), 1);
    GameController& gc = Launch();
    EXPECT_TRUE(revenueButton->gameObject().activeSelf());
    EXPECT_TRUE(productionButton->gameObject().activeSelf());
    // Taken while both checks are still waiting, so the final count must be lower by exactly those
    // two.
    const size_t subscribers = Events::LevelUp.Count();

    // Raises the level from 1 to 2, which is what the two waiting checks need before they hide
    // their buttons.
    gc.LevelUp();
    // The money check leaves the list during the raise; the production check after it still runs.
    EXPECT_FALSE(revenueButton->gameObject().activeSelf());
    EXPECT_FALSE(productionButton->gameObject().activeSelf());
    EXPECT_EQ(Events::LevelUp.Count(), subscribers - 2);
}

}  // namespace

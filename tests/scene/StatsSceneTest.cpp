// The player's statistics in the real game scene over a scripted advert SDK: the figures grow
// with play, keep across restarts on the real store file, and a bad stored figure reads as 0.
#include <gtest/gtest.h>

#include <string>

#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Game/GameController.h"
#include "game/DigitFormat.h"
#include "game/Stats/PlayStats.h"
#include "game/Stats/StatsPanel.h"
#include "game/UI/Buttons/BonusCoffeeButton.h"
#include "game/UI/Interface.h"
#include "engine/ui/Text.h"
#include "AdsSceneFixture.h"

namespace {

// Plays the real scene over a scripted advert SDK and compares the statistics component with what
// the game itself reports. StartFastGame writes a quick first stage and starts a run; the tests
// then play, tap and watch adverts, and read the figures through Stats or as text on the panel.
// Restarts drop the event system and the scene, save the store and open its file anew, so figures
// can only come back from disk. Tap also checks that nothing covers its target, which makes the
// order of pop-ups matter.
class StatsSceneTest : public AdsSceneFixture {
protected:
    // A returning player whose first stage fills and rides fast.
    void StartFastGame(int32_t level = 1) {
        // Written before the game starts, so that the run begins with this one fast machine.
        WriteText(folder / "CoffeeFactory",
                  R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]})");
        StartGame(level);
    }
    // Looked up on every call, so after a restart it gives the new scene's component and not one
    // that is gone.
    PlayStats& Stats() { return *At("Canvas/Stats").GetComponent<PlayStats>(); }
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = scene->FindByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A tap as a finger lands it: it must reach the object itself.
    void Tap(const std::string& path) {
        EXPECT_EQ(events->Tap(At(path)), &At(path)) << path;
        Frames(1);
    }
    // Each row of the panel keeps its text in a child named Value; this is the text as the player
    // reads it.
    std::string Shown(const std::string& row) {
        return At("Canvas/Statistics/Panel/" + row + "/Value").GetComponent<engine::Text>()->text();
    }
    // Counts lines that contain the key anywhere, so the wording around it may change freely.
    int LinesAbout(const std::string& key) const {
        int n = 0;
        for (const auto& e : log->Entries()) n += e.line.find(key) != std::string::npos;
        return n;
    }
    CoffeeMachine& Machine1() { return *CoffeeFactory::Instance()->Machine(ResourceTypes::Resource1); }
};

TEST_F(StatsSceneTest, CupsMoneyAndPlayTimeGrowWithPlayAndTheClockStopsWithoutFocus) {
    StartFastGame();
    GameController& gc = *GameController::Instance();
    // The figures are compared with their values here and not with 0, because the start has
    // already run some frames.
    const double startMoney = gc.Money();
    const double startTime = Stats().PlayTime();
    // 1800 steps of a sixtieth of a second, or 30 seconds of play.
    Frames(60 * 30);
    EXPECT_GT(gc.CupsCount(), 5u);
    EXPECT_EQ(Stats().CupsServed(), gc.CupsCount()) << "every cup that rode this run";
    EXPECT_GT(Stats().MoneyEarned(), 0);
    EXPECT_DOUBLE_EQ(Stats().MoneyEarned(), gc.Money() - startMoney) << "nothing was spent";
    EXPECT_NEAR(Stats().PlayTime() - startTime, 30.0, 0.01);

    // Spending is no earning; a reward is.
    const double earned = Stats().MoneyEarned();
    // Empties the purse: spending must not pull the earned figure down.
    gc.MinusMoney(gc.Money());
    EXPECT_DOUBLE_EQ(Stats().MoneyEarned(), earned);
    gc.AddMoney(500, false);
    EXPECT_DOUBLE_EQ(Stats().MoneyEarned(), earned + 500);

    // Unfocused or minimised, the play time stands still while the game goes on.
    const double played = Stats().PlayTime();
    const uint64_t cups = Stats().CupsServed();
    // Focus and pause are tried one after the other, 10 seconds each. None of those 20 seconds may
    // count, and the 60 frames after both are lifted add exactly one second.
    scene->SendApplicationFocus(false);
    Frames(600);
    scene->SendApplicationFocus(true);
    scene->SendApplicationPause(true);
    Frames(600);
    EXPECT_DOUBLE_EQ(Stats().PlayTime(), played);
    EXPECT_GT(Stats().CupsServed(), cups) << "cups still count";
    scene->SendApplicationPause(false);
    Frames(60);
    EXPECT_NEAR(Stats().PlayTime(), played + 1, 0.01);
}

TEST_F(StatsSceneTest, UpgradesLevelsStagesAdvertsAndBonusesCountOnlyWhenTheyHappen) {
    StartFastGame();
    GameController& gc = *GameController::Instance();
    // A fresh game already stands at level 1 with one stage open, so these two figures start at 1
    // and not at 0.
    EXPECT_EQ(Stats().HighestLevel(), 1);
    EXPECT_EQ(Stats().StagesOpened(), 1);

    // A bonus cup tapped on the belt; its pop-up is closed with the back key.
    BonusCoffeeButton* bonus = nullptr;
    // Waits for the first bonus cup, giving up after about 333 seconds of game time.
    for (int f = 0; f < 20000 && !bonus; ++f) {
        Frames(1);
        bonus = scene->Roots().front()->GetComponentInChildren<BonusCoffeeButton>();
    }
    ASSERT_TRUE(bonus);
    Frames(10);
    Tap(bonus->gameObject().Path());
    EXPECT_EQ(Stats().BonusesTaken(), 1u);
    // The pop-up has to go before the next steps, as it would take the taps meant for the stage's
    // buttons.
    EXPECT_TRUE(events->Cancel());
    Frames(1);

    // Two adverts open stage 2; one closed early pays nothing and counts nothing.
    Watch(2, false);
    EXPECT_EQ(Stats().AdvertsWatched(), 0u);
    Watch(2);
    Watch(2);
    EXPECT_EQ(Stats().AdvertsWatched(), 2u);
    EXPECT_EQ(Stats().StagesOpened(), 2);

    // A HUD offer taken with an advert: a bonus, and an advert.
    Interface* hud = Interface::Instance();
    // Gives the HUD up to 3600 frames, one minute of game time, to make an offer.
    for (int i = 0; i < 60 * 60 && !hud->Offer(); ++i) Frames(1);
    ASSERT_TRUE(hud->Offer());
    // Indexed by the offer's enum value, so these names must stay in the order of that enum.
    const char* names[] = {"Cups", "Boost", "Rush", "Speed"};
    Tap(std::string("Canvas/HUD/Offer") + names[static_cast<int>(*hud->Offer())]);
    // The advert's whole course in the order the SDK reports it: shown, reward earned, closed. The
    // second of frames after it gives the bonus time to start.
    sdk->Displayed();
    sdk->Reward();
    sdk->Hidden();
    Frames(60);
    // One bonus from the cup and one from this offer make 2; the two stage adverts and this one
    // make 3.
    EXPECT_EQ(Stats().BonusesTaken(), 2u);
    EXPECT_EQ(Stats().AdvertsWatched(), 3u);

    // Level-ups and upgrades come last: their pop-ups would lie over the buttons above.
    gc.AddMoney(1e6f, false);
    Machine1().UpRevenue();
    Machine1().UpReloadSpeed();
    EXPECT_EQ(Stats().UpgradesBought(), 2u);
    // With the purse empty the next upgrade is refused, and the count must stay at 2.
    gc.MinusMoney(gc.Money());
    Machine1().UpRevenue();   // refused: no money
    EXPECT_EQ(Stats().UpgradesBought(), 2u);

    gc.LevelUp();
    gc.LevelUp();
    Frames(1);
    // Two level-ups from level 1 reach 3.
    EXPECT_EQ(Stats().HighestLevel(), 3);
}

TEST_F(StatsSceneTest, TheFiguresSurviveARestartOnTheStoreFileAndGoOnFromThere) {
    StartFastGame(4);
    GameController::Instance()->AddMoney(1e6f, false);
    Machine1().UpRevenue();
    Frames(60 * 20);
    // Taken before quitting, to be compared with what the file gives back.
    const double playTime = Stats().PlayTime(), money = Stats().MoneyEarned();
    const uint64_t cups = Stats().CupsServed();
    ASSERT_GT(cups, 0u);

    // Quit as the host does; what the next start reads is on the file.
    events.reset();
    // The scene goes before the save, so anything its objects still store on their way out reaches
    // the file.
    scene.reset();
    store->Save();
    // A new store object on the same file, so nothing can be answered from memory.
    UseStore(std::make_shared<engine::KeyValueStore>(storePath));
    // Exact equality on purpose: the stored text must give back every digit of the number.
    EXPECT_EQ(PlayStats::ReadAmount(PlayStats::PlayTimeKey), playTime) << "fractions of a second too";
    EXPECT_EQ(PlayStats::ReadCount(PlayStats::CupsServedKey), cups);
    EXPECT_EQ(PlayStats::ReadAmount(PlayStats::MoneyEarnedKey), money);
    EXPECT_EQ(PlayStats::ReadCount(PlayStats::UpgradesBoughtKey), 1u);
    EXPECT_EQ(PlayStats::ReadCount(PlayStats::HighestLevelKey), 4u);

    Launch();
    Frames(60 * 5);
    EXPECT_GT(Stats().CupsServed(), cups);
    EXPECT_GT(Stats().MoneyEarned(), money);
    EXPECT_EQ(Stats().UpgradesBought(), 1u);
    // 300 frames are 5 seconds, and the two frames of the launch itself add 2/60.
    EXPECT_NEAR(Stats().PlayTime(), playTime + 5 + 2.0 / 60, 0.01) << "the new run's frames add to it";
    // The game's own keys are untouched by ours.
    engine::KeyValueStore reopened(storePath);
    for (const auto& e : reopened.Entries()) {
        // A search that may only begin at position 0 is a test for the prefix.
        if (e.key.rfind("Stats.", 0) == 0) {
            EXPECT_EQ(e.type, engine::KeyValueStore::Type::String) << e.key;
        }
    }
}

TEST_F(StatsSceneTest, ABadStoredFigureReadsAsZeroWithOneLogLineAndTheOthersAreKept) {
    // One bad figure: the key, what is stored there, how to read the figure from the component,
    // and the value it must show.
    struct Case {
        const char* key;
        const char* text;   // null: an int of 5 in the key
        // A plain function pointer, which the lambdas below fit because they capture nothing.
        // Counts and amounts both come back as double, so one table holds them all.
        double (*figure)(const PlayStats&);
        double expected;
    };
    auto cups = [](const PlayStats& s) { return static_cast<double>(s.CupsServed()); };
    auto money = [](const PlayStats& s) { return s.MoneyEarned(); };
    auto time = [](const PlayStats& s) { return s.PlayTime(); };
    auto level = [](const PlayStats& s) { return static_cast<double>(s.HighestLevel()); };
    auto upgrades = [](const PlayStats& s) { return static_cast<double>(s.UpgradesBought()); };
    const Case cases[] = {
        {PlayStats::CupsServedKey, "lots", cups, 0},
        {PlayStats::CupsServedKey, "-3", cups, 0},
        {PlayStats::CupsServedKey, " 3", cups, 0},
        {PlayStats::CupsServedKey, "3.5", cups, 0},
        {PlayStats::CupsServedKey, "", cups, 0},
        {PlayStats::CupsServedKey, "18446744073709551616", cups, 0},   // one past 64 bits
        {PlayStats::MoneyEarnedKey, "nan", money, 0},
        {PlayStats::MoneyEarnedKey, "inf", money, 0},
        {PlayStats::MoneyEarnedKey, "-1", money, 0},
        {PlayStats::MoneyEarnedKey, "1e400", money, 0},
        {PlayStats::PlayTimeKey, "1e300", time, 0},
        // A mark beyond the game's 32-bit levels gives way to the level reached now.
        {PlayStats::HighestLevelKey, "2147483648", level, 2},
        {PlayStats::UpgradesBoughtKey, nullptr, upgrades, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.text ? c.text : "int 5"));
        // The last case's scene is taken down before the store is wiped, so it cannot write its
        // figures into the new case.
        events.reset();
        scene.reset();
        store->DeleteAll();
        // A good figure beside the bad one: it must still read 7 afterwards, so one bad value does
        // not reset the rest.
        store->SetString(PlayStats::BonusesTakenKey, "7");
        if (c.text) {
            store->SetString(c.key, c.text);
        } else {
            // The right key with the wrong type. The 5 must not be taken over; the figure reads 0.
            store->SetInt(c.key, 5);
        }
        store->Save();
        UseStore(std::make_shared<engine::KeyValueStore>(storePath));
        // This is where the 2 expected for the highest level comes from: the mark 2147483648 is
        // one past the largest 32-bit level, so the current level stands instead.
        store->SetInt("Level", 2);
        // Cleared just before the launch, because the launch is what reads the bad figure and logs
        // its line.
        log->Clear();
        Launch();
        // Two frames of play time are about 0.033 seconds, which the tolerance of 0.05 lets
        // through.
        EXPECT_NEAR(c.figure(Stats()), c.expected, 0.05) << "the start's own two frames aside";
        EXPECT_EQ(LinesAbout(c.key), 1);
        EXPECT_EQ(Stats().BonusesTaken(), 7u);
    }
    // A good amount reads back as written, quietly.
    store->SetString(PlayStats::MoneyEarnedKey, "1234.5");
    log->Clear();
    EXPECT_EQ(PlayStats::ReadAmount(PlayStats::MoneyEarnedKey), 1234.5);
    EXPECT_EQ(LinesAbout("Stats."), 0);
}

TEST_F(StatsSceneTest, TheSettingsEntryOpensAModalWithLiveFiguresThatTheBackKeyClosesFirst) {
    StartFastGame(3);
    Tap("Canvas/HUD/SettingsButton");
    Tap("Canvas/Settings/Panel/Statistics");
    engine::GameObject& window = At("Canvas/Statistics");
    ASSERT_TRUE(window.activeSelf());
    EXPECT_EQ(window.GetSiblingIndex() + 1, static_cast<int>(window.parent()->childCount())) << "over the settings";
    // Aimed at a button of the settings below. The hit may be a part of the statistics window, so
    // the loop climbs to the window itself.
    const engine::GameObject* hit = events->Tap(At("Canvas/Settings/Panel/Done"));
    while (hit && hit != &window) hit = hit->parent();
    EXPECT_EQ(hit, &window) << "it takes the tap meant for the settings under it";

    // 65 seconds, to carry the play time past a minute so that its text has a minutes part.
    Frames(60 * 65);
    // No frame runs between reading the labels and the component, so both tell of the same moment.
    const PlayStats& s = Stats();
    EXPECT_EQ(Shown("PlayTime"), StatsPanel::FormatPlayTime(s.PlayTime()));
    EXPECT_NE(Shown("PlayTime").find(" min "), std::string::npos) << Shown("PlayTime");
    EXPECT_EQ(Shown("CupsServed"), std::to_string(s.CupsServed()));
    EXPECT_EQ(Shown("MoneyEarned"), DigitFormat::Short(s.MoneyEarned()));
    EXPECT_EQ(Shown("HighestLevel"), "3");
    EXPECT_EQ(Shown("StagesOpened"), "1");

    EXPECT_TRUE(events->Cancel());
    EXPECT_FALSE(window.activeSelf());
    EXPECT_TRUE(At("Canvas/Settings").activeSelf()) << "the back key closes the top panel only";
    // Each back key closes one layer, so the settings need a second press.
    EXPECT_TRUE(events->Cancel());
    EXPECT_FALSE(At("Canvas/Settings").activeSelf());

    for (const char* close : {"Canvas/Statistics/Panel/Close", "Canvas/Statistics/Panel/Done"}) {
        Tap("Canvas/HUD/SettingsButton");
        Tap("Canvas/Settings/Panel/Statistics");
        Tap(close);
        EXPECT_FALSE(window.activeSelf()) << close;
        EXPECT_TRUE(At("Canvas/Settings").activeSelf()) << close;
        // The settings are closed at the end of each pass, since they would cover the gear that
        // the next pass taps.
        Tap("Canvas/Settings/Panel/Done");
    }
}

}  // namespace

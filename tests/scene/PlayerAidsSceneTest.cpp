// The player aids in the real game scene: the settings rows that keep them, what a player's taps
// and keys do.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "GameSceneFixture.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/State/Stages.h"
#include "game/State/Wallet.h"
#include "game/Stats/IncomeMeter.h"
#include "game/UI/PopupCheck.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "scene/GameScene.h"

namespace {

class PlayerAidsSceneTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
    }

    // A launch of the game on the test's store file; `before` may change the store first.
    void Launch() { StartScene([&] { ReopenStore(); }); }
    void Key(engine::KeyCode key) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Key;
        e.key = key;
        events->Dispatch(e);
        Frames(1);
    }
    bool Open(const std::string& path) { return At(path).activeInHierarchy(); }
    bool OnTop(const std::string& path) {
        engine::GameObject& o = At(path);
        return o.GetSiblingIndex() + 1 == static_cast<int>(o.parent()->childCount());
    }
    // What the store file holds, read afresh: the value a crash right now would keep.
    int32_t Stored(const std::string& key, int32_t otherwise) {
        return engine::KeyValueStore(storePath).GetInt(key, otherwise);
    }
};

TEST_F(PlayerAidsSceneTest, TheBatterySaverSwitchStartsOffFlipsOnATapAndIsKeptAtOnce) {
    const std::string row = "Canvas/Settings/Panel/BatterySaver/Switch";
    Launch();
    Tap("Canvas/HUD/SettingsButton");
    EXPECT_FALSE(At(row + "/On").activeSelf());
    EXPECT_TRUE(At(row + "/Off").activeSelf());
    EXPECT_EQ(Tap(row), &At(row)) << "nothing lies over the switch";
    EXPECT_TRUE(At(row + "/On").activeSelf());
    EXPECT_FALSE(At(row + "/Off").activeSelf());
    EXPECT_EQ(Stored("BatterySaver", -1), 1);

    Launch();
    Tap("Canvas/HUD/SettingsButton");
    EXPECT_TRUE(At(row + "/On").activeSelf()) << "the next run shows what was kept";
    Tap(row);
    EXPECT_EQ(Stored("BatterySaver", -1), 0);
    EXPECT_FALSE(At(row + "/On").activeSelf());
}

TEST_F(PlayerAidsSceneTest, F1OrAQuestionMarkOpensTheHelpOnTopAndTheKeyOrEscapeOrCloseShutsIt) {
    Launch();
    const std::string help = "Canvas/Help";
    EXPECT_FALSE(Open(help));
    Key(engine::KeyCode::F1);
    ASSERT_TRUE(Open(help));
    EXPECT_TRUE(OnTop(help));
    EXPECT_EQ(At(help + "/Panel/FullScreen/Input").GetComponent<engine::Text>()->text(), "F11");
    // Modal: a click on the floor lands on the help's dimmer.
    engine::GameObject* hit = Tap("Canvas/Floor/Viewport/Content/Stage1/Open/Machine");
    while (hit && hit != &At(help)) hit = hit->parent();
    EXPECT_EQ(hit, &At(help));
    Key(engine::KeyCode::F1);
    EXPECT_FALSE(Open(help)) << "the key closes it again";

    Key(engine::KeyCode::Question);
    EXPECT_TRUE(Open(help));
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Open(help));
    for (const char* close : {"Close", "Done"}) {
        Key(engine::KeyCode::F1);
        Tap(help + "/Panel/" + close);
        EXPECT_FALSE(Open(help)) << close;
    }
}

TEST_F(PlayerAidsSceneTest, TheHelpNeverOpensOverAnotherPopUpAndTheRatePromptWaitsForIt) {
    Launch();
    Tap("Canvas/HUD/SettingsButton");
    Key(engine::KeyCode::F1);
    EXPECT_FALSE(Open("Canvas/Help")) << "not over the settings";
    Tap("Canvas/Settings/Panel/Statistics");
    Key(engine::KeyCode::F1);
    EXPECT_FALSE(Open("Canvas/Help")) << "not over the statistics";
    Key(engine::KeyCode::Escape);
    Key(engine::KeyCode::Escape);
    ASSERT_FALSE(Open("Canvas/Settings"));
    Key(engine::KeyCode::F1);
    EXPECT_TRUE(Open("Canvas/Help")) << "once they are closed";

    // The open help counts as a pop-up for what opens by itself.
    EXPECT_TRUE(PopupCheck::AnyOpen(*scene));
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(PopupCheck::AnyOpen(*scene));
}

TEST_F(PlayerAidsSceneTest, TheTextSizeButtonCyclesTheSizesKeepsThemAndGrowsEveryLabel) {
    const std::string button = "Canvas/Settings/Panel/TextSize/Button";
    const auto size = [&](const std::string& path) { return At(path).GetComponent<engine::Text>()->Fitted({2000, 2000}).fontSize; };
    Launch();
    Tap("Canvas/HUD/SettingsButton");
    const float title = size("Canvas/Settings/Panel/Title");
    EXPECT_EQ(At(button + "/Label").GetComponent<engine::Text>()->text(), "100 %");
    for (const int expected : {125, 150, 100}) {
        SCOPED_TRACE(expected);
        if (expected == 100) {
            Launch();   // the next run starts at the stored size
            Tap("Canvas/HUD/SettingsButton");
            EXPECT_EQ(At(button + "/Label").GetComponent<engine::Text>()->text(), "150 %");
            EXPECT_FLOAT_EQ(size("Canvas/Settings/Panel/Title"), title * 1.5f);
        }
        Tap(button);
        EXPECT_EQ(Stored("TextSize", 0), expected);
        EXPECT_EQ(At(button + "/Label").GetComponent<engine::Text>()->text(), std::to_string(expected) + " %");
        EXPECT_FLOAT_EQ(size("Canvas/Settings/Panel/Title"), title * static_cast<float>(expected) / 100);
    }
    store->SetInt("TextSize", 175);
    store->Save();
    Launch();
    EXPECT_FLOAT_EQ(size("Canvas/Settings/Panel/Title"), title) << "an unknown size reads as 100 %";
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "TextSize 175 is not 100, 125 or 150; the text stays at 100 %"));
}

// Start and end times of the stored boosts, in local ticks, and of the HUD's bonuses, in Unix seconds.
struct Away {
    int64_t seconds;
    bool shows;
    const char* away;
};

TEST_F(PlayerAidsSceneTest, TheWelcomeBackShowsAfterTenMinutesAwayOnlyAndSaysNothingOfMoney) {
    const Away cases[] = {
        {599, false, ""},
        {600, true, "You were away for 10 min."},
        {2 * 3600 + 7 * 60 + 5, true, "You were away for 2 h 07 min."},
        {3 * 86400 + 5 * 3600, true, "You were away for 3 days 5 h."},
        {-3600, false, ""},   // the clock was put back
    };
    for (const Away& c : cases) {
        SCOPED_TRACE(c.seconds);
        store->SetString("LastPlay", std::to_string(clock->NowLocalTicks() - c.seconds * engine::Clock::TicksPerSecond));
        store->Save();
        Launch();
        EXPECT_EQ(Open("Canvas/WelcomeBack"), c.shows);
        if (!c.shows) continue;
        EXPECT_TRUE(OnTop("Canvas/WelcomeBack"));
        EXPECT_EQ(At("Canvas/WelcomeBack/Panel/Away").GetComponent<engine::Text>()->text(), c.away);
        EXPECT_TRUE(Open("Canvas/WelcomeBack/Panel/None")) << "nothing ran";
        for (const char* row : {"MoneyBoost", "SpeedBoost", "CupsBonus", "RushBonus"})
            EXPECT_FALSE(Open(std::string("Canvas/WelcomeBack/Panel/") + row)) << row;
        for (const auto* t : At("Canvas/WelcomeBack").GetComponentsInChildren<engine::Text>(true)) {
            EXPECT_EQ(t->text().find('$'), std::string::npos) << t->text();
            EXPECT_EQ(t->text().find("money"), std::string::npos) << t->text();
        }
        // A click anywhere closes it; the next launch, just after, shows none.
        events->Click({540, 300});
        Frames(1);
        EXPECT_FALSE(Open("Canvas/WelcomeBack"));
        clock->AdvanceSeconds(5);
    }
}

TEST_F(PlayerAidsSceneTest, TheWelcomeBackNamesTheBoostsAndBonusesThatEndedAwayOrStillRunAndEscapeClosesIt) {
    const int64_t now = clock->NowLocalTicks(), tick = engine::Clock::TicksPerSecond;
    const int64_t unixNow = clock->NowUnixSeconds();
    store->SetString("LastPlay", std::to_string(now - 1800 * tick));
    // Money x2 started 40 minutes ago, runs 20 more; Speed x2 ended 29 minutes ago, after the
    // player left; the rush bonus ended before the player left, the cups bonus while away.
    store->SetString("RevenueBoostStart", std::to_string(now - 2400 * tick));
    store->SetString("RevenueBoostEnd", std::to_string(now + 1200 * tick));
    store->SetString("RevenueBoosted", "True");
    store->SetString("ProductionBoostStart", std::to_string(now - 1860 * tick));
    store->SetString("ProductionBoostEnd", std::to_string(now - 1740 * tick));
    store->SetString("EndBonusRushTime", std::to_string(unixNow - 1900));
    store->SetString("EndBonusCupTime", std::to_string(unixNow - 1790));
    store->Save();
    Launch();
    ASSERT_TRUE(Open("Canvas/WelcomeBack"));
    const auto text = [&](const char* row) {
        const std::string path = std::string("Canvas/WelcomeBack/Panel/") + row;
        return Open(path) ? At(path).GetComponent<engine::Text>()->text() : std::string("(hidden)");
    };
    EXPECT_EQ(text("Away"), "You were away for 30 min.");
    EXPECT_EQ(text("MoneyBoost"), "Money x2 still runs: 20 min left.");
    EXPECT_EQ(text("SpeedBoost"), "Speed x2 ended while you were away.");
    EXPECT_EQ(text("CupsBonus"), "CUPS ended while you were away.");
    EXPECT_EQ(text("RushBonus"), "(hidden)");
    EXPECT_EQ(text("None"), "(hidden)");
    Key(engine::KeyCode::F1);
    EXPECT_FALSE(Open("Canvas/Help")) << "not over the welcome";
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Open("Canvas/WelcomeBack"));
}

TEST_F(PlayerAidsSceneTest, TheWelcomeBackWaitsForThePopUpOpenAtStart) {
    store->SetString("LastPlay", std::to_string(clock->NowLocalTicks() - 3600 * engine::Clock::TicksPerSecond));
    store->SetInt("Level", 3);   // a status not announced yet opens its window at start
    store->Save();
    events.reset();
    NewScene();
    UseStore(std::make_shared<engine::KeyValueStore>(storePath));
    scene::BuildGameScene(*scene, {});
    events = std::make_unique<engine::EventSystem>(*scene);
    scene->Start();
    Frames(3);
    ASSERT_TRUE(Open("Canvas/StatusWindow"));
    EXPECT_FALSE(Open("Canvas/WelcomeBack")) << "it waits";
    Tap("Canvas/StatusWindow/Panel/Close");
    Frames(1);
    EXPECT_TRUE(Open("Canvas/WelcomeBack"));
}

TEST_F(PlayerAidsSceneTest, AnUpgradeTipTellsWhenTheIncomeOfTheLastSecondsPaysForItsPrice) {
    // Stage 1's revenue at level 10: the next costs $527. No cup pays in the first seconds of a first
    // launch, so the income is what the test announces.
    {
        std::ofstream file(folder / "CoffeeFactory");
        file << R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":10,"conveyorLevel":1,)"
                R"("productionLevel":1,"reloadLevel":1}]})";
    }
    Launch();
    const std::string tip = "Canvas/UpgradeTip/Panel";
    const engine::Rect button = At("Canvas/Floor/Viewport/Content/Stage1/Open/RevenueUp").transform().WorldRect();
    events->MoveTo({button.x + button.width / 2, button.y + button.height / 2});
    Frames(1);
    ASSERT_TRUE(Open(tip));
    EXPECT_EQ(At(tip + "/Improvement").GetComponent<engine::Text>()->text(), "Revenue per cup: $20 \u2192 $22");
    EXPECT_FALSE(Open(tip + "/Affordable")) << "no income yet";

    // $30 a second: a cup of $30 at the end of each of six seconds.
    StageState& stage1 = Stages::Of(*scene).At(ResourceTypes::Resource1);
    for (int second = 0; second < 6; ++second) {
        Frames(60);
        stage1.CupPaid.Raise(30);
    }
    Frames(1);
    const auto* meter = At("Canvas/UpgradeTip").GetComponent<IncomeMeter>();
    // Counted from the scene's first frame: 364 frames.
    ASSERT_NEAR(meter->PerSecond(), 180 / (364 / 60.0), 1e-3);
    ASSERT_EQ(Wallet::Of(*scene).money, 0.0f) << "a real cup paid meanwhile";
    ASSERT_TRUE(Open(tip + "/Affordable"));
    // 527 / 29.7 = 17.8 s, rounded up.
    EXPECT_EQ(At(tip + "/Affordable").GetComponent<engine::Text>()->text(), "Affordable in about 0:18");

}

}  // namespace

// The game's sounds in the real scene: what a player does and what they hear, the two sound
// switches, and the rate limit of paying cups on a full floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AdsSceneFixture.h"
#include "game/AdsController.h"
#include "game/UI/BonusButton.h"
#include "game/UI/Interface.h"
#include "engine/services/HostServices.h"

namespace {

using Strings = std::vector<std::string>;

class SoundSceneTest : public AdsSceneFixture {
protected:
    // The sounds an action makes, without the cups that happen to pay meanwhile.
    Strings Heard(const std::function<void()>& action) {
        sound->played.clear();
        action();
        Strings names = sound->Names();
        std::erase(names, "cup_paid");
        return names;
    }
    int CupSounds() const {
        const Strings names = sound->Names();
        return static_cast<int>(std::count(names.begin(), names.end(), "cup_paid"));
    }
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = scene->FindByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void Tap(const std::string& path) {
        BringIntoView(At(path));
        const engine::GameObject* hit = events->Tap(At(path));
        EXPECT_EQ(hit, &At(path)) << path << " hit " << (hit ? hit->name : "nothing");
    }
    void WriteFactory(int openStages, int levels) {
        std::string json = R"({"coffeeMachines":[)";
        for (int i = 0; i < 30; ++i) {
            const int level = i < openStages ? levels : 1;
            json += (i ? "," : "") + std::string(R"({"state":)") + (i < openStages ? "1" : "0") +
                    R"(,"resourceType":)" + std::to_string(i) + R"(,"revenueLevel":1,"conveyorLevel":)" +
                    std::to_string(level) + R"(,"productionLevel":)" + std::to_string(level) +
                    R"(,"reloadLevel":)" + std::to_string(level) + "}";
        }
        WriteText(folder / "CoffeeFactory", json + "]}");
    }
};

TEST_F(SoundSceneTest, EachThingThePlayerDoesMakesItsSound) {
    store->SetFloat("Money", 1e6f);
    StartGame(3);
    GameController& gc = *GameController::Instance();
    const std::string stage1 = "Canvas/Floor/Viewport/Content/Stage1/Open/";

    EXPECT_EQ(Heard([&] { Tap(stage1 + "ProductionUp"); }), Strings{"upgrade"});
    EXPECT_EQ(Heard([&] { Tap("Canvas/Floor/Viewport/Content/Stage2/LockPart/UnlockButton"); }),
              Strings{"stage_unlock"});

    // The level bar's star levels up and opens the level-up pop-up, whose reward pays.
    gc.AddMoney(static_cast<float>(GameController::GetLevelGoal(3)), true);
    Frames(1);
    EXPECT_EQ(Heard([&] { Tap("Canvas/HUD/LevelBar/Fill/LevelUpButton"); }), Strings{"level_up"});
    Frames(1);
    EXPECT_EQ(Heard([&] { Tap("Canvas/Widgets/LevelUp/Panel/Collect"); }), Strings{"reward_paid"});
    Frames(1);

    // The x3 button's advert: its overlay opening, the reward it pays as soon as it is earned, the
    // overlay closing.
    Frames(1);
    EXPECT_EQ(Heard([&] {
                  Tap("Canvas/HUD/AdsButton/Button");
                  sdk->Displayed();
                  sdk->Reward();
                  sdk->Hidden();
                  Frames(2);
              }),
              (Strings{"advert_opened", "reward_paid", "advert_closed"}));

    // A timed boost paid for with an advert starts with its sound once the advert has closed.
    sdk->Loaded();
    Frames(1);
    EXPECT_EQ(Heard([&] {
                  Tap("Canvas/BoostBar/RevenueBoost");
                  sdk->Displayed();
                  sdk->Reward();
                  sdk->Hidden();
                  Frames(2);
              }),
              (Strings{"advert_opened", "advert_closed", "bonus_started"}));

    // A bonus taken from its offer starts with its sound, half a second after the advert.
    BonusButton* rush = Interface::Instance()->Preset(BonusType::Rush).Button.Get();
    ASSERT_NE(rush, nullptr);
    EXPECT_EQ(Heard([&] {
                  rush->GetBonusCallback(false);
                  Frames(40);
              }),
              Strings{});
    EXPECT_EQ(Heard([&] {
                  rush->GetBonusCallback(true);
                  Frames(40);
              }),
              Strings{"bonus_started"});

    // Full cups riding off the screen pay with a soft tick.
    sound->played.clear();
    const float before = gc.Money();
    for (int i = 0; i < 600 && gc.Money() == before; ++i) Frames(1);
    ASSERT_GT(gc.Money(), before);
    EXPECT_EQ(CupSounds(), 1);
}

TEST_F(SoundSceneTest, WhatFailsOrIsRefusedIsSilent) {
    StartGame(1, false);
    GameController::Instance()->SetMoney(0);
    // No money for the upgrade; no advert to unlock a stage with.
    EXPECT_EQ(Heard([&] {
                  CoffeeFactory::Instance()->Machine(ResourceTypes::Resource1)->UpProductionSpeed();
                  Tap("Canvas/Floor/Viewport/Content/Stage2/LockPart/UnlockForAdsButton");
                  Frames(1);
              }),
              Strings{});
    EXPECT_EQ(CoffeeFactory::Instance()->Machine(ResourceTypes::Resource1)->coffeeMachine->productionLevel, 1);
    // An advert closed before its end pays nothing, and rings only its overlay.
    sdk->ready = true;
    EXPECT_EQ(Heard([&] {
                  AdsController::Instance()->ShowRewardedAd([] { GameController::Instance()->AddMoney(1, false); });
                  sdk->Displayed();
                  sdk->Hidden();
                  Frames(90);
              }),
              (Strings{"advert_opened", "advert_closed"}));
}

TEST_F(SoundSceneTest, SoundPlaysOnlyWhileTheSettingsSwitchAndTheGamesSoundFlagAreBothOn) {
    struct Case {
        int soundOn;
        const char* gameSound;
        bool heard;
    };
    for (const Case c : {Case{1, "True", true}, Case{0, "True", false}, Case{1, "False", false}, Case{0, "False", false}}) {
        SCOPED_TRACE(std::string("SoundOn ") + std::to_string(c.soundOn) + ", Sound " + c.gameSound);
        store->SetInt("SoundOn", c.soundOn);
        store->SetString("Sound", c.gameSound);
        sound->calls.clear();
        StartGame(1);
        EXPECT_EQ(Heard([] { GameController::Instance()->LevelUp(); }).size(), c.heard ? 1u : 0u);
        // The game's own flag pauses the host's sound as a whole; the switch only silences effects.
        EXPECT_EQ(sound->Paused(), std::string(c.gameSound) == "False");
        events.reset();
        scene.reset();
        engine::HostServices::SetSoundPaused(false);
    }
}

TEST_F(SoundSceneTest, TheSettingsSwitchStopsWhatRingsAndSilencesWhatComesUntilSwitchedBack) {
    StartGame(1);
    const std::string toggle = "Canvas/Settings/Panel/Sound/Switch";
    Tap("Canvas/HUD/SettingsButton");
    Frames(1);
    Tap(toggle);
    EXPECT_EQ(sound->calls, Strings{"stop"});
    EXPECT_EQ(Heard([] { GameController::Instance()->LevelUp(); }), Strings{});
    Tap(toggle);
    EXPECT_EQ(sound->calls, Strings{"stop"}) << "switching on stops nothing";
    EXPECT_EQ(Heard([] { GameController::Instance()->LevelUp(); }), Strings{"level_up"});
}

TEST_F(SoundSceneTest, ThirtyStagesPayingTogetherTickAtMostFourTimesASecond) {
    WriteFactory(30, 100);
    StartGame(200, false);
    sound->played.clear();
    const uint64_t cups = GameController::Instance()->CupsCount();
    std::vector<int> tickFrames;
    for (int f = 0; f < 4 * 60; ++f) {
        const int before = CupSounds();
        Frames(1);
        if (CupSounds() > before) tickFrames.push_back(f);
        EXPECT_LE(CupSounds() - before, 1) << "frame " << f;
    }
    ASSERT_GT(GameController::Instance()->CupsCount() - cups, 100u) << "the floor pays many cups a second";
    ASSERT_GE(tickFrames.size(), 4u) << "it still sounds like money";
    for (size_t i = 1; i < tickFrames.size(); ++i) {
        EXPECT_GE(tickFrames[i] - tickFrames[i - 1], 15) << "a quarter second at 60 frames a second";
    }
}

}  // namespace

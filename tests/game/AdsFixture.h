#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "Controllers/Game/GameCoreFixture.h"
#include "ScriptedAdSdk.h"
#include "engine/core/Scene.h"
#include "game/AdsController.h"
#include "game/State/UnlockAdverts.h"
#include "game/Events/Events.h"

// The game core with an advert manager over a scripted SDK, started; frames are a quarter second
// so that every back-off delay ends exactly on a frame.
class AdsFixture : public GameCoreFixture {
protected:
    static constexpr float Frame = 0.25f;

    void SetUp() override {
        GameCoreFixture::SetUp();
        previousSdk_ = engine::AdSdk::Install(sdk);
    }
    void TearDown() override {
        GameCoreFixture::TearDown();
        engine::AdSdk::Install(previousSdk_);
    }

    // A started scene (a fresh one each time) with the game controller and the manager; `debug` is
    // its IsDebug.
    AdsController& Start(bool debug = false) {
        NewScene();
        // Each run meets the SDK as the app finds it at launch.
        sdk->calls.clear();
        sdk->ready = false;
        sdk->overlay.reset();
        game = &scene->CreateObject("GameController").AddComponent<GameController>();
        UnlockAdverts::Of(*game->scene()).neededAdsForStageUnlock.assign(30, 3);
        AdsController& ads = scene->CreateObject("AdsController").AddComponent<AdsController>();
        ads.IsDebug = debug;
        ads.SdkKey = "key";
        ads.BannerAdUnitId = "banner-unit";
        ads.RewardAdUnitId = "reward-unit";
        scene->Start();
        return ads;
    }
    // Initialized and one advert loaded.
    AdsController& StartReady() {
        AdsController& ads = Start();
        sdk->Initialized();
        sdk->Loaded();
        return ads;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(Frame);
    }
    double Now() const { return scene->time().time; }

    std::shared_ptr<ScriptedAdSdk> sdk = std::make_shared<ScriptedAdSdk>();
    GameController* game = nullptr;

private:
    std::shared_ptr<engine::AdSdk> previousSdk_;
};

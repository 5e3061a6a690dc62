#pragma once
#include "engine/ui/RectGeometry.h"
// The real game scene over a scripted advert SDK, on real store and factory files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Game/GameController.h"
#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "../game/GameServicesFixture.h"
#include "../game/ScriptedAdSdk.h"
#include "scene/GameScene.h"

class AdsSceneFixture : public GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        previousSdk_ = engine::AdSdk::Install(sdk);
    }
    void TearDown() override {
        events.reset();
        GameServicesFixture::TearDown();
        engine::AdSdk::Install(previousSdk_);
    }

    // A player at this level; the SDK initialized with an advert loaded unless told otherwise.
    void StartGame(int32_t level, bool advertLoaded = true) {
        store->SetInt("Level", level);
        // Each launch meets the SDK afresh.
        sdk->calls.clear();
        sdk->ready = false;
        sdk->overlay.reset();
        Launch();
        sdk->Initialized();
        if (advertLoaded) sdk->Loaded();
        CloseStatusWindow();
    }
    // A start at a level with a status not seen before announces it in a pop-up over the floor.
    void CloseStatusWindow() {
        engine::GameObject* window = scene->FindByPath("Canvas/StatusWindow");
        if (window && window->activeInHierarchy()) events->Tap(*scene->FindByPath("Canvas/StatusWindow/Panel/Close"));
        Frames(1);
    }
    void Launch() {
        events.reset();
        NewScene();
        scene::GameSceneOptions options;
        options.factoryFile = (folder / "CoffeeFactory").string();
        scene::BuildGameScene(*scene, options);
        events = std::make_unique<engine::EventSystem>(*scene);
        scene->Start();
        Frames(2);
    }
    // Quits as the host does (the store saved) and launches again on the same files.
    void Restart() {
        events.reset();
        scene.reset();
        store->Save();
        UseStore(std::make_shared<engine::KeyValueStore>(storePath));
        sdk->ready = false;
        Launch();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60);
    }

    engine::GameObject& Part(int stage, const std::string& name) {
        engine::GameObject* o =
            scene->FindByPath("Canvas/Floor/Viewport/Content/Stage" + std::to_string(stage) + "/LockPart/" + name);
        if (!o) throw std::runtime_error("no " + name + " on stage " + std::to_string(stage));
        return *o;
    }
    engine::GameObject& AdsButtonOf(int stage) { return Part(stage, "UnlockForAdsButton"); }
    std::string CountOf(int stage) { return AdsButtonOf(stage).Find("Count")->GetComponent<engine::Text>()->text(); }
    Assets::Scripts::Model::CoffeeMachineState StateOf(int stage) {
        return CoffeeFactory::Instance()->Machine(static_cast<ResourceTypes>(stage - 1))->coffeeMachine->state;
    }
    // A click on the button as the player's finger lands it.
    void Click(int stage) {
        BringIntoView(AdsButtonOf(stage));
        EXPECT_EQ(events->Tap(AdsButtonOf(stage)), &AdsButtonOf(stage));
    }
    // Scrolls the floor up, as a player would, until the object sits above the floor's bottom edge.
    void BringIntoView(engine::GameObject& object) {
        const auto r = engine::RectGeometry::Of(object.transform()).world;
        const auto view = engine::RectGeometry::Of(scene->FindByPath("Canvas/Floor/Viewport")->transform()).world;
        if (r.y >= view.y) return;
        scene->FindByPath("Canvas/Floor/Viewport/Content")->transform().anchoredPosition.y += view.y - r.y + 50;
    }
    // One advert through to its close, `during` played while it shows, then the next one loads.
    void Watch(int stage, bool rewarded = true, const std::function<void()>& during = [] {}) {
        Click(stage);
        sdk->Displayed();
        during();
        if (rewarded) sdk->Reward();
        sdk->Hidden();
        Frames(90);
        sdk->Loaded();
    }
    int SavedCount(const std::string& key) {
        engine::KeyValueStore reopened(storePath);
        return reopened.GetInt(key, -1);
    }

    std::shared_ptr<ScriptedAdSdk> sdk = std::make_shared<ScriptedAdSdk>();
    std::unique_ptr<engine::EventSystem> events;

private:
    std::shared_ptr<engine::AdSdk> previousSdk_;
};

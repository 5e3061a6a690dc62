#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/State/UnlockAdverts.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/Game/PlayerPrefsNames.h"
#include "../../engine/SceneServices.h"
#include "engine/ui/Canvas.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/State/CrossPromoState.h"
#include "game/State/FactoryRecord.h"

namespace hudtest {

// Writes down, in order, the events the interface raises.
class EventRecorder : public engine::ComponentOf<EventRecorder> {
public:
    std::vector<std::string> seen;

    void Listen() {
        Events::LevelUp.Subscribe(this, &EventRecorder::OnLevelUp);
        Events::LevelReached.Subscribe(this, &EventRecorder::OnLevelReached);
        Events::ShowWidget.Subscribe(this, &EventRecorder::OnShowWidget);
        Events::Swipe.Subscribe(this, &EventRecorder::OnSwipe);
        Events::Tap.Subscribe(this, &EventRecorder::OnTap);
        Events::StageUnlocked.Subscribe(this, &EventRecorder::OnStageUnlocked);
        Events::StartRush.Subscribe(this, &EventRecorder::OnStartRush);
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : seen) n += s == name ? 1 : 0;
        return n;
    }

private:
    void OnLevelUp() { seen.push_back("LevelUp"); }
    void OnLevelReached() { seen.push_back("LevelReached"); }
    void OnShowWidget(WidgetType type, int32_t variant) {
        seen.push_back("ShowWidget " + std::to_string(static_cast<int32_t>(type)) + " " + std::to_string(variant));
    }
    void OnSwipe() { seen.push_back("Swipe"); }
    void OnTap() { seen.push_back("Tap"); }
    void OnStageUnlocked() { seen.push_back("StageUnlocked"); }
    void OnStartRush() { seen.push_back("StartRush"); }
};

// One interface test: an in-memory store, a manual clock on a whole Unix second, a capturing log,
// seeded random numbers, empty event lists, the default factory file in a temp folder (stage 1
// open), a 540 x 960 camera and a scene whose canvas root carries the game controller.
class HudFixture : public ::testing::Test, protected enginetest::SceneServices {
protected:
    static constexpr int64_t StartUnixSeconds = 1'717'234'200;
    static constexpr float kFrame = 1.0f / 60;

    HudFixture() : enginetest::SceneServices(4242) {}

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "crema-hud-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;

        clock->SetLocalTicks(engine::Clock::UnixEpochTicks + StartUnixSeconds * engine::Clock::TicksPerSecond);
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
        CoffeeFactoryLoader::ReadFile();
        log->Clear();
        NewScene();
    }

    // A fresh, unstarted scene: the canvas root with the game controller and the recorder.
    void NewScene() {
        scene.reset();
        SceneServices::NewScene();
        canvas = &engine::Canvas::Create(*scene).gameObject();
        canvas->AddComponent<GameController>();
        UnlockAdverts::Of(*scene).neededAdsForStageUnlock = std::vector<int32_t>(30, 3);
        recorder = &canvas->AddComponent<EventRecorder>();
    }

    void TearDown() override {
        scene.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Saved progress the game controller loads at creation; call before Start.
    void SaveProgress(int32_t level, float totallyEarned, float money) {
        store->SetInt(ToString(PlayerPrefsNames::Level), level);
        store->SetFloat(ToString(PlayerPrefsNames::TotallyEarned), totallyEarned);
        store->SetFloat(ToString(PlayerPrefsNames::Money), money);
    }

    void Start() {
        scene->Start();
        recorder->Listen();
    }
    void Frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) scene->Step(seconds);
    }
    GameController& Controller() { return *canvas->GetComponent<GameController>(); }
    // Money set the way a payout or a purchase leaves it, with its event.
    void SetMoney(float money) {
        Controller().SetMoney(money);
        Events::MoneyChanged_Call();
    }

    static std::shared_ptr<Assets::Scripts::Model::CoffeeMachine> Record(int index) {
        return CoffeeFactoryLoader::coffeeFactory()->coffeeMachines.at(static_cast<size_t>(index));
    }

    // A stage object with its machine bound to the loaded record of that stage, as the floor
    // controller binds it, and a bare cup template so that the machine can turn on.
    CoffeeMachine& AddMachine(int index, engine::GameObject* parent = nullptr, int32_t need = 1) {
        const auto type = static_cast<ResourceTypes>(index);
        engine::Resources::Register("CoffeeCups/" + ToString(type), engine::Scene::CreateTemplate("Cup"));
        auto& stage = scene->CreateObject("Stage" + std::to_string(index + 1), parent ? parent : canvas);
        auto& machine = stage.AddComponent<CoffeeMachine>();
        machine.resourceType = type;
        machine.NeedLevelToUnlock = need;
        machine.coffeeMachine = Record(index);
        return machine;
    }

    std::filesystem::path folder;
    engine::GameObject* canvas = nullptr;
    EventRecorder* recorder = nullptr;

private:
    // The factory loader's state, this test's own: no path (the data folder's file), nothing loaded.
    FactoryRecord* factoryRecord_ = host().Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    // Likewise the promotion widget's: offline, no advert.
    CrossPromoState* crossPromoState_ = host().Install<CrossPromoState>(std::make_shared<CrossPromoState>());
};

}  // namespace hudtest

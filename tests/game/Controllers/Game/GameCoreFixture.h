#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Controllers/CoffeeFactoryLoader.h"
#include "Controllers/Game/Events.h"
#include "Controllers/Game/GameController.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

// The game core's services for one test: a real store file and factory file in a temp folder, a
// manual clock at 2024-06-01 09:30 local time, a capturing log, seeded random numbers, sound
// playing and empty event lists. Everything is put back afterwards.
class GameCoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "crema-core-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;

        int64_t start = 0;
        ASSERT_TRUE(engine::ParseLocalDateTime("2024-06-01T09:30:00", start));
        clock = std::make_shared<engine::ManualClock>(start, 2 * 3600);
        previousClock = engine::Clock::Install(clock);
        previousSink = engine::Log::SetSink(log);
        OpenStore();
        engine::Random::Current().Seed(77);
        engine::HostServices::SetSoundPaused(false);

        CoffeeFactoryLoader::Reset();
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
        CoffeeFactoryLoader::ReadFile();   // the default factory: stage 1 open
        log->Clear();
    }

    void TearDown() override {
        scene.reset();
        CoffeeFactoryLoader::Reset();
        engine::HostServices::SetSoundPaused(false);
        engine::KeyValueStore::Install(previousStore);
        store.reset();
        engine::Log::SetSink(previousSink);
        engine::Clock::Install(previousClock);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A fresh scene with the controller at its root, started (creation and before-first-frame
    // steps done). The scene supplies one needed advert count per stage unless told otherwise.
    GameController& Run(std::vector<int32_t> needed = std::vector<int32_t>(30, 3)) {
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        auto& gc = scene->CreateObject("GameController").AddComponent<GameController>();
        gc.neededAdsForStageUnlock = std::move(needed);
        scene->Start();
        return gc;
    }

    // Quits (the host saves the store) and launches again from the same files.
    GameController& Restart(std::vector<int32_t> needed = std::vector<int32_t>(30, 3)) {
        scene.reset();
        store->Save();
        OpenStore();
        return Run(std::move(needed));
    }

    void OpenStore() {
        store = std::make_shared<engine::KeyValueStore>((folder / "prefs.sqlite").string());
        auto replaced = engine::KeyValueStore::Install(store);
        if (!previousStoreKept) previousStore = replaced;
        previousStoreKept = true;
    }

    std::filesystem::path folder;
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::KeyValueStore> store;
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    std::unique_ptr<engine::Scene> scene;

private:
    std::shared_ptr<engine::Clock> previousClock;
    std::shared_ptr<engine::KeyValueStore> previousStore;
    bool previousStoreKept = false;
    std::shared_ptr<engine::LogSink> previousSink;
};

#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Events/Events.h"
#include "game/State/UnlockAdverts.h"
#include "game/Controllers/Game/GameController.h"
#include "../../../engine/SceneServices.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/State/FactoryRecord.h"

// The game core's services for one test: a real store file and factory file in a temp folder, a
// manual clock at 2024-06-01 09:30 local time, a capturing log, seeded random numbers, sound
// playing and empty event lists. Everything is put back afterwards.
class GameCoreFixture : public ::testing::Test, protected enginetest::SceneServices {
protected:
    GameCoreFixture() : enginetest::SceneServices(77) {}

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "crema-core-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;

        int64_t start = 0;
        ASSERT_TRUE(engine::ParseLocalDateTime("2024-06-01T09:30:00", start));
        clock->SetLocalTicks(start);
        clock->SetUtcOffsetSeconds(2 * 3600);
        OpenStore();

        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
        CoffeeFactoryLoader::ReadFile();   // the default factory: stage 1 open
        log->Clear();
    }

    void TearDown() override {
        scene.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A fresh scene with the controller at its root, started (creation and before-first-frame
    // steps done). The scene supplies one needed advert count per stage unless told otherwise.
    GameController& Run(std::vector<int32_t> needed = std::vector<int32_t>(30, 3)) {
        auto& gc = NewScene().CreateObject("GameController").AddComponent<GameController>();
        UnlockAdverts::Of(*gc.scene()).neededAdsForStageUnlock = std::move(needed);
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

    void OpenStore() { UseStore(std::make_shared<engine::KeyValueStore>((folder / "prefs.sqlite").string())); }

    std::filesystem::path folder;

private:
    // The factory loader's state, this test's own: no path (the data folder's file), nothing loaded.
    FactoryRecord* factoryRecord_ = host().Install<FactoryRecord>(std::make_shared<FactoryRecord>());
};

#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../engine/SceneServices.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/State/CrossPromoState.h"
#include "game/State/FactoryRecord.h"

// A temp folder per test with a real store file in it, a manual clock, a capturing log and a
// seeded random generator, on the engine's per-test services; the factory loader starts with no
// path and no factory, and everything is put back afterwards.
class GameServicesFixture : public ::testing::Test, protected enginetest::SceneServices {
protected:
    static constexpr int64_t StartUnixSeconds = 1'700'000'000;

    GameServicesFixture() : enginetest::SceneServices(20240601) {}

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "crema-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        storePath = (folder / "prefs.sqlite").string();

        clock->SetLocalTicks(engine::Clock::UnixEpochTicks + StartUnixSeconds * engine::Clock::TicksPerSecond);
        UseStore(std::make_shared<engine::KeyValueStore>(storePath));
    }

    void TearDown() override {
        scene.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::string ReadText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void WriteText(const std::filesystem::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::filesystem::path folder;
    std::string storePath;

private:
    // The factory loader's state, this test's own: no path (the data folder's file), nothing loaded.
    FactoryRecord* factoryRecord_ = host().Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    // The promotion widget's state, as the app's host installs it.
    CrossPromoState* crossPromoState_ = host().Install<CrossPromoState>(std::make_shared<CrossPromoState>());
};

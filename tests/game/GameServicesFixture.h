#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Controllers/CoffeeFactoryLoader.h"
#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

// A temp folder per test with a real store file in it, a manual clock, a capturing log and a
// seeded random generator; everything is put back afterwards.
class GameServicesFixture : public ::testing::Test {
protected:
    static constexpr int64_t StartUnixSeconds = 1'700'000'000;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "crema-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        storePath = (folder / "prefs.sqlite").string();

        clock = std::make_shared<engine::ManualClock>(engine::Clock::UnixEpochTicks +
                                                      StartUnixSeconds * engine::Clock::TicksPerSecond);
        previousClock = engine::Clock::Install(clock);
        store = std::make_shared<engine::KeyValueStore>(storePath);
        previousStore = engine::KeyValueStore::Install(store);
        log = std::make_shared<engine::CapturingLogSink>();
        previousSink = engine::Log::SetSink(log);
        engine::Random::Current().Seed(20240601);
        CoffeeFactoryLoader::Reset();
    }

    void TearDown() override {
        CoffeeFactoryLoader::Reset();
        engine::Log::SetSink(previousSink);
        engine::KeyValueStore::Install(previousStore);
        store.reset();
        engine::Clock::Install(previousClock);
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
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::KeyValueStore> store;
    std::shared_ptr<engine::CapturingLogSink> log;

private:
    std::shared_ptr<engine::Clock> previousClock;
    std::shared_ptr<engine::KeyValueStore> previousStore;
    std::shared_ptr<engine::LogSink> previousSink;
};

// The real game started on saves with values at the ends of their integer ranges, as a hand-edited
// store or factory file has them: every case plays without overflow (the sanitizer build stops at
// the first one) and ends with the values a player would expect.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StageOneFactory.h"
#include "TempFolder.h"
#include "app/App.h"
#include "app/Options.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

namespace {

constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
const std::string Stage1 = "Canvas/Floor/Viewport/Content/Stage1";

using apptest::StageOneFactory;

class ExtremeSavesTest : public ::testing::Test {
protected:
    void SetUp() override { previousSink = engine::Log::SetSink(log); }
    void TearDown() override { engine::Log::SetSink(previousSink); }

    // What the last frame showed: the game's state, stage 1's machine, full cups on its belt.
    struct Seen {
        nlohmann::json game, stage;
        int fullCups = 0;
    };
    struct Case {
        const char* name;
        std::function<void(engine::KeyValueStore&)> prefs;
        std::string factory;   // empty: none, the default factory
        std::string script;
        std::function<void(const Seen&)> check;
        const char* logged;   // a line the run must have logged, or nullptr
    };

    // Plays 90 frames of the case on its own data folder and checks the last one.
    void Play(const Case& c) {
        SCOPED_TRACE(c.name);
        log->Clear();
        const std::string data = folder / c.name;
        std::filesystem::create_directories(data);
        {
            engine::KeyValueStore prefs(data + "/prefs.sqlite");
            c.prefs(prefs);
            prefs.Save();
        }
        if (!c.factory.empty()) folder.Write(std::string(c.name) + "/CoffeeFactory", c.factory);
        const std::string input = folder.Write(std::string(c.name) + ".txt", c.script);
        const std::string dump = folder / (std::string(c.name) + ".json");
        app::Options options;
        std::string error;
        ASSERT_TRUE(app::ParseOptions({"--headless", "--seed", "7", "--clock", "2026-01-01T12:00:00", "--data-dir", data,
                                       "--frames", "90", "--input", input, "--dump", dump},
                                      options, error))
            << error;
        ASSERT_EQ(app::App(options).Run(), 0);
        Seen seen;
        const nlohmann::json parsed = nlohmann::json::parse(apptest::TempFolder::Read(dump));
        for (const auto& o : parsed["objects"]) {
            if (o["path"] == "Canvas") seen.game = o["game"];
            if (o["path"] == Stage1) seen.stage = o["machine"];
            if (o["path"] == Stage1 + "/Open/Conveyor/Resource1" && o["cup"]["full"] == true) ++seen.fullCups;
        }
        ASSERT_TRUE(seen.game.is_object());
        ASSERT_TRUE(seen.stage.is_object());
        c.check(seen);
        if (c.logged) {
            EXPECT_TRUE(log->Contains(c.logged)) << c.logged;
        }
    }

    apptest::TempFolder folder;
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    std::shared_ptr<engine::LogSink> previousSink;
};

TEST_F(ExtremeSavesTest, ValuesAtTheEndsOfTheirRangesPlayWithoutOverflow) {
    const std::string levelUp = "1 tap Canvas/HUD/LevelBar/Fill/LevelUpButton\n";
    const std::vector<Case> cases = {
        {"lowest-level", [](engine::KeyValueStore& s) { s.SetInt("Level", IntMin); }, "", levelUp,
         [](const Seen& s) { EXPECT_EQ(s.game["level"], IntMin); }, nullptr},
        // The bar is full (no goal can be met beyond level 190), but there is no level above.
        {"highest-level",
         [](engine::KeyValueStore& s) {
             s.SetInt("Level", IntMax);
             s.SetFloat("TotallyEarned", 3e38f);
         },
         "", levelUp, [](const Seen& s) { EXPECT_EQ(s.game["level"], IntMax); },
         "onClick: Level can not be higher than 2147483647."},
        // Cups still appear, fill and ride.
        {"lowest-production", [](engine::KeyValueStore&) {}, StageOneFactory(IntMin, 1, 1, 1), "",
         [](const Seen& s) {
             EXPECT_EQ(s.stage["levels"], (nlohmann::json{IntMin, 1, 1, 1}));
             EXPECT_GE(s.fullCups, 2);
         },
         nullptr},
        // The reload price wraps to 0 here: it is no gift.
        {"highest-reload", [](engine::KeyValueStore& s) { s.SetFloat("Money", 1e30f); },
         StageOneFactory(1, 1, 1, IntMax), "1 tap " + Stage1 + "/Open/ReloadUp\n",
         [](const Seen& s) {
             EXPECT_EQ(s.stage["levels"], (nlohmann::json{1, 1, 1, IntMax}));
             EXPECT_GE(s.game["money"].get<double>(), 1e30 * (1 - 1e-6));
         },
         nullptr},
    };
    for (const Case& c : cases) Play(c);
}

}  // namespace

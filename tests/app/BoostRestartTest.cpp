// Timed boosts across restarts of the real game: the end times saved in prefs.sqlite follow the
// local clock (--clock and the input file's clock command), checked through the scene dump.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CremaRun.h"
#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

namespace {

using engine::Clock;

const std::string MoneyTimer = "Canvas/BoostBar/MoneyBoostTimer";
const std::string SpeedTimer = "Canvas/BoostBar/ProductionBoostTimer";

class BoostRestartTest : public ::testing::Test {
protected:
    static int64_t At(const char* when) {
        int64_t ticks = 0;
        EXPECT_TRUE(engine::ParseLocalDateTime(when, ticks)) << when;
        return ticks;
    }
    static constexpr int64_t Minutes(int64_t m) { return m * 60 * Clock::TicksPerSecond; }

    // Writes keys into the data folder's store as an earlier run would have left them.
    void Seed(const std::map<std::string, std::string>& texts) {
        std::filesystem::create_directories(data);
        engine::KeyValueStore store(data + "/prefs.sqlite");
        for (const auto& [key, text] : texts) store.SetString(key, text);
        store.SetFloat("Money", 25);
        store.Save();
    }
    // One run of crema on the data folder; the last frame's objects by path.
    std::map<std::string, nlohmann::json> Run(const char* clock, int frames, const std::string& script = "") {
        const std::string dump = folder / "scene.json";
        std::vector<std::string> args = {"--headless", "--seed", "3", "--clock", clock, "--data-dir", data,
                                         "--frames", std::to_string(frames), "--dump", dump};
        if (!script.empty()) {
            args.push_back("--input");
            args.push_back(folder.Write("input.txt", script));
        }
        EXPECT_EQ(apptest::RunApp(args), 0);
        return apptest::ReadDump(dump);
    }

    apptest::TempFolder folder;
    std::string data = folder / "data";
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    engine::Log::ScopedSink logScope{log};
};

TEST_F(BoostRestartTest, ABoostGoesOnAfterARestartAndOneEndsWhileTheGameIsClosed) {
    const int64_t noon = At("2026-01-01T12:00:00");
    // A money hour that began at 11:30, and two minutes of speed that began at noon.
    Seed({{"RevenueBoostStart", std::to_string(noon - Minutes(30))},
          {"RevenueBoostEnd", std::to_string(noon + Minutes(30))},
          {"ProductionBoostStart", std::to_string(noon)},
          {"ProductionBoostEnd", std::to_string(noon + Minutes(2))}});

    auto first = Run("2026-01-01T12:00:00", 60);
    EXPECT_EQ(first["Canvas"]["game"]["revenueBoosted"], true);
    EXPECT_EQ(first["Canvas"]["game"]["productionBoosted"], true);
    EXPECT_EQ(first["Canvas"]["game"]["revenueBoostEnd"], noon + Minutes(30));
    EXPECT_TRUE(first[MoneyTimer]["activeInHierarchy"]);
    EXPECT_EQ(first[MoneyTimer + "/Time"]["text"], "29:59");
    EXPECT_NEAR(first[MoneyTimer + "/Ring"]["fill"].get<double>(), 0.5, 0.01);
    EXPECT_EQ(first[SpeedTimer + "/Time"]["text"], "1:59");

    // Back ten minutes later: the speed boost ended while the game was closed.
    auto second = Run("2026-01-01T12:10:00", 60);
    EXPECT_EQ(second["Canvas"]["game"]["revenueBoosted"], true);
    EXPECT_EQ(second["Canvas"]["game"]["revenueBoostEnd"], noon + Minutes(30));
    EXPECT_EQ(second["Canvas"]["game"]["productionBoosted"], false);
    EXPECT_EQ(second["Canvas"]["game"]["productionBoostEnd"], 0);
    EXPECT_FALSE(second[SpeedTimer]["activeInHierarchy"]);
    EXPECT_EQ(second[MoneyTimer + "/Time"]["text"], "19:59");

    // The clock moves on during play: at 12:30 the money boost ends and its timer goes.
    auto third = Run("2026-01-01T12:10:00", 20, "5 clock +1199\n10 clock +1\n");
    EXPECT_EQ(third["Canvas"]["game"]["revenueBoosted"], false);
    EXPECT_EQ(third["Canvas"]["game"]["revenueBoostEnd"], 0);
    EXPECT_FALSE(third[MoneyTimer]["activeInHierarchy"]);
    EXPECT_GE(third["Canvas"]["game"]["money"].get<double>(), 25) << "the saved money is kept";
}

TEST_F(BoostRestartTest, AStoredEndThatIsNoTimestampStartsWithoutThatBoostAndKeepsTheRest) {
    for (const char* bad : {"soon", "-1", "3155378976000000000"}) {
        SCOPED_TRACE(bad);
        std::filesystem::remove_all(data);
        Seed({{"RevenueBoostEnd", bad}, {"ProductionBoostEnd", bad}});
        log->Clear();
        auto objects = Run("2026-01-01T12:00:00", 5);
        EXPECT_EQ(objects["Canvas"]["game"]["revenueBoosted"], false);
        EXPECT_EQ(objects["Canvas"]["game"]["revenueBoostEnd"], 0);
        EXPECT_EQ(objects["Canvas"]["game"]["productionBoostEnd"], 0);
        EXPECT_GE(objects["Canvas"]["game"]["money"].get<double>(), 25) << "the saved money is kept";
        int lines = 0;
        for (const auto& e : log->Entries()) lines += e.line.find("boost end time") != std::string::npos;
        EXPECT_EQ(lines, 2) << "one line a boost";
    }
}

}  // namespace

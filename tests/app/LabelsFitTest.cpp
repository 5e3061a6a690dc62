// Every label of the real game, measured by the font it is drawn with, fits its rectangle at the
// largest figures the game shows: the most money a float holds, the prices of level 100 on all 30
// stages, the statistics and the HUD's bonus timers. Prices shrink to fit; only the amounts of money
// at their very largest are cut short.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CremaRun.h"
#include "engine/services/KeyValueStore.h"

namespace {

constexpr int64_t NoonTicks = 639028656000000000;   // 2026-01-01T12:00:00, the run's clock
constexpr int64_t TicksPerSecond = 10'000'000;

std::string FactoryAtTheTop() {
    nlohmann::ordered_json machines = nlohmann::ordered_json::array();
    for (int type = 0; type < 30; ++type) {
        // Level 99 shows the price of level 100; the reload has no top and shows its own.
        machines.push_back({{"state", 1}, {"resourceType", type}, {"revenueLevel", 99}, {"conveyorLevel", 99},
                            {"productionLevel", 99}, {"reloadLevel", 100}});
    }
    return nlohmann::ordered_json{{"coffeeMachines", machines}}.dump();
}

TEST(LabelsFitTest, EveryLabelFitsItsRectangleAtTheLargestFiguresTheGameShowsAtEveryTextSize) {
  double titleAt100 = 0;
  for (const int percent : {100, 125, 150}) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    apptest::TempFolder folder;
    const std::string data = folder / "data";
    std::filesystem::create_directories(data);
    {
        engine::KeyValueStore prefs(data + "/prefs.sqlite");
        prefs.SetFloat("Money", std::numeric_limits<float>::max());
        prefs.SetFloat("TotallyEarned", std::numeric_limits<float>::max());
        prefs.SetInt("Level", 110);
        prefs.SetInt("LastStatus", 8);   // announced already
        prefs.SetInt("TextSize", percent);
        prefs.SetString("Stats.PlayTime", "1774");   // and 1.5 s of play
        prefs.SetString("Stats.MoneyEarned", "3.4e38");
        // Every bonus timer runs, as long as a day lies between the local clock and UTC.
        prefs.SetString("EndBonusCupTime", std::to_string(1767268800 + 2 * 86400));
        prefs.SetString("EndBonusRushTime", std::to_string(1767268800 + 2 * 86400));
        for (const char* boost : {"Revenue", "Production"}) {
            prefs.SetString(std::string(boost) + "BoostStart", std::to_string(NoonTicks));
            prefs.SetString(std::string(boost) + "BoostEnd", std::to_string(NoonTicks + 3000 * TicksPerSecond));
        }
        prefs.Save();
    }
    folder.Write("data/CoffeeFactory", FactoryAtTheTop());
    const std::string input = folder.Write("input.txt",
                                           "1 tap Canvas/HUD/SettingsButton\n"
                                           "20 tap Canvas/Settings/Panel/Statistics\n");
    const std::string dump = folder / "scene.json";
    ASSERT_EQ(apptest::RunApp({"--headless", "--seed", "7", "--clock", "2026-01-01T12:00:00", "--data-dir", data,
                               "--frames", "90", "--input", input, "--dump", dump}),
              0);

    const nlohmann::json parsed = nlohmann::json::parse(apptest::TempFolder::Read(dump));
    int labels = 0;
    bool statsShown = false, pricesShown = false;
    std::vector<double> pillSizes;
    for (const auto& o : parsed["objects"]) {
        if (!o.contains("textExtent") || o["text"].get<std::string>().empty()) continue;
        ++labels;
        const std::string path = o["path"];
        const std::string text = o["text"];
        SCOPED_TRACE(path + ": " + text);
        const double width = o["rect"][2], height = o["rect"][3];
        EXPECT_LE(o["textExtent"][0].get<double>(), width + 0.5);
        EXPECT_LE(o["textExtent"][1].get<double>(), height + 0.5);
        EXPECT_EQ(text.find("inf"), std::string::npos);
        if (path != "Canvas/HUD/Money" && path != "Canvas/Statistics/Panel/MoneyEarned/Value") {
            EXPECT_FALSE(o.contains("textShown")) << o.value("textShown", "");
        }
        if (path == "Canvas/Statistics/Panel/PlayTime/Value") {
            statsShown = true;
            EXPECT_EQ(text, "29 min 35 s");
            // One line: less than two lines' height.
            EXPECT_LT(o["textExtent"][1].get<double>(), 1.5 * o["textSize"].get<double>()) << "on one line";
        }
        if (path == "Canvas/Settings/Panel/Title") {
            // A label with room to spare grows.
            if (percent == 100) titleAt100 = o["textSize"];
            else EXPECT_GT(o["textSize"].get<double>(), titleAt100 * 1.1);
        }
        if (path == "Canvas/Floor/Viewport/Content/Stage30/Open/ProductionUp/Cost") pricesShown = text != "MAX";
        // The bonus timers' names stand on one line, all four at one size.
        if (path.starts_with("Canvas/HUD/BonusTimers/") && path.ends_with("/Caption")) {
            pillSizes.push_back(o["textSize"].get<double>());
            EXPECT_LT(o["textExtent"][1].get<double>(), 1.5 * o["textSize"].get<double>()) << "on one line";
        }
    }
    EXPECT_GT(labels, 100);
    EXPECT_TRUE(statsShown);
    EXPECT_TRUE(pricesShown);
    ASSERT_EQ(pillSizes.size(), 4u);
    // At the player's own size each is fitted by itself and may shrink more than another.
    if (percent == 100) {
        for (double size : pillSizes) EXPECT_DOUBLE_EQ(size, pillSizes.front());
    }
  }
  EXPECT_GT(titleAt100, 0);
}

}  // namespace

// The player aids in headless runs of the real crema: keys from an input file, the dump, the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "HeadlessRunTest.h"
#include "engine/services/KeyValueStore.h"

namespace {

// Runs the game headless with a scripted input file, a set clock or a prepared store, then checks
// the objects in the scene dump, keyed by their paths. Tests that call the program more than once
// depend on the order of the calls: a later run starts from what the earlier one left in the data
// folder. They also write to the same dump path, so a dump has to be read before the next run
// replaces it.
class PlayerAidsRunTest : public apptest::HeadlessRunTest {};

TEST_F(PlayerAidsRunTest, HelpKeysOfAnInputFileOpenAndCloseTheHelpInTheDump) {
    auto objects = Play("f1", "2 key F1\n", 4);
    EXPECT_TRUE(objects["Canvas/Help"]["active"].get<bool>()) << err;
    EXPECT_EQ(objects["Canvas/Help/Panel/Help/Input"]["text"], "F1 or ?");
    objects = Play("question", "2 key ?\n4 key Escape\n", 6);
    EXPECT_FALSE(objects["Canvas/Help"]["active"].get<bool>());
    // The settings open at frame 2 and are still up when F1 comes at frame 4, so the key must
    // leave the help closed.
    objects = Play("over", "2 tap Canvas/HUD/SettingsButton\n4 key F1\n", 6);
    EXPECT_FALSE(objects["Canvas/Help"]["active"].get<bool>()) << "not over the settings";
    EXPECT_TRUE(objects["Canvas/Settings"]["active"].get<bool>());
}

TEST_F(PlayerAidsRunTest, ARunAnHourAfterTheLastOneWelcomesThePlayerBackUntilAClick) {
    // The first run keeps the time it ended (three frames after noon).
    ASSERT_EQ(Crema({"--clock", "2026-01-01T12:00:00", "--frames", "3"}), 0) << err;
    const std::string dump = folder / "back.json";
    // The extra second makes up for the three frames the first run played. At 13:00:00 the gap
    // would fall just short of an hour; now it gives 3600 whole seconds.
    ASSERT_EQ(Crema({"--clock", "2026-01-01T13:00:01", "--frames", "3", "--dump", dump}), 0) << err;
    auto objects = apptest::ReadDump(dump);
    EXPECT_TRUE(objects["Canvas/WelcomeBack"]["active"].get<bool>());
    EXPECT_EQ(objects["Canvas/WelcomeBack/Panel/Away"]["text"], "You were away for 1 h 00 min.");
    EXPECT_EQ(objects["Canvas/Return"]["welcomeBack"]["awaySeconds"], 3600);
    EXPECT_NE(err.find("welcome back after 1 h 00 min away"), std::string::npos) << err;

    // Nearly two hours after the second run, so the gap is again long enough for the welcome, and
    // the click comes at frame 2.
    ASSERT_EQ(Crema({"--clock", "2026-01-01T15:00:00", "--frames", "4", "--input", folder.Write("c.txt", "2 click 540 300\n"),
                     "--dump", dump}), 0) << err;
    EXPECT_FALSE(apptest::ReadDump(dump)["Canvas/WelcomeBack"]["active"].get<bool>()) << "the click closed it";
    ASSERT_EQ(Crema({"--clock", "2026-01-01T15:05:00", "--frames", "3", "--dump", dump}), 0) << err;
    EXPECT_FALSE(apptest::ReadDump(dump)["Canvas/WelcomeBack"]["active"].get<bool>()) << "five minutes away";
}

TEST_F(PlayerAidsRunTest, ARunningBoostsButtonSaysItsClickExtendsTheBoostUntilTheBoostEnds) {
    constexpr long long noon = 639028656000000000;   // 2026-01-01T12:00:00 in local ticks
    // A tick is 100 ns, so ten million make a second.
    constexpr long long second = 10'000'000;
    // SQLite creates a missing database file but not its folder, and no run has made the folder
    // yet.
    std::filesystem::create_directories(data);
    {
        // The money boost ends two seconds into the run, the speed boost a hundred.
        engine::KeyValueStore store(data + "/prefs.sqlite");
        store.SetInt("Level", 2);
        // At noon the money boost has run 3500 s of its 3502 s, the speed boost 10 s of its 110 s.
        store.SetString("RevenueBoostStart", std::to_string(noon - 3500 * second));
        store.SetString("RevenueBoostEnd", std::to_string(noon + 2 * second));
        store.SetString("ProductionBoostStart", std::to_string(noon - 10 * second));
        store.SetString("ProductionBoostEnd", std::to_string(noon + 100 * second));
        store.Save();
    }
    const std::string money = "Canvas/BoostBar/RevenueBoost/Hint", speed = "Canvas/BoostBar/ProductionBoost/Hint";
    const std::string dump = folder / "boost.json";
    ASSERT_EQ(Crema({"--clock", "2026-01-01T12:00:00", "--frames", "30", "--dump", dump}), 0) << err;
    auto running = apptest::ReadDump(dump);
    ASSERT_TRUE(running["Canvas"]["game"]["revenueBoosted"].get<bool>());
    EXPECT_EQ(running[money]["text"], "\u25B6 +1 min for an ad");
    EXPECT_EQ(running[speed]["text"], "\u25B6 +10 min for an ad");
    EXPECT_FALSE(running[money].contains("textShown"));
    EXPECT_FALSE(running[speed].contains("textShown"));

    // Starts at noon again, but 200 frames carry the clock past the two seconds left.
    ASSERT_EQ(Crema({"--clock", "2026-01-01T12:00:00", "--frames", "200", "--dump", dump}), 0) << err;
    auto ended = apptest::ReadDump(dump);
    ASSERT_FALSE(ended["Canvas"]["game"]["revenueBoosted"].get<bool>());
    EXPECT_EQ(ended[money]["text"], "\u25B6 watch an ad");
    EXPECT_EQ(ended[speed]["text"], "\u25B6 +10 min for an ad");
}

}  // namespace

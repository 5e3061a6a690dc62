// The player aids in headless runs of the real crema: keys from an input file, the dump, the store.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "HeadlessRunTest.h"

namespace {

class PlayerAidsRunTest : public apptest::HeadlessRunTest {};

TEST_F(PlayerAidsRunTest, HelpKeysOfAnInputFileOpenAndCloseTheHelpInTheDump) {
    auto objects = Play("f1", "2 key F1\n", 4);
    EXPECT_TRUE(objects["Canvas/Help"]["active"].get<bool>()) << err;
    EXPECT_EQ(objects["Canvas/Help/Panel/Help/Input"]["text"], "F1 or ?");
    objects = Play("question", "2 key ?\n4 key Escape\n", 6);
    EXPECT_FALSE(objects["Canvas/Help"]["active"].get<bool>());
    objects = Play("over", "2 tap Canvas/HUD/SettingsButton\n4 key F1\n", 6);
    EXPECT_FALSE(objects["Canvas/Help"]["active"].get<bool>()) << "not over the settings";
    EXPECT_TRUE(objects["Canvas/Settings"]["active"].get<bool>());
}

TEST_F(PlayerAidsRunTest, ARunAnHourAfterTheLastOneWelcomesThePlayerBackUntilAClick) {
    // The first run keeps the time it ended (three frames after noon).
    ASSERT_EQ(Crema({"--clock", "2026-01-01T12:00:00", "--frames", "3"}), 0) << err;
    const std::string dump = folder / "back.json";
    ASSERT_EQ(Crema({"--clock", "2026-01-01T13:00:01", "--frames", "3", "--dump", dump}), 0) << err;
    auto objects = apptest::ReadDump(dump);
    EXPECT_TRUE(objects["Canvas/WelcomeBack"]["active"].get<bool>());
    EXPECT_EQ(objects["Canvas/WelcomeBack/Panel/Away"]["text"], "You were away for 1 h 00 min.");
    EXPECT_EQ(objects["Canvas/Return"]["welcomeBack"]["awaySeconds"], 3600);
    EXPECT_NE(err.find("welcome back after 1 h 00 min away"), std::string::npos) << err;

    ASSERT_EQ(Crema({"--clock", "2026-01-01T15:00:00", "--frames", "4", "--input", folder.Write("c.txt", "2 click 540 300\n"),
                     "--dump", dump}), 0) << err;
    EXPECT_FALSE(apptest::ReadDump(dump)["Canvas/WelcomeBack"]["active"].get<bool>()) << "the click closed it";
    ASSERT_EQ(Crema({"--clock", "2026-01-01T15:05:00", "--frames", "3", "--dump", dump}), 0) << err;
    EXPECT_FALSE(apptest::ReadDump(dump)["Canvas/WelcomeBack"]["active"].get<bool>()) << "five minutes away";
}

}  // namespace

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

}  // namespace

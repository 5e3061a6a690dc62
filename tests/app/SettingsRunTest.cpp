// The settings in a headless run of the real crema: a switch flipped by taps shows in the dump and
// is in the store the next start reads; the rate prompt's store link goes to no browser.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRunTest.h"

namespace {

const std::string Gear = "Canvas/HUD/SettingsButton";
const std::string VibroSwitch = "Canvas/Settings/Panel/Vibration/Switch";

class SettingsRunTest : public apptest::HeadlessRunTest {
protected:
    std::string Pref(const std::string& key) {
        EXPECT_EQ(Crema({"--dump-prefs"}), 0) << err;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(key + "\t", 0) == 0) return line.substr(key.size() + 1);
        }
        return "";
    }
};

TEST_F(SettingsRunTest, ATappedSwitchShowsInTheDumpAndIsStoredForTheNextStart) {
    auto objects = Play("flip", "2 tap " + Gear + "\n4 tap " + VibroSwitch + "\n6 key Escape\n", 8);
    EXPECT_EQ(objects[Gear]["settings"], (nlohmann::json{{"open", false}, {"sound", true}, {"vibration", false}}));
    EXPECT_FALSE(objects[VibroSwitch + "/On"]["active"].get<bool>());
    EXPECT_TRUE(objects[VibroSwitch + "/Off"]["active"].get<bool>());
    EXPECT_FALSE(objects["Canvas/Settings"]["active"].get<bool>()) << "Escape closed the pop-up";
    EXPECT_EQ(Pref("VibroOn"), "int\t0");
    EXPECT_EQ(Pref("SoundOn"), "");

    objects = Play("again", "", 2);
    EXPECT_EQ(objects[Gear]["settings"]["vibration"], false);
    EXPECT_TRUE(objects[VibroSwitch + "/Off"]["active"].get<bool>());
}

TEST_F(SettingsRunTest, RatingInAHeadlessRunRecordsTheStoreLinkAndOpensNothing) {
    Play("rate", "2 tap " + Gear + "\n4 tap Canvas/Settings/Panel/Rate\n6 tap Canvas/RateDialog/Panel/Rate\n", 8);
    EXPECT_NE(err.find("Rate Button pressed"), std::string::npos) << err;
    EXPECT_NE(err.find("open address market://details?id=com.cremaworks.coffeefactory (not opened"), std::string::npos) << err;
    EXPECT_EQ(Pref("RateUsAnswered"), "int\t1");
}

}  // namespace

// The statistics in headless runs of the real crema: the panel opened by taps shows the figures
// the dump's "stats" carries, and the next start goes on from them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRunTest.h"
#include "game/DigitFormat.h"

namespace {

const std::string Open = "2 tap Canvas/HUD/SettingsButton\n4 tap Canvas/Settings/Panel/Statistics\n";
const std::string Rows = "Canvas/Statistics/Panel/";

class StatsRunTest : public apptest::HeadlessRunTest {
protected:
    static std::string Text(std::map<std::string, nlohmann::json>& objects, const std::string& row) {
        return objects[Rows + row + "/Value"]["text"].get<std::string>();
    }
};

TEST_F(StatsRunTest, ThePanelOpenedByTapsShowsTheDumpedFiguresAndTheNextRunGoesOnFromThem) {
    auto objects = Play("first", Open, 1200);
    ASSERT_TRUE(objects["Canvas/Statistics"]["active"].get<bool>());
    const nlohmann::json first = objects["Canvas/Stats"]["stats"];
    EXPECT_NEAR(first["playTime"].get<double>(), 20.0, 0.01) << "1200 frames of 1/60 s";
    EXPECT_GT(first["cupsServed"].get<int>(), 0);
    EXPECT_EQ(first["highestLevel"], 1);
    EXPECT_EQ(first["stagesOpened"], 1);
    EXPECT_EQ(Text(objects, "PlayTime"), "20 s");
    EXPECT_EQ(Text(objects, "CupsServed"), std::to_string(first["cupsServed"].get<int>()));
    EXPECT_EQ(Text(objects, "MoneyEarned"), DigitFormat::Short(first["moneyEarned"].get<double>()));
    EXPECT_GT(first["moneyEarned"].get<double>(), 0);
    EXPECT_EQ(Text(objects, "HighestLevel"), "1");

    // A second run on the same folder: the back key closes the statistics, the settings stay
    // open under them, and the figures go on from the first run's.
    objects = Play("second", Open + "6 key Escape\n", 3600);
    EXPECT_FALSE(objects["Canvas/Statistics"]["active"].get<bool>());
    EXPECT_TRUE(objects["Canvas/Settings"]["active"].get<bool>());
    const nlohmann::json second = objects["Canvas/Stats"]["stats"];
    EXPECT_NEAR(second["playTime"].get<double>(), 80.0, 0.02);
    EXPECT_GT(second["cupsServed"].get<int>(), first["cupsServed"].get<int>());
    EXPECT_GT(second["moneyEarned"].get<double>(), first["moneyEarned"].get<double>());
}

}  // namespace

// Scripted headless sessions of the real game, checked through their scene dumps: what a new
// player sees and does on the floor.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/DigitFormat.h"
#include "CremaRun.h"
#include "engine/services/Log.h"

namespace {

const std::string Stage1 = "Canvas/Floor/Viewport/Content/Stage1";
const std::string Stage2 = "Canvas/Floor/Viewport/Content/Stage2";

class PlaythroughTest : public ::testing::Test {
protected:
    // Plays `frames` frames of a fresh game (or of `data` if given) with the input script; returns the
    // last frame's objects by path.
    std::map<std::string, nlohmann::json> Play(int frames, const std::string& script, const std::string& name) {
        const std::string data = folder / (name + "-data");
        const std::string input = folder.Write(name + ".txt", script);
        const std::string dump = folder / (name + ".json");
        std::vector<std::string> args = {"--headless", "--seed", "7", "--clock", "2026-01-01T12:00:00", "--data-dir", data,
                                         "--frames", std::to_string(frames), "--input", input, "--dump", dump,
                                         // Floor play only: a tap on a locked stage's advert button would
                                         // otherwise put a full-screen advert over the rest of the session.
                                         "--ads", "none"};
        if (!factory.empty()) {
            std::filesystem::create_directories(data);
            folder.Write(name + "-data/CoffeeFactory", factory);
        }
        EXPECT_EQ(apptest::RunApp(args), 0);
        return apptest::ReadDump(dump);
    }
    static size_t CupsUnder(const std::map<std::string, nlohmann::json>& objects, const std::string& conveyor) {
        size_t n = 0;
        for (const auto& [path, o] : objects) {
            if (path.rfind(conveyor + "/", 0) == 0 && o.contains("cup")) ++n;
        }
        return n;
    }

    apptest::TempFolder folder;
    std::string factory;   // a prepared factory file, when set
    engine::Log::ScopedSink logScope{std::make_shared<engine::CapturingLogSink>()};
};

TEST_F(PlaythroughTest, StageOneMakesACupFromTheFirstFrame) {
    auto objects = Play(1, "", "first");
    EXPECT_EQ(CupsUnder(objects, Stage1 + "/Open/Conveyor"), 1u);
    EXPECT_EQ(CupsUnder(objects, Stage2 + "/Open/Conveyor"), 0u);
    EXPECT_EQ(objects["Canvas/HUD/Money"]["text"], "$0");
    EXPECT_EQ(objects["Canvas/HUD/Level"]["text"], "Level 1");
    EXPECT_TRUE(objects[Stage2 + "/LockPart"]["activeInHierarchy"]);
    EXPECT_EQ(objects[Stage2 + "/LockPart/Label"]["text"], "STAGE 2: LEVEL 3 TO UNLOCK");
}

TEST_F(PlaythroughTest, ClicksOnALockedStageBuyNothing) {
    // At $0 and level 1, the strips of stage 2's four upgrade buttons beside its glass.
    auto objects = Play(10, "5 click 100 339\n6 click 400 339\n7 click 700 339\n8 click 960 339\n", "glass");
    EXPECT_EQ(objects[Stage2]["machine"]["levels"], nlohmann::json::parse("[1, 1, 1, 1]"));
    EXPECT_EQ(objects["Canvas"]["game"]["money"], 0);
    EXPECT_FALSE(objects[Stage2 + "/Open"]["activeInHierarchy"]);
    EXPECT_EQ(objects[Stage2 + "/Title"]["text"], "STAGE 2");
    EXPECT_TRUE(objects[Stage2 + "/Title"]["activeInHierarchy"]);
    // Nor did the factory file take a level of stage 2 (it stays empty until the first save).
    const std::string saved = apptest::TempFolder::Read(folder / "glass-data/CoffeeFactory");
    if (!saved.empty()) {
        for (const auto& m : nlohmann::json::parse(saved)["coffeeMachines"]) {
            if (m["resourceType"] != 1) continue;
            for (const char* level : {"productionLevel", "revenueLevel", "conveyorLevel", "reloadLevel"}) {
                EXPECT_EQ(m[level], 1) << level;
            }
        }
    }
}

TEST_F(PlaythroughTest, ATapPoursFaster) {
    const std::string cup = Stage1 + "/Open/Conveyor/Resource1/Fill";
    auto idle = Play(60, "", "idle");
    auto tapped = Play(60, "30 tap " + Stage1 + "/Open/Machine\n", "tapped");
    const double idleFill = idle[cup]["fill"], tappedFill = tapped[cup]["fill"];
    EXPECT_GT(idleFill, 0.0);
    // For the 30 frames after the tap the cup pours 0.010 a frame instead of 0.005.
    EXPECT_NEAR(tappedFill - idleFill, 0.005 * 30, 0.0051) << idleFill << " " << tappedFill;
}

TEST_F(PlaythroughTest, CupsPayUpgradesLevelsAndStageTwoOpen) {
    // The player taps the machine all along and tries the buttons now and then, taking the
    // level-up reward right after each try of the star; a click on a control that is not
    // clickable does nothing, and one on a pop-up that is not open lands on the floor.
    std::ostringstream script;
    const std::string open = Stage1 + "/Open/";
    for (int f = 30; f < 5400; f += 20) script << f << " tap " << open << "Machine\n";
    for (int f = 600; f < 5400; f += 300) {
        script << f + 1 << " tap " << open << "RevenueUp\n";
        script << f + 2 << " tap " << open << "ProductionUp\n";
        script << f + 3 << " tap Canvas/HUD/LevelBar/Fill/LevelUpButton\n";
        // Level 3 brings a new status, whose window stands over the level-up pop-up until closed.
        script << f + 4 << " key Escape\n";
        script << f + 5 << " tap Canvas/Widgets/LevelUp/Panel/Collect\n";
        script << f + 6 << " tap " << Stage2 << "/LockPart/UnlockButton\n";
    }
    auto objects = Play(5400, script.str(), "session");
    const auto& game = objects["Canvas"]["game"];
    EXPECT_EQ(game["level"], 3);
    EXPECT_EQ(objects["Canvas/HUD/Level"]["text"], "Level 3");
    EXPECT_EQ(objects["Canvas/HUD/Money"]["text"], DigitFormat::Short(game["money"].get<double>()));
    EXPECT_GT(game["totallyEarned"].get<double>(), 80.0);

    // Upgrades were bought: the buttons show the new level and the price of the next one.
    const auto& machine = objects[Stage1]["machine"];
    const int production = machine["levels"][0], revenue = machine["levels"][1];
    EXPECT_GT(production, 1);
    EXPECT_GT(revenue, 1);
    EXPECT_EQ(objects[open + "ProductionUp/Value"]["text"], std::to_string(production));
    const long long b = 2, P = production;   // stage 1: base revenue 2, cost base 1
    EXPECT_EQ(objects[open + "ProductionUp/Cost"]["text"], DigitFormat::Short(static_cast<double>(P * (b * P + 1) + 1)));
    EXPECT_EQ(machine["revenue"], b * revenue);

    // Stage 2 opened by its button: the glass is gone and its machine makes cups.
    EXPECT_EQ(game["openedStages"], 2);
    EXPECT_EQ(objects[Stage2]["machine"]["state"], 1);
    EXPECT_FALSE(objects[Stage2 + "/LockPart"]["active"]);
    EXPECT_GE(CupsUnder(objects, Stage2 + "/Open/Conveyor"), 1u);
}

TEST_F(PlaythroughTest, RightSwipeOnABeltBoostsItAndVerticalDragsScroll) {
    // Stage 1's belt at level 130 runs at 40; the swipe boost caps it at 30 for a second.
    factory = R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":130,"productionLevel":1,"reloadLevel":1}]})";
    // The belt of stage 1 lies at canvas y 1120, right of the machine.
    auto swiped = Play(20, "10 drag 400 1120 900 1120 5\n", "swipe");
    EXPECT_TRUE(swiped[Stage1]["machine"]["swipeBoost"]);
    EXPECT_EQ(swiped[Stage1]["machine"]["conveyorSpeed"], 30);
    EXPECT_EQ(swiped["Canvas/Floor"]["scroll"]["position"], 1.0) << "a swipe holds the list";
    EXPECT_TRUE(swiped["Canvas/Floor"]["scroll"]["vertical"]) << "scrolling is back on after the drag";

    auto dragged = Play(30, "10 drag 540 700 540 1300 10\n", "scroll");
    EXPECT_FALSE(dragged[Stage1]["machine"]["swipeBoost"]);
    EXPECT_EQ(dragged[Stage1]["machine"]["conveyorSpeed"], 40);
    EXPECT_LT(dragged["Canvas/Floor"]["scroll"]["position"].get<double>(), 1.0);
}

}  // namespace

namespace {

TEST_F(PlaythroughTest, WheelAndPageKeysScrollTheFloor) {
    // 30 open stages make a floor many screens long. The pointer rests over the floor (y 1000).
    std::string machines;
    for (int i = 0; i < 30; ++i) {
        machines += std::string(i ? "," : "") + R"({"state":1,"resourceType":)" + std::to_string(i) +
                    R"(,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1})";
    }
    factory = R"({"coffeeMachines":[)" + machines + "]}";
    auto position = [&](const std::string& script, const std::string& name) {
        auto objects = Play(200, "1 click 20 1000\n" + script, name);
        return objects["Canvas/Floor"]["scroll"]["position"].get<double>();
    };
    const double wheeled = position("10 wheel 600\n", "wheel");
    const double twice = position("10 wheel 600\n12 wheel 600\n", "twice");
    const double paged = position("10 key PageDown\n", "page");
    EXPECT_LT(wheeled, 1.0);
    EXPECT_GT(wheeled, 0.5);
    EXPECT_NEAR(1.0 - twice, 2 * (1.0 - wheeled), 0.02 * (1.0 - wheeled)) << "notches add up";
    EXPECT_LT(paged, wheeled) << "a page is a whole screen, more than 600 units";
    EXPECT_DOUBLE_EQ(position("10 key End\n", "end"), 0.0);
    EXPECT_DOUBLE_EQ(position("10 key End\n20 key Home\n", "home"), 1.0);
    EXPECT_DOUBLE_EQ(position("10 wheel -600\n", "above"), 1.0) << "the top holds";
    // Nothing is open to close, and a run without a window has no full screen: both do nothing.
    EXPECT_DOUBLE_EQ(position("10 key Escape\n11 key F11\n", "noop"), 1.0);
}

}  // namespace

namespace {

TEST_F(PlaythroughTest, ALevelUpOpensItsPopupAndThePlainRewardPaysAQuarterOfTheNewGoal) {
    // A cup of stage 1 pays $100, ten times level 1's goal.
    factory = R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":50,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]})";
    const std::string levelUp = "300 tap Canvas/HUD/LevelBar/Fill/LevelUpButton\n";
    auto shown = Play(310, levelUp, "popup");
    EXPECT_EQ(shown["Canvas"]["game"]["level"], 2);
    EXPECT_TRUE(shown["Canvas/Widgets/LevelUp"]["activeInHierarchy"]);
    EXPECT_TRUE(shown["Canvas/Widgets/LevelUp/Dimmer"]["activeInHierarchy"]);
    EXPECT_FALSE(shown["Canvas/Widgets/BonusCup"]["activeInHierarchy"]);
    EXPECT_EQ(shown["Canvas/Widgets/LevelUp/Panel/Level"]["text"], "Level 2");
    EXPECT_EQ(shown["Canvas/Widgets/LevelUp/Panel/Collect/Amount"]["text"], "+$20");   // level 2's goal is 80
    EXPECT_EQ(shown["Canvas/Widgets/LevelUp/Panel/CollectAds/Amount"]["text"], "+$40");
    // The first run's third cup rode as a bonus cup, and the countdown goes on.
    const auto& game = shown["Canvas"]["game"];
    EXPECT_GE(game["cupsCount"].get<int>(), 3);
    EXPECT_GE(game["nextRandomCup"].get<int>(), 0);
    EXPECT_LE(game["nextRandomCup"].get<int>(), 20);

    auto taken = Play(310, levelUp + "305 tap Canvas/Widgets/LevelUp/Panel/Collect\n", "collect");
    EXPECT_FALSE(taken["Canvas/Widgets/LevelUp"]["activeInHierarchy"]);
    EXPECT_DOUBLE_EQ(taken["Canvas"]["game"]["money"].get<double>() - shown["Canvas"]["game"]["money"].get<double>(), 20.0);
    EXPECT_EQ(taken["Canvas"]["game"]["totallyEarned"], shown["Canvas"]["game"]["totallyEarned"]) << "the level bar stays";
}

TEST_F(PlaythroughTest, EveryBonusCupCarriesItsKindInTheDump) {
    factory = R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]})";
    // The first run's third cup is a bonus cup: it rides in the picture a while later.
    size_t bonusCups = 0;
    for (int frames : {150, 200, 250}) {
        for (const auto& [path, o] : Play(frames, "", "bonus" + std::to_string(frames))) {
            if (!o.contains("bonusCup")) continue;
            ++bonusCups;
            EXPECT_EQ(o["bonusCup"], 0) << path << ": stage 1 makes coffee";
            EXPECT_EQ(path.rfind(Stage1 + "/Open/Conveyor/BonusCup", 0), 0u) << path;
        }
    }
    EXPECT_GT(bonusCups, 0u);
}

}  // namespace

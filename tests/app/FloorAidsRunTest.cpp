// The player aids of the floor, played through the crema program on prepared saves and checked
// through its scene dumps: buying many upgrades at once, the chip of a stage ready out of view,
// and the tips of the upgrade buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "CremaRun.h"
#include "StageOneFactory.h"
#include "TempFolder.h"
#include "engine/services/KeyValueStore.h"

namespace {

const std::string Stage1 = "Canvas/Floor/Viewport/Content/Stage1";
// The centre of stage 1's revenue button with the floor scrolled to its top.
constexpr const char* RevenueUp = "406 960";

// Stage 1's revenue prices (base revenue 2, cost base 1): (5R(2R + 1) + 5) / 2 at level R.
long long RevenuePrice(long long r) { return (5 * r * (2 * r + 1) + 5) / 2; }

using apptest::StageOneFactory;

// The tip's wait as it writes it: whole seconds rounded up, "m:ss".
std::string Wait(double seconds) {
    const long long whole = static_cast<long long>(std::ceil(seconds));
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

const std::string Tip = "Canvas/UpgradeTip/Panel";

// A factory file with the first `open` stages open at level 1 and the others locked.
std::string FactoryWithStagesOpen(int open) {
    nlohmann::ordered_json machines = nlohmann::ordered_json::array();
    for (int type = 0; type < 30; ++type) {
        machines.push_back({{"state", type < open ? 1 : 0},
                            {"resourceType", type},
                            {"revenueLevel", 1},
                            {"conveyorLevel", 1},
                            {"productionLevel", 1},
                            {"reloadLevel", 1}});
    }
    return nlohmann::ordered_json{{"coffeeMachines", machines}}.dump();
}

class FloorAidsRunTest : public ::testing::Test {
protected:
    // `frames` frames of a game whose store starts with the given values, with the input script.
    apptest::DumpObjects Play(const std::string& name, const std::function<void(engine::KeyValueStore&)>& prefs,
                              const std::string& script, int frames) {
        const std::string data = folder / (name + "-data");
        std::filesystem::create_directories(data);
        if (!factory.empty()) folder.Write(name + "-data/CoffeeFactory", factory);
        {
            engine::KeyValueStore store(data + "/prefs.sqlite");
            prefs(store);
            store.Save();
        }
        const std::string dump = folder / (name + ".json");
        apptest::ProgramRun run =
            apptest::RunProgram(folder, {"--headless", "--seed", "7", "--clock", "2026-01-01T12:00:00", "--data-dir", data,
                                         "--ads", "none", "--frames", std::to_string(frames), "--input",
                                         folder.Write(name + ".txt", script), "--dump", dump});
        EXPECT_EQ(run.status, 0) << run.err;
        return apptest::ReadDump(dump);
    }
    // A store whose money is `money` when the first frame's input plays. A prepared store's first
    // frame pays for the cups it finds; what they pay is learnt from a run without input.
    std::function<void(engine::KeyValueStore&)> Money(float money) {
        if (earlyPay < 0) {
            auto first = Play("early-pay", [](engine::KeyValueStore& s) { s.SetFloat("Money", 1000); }, "", 1);
            earlyPay = first["Canvas"]["game"]["money"].get<double>() - 1000;
        }
        const float stored = money - static_cast<float>(earlyPay);
        return [stored](engine::KeyValueStore& s) { s.SetFloat("Money", stored); };
    }

    apptest::TempFolder folder;
    double earlyPay = -1;
    std::string factory;   // a prepared factory file, when set
};

TEST_F(FloorAidsRunTest, ModifierClicksAndHeldPressesBuyWhatTheMoneyPays) {
    const long long three = RevenuePrice(1) + RevenuePrice(2) + RevenuePrice(3);
    struct Case {
        const char* name;
        float money;
        std::string script;
        int frames;
        int revenueLevel;   // after the run
    };
    const std::string at = std::string(" ") + RevenueUp;
    const Case cases[] = {
        {"plain", 1e6f, "1 click" + at + "\n", 3, 2},
        // One short of the fourth price: exactly three.
        {"ctrl-three", static_cast<float>(three + RevenuePrice(4) - 1), "1 click" + at + " ctrl\n", 3, 4},
        {"ctrl-exact", static_cast<float>(three), "1 click" + at + " ctrl\n", 3, 4},
        {"shift-ten", 1e6f, "1 click" + at + " shift\n", 3, 11},
        {"shift-short", static_cast<float>(three), "1 click" + at + " shift\n", 3, 4},
        // Too short to repeat: the release is the one click.
        {"hold-short", 1e6f, "1 hold" + at + " 12\n", 30, 2},
        // A long press (0.3 s) is a look at the tip: its release buys nothing.
        {"hold-look", 1e6f, "1 hold" + at + " 20\n", 30, 1},
        // One second: repeats at 0.4, 0.6, 0.76, 0.888 and 0.99 s, and the release buys no more.
        {"hold-second", 1e6f, "1 hold" + at + " 60\n", 70, 6},
        // The money runs out on the way; the hold goes on but buys nothing more.
        {"hold-short-money", static_cast<float>(three), "1 hold" + at + " 60\n", 70, 4},
        // A press that turns into a scroll of the floor is no hold: it buys nothing, however long.
        {"drag-scroll", 1e6f, "1 drag" + at + " 406 660 60\n", 70, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto objects = Play(c.name, Money(c.money), c.script, c.frames);
        const auto& levels = objects[Stage1]["machine"]["levels"];
        EXPECT_EQ(levels[1], c.revenueLevel);
        EXPECT_EQ(levels[0], 1);
        // The button shows the next price and whether it can be paid now.
        const auto& button = objects[Stage1 + "/Open/RevenueUp"];
        EXPECT_EQ(objects[Stage1 + "/Open/RevenueUp/Value"]["text"], std::to_string(c.revenueLevel));
        EXPECT_EQ(objects[Stage1 + "/Open/RevenueUp/Cost"]["text"], "$" + std::to_string(RevenuePrice(c.revenueLevel)));
        const double money = objects["Canvas"]["game"]["money"];
        EXPECT_EQ(button["interactable"], money >= static_cast<double>(RevenuePrice(c.revenueLevel)));
    }
}

TEST_F(FloorAidsRunTest, AStageReadyOutOfViewShowsAChipThatScrollsToIt) {
    // Stages 1 and 2 open at level 5: stage 3's UNLOCK is clickable, below the floor's view.
    factory = FactoryWithStagesOpen(2);
    const auto level5 = [](engine::KeyValueStore& s) { s.SetInt("Level", 5); };
    const std::string chip = "Canvas/Floor/StageReadyChip/Chip";
    const std::string unlock = "Canvas/Floor/Viewport/Content/Stage3/LockPart/UnlockButton";
    const std::string floorRect = "Canvas/Floor";
    // The level's status announcement stands over the floor until closed.
    const std::string closeStatus = "1 key Escape\n";

    auto before = Play("chip-below", level5, closeStatus, 5);
    EXPECT_TRUE(before[chip]["activeInHierarchy"]);
    EXPECT_EQ(before[chip + "/Text"]["text"], "STAGE 3 READY \u25BC");
    // At the bottom edge of the floor.
    EXPECT_FLOAT_EQ(before[chip]["rect"][1].get<float>(), before[floorRect]["rect"][1].get<float>() + 16);

    // Its click brings the button into view, and the chip goes.
    auto scrolled = Play("chip-click", level5, closeStatus + "3 tap " + chip + "\n", 5);
    EXPECT_FALSE(scrolled[chip]["activeInHierarchy"]);
    const auto& view = scrolled[floorRect]["rect"];
    const auto& button = scrolled[unlock]["rect"];
    EXPECT_GE(button[1].get<float>(), view[1].get<float>());
    EXPECT_LE(button[1].get<float>() + button[3].get<float>(), view[1].get<float>() + view[3].get<float>());
    EXPECT_LT(scrolled[floorRect]["scroll"]["position"].get<double>(), 1.0);

    // Scrolled past it, the chip stands at the top pointing up; opened, the stage needs no chip.
    auto past = Play("chip-above", level5, closeStatus + "3 click 540 900\n4 key End\n", 8);
    EXPECT_TRUE(past[chip]["activeInHierarchy"]);
    EXPECT_EQ(past[chip + "/Text"]["text"], "STAGE 3 READY \u25B2");
    const auto& top = past[floorRect]["rect"];
    EXPECT_FLOAT_EQ(past[chip]["rect"][1].get<float>() + past[chip]["rect"][3].get<float>(),
                    top[1].get<float>() + top[3].get<float>() - 16);
    auto opened = Play("chip-opened", level5, closeStatus + "3 tap " + chip + "\n5 tap " + unlock + "\n", 8);
    EXPECT_EQ(opened["Canvas"]["game"]["openedStages"], 3);
    EXPECT_FALSE(opened[chip]["activeInHierarchy"]);

    // Not ready (level 4): no chip.
    auto early = Play("chip-early", [](engine::KeyValueStore& s) { s.SetInt("Level", 4); }, closeStatus, 5);
    EXPECT_FALSE(early[chip]["activeInHierarchy"]);
}

TEST_F(FloorAidsRunTest, AHoveredUpgradeButtonsTipTellsWhatItsNextLevelBringsAboveTheButton) {
    struct Case {
        const char* name;
        int levels[4];        // production, revenue, conveyor, reload
        const char* button;   // of stage 1
        const char* at;       // its centre
        const char* tip;
    };
    const Case cases[] = {
        {"revenue-1", {1, 1, 1, 1}, "RevenueUp", "406 960", "Revenue per cup: $2 \u2192 $4"},
        {"revenue-99", {1, 99, 1, 1}, "RevenueUp", "406 960", "Revenue per cup: $198 \u2192 $200"},
        {"revenue-top", {1, 100, 1, 1}, "RevenueUp", "406 960", "Revenue per cup: $200 (top level)"},
        // The leftmost and rightmost buttons: the tip stays inside the canvas.
        {"production-1", {1, 1, 1, 1}, "ProductionUp", "138 960", "Production speed: 1 \u2192 2"},
        {"production-50", {50, 1, 1, 1}, "ProductionUp", "138 960", "Production speed: 64 \u2192 66"},
        // A level that leaves the speed as it was says so.
        {"belt-3", {1, 1, 3, 1}, "ConveyorUp", "674 960", "Belt speed: 2 \u2192 2"},
        {"reload-2", {1, 1, 1, 2}, "ReloadUp", "942 960", "Reload speed: 1 \u2192 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        factory = StageOneFactory(c.levels[0], c.levels[1], c.levels[2], c.levels[3]);
        auto objects = Play(c.name, Money(0), std::string("2 move ") + c.at + "\n", 3);
        ASSERT_TRUE(objects[Tip]["activeInHierarchy"]);
        EXPECT_EQ(objects[Tip + "/Improvement"]["text"], c.tip);
        EXPECT_FALSE(objects[Tip + "/Improvement"].contains("textShown")) << "it fits";
        EXPECT_FALSE(objects[Tip + "/Affordable"]["activeInHierarchy"]) << "no income known yet";
        const auto& tip = objects[Tip]["rect"];
        const auto& button = objects[Stage1 + "/Open/" + c.button]["rect"];
        const double x = tip[0], y = tip[1], w = tip[2], h = tip[3];
        EXPECT_GE(x, 0);
        EXPECT_LE(x + w, 1080);
        EXPECT_LE(y + h, 1920);
        // Above the button, its price uncovered.
        EXPECT_GE(y, button[1].get<double>() + button[3].get<double>());
    }
}

TEST_F(FloorAidsRunTest, AnUpgradeTipShowsWhenTheIncomeOfTheRunPaysForThePrice) {
    factory = StageOneFactory(1, 99, 1, 1);
    const long long price = RevenuePrice(99);
    // Fifteen seconds of cups: an income to go by.
    auto objects = Play("income", Money(0), "899 move 406 960\n", 900);
    const double income = objects["Canvas/UpgradeTip"]["income"];
    const double money = objects["Canvas"]["game"]["money"];
    ASSERT_GT(income, 0);
    ASSERT_LT(money, static_cast<double>(price));
    ASSERT_TRUE(objects[Tip + "/Affordable"]["activeInHierarchy"]);
    EXPECT_EQ(objects[Tip + "/Affordable"]["text"], "Affordable in about " + Wait((static_cast<double>(price) - money) / income));
    // Two lines: the panel holds both.
    const auto& panel = objects[Tip]["rect"];
    const auto& line = objects[Tip + "/Affordable"]["rect"];
    EXPECT_GE(line[1].get<double>(), panel[1].get<double>());
    EXPECT_LE(line[1].get<double>() + line[3].get<double>(), objects[Tip + "/Improvement"]["rect"][1].get<double>());

    // Affordable: nothing to wait for.
    auto rich = Play("rich", Money(1e6f), "899 move 406 960\n", 900);
    EXPECT_TRUE(rich[Tip]["activeInHierarchy"]);
    EXPECT_FALSE(rich[Tip + "/Affordable"]["activeInHierarchy"]);
}

TEST_F(FloorAidsRunTest, AnUpgradeTipFollowsTheHoverAndALongPressAndStaysWhileAHoldBuys) {
    factory = StageOneFactory(1, 99, 1, 1);
    const std::string at = std::string(" ") + RevenueUp;
    struct Case {
        const char* name;
        float money;
        std::string script;
        int frames;
        bool shown;
    };
    const Case cases[] = {
        {"hover", 0, "2 move" + at + "\n", 3, true},
        {"hover-off", 0, "2 move" + at + "\n4 move 540 700\n", 6, false},
        // A press that did not hover first (a finger) shows it only once it is a long press.
        {"press-early", 0, "1 hold" + at + " 60\n", 12, false},
        {"press-long", 0, "1 hold" + at + " 60\n", 25, true},
        {"press-drag", 0, "1 drag" + at + " 406 700 40\n", 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto objects = Play(c.name, Money(c.money), c.script, c.frames);
        EXPECT_EQ(objects[Tip]["activeInHierarchy"], c.shown);
    }

    // Held on an affordable button, the repeats buy and the tip tells the level each one reached.
    factory = StageOneFactory(1, 1, 1, 1);
    auto held = Play("hold-buys", Money(1e6f), "1 hold" + at + " 60\n", 50);
    const int level = held[Stage1]["machine"]["levels"][1];
    EXPECT_GT(level, 2);
    ASSERT_TRUE(held[Tip]["activeInHierarchy"]);
    EXPECT_EQ(held[Tip + "/Improvement"]["text"],
              "Revenue per cup: $" + std::to_string(2 * level) + " \u2192 $" + std::to_string(2 * level + 2));
}

}  // namespace

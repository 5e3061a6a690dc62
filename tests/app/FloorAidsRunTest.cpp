// The player aids of the floor, played through the crema program on prepared saves and checked
// through its scene dumps: buying many upgrades at once, the chip of a stage ready out of view,
// and the tips of the upgrade buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "CremaRun.h"
#include "TempFolder.h"
#include "engine/services/KeyValueStore.h"

namespace {

const std::string Stage1 = "Canvas/Floor/Viewport/Content/Stage1";
// The centre of stage 1's revenue button with the floor scrolled to its top.
constexpr const char* RevenueUp = "406 960";

// Stage 1's revenue prices (base revenue 2, cost base 1): (5R(2R + 1) + 5) / 2 at level R.
long long RevenuePrice(long long r) { return (5 * r * (2 * r + 1) + 5) / 2; }

class FloorAidsRunTest : public ::testing::Test {
protected:
    // `frames` frames of a game whose store starts with the given values, with the input script.
    apptest::DumpObjects Play(const std::string& name, const std::function<void(engine::KeyValueStore&)>& prefs,
                              const std::string& script, int frames) {
        const std::string data = folder / (name + "-data");
        std::filesystem::create_directories(data);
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
        {"hold-short", 1e6f, "1 hold" + at + " 20\n", 30, 2},
        // One second: repeats at 0.4, 0.6, 0.76, 0.888 and 0.99 s, and the release buys no more.
        {"hold-second", 1e6f, "1 hold" + at + " 60\n", 70, 6},
        // The money runs out on the way; the hold goes on but buys nothing more.
        {"hold-short-money", static_cast<float>(three), "1 hold" + at + " 60\n", 70, 4},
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

}  // namespace

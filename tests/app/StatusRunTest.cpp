// Headless runs of the real game: a level-up that reaches a status level shows the new status in
// the HUD and announces it once, after its reward is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CremaRun.h"
#include "game/Controllers/Game/GameController.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

namespace {

// One level-up across a status boundary: {2, 0, 1} starts at level 2 with status 0 and must show
// status 1 at level 3.
struct LevelCase {
    int level;        // before the level-up
    int statusBefore;
    int statusAfter;
};

class StatusRunTest : public ::testing::TestWithParam<LevelCase> {
protected:
    // Runs on the same data folder go on from one another, while the name keeps each run's script
    // and dump apart. The fixed seed and clock make a run repeatable. The exit status is checked
    // with EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    apptest::DumpObjects Run(const std::string& data, const std::string& script, const std::string& name) {
        const std::string input = folder.Write(name + ".txt", script);
        const std::string dump = folder / (name + ".json");
        std::vector<std::string> args = {"--headless", "--seed", "3", "--clock", "2026-01-01T12:00:00", "--data-dir", data,
                                         "--frames", "10", "--input", input, "--dump", dump};
        EXPECT_EQ(apptest::RunApp(args), 0);
        return apptest::ReadDump(dump);
    }

    apptest::TempFolder folder;
    engine::Log::ScopedSink logScope{std::make_shared<engine::CapturingLogSink>()};
};

TEST_P(StatusRunTest, ALevelUpToAStatusLevelShowsAndAnnouncesTheNewStatus) {
    const LevelCase c = GetParam();
    const std::string data = folder / "data";
    std::filesystem::create_directories(data);
    {
        // A returning player whose level bar is full.
        engine::KeyValueStore store(data + "/prefs.sqlite");
        store.SetInt("Level", c.level);
        // The total earned is set to exactly this level's goal, so the level-up button can be
        // tapped without earning anything first.
        store.SetFloat("TotallyEarned", static_cast<float>(GameController::GetLevelGoal(c.level)));
        // The save and the end of this block come before the first run, so the store is written
        // and closed when the game opens the same file.
        store.Save();
    }
    // An empty script pins the starting point: without it, a status that was already at its new
    // value would pass the checks below.
    auto before = Run(data, "", "before");
    EXPECT_EQ(before["Canvas/HUD"]["status"], c.statusBefore);
    EXPECT_EQ(before["Canvas/HUD"]["offer"], "none");

    // The status is drawn once the level-up reward is taken.
    auto after = Run(data, "2 tap Canvas/HUD/LevelBar/Fill/LevelUpButton\n4 tap Canvas/Widgets/LevelUp/Panel/Collect\n", "levelup");
    EXPECT_EQ(after["Canvas"]["game"]["level"], c.level + 1);
    EXPECT_EQ(after["Canvas/HUD"]["status"], c.statusAfter);
    EXPECT_TRUE(after["Canvas/StatusWindow"]["active"]) << "a new status is announced";

    // This third run starts from what the second one stored. The status must still be there, but
    // its window must stay closed, which shows that the announcement is remembered between starts.
    auto again = Run(data, "", "again");
    EXPECT_EQ(again["Canvas/HUD"]["status"], c.statusAfter);
    EXPECT_FALSE(again["Canvas/StatusWindow"]["active"]) << "and only once";
}

// The level-ups land on 3, 5 and 110, each the first level of a status; the last one reaches the
// top status.
INSTANTIATE_TEST_SUITE_P(Levels, StatusRunTest, ::testing::Values(LevelCase{2, 0, 1}, LevelCase{4, 1, 2}, LevelCase{109, 8, 9}));

// The status row names the next status and the level it begins at, on two lines of the row,
// and says when there is none left.
class NextStatusRunTest : public ::testing::Test {
protected:
    apptest::TempFolder folder;
    engine::Log::ScopedSink logScope{std::make_shared<engine::CapturingLogSink>()};
};

TEST_F(NextStatusRunTest, TheStatusRowNamesTheNextStatusAndItsLevelUpToTheLast) {
    struct Case {
        int level;
        const char* shown;
    };
    // Levels 9 and 10 stand on either side of a boundary: at 9 the row still names level 10, at 10
    // it has moved on to 15. Levels 110 and 150 check the first level of the top status and one
    // far past it.
    const Case cases[] = {
        {1, "Next: Dishwasher\nat level 3"},
        {9, "Next: Head Barista\nat level 10"},
        {10, "Next: Roaster\nat level 15"},
        {109, "Next: Coffee Legend\nat level 110"},
        {110, "Top status reached"},
        {150, "Top status reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A folder for each level, so nothing one case stores reaches the next.
        const std::string data = folder / ("data" + std::to_string(c.level));
        std::filesystem::create_directories(data);
        {
            engine::KeyValueStore store(data + "/prefs.sqlite");
            store.SetInt("Level", c.level);
            store.Save();
        }
        const std::string dump = folder / ("next" + std::to_string(c.level) + ".json");
        // Without a good run there is no dump worth reading, so a failure here ends the whole
        // test.
        ASSERT_EQ(apptest::RunApp({"--headless", "--seed", "3", "--clock", "2026-01-01T12:00:00", "--data-dir", data,
                                   "--frames", "3", "--dump", dump}),
                  0);
        auto objects = apptest::ReadDump(dump);
        const auto& next = objects["Canvas/HUD/NextStatus"];
        EXPECT_EQ(next["text"], c.shown);
        // The dump carries "textShown" only when the drawn text differs from the full one, so its
        // absence means that both lines fit.
        EXPECT_FALSE(next.contains("textShown")) << "it fits: " << next.value("textShown", "");
        EXPECT_GE(next["textSize"].get<double>(), 24) << "readable";
    }
}

}  // namespace

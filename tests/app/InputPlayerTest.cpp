/*
 * Plays input scripts through app::InputPlayer on a small test scene and compares the journal,
 * whose entries name an event and its frame, as in click@2. A test parses a script, then runs
 * frames by hand: Play issues the commands due on the frame, the scene steps, and the frame number
 * rises last. The player shares the scene, frame driver and manual clock with the test, which
 * reads pause state, time and log from them afterwards.
 */
#include "app/InputPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTestScene.h"
#include "app/FrameDriver.h"
#include "app/InputScript.h"
#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

using apptest::AppTestScene;
using apptest::ScriptedBackend;
using strings = std::vector<std::string>;

namespace {

class InputPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.scene.Start();   // as the App does before its first frame
    }

    app::InputPlayer Player(const std::string& text) {
        app::InputScript script;
        std::string error;
        // EXPECT does not leave the helper, so a script that fails to parse still gives a player,
        // with the test already marked as failed.
        EXPECT_TRUE(app::InputScript::Parse(text, "in.txt", script, error)) << error;
        return app::InputPlayer(script, "in.txt", driver, ui.scene, &clock);
    }
    // Frames as the App runs them: the frame's commands, then the step.
    void Run(app::InputPlayer& player, int frames) {
        for (int i = 0; i < frames; ++i) {
            player.Play(ui.frame);
            ui.scene.Step(1.0f / 60);
            // The count lives in the scene object and carries over between calls: Run of 5 and
            // then of 2 plays frames 0 to 4, then 5 and 6.
            ++ui.frame;
        }
    }
    bool Warned(const std::string& part) const { return ui.services.Logged(engine::LogLevel::Warning, part); }

    // Must stay above driver, which is built from ui.scene and backend.
    AppTestScene ui;
    ScriptedBackend backend;
    app::FrameDriver driver{ui.scene, backend, false};
    engine::ManualClock clock{engine::Clock::UnixEpochTicks};
};

TEST_F(InputPlayerTest, CommandsPlayAtTheStartOfTheirFrame) {
    app::InputPlayer player = Player(
        "4 pause on\n"
        "0 click 150 150\n"
        "2 tap Canvas/Button\n"
        "3 focus lost\n"
        "3 click 900 1500   # over nothing\n"
        "5 focus gained\n"
        "5 pause off\n");
    Run(player, 7);
    // The pause of frame 4 stands first in the script yet plays in its turn, while the two
    // commands of frame 5 keep their script order. The click over nothing leaves no entry.
    EXPECT_EQ(ui.journal, (strings{"click@0", "click@2", "focus:lost@3", "pause:on@4", "focus:gained@5", "pause:off@5"}));
    EXPECT_FALSE(driver.paused());
    EXPECT_TRUE(player.Done());
    EXPECT_FALSE(Warned("tap"));
}

TEST_F(InputPlayerTest, DragIsSpreadOverItsFrames) {
    // 800 units in 4 steps of 100 pixels each: every step is past the drag threshold.
    app::InputPlayer player = Player("1 drag 150 150 950 150 4\n");
    // This plays frames 0 to 4. The drag starts on frame 1, so its fourth move falls on frame 5,
    // and the release with it.
    Run(player, 5);
    EXPECT_FALSE(player.Done()) << "the release is still to come";
    Run(player, 2);
    // The press on frame 1 is not a drag yet; the first move, on frame 2, gives both begin and
    // drag.
    EXPECT_EQ(ui.journal, (strings{"begin@2", "drag@2", "drag@3", "drag@4", "drag@5", "end@5"}));
    EXPECT_TRUE(player.Done());
}

TEST_F(InputPlayerTest, ClockCommandsMoveTheManualClock) {
    app::InputPlayer player = Player("1 clock +3600\n2 clock +0.5\n");
    // Frames 0 and 1 only, so the second clock command has not played at the first check.
    Run(player, 2);
    EXPECT_EQ(clock.NowLocalTicks(), engine::Clock::UnixEpochTicks + 3600 * engine::Clock::TicksPerSecond);
    Run(player, 1);
    // The moves add up to 3600.5 s, written as 36005 / 10 to keep the ticks in whole numbers.
    EXPECT_EQ(clock.NowLocalTicks(), engine::Clock::UnixEpochTicks + 36005 * engine::Clock::TicksPerSecond / 10);
}

TEST_F(InputPlayerTest, TapOnAMissingObjectNamesItsLineAndPath) {
    app::InputPlayer player = Player("0 focus lost\n# a comment\n2 tap Canvas/Nope\n3 focus gained\n");
    Run(player, 2);
    try {
        player.Play(2);
        FAIL() << "no error";
    } catch (const app::PlaybackError& e) {
        EXPECT_STREQ(e.what(), "in.txt:3: no object Canvas/Nope");
    }
    EXPECT_EQ(ui.journal, strings{"focus:lost@0"});
}

TEST_F(InputPlayerTest, TapOnAHiddenObjectIsPlayedAndReported) {
    // The finger lands where the object would be; what it hit is said in the log.
    ui.scene.FindByPath("Canvas/Button")->SetActive(false);
    app::InputPlayer player = Player("0 tap Canvas/Button\n");
    Run(player, 1);
    // The tap itself raises no error, unlike one on a path that does not exist: only the warning
    // tells that it missed.
    EXPECT_TRUE(ui.journal.empty());
    EXPECT_TRUE(Warned("input in.txt:1: tap Canvas/Button hit nothing"));
}

TEST_F(InputPlayerTest, RemainingCountsCommandsPastTheFramesRun) {
    app::InputPlayer player = Player("0 focus lost\n9 focus gained\n12 pause on\n");
    Run(player, 3);
    EXPECT_EQ(player.Remaining(), 2u);
    EXPECT_EQ(player.NextCommand().line, 2);
    EXPECT_FALSE(player.Done());
}

TEST(InputPlayerStatic, MovesClockOnlyWithAClockCommand) {
    app::InputScript with, without;
    std::string error;
    ASSERT_TRUE(app::InputScript::Parse("0 click 1 1\n5 clock +1\n", "a", with, error));
    ASSERT_TRUE(app::InputScript::Parse("0 click 1 1\n5 pause on\n", "b", without, error));
    // The question is put to the script alone, before a player or clock exists, and a clock
    // command counts wherever it stands.
    EXPECT_TRUE(app::InputPlayer::MovesClock(with));
    EXPECT_FALSE(app::InputPlayer::MovesClock(without));
}

}  // namespace

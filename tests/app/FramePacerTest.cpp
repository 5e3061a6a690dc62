// The window's frame pace on a fake clock: how many frames a second each state draws, and how the
// pace takes slow frames and a change of state.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/FramePacer.h"

namespace {

using Clock = app::FramePacer::Clock;
using std::chrono::milliseconds;

class FakeClock {
public:
    Clock::time_point t{std::chrono::hours(1)};
    int sleeps = 0;
    app::FramePacer Pacer() {
        return app::FramePacer([this] { return t; },
                               [this](Clock::time_point until) {
                                   ++sleeps;
                                   if (until > t) t = until;
                               });
    }
};

// Frames that take `work` each, drawn for `seconds` of the fake clock; their start times.
std::vector<Clock::time_point> Frames(FakeClock& clock, app::FramePacer& pacer, bool saver, bool focused,
                                   Clock::duration work, double seconds) {
    std::vector<Clock::time_point> starts;
    const Clock::time_point end = clock.t + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (clock.t < end) {
        starts.push_back(pacer.WaitForFrame(saver, focused));
        clock.t += work;
    }
    return starts;
}

struct PaceCase {
    const char* name;
    bool saver, focused;
    Clock::duration work;
    int framesIn10s;
    bool sleeps;
};

TEST(FramePacerTest, EachStateDrawsAtMostItsFramesASecond) {
    const PaceCase cases[] = {
        // Without a cap the display's pace rules (here: each frame's own work).
        {"focused, saver off", false, true, milliseconds(16), 625, false},
        {"focused, saver on", true, true, milliseconds(5), 300, true},
        {"unfocused, saver off", false, false, milliseconds(5), 100, true},
        {"unfocused, saver on", true, false, milliseconds(5), 100, true},
        // Frames slower than the cap are not held back further.
        {"saver on, slow frames", true, true, milliseconds(50), 200, false},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        app::FramePacer pacer = clock.Pacer();
        const auto starts = Frames(clock, pacer, c.saver, c.focused, c.work, 10.0);
        EXPECT_NEAR(static_cast<double>(starts.size()), c.framesIn10s, 1);
        EXPECT_EQ(clock.sleeps > 0, c.sleeps);
        for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i], starts[i - 1] + c.work);
    }
    EXPECT_EQ(app::FramePacer::Cap(false, true), 0);
    EXPECT_EQ(app::FramePacer::Cap(true, true), 30);
    EXPECT_EQ(app::FramePacer::Cap(false, false), 10);
}

TEST(FramePacerTest, AStallOrAChangeOfStateRestartsThePaceInsteadOfBurstingOrLagging) {
    FakeClock clock;
    app::FramePacer pacer = clock.Pacer();
    const auto period30 = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30));
    Frames(clock, pacer, true, true, milliseconds(2), 1.0);

    // Half a second lost (the window dragged, a slow disk): the frames after it keep the pace.
    clock.t += milliseconds(500);
    const auto afterStall = Frames(clock, pacer, true, true, milliseconds(2), 0.5);
    ASSERT_GE(afterStall.size(), 3u);
    for (size_t i = 1; i < afterStall.size(); ++i) {
        EXPECT_GE(afterStall[i] - afterStall[i - 1], period30 - milliseconds(1)) << "frame " << i;
    }

    // Unfocused, then the focus back: the next frame comes within a 30th of a second, not a 10th.
    Frames(clock, pacer, true, false, milliseconds(2), 1.0);
    const Clock::time_point focusBack = clock.t;
    const auto focused = Frames(clock, pacer, true, true, milliseconds(2), 0.2);
    ASSERT_GE(focused.size(), 2u);
    EXPECT_LE(focused[1] - focusBack, period30 + milliseconds(1));
    EXPECT_NEAR(static_cast<double>(focused.size()), 6, 1);
}

}  // namespace

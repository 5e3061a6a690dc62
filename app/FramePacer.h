#pragma once
#include <chrono>
#include <functional>

namespace app {

// How often a window played by hand draws: as often as the display takes frames, at most 30 a
// second with the battery saver on, at most 10 while the window is visible but has no focus. An
// idle game stays open for hours, and a frame nobody looks at closely need not cost a core. The
// clock and the wait come from outside, so a test can drive a fake clock without sleeping.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int SaverFps = 30;
    static constexpr int UnfocusedFps = 10;

    FramePacer(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil);
    // The real clock and a real sleep.
    FramePacer();

    // The most frames a second for this state; 0 leaves the pace to the display.
    static int Cap(bool saver, bool focused);
    // Waits until the next frame may start and returns the time then. A frame that came late
    // restarts the pace from now rather than hurrying to catch up.
    Clock::time_point WaitForFrame(bool saver, bool focused);

private:
    std::function<Clock::time_point()> now_;
    std::function<void(Clock::time_point)> sleepUntil_;
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace app

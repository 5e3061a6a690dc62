#include "app/FramePacer.h"

#include <thread>

namespace app {

FramePacer::FramePacer(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }) {}

int FramePacer::Cap(bool saver, bool focused) {
    if (!focused) return UnfocusedFps;
    return saver ? SaverFps : 0;
}

FramePacer::Clock::time_point FramePacer::WaitForFrame(bool saver, bool focused) {
    Clock::time_point now = now_();
    const int cap = Cap(saver, focused);
    if (cap == 0) {
        started_ = false;
        return now;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
    // The first capped frame, or one more than a period late (a slow frame, a change of cap), sets
    // the pace from now.
    if (!started_ || next_ + period < now || next_ > now + period) {
        started_ = true;
        next_ = now + period;
        return now;
    }
    if (now < next_) {
        sleepUntil_(next_);
        now = now_();
    }
    next_ += period;
    return now;
}

}  // namespace app

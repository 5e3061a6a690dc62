#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/InputScript.h"

namespace engine {
class ManualClock;
class Scene;
}  // namespace engine

namespace app {

class FrameDriver;

// A script command that cannot be played, such as a tap on an object that does not exist. The
// message names the file and line; crema exits with status 2, as for a malformed file.
class PlaybackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Plays a timed input script into the running scene: the commands of frame F at the start of
// frame F, before the scene steps. Pointer commands go through the event system's injection calls,
// focus and pause through the driver as the window's events do, clock commands move the manual
// clock.
class InputPlayer {
public:
    // clock may be null only when the script has no clock command (see MovesClock).
    InputPlayer(InputScript script, std::string fileName, FrameDriver& driver, engine::Scene& scene,
                engine::ManualClock* clock);

    // Plays every command of frames up to and including `frame` that has not been played yet.
    // Throws PlaybackError when a tap names no object; tap paths are looked up when the command
    // runs, since the objects a script taps may only appear during the run.
    void Play(int64_t frame);

    // Every command has been played and no injected drag is still moving.
    bool Done() const;
    // Commands not played yet (after a run: those whose frame lay beyond the last frame).
    size_t Remaining() const;
    // The first command not played yet; only when Remaining() > 0.
    const InputCommand& NextCommand() const;

    static bool MovesClock(const InputScript& script);

private:
    void Apply(const InputCommand& c);
    std::string Where(const InputCommand& c) const;

    InputScript script_;
    std::string fileName_;
    FrameDriver& driver_;
    engine::Scene& scene_;
    engine::ManualClock* clock_;
    size_t next_ = 0;
};

}  // namespace app

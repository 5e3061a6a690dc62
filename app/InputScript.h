#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace app {

// Timed input for automation (--input FILE), one command a line:
//   FRAME click X Y [shift|ctrl]     canvas units, optionally with a modifier key held
//   FRAME hold X Y FRAMES            press, keep still for FRAMES frames, release
//   FRAME move X Y                   the pointer to a point without pressing (hover)
//   FRAME tap PATH                   an object by its path of names from the root
//   FRAME drag X1 Y1 X2 Y2 FRAMES    canvas units, spread over FRAMES frames
//   FRAME focus lost|gained
//   FRAME pause on|off
//   FRAME clock +SECONDS             moves the local clock forward
//   FRAME wheel DY                   scrolls DY canvas units at the pointer (positive: content up)
//   FRAME key NAME                   a key by its SDL name (PageDown, Home, Escape, F11, ...)
// FRAME counts from 0 (the first frame) up to kLastFrame; '#' starts a comment.
struct InputCommand {
    enum class Kind { Click, Tap, Drag, Focus, Pause, Clock, Wheel, Key, Hold, Move };
    int64_t frame = 0;
    Kind kind = Kind::Click;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int frames = 1;
    std::string path;
    bool on = false;      // focus gained / pause on
    double seconds = 0;
    engine::KeyCode key = engine::KeyCode::None;
    unsigned modifiers = 0;   // click: engine::InputEvent::Modifier flags
    int line = 0;
};

class InputScript {
public:
    // The last frame a command may name. A headless replay without --frames steps every frame up to
    // its last command: at 60 frames a second this is about 46 hours of play, stepped in a minute or two.
    static constexpr int64_t kLastFrame = 10'000'000;

    // Parses the text; on a malformed line returns false with error "FILE:LINE: reason".
    static bool Parse(const std::string& text, const std::string& fileName, InputScript& out, std::string& error);
    static bool Load(const std::string& path, InputScript& out, std::string& error);

    // Commands in file order, stable-sorted by frame.
    const std::vector<InputCommand>& Commands() const { return commands_; }

private:
    std::vector<InputCommand> commands_;
};

}  // namespace app

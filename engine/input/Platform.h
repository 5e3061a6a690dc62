#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// The platform half of a back end: the window and the events it sends. The headless back end
// has no window.
class Platform {
public:
    virtual ~Platform() = default;
    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    virtual int Width() const = 0;     // window size in pixels
    virtual int Height() const = 0;
    virtual bool HasWindow() const = 0;
    // Switches between full screen and the window; nothing without a window.
    virtual void ToggleFullscreen() {}
    virtual bool Fullscreen() const { return false; }
};

}  // namespace engine

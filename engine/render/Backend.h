#pragma once
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/KeyCode.h"

namespace engine {

// Window-system input and window events, in window pixels (origin top-left, y down).
struct InputEvent {
    enum class Type {
        PointerDown, PointerMove, PointerUp,
        FocusLost, FocusGained, PauseOn, PauseOff,
        Resized, Quit,
        Scroll,   // wheel or two-finger scroll, at the pointer's last position
        Key       // a key pressed
    };
    Type type = Type::PointerMove;
    float x = 0, y = 0;
    int width = 0, height = 0;   // Resized
    float scrollY = 0;           // Scroll: wheel notches (fractions from touchpads), positive away from the user
    KeyCode key = KeyCode::None; // Key
};

// What the engine needs of a back end: events in, a frame out. The headless back end has no window.
class Backend {
public:
    virtual ~Backend() = default;
    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    virtual int Width() const = 0;     // window size in pixels
    virtual int Height() const = 0;
    // Draws one frame and shows it (vsync where the back end has it).
    virtual void Present(const DrawList& list) = 0;
    // Writes the last presented frame as PNG. Returns false and fills error on failure.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    virtual bool HasWindow() const = 0;
    // Switches between full screen and the window; nothing without a window.
    virtual void ToggleFullscreen() {}
    virtual bool Fullscreen() const { return false; }
};

}  // namespace engine

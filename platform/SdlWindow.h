#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Platform.h"
#include "platform/WindowFit.h"

struct SDL_Window;

namespace platform {

// The desktop platform: one resizable SDL2 window; mouse, touch, wheel and keys become the
// engine's input events, focus and minimise its focus and pause events.
class SdlWindow final : public engine::Platform {
public:
    // Where the window stands on the desktop and its size, in the window system's units.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Starts SDL video and opens the window at x, y (unset, or no longer on a display: centred),
    // wholly on the display's usable area, frame included: a size that does not fit shrinks,
    // keeping its shape, unless sizeFixed. Throws std::runtime_error when either fails.
    SdlWindow(const std::string& title, int width, int height, std::optional<int> x, std::optional<int> y,
              bool sizeFixed = false);
    // Gives the windows of this process our desktop entry's class. The window does it too; a
    // program with threads calls it first, before they start.
    static void NameWindowClass();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }

    void PollEvents(std::vector<engine::InputEvent>& out) override;
    // The drawable size in pixels (the renderer's output once there is one).
    int Width() const override;
    int Height() const override;
    bool HasWindow() const override { return true; }
    void ToggleFullscreen() override;
    bool Fullscreen() const override { return fullscreen_; }
    // The window's place and size out of full screen (what a next start should open with): its
    // client area's, as the constructor takes them.
    Placement WindowPlacement() const;

private:
    void PixelSize(int& w, int& h) const;
    void FitToFrame();

    SDL_Window* window_ = nullptr;
    // Pointer state: the finger that acts as the pointer, and pause pairing.
    std::optional<std::int64_t> finger_;
    bool paused_ = false;
    bool fullscreen_ = false;
    Placement windowed_;   // the placement before full screen
    // What was asked for and on what: until the window manager's frame is known the fit allowed
    // for a typical one, and a manager that places the frame where the window was asked for has
    // put the client area lower and to the right.
    WindowFit::Request request_;
    std::vector<WindowFit::Rect> usable_;
    bool framed_ = false;
};

}  // namespace platform

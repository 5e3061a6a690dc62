#include "platform/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/services/Log.h"

namespace platform {

using engine::InputEvent;
using engine::KeyCode;

namespace {

// The usable area of every display (the whole display where the system tells no usable area).
std::vector<WindowFit::Rect> UsableAreas() {
    std::vector<WindowFit::Rect> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) {
            areas.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return areas;
}

KeyCode KeyOf(SDL_Keycode key, Uint16 mod) {
    // '?' is Shift and '/' on most layouts; SDL names the key, not the character.
    if (key == SDLK_SLASH && (mod & KMOD_SHIFT)) return KeyCode::Question;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_QUESTION: return KeyCode::Question;
        default: return KeyCode::None;
    }
}

}  // namespace

void SdlWindow::NameWindowClass() {
    // The window's class (X11) and app id (Wayland) name our desktop entry, so the desktop shows
    // its icon and groups the window with its launcher. SDL 2.26 reads them from the environment
    // only, not as hints. One the user set is kept, and so is ours once set: the variable is
    // then never written again, which keeps it safe beside threads that read the environment.
    ::setenv("SDL_VIDEO_X11_WMCLASS", CREMA_WINDOW_CLASS, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", CREMA_WINDOW_CLASS, 0);
}

SdlWindow::SdlWindow(const std::string& title, int width, int height, std::optional<int> x, std::optional<int> y,
                     bool sizeFixed)
    : request_{width, height, sizeFixed, x, y} {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    NameWindowClass();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
    }
    usable_ = UsableAreas();
    const WindowFit::Rect placed = WindowFit::Place(request_, usable_, WindowFit::FrameAllowance);
    // Without a display to measure, the window system places it.
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(title.c_str(), usable_.empty() ? centred : placed.x, usable_.empty() ? centred : placed.y,
                               placed.width, placed.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("window could not be created: " + error);
    }
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::PixelSize(int& w, int& h) const {
    w = 0;
    h = 0;
    if (SDL_Renderer* renderer = SDL_GetRenderer(window_)) {
        SDL_GetRendererOutputSize(renderer, &w, &h);
    } else {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
}

int SdlWindow::Width() const {
    int w = 0, h = 0;
    PixelSize(w, h);
    return w;
}

int SdlWindow::Height() const {
    int w = 0, h = 0;
    PixelSize(w, h);
    return h;
}

// Once the window manager has framed the window: the fit again with its real frame, and the
// client area moved to the place fitted. SDL places the client area, so a next start that opens
// where this one was saved opens at the same place, not a frame lower.
void SdlWindow::FitToFrame() {
    if (framed_ || fullscreen_ || usable_.empty()) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        framed_ = true;   // the window system tells no frame: nothing better to go by
        return;
    }
    // No frame yet: none drawn (no window manager), or not drawn yet.
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
    framed_ = true;
    const WindowFit::Rect fitted = WindowFit::Place(request_, usable_, {top, left, bottom, right});
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (fitted.width != width || fitted.height != height) SDL_SetWindowSize(window_, fitted.width, fitted.height);
    SDL_SetWindowPosition(window_, fitted.x, fitted.y);
}

SdlWindow::Placement SdlWindow::WindowPlacement() const {
    if (fullscreen_) return windowed_;
    Placement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

void SdlWindow::ToggleFullscreen() {
    if (!fullscreen_) windowed_ = WindowPlacement();
    // The desktop's own mode: no mode switch, the canvas letterboxes into the whole screen.
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::Log::Warning(std::string("full screen could not be switched: ") + SDL_GetError());
        return;
    }
    fullscreen_ = !fullscreen_;
    // Without a window manager to put it back, the window would keep the screen's size.
    if (!fullscreen_) {
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

void SdlWindow::PollEvents(std::vector<InputEvent>& out) {
    FitToFrame();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    const float sx = winW > 0 ? static_cast<float>(Width()) / winW : 1.0f;
    const float sy = winH > 0 ? static_cast<float>(Height()) / winH : 1.0f;
    auto pointer = [&](InputEvent::Type type, float x, float y) {
        InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        const SDL_Keymod mod = SDL_GetModState();
        if (mod & KMOD_SHIFT) e.modifiers |= InputEvent::Shift;
        if (mod & KMOD_CTRL) e.modifiers |= InputEvent::Ctrl;
        out.push_back(e);
    };
    auto simple = [&](InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        out.push_back(e);
    };
    // Minimising and going to the background pause once; restoring resumes once.
    auto pause = [&](bool on) {
        if (paused_ == on) return;
        paused_ = on;
        simple(on ? InputEvent::Type::PauseOn : InputEvent::Type::PauseOff);
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would double them.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            pointer(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                    ev.button.x * sx, ev.button.y * sy);
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Touchpads give fractions of a notch; "natural" scrolling reports itself flipped.
            float notches = ev.wheel.preciseY;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) break;
            InputEvent e;
            e.type = InputEvent::Type::Scroll;
            e.scrollY = notches;
            out.push_back(e);
            break;
        }
        case SDL_KEYDOWN: {
            const KeyCode key = KeyOf(ev.key.keysym.sym, ev.key.keysym.mod);
            // Holding a page key pages on; the other keys act once.
            const bool pages = key == KeyCode::PageUp || key == KeyCode::PageDown || key == KeyCode::Home || key == KeyCode::End;
            if (key == KeyCode::None || (ev.key.repeat && !pages)) break;
            InputEvent e;
            e.type = InputEvent::Type::Key;
            e.key = key;
            out.push_back(e);
            break;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer(InputEvent::Type::PointerMove, ev.motion.x * sx, ev.motion.y * sy);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // One finger acts as the pointer; the others are ignored until it lifts.
            std::int64_t id = static_cast<std::int64_t>(ev.tfinger.fingerId);
            if (ev.type == SDL_FINGERDOWN) {
                if (finger_) break;
                finger_ = id;
            } else if (!finger_ || *finger_ != id) {
                break;
            }
            float x = ev.tfinger.x * static_cast<float>(Width());
            float y = ev.tfinger.y * static_cast<float>(Height());
            InputEvent::Type type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                                    : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                              : InputEvent::Type::PointerMove;
            if (ev.type == SDL_FINGERUP) finger_.reset();
            pointer(type, x, y);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: simple(InputEvent::Type::FocusLost); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: simple(InputEvent::Type::FocusGained); break;
            case SDL_WINDOWEVENT_MINIMIZED: pause(true); break;
            // Restoring from maximised is no pause change.
            case SDL_WINDOWEVENT_RESTORED: pause(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                InputEvent e;
                e.type = InputEvent::Type::Resized;
                e.width = Width();
                e.height = Height();
                out.push_back(e);
                break;
            }
            default: break;
            }
            break;
        case SDL_APP_DIDENTERBACKGROUND: pause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
        case SDL_QUIT: simple(InputEvent::Type::Quit); break;
        default: break;
        }
    }
}

}  // namespace platform

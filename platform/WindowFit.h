#pragma once
#include <optional>
#include <vector>

namespace platform {

// Where the window opens and how big: the arithmetic alone, so it can be checked for any screen.
// All rectangles are in the window system's units; a window's place and size are its client
// area's (what SDL reports and sets), the frame the window manager draws lies around it.
class WindowFit {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    struct Frame {
        int top = 0, left = 0, bottom = 0, right = 0;
        bool operator==(const Frame&) const = default;
    };
    struct Request {
        int width = 540, height = 960;   // the size wanted: the default or the remembered one
        bool sizeFixed = false;          // asked for on the command line: kept even if it does not fit
        std::optional<int> x, y;         // the remembered place
    };

    // No fitted side is smaller: a smaller remembered window is taken for damage.
    static constexpr int MinSide = 120;
    // A title bar and borders as most window managers draw them, for before the real frame is known.
    static constexpr Frame FrameAllowance{40, 8, 8, 8};

    // The client area for `request` on displays whose usable areas (the screen less panels and
    // docks) are `usable`, the first the primary one. A size that does not fit, frame and all,
    // shrinks to fit, keeping its shape (never below MinSide); the window then lies wholly on
    // the display that holds most of the remembered place, or centred on the primary one when
    // there is no remembered place or it lies on no display. Where even the smallest window does
    // not fit, its title bar stays at the area's top left.
    static Rect Place(const Request& request, const std::vector<Rect>& usable, const Frame& frame);
};

}  // namespace platform

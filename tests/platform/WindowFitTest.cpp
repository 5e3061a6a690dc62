// Where the window opens on screens of many sizes: wholly on screen, frame included, and in the
// game's portrait shape.
#include "platform/WindowFit.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace platform {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// WindowFit; without it a failed comparison would not print as position and size.
void PrintTo(const WindowFit::Rect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.width << "x" << r.height; }
}  // namespace platform

namespace {

using platform::WindowFit;
using Rect = WindowFit::Rect;

TEST(WindowFitTest, TheWindowLiesWhollyOnTheUsableAreaInItsShape) {
    const WindowFit::Frame allowance = WindowFit::FrameAllowance;   // 40 above, 8 on the other sides
    // The first and third numbers are the top and bottom edges: 768 - 20 - 5 leaves 743 rows, and
    // 743 * 9 / 16 rounds down to 417 columns.
    const WindowFit::Frame openbox{20, 1, 5, 1};
    struct Case {
        const char* what;
        std::vector<Rect> usable;
        // In order: width, height, whether the size was asked for outright, x, y. With the flag
        // set the size is kept even when it exceeds the screen; an empty position means centred,
        // which differs from 0.
        WindowFit::Request request;
        WindowFit::Frame frame;
        // The area inside the frame, so at the top left corner of a screen it starts at 8, 40
        // under the allowance.
        Rect expected;
    };
    // Wide window: 1366x768 less the allowance leaves 1350x720, the height is the tighter limit at
    // 720 / 900 = 0.8, and 1600 * 0.8 = 1280. Between two displays: columns 1600 to 2140 put 320
    // on the first and 220 on the second, so the first wins and x becomes 1920 - 8 - 540 = 1372.
    const std::vector<Case> cases = {
        {"laptop, first start: as tall as fits, 9:16, centred", {{0, 0, 1366, 768}}, {}, allowance, {480, 40, 405, 720}},
        {"laptop, the real frame known", {{0, 0, 1366, 768}}, {}, openbox, {474, 20, 417, 743}},
        {"laptop under a top panel", {{0, 27, 1366, 741}}, {}, allowance, {488, 67, 389, 693}},
        {"1280x1024: the default size fits", {{0, 0, 1280, 1024}}, {}, allowance, {370, 48, 540, 960}},
        {"1920x1080", {{0, 0, 1920, 1080}}, {}, allowance, {690, 76, 540, 960}},
        {"a tiny screen: the smallest window, its title bar on screen", {{0, 0, 320, 240}}, {}, allowance, {100, 40, 120, 214}},
        {"a remembered place on screen is kept", {{0, 0, 1920, 1080}}, {540, 960, false, 300, 100}, allowance, {300, 100, 540, 960}},
        {"a remembered place off screen comes back centred", {{0, 0, 1366, 768}}, {405, 720, false, 3000, -500}, allowance, {480, 40, 405, 720}},
        {"a place above the screen's top moves down onto it", {{0, 0, 1280, 1024}}, {540, 960, false, 370, -56}, allowance, {370, 40, 540, 960}},
        {"a place past the right edge moves back", {{0, 0, 1280, 1024}}, {540, 960, false, 1000, 48}, allowance, {732, 48, 540, 960}},
        {"a remembered size bigger than the screen shrinks in place", {{0, 0, 1366, 768}}, {1080, 1920, false, 100, 100}, allowance, {100, 40, 405, 720}},
        {"a wide remembered window keeps its own shape", {{0, 0, 1366, 768}}, {1600, 900, false, 0, 0}, allowance, {8, 40, 1280, 720}},
        {"a size asked for is kept, its title bar on screen", {{0, 0, 1366, 768}}, {1080, 1920, true, {}, {}}, allowance, {143, 40, 1080, 1920}},
        {"the second display holds the remembered place", {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}}, {540, 960, false, 2000, 100}, allowance, {2000, 40, 405, 720}},
        {"between two displays: the one with more of it", {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}}, {540, 960, false, 1600, 100}, allowance, {1372, 100, 540, 960}},
        {"no display known: as asked", {}, {540, 960, false, 5, 6}, allowance, {5, 6, 540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect placed = WindowFit::Place(c.request, c.usable, c.frame);
        EXPECT_EQ(placed, c.expected);
    }
}

// Opened where the last run was saved, on any screen, the window does not move.
TEST(WindowFitTest, APlaceFittedOnceStaysPut) {
    // The 320x240 screen matters here: its 120x214 window is taller than the 192 usable rows and
    // must still not shrink or shift on the second pass.
    const std::vector<std::vector<Rect>> screens = {{{0, 0, 1366, 768}}, {{0, 0, 1280, 1024}}, {{0, 0, 320, 240}},
                                                    {{0, 27, 1366, 741}}};
    for (const auto& usable : screens) {
        const Rect first = WindowFit::Place({}, usable, WindowFit::FrameAllowance);
        // The flag stays false, so the fitted size goes through the shrinking rules again; a
        // rounding step that lost a pixel each time would show up here.
        const Rect again =
            WindowFit::Place({first.width, first.height, false, first.x, first.y}, usable, WindowFit::FrameAllowance);
        EXPECT_EQ(again, first);
    }
}

}  // namespace

/*
 * Checks when a transform counts as past the edges of the screen, for each axis and side. A case
 * places an object with the fixture's At, then asks xScreen::OutOfScreen about its transform with
 * an offset, an axis type, a side and a final flag: true takes the position as pixels, false
 * projects it through the main camera first. The table covers the edge rules without an offset;
 * the later tests add the offset and then the projection. Screen y grows upward, so LeftOrTop on
 * the y axis means y at or above 960.
 */
#include <gtest/gtest.h>

#include "KitSceneFixture.h"
#include "game/Quillmark/Libs/Interface/xScreen.h"

using Quillmark::Interface::xScreen;
using Type = xScreen::OutOfScreenType;
using Side = xScreen::ScreenSide;
using engine::Vector2;

namespace {

// A 540 x 960 screen; positions taken as screen pixels unless a case projects them.
using xScreenTest = KitSceneFixture;

// Text for the failure messages; a value that matches no earlier name falls through to the last
// one.
const char* Name(Type t) { return t == Type::AxisX ? "AxisX" : t == Type::AxisY ? "AxisY" : "BothAxis"; }
const char* Name(Side s) { return s == Side::LeftOrTop ? "LeftOrTop" : s == Side::RightOrBottom ? "RightOrBottom" : "Both"; }

// The edge itself counts as outside. With BothAxis both coordinates must be past an edge, so {600,
// 480} is in although its x is out; with Side::Both each axis may use either of its edges, so the
// top-right {600, 1000} is out too.
TEST_F(xScreenTest, EachTypeAndSideTestsItsEdges) {
    const struct {
        Type type;
        Side side;
        Vector2 point;
        bool expected;
    } cases[] = {
        {Type::AxisX, Side::RightOrBottom, {540, 480}, true},    // on the edge
        {Type::AxisX, Side::RightOrBottom, {539, 480}, false},
        {Type::AxisX, Side::RightOrBottom, {-10, 480}, false},   // the other edge
        {Type::AxisX, Side::LeftOrTop, {0, 480}, true},
        {Type::AxisX, Side::LeftOrTop, {1, 480}, false},
        {Type::AxisX, Side::LeftOrTop, {600, 480}, false},
        {Type::AxisX, Side::Both, {-10, 480}, true},
        {Type::AxisX, Side::Both, {600, 480}, true},
        {Type::AxisX, Side::Both, {270, 2000}, false},            // y is not looked at
        {Type::AxisY, Side::LeftOrTop, {270, 960}, true},         // top
        {Type::AxisY, Side::LeftOrTop, {270, -10}, false},
        {Type::AxisY, Side::RightOrBottom, {270, 0}, true},       // bottom
        {Type::AxisY, Side::RightOrBottom, {270, 1000}, false},
        {Type::AxisY, Side::Both, {270, 1000}, true},
        {Type::AxisY, Side::Both, {270, -10}, true},
        {Type::AxisY, Side::Both, {-600, 480}, false},
        {Type::BothAxis, Side::RightOrBottom, {600, -10}, true},  // the bottom-right corner
        {Type::BothAxis, Side::RightOrBottom, {600, 480}, false},
        {Type::BothAxis, Side::RightOrBottom, {600, 1000}, false},
        {Type::BothAxis, Side::LeftOrTop, {-10, 1000}, true},     // the top-left corner
        {Type::BothAxis, Side::LeftOrTop, {-10, 480}, false},
        {Type::BothAxis, Side::LeftOrTop, {-10, -10}, false},
        {Type::BothAxis, Side::Both, {600, 1000}, true},
        {Type::BothAxis, Side::Both, {-10, -10}, true},
        {Type::BothAxis, Side::Both, {600, 480}, false},
        {Type::BothAxis, Side::Both, {270, 480}, false},
    };
    for (const auto& c : cases) {
        const engine::GameObject& o = At({c.point.x, c.point.y, 0});
        EXPECT_EQ(xScreen::OutOfScreen(o.transform(), {0, 0}, c.type, c.side, true), c.expected)
            << Name(c.type) << " " << Name(c.side) << " at " << c.point.x << "," << c.point.y;
    }
}

// The offset is subtracted before the edge test: 560 - 30 = 530 is inside the 540 wide screen, and
// 480 - 480 = 0 lands on the bottom edge, which is out.
TEST_F(xScreenTest, TheOffsetIsTakenOffFirst) {
    const engine::GameObject& o = At({560, 480, 0});
    EXPECT_TRUE(xScreen::OutOfScreen(o.transform(), {0, 0}, Type::AxisX, Side::RightOrBottom, true));
    EXPECT_FALSE(xScreen::OutOfScreen(o.transform(), {30, 0}, Type::AxisX, Side::RightOrBottom, true));
    EXPECT_TRUE(xScreen::OutOfScreen(o.transform(), {0, 480}, Type::AxisY, Side::RightOrBottom, true));
}

TEST_F(xScreenTest, WorldPositionsAreProjectedByTheMainCamera) {
    // Half a pixel per unit: the right edge is canvas x 1080.
    const engine::GameObject& right = At({1080, 960, 0});
    // The offset is in world units here: 1080 units give pixel 540, the edge, while 1080 - 1 gives
    // 539.5, which is inside.
    EXPECT_TRUE(xScreen::OutOfScreen(right.transform(), {0, 0}, Type::AxisX, Side::RightOrBottom, false));
    EXPECT_FALSE(xScreen::OutOfScreen(right.transform(), {1, 0}, Type::AxisX, Side::RightOrBottom, false));

    // A wide window: the canvas's left edge lies 530 pixels in, so it is on screen.
    Window(1600, 960);
    const engine::GameObject& left = At({0, 960, 0});
    EXPECT_FALSE(xScreen::OutOfScreen(left.transform(), {0, 0}, Type::AxisX, Side::LeftOrTop, false));
    // 1060 units are 530 pixels, which brings the left edge from pixel 530 to 0. The next check
    // skips projection, so x = 0 is already the edge.
    EXPECT_TRUE(xScreen::OutOfScreen(left.transform(), {1060, 0}, Type::AxisX, Side::LeftOrTop, false));
    EXPECT_TRUE(xScreen::OutOfScreen(left.transform(), {0, 0}, Type::AxisX, Side::LeftOrTop, true));
}

}  // namespace

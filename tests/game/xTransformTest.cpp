/*
 * Checks the step from a transform's world position to screen pixels, and a cross product taken
 * around that position. ScreenPosition takes off an optional offset and then projects, so its
 * results depend on the window size; Direction stays in world units and returns the x and y of its
 * product. Objects are placed by canvas point with At, and the fixture's log catches the debug
 * line.
 */
#include <gtest/gtest.h>

#include "KitSceneFixture.h"
#include "game/Quillmark/Libs/Transform/xTransform.h"

using Quillmark::Transform::xTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

using xTransformTest = KitSceneFixture;

// The 1080 x 1920 canvas is fitted into the window. At 1600 x 960 the scale is 960 / 1920 = 0.5,
// the canvas is 540 pixels wide and each bar is (1600 - 540) / 2 = 530, so canvas x 1080 lands on
// 530 + 540 = 1070.
TEST_F(xTransformTest, ScreenPositionProjectsTheWorldPositionToPixels) {
    const struct {
        int width, height;
        Vector3 canvasPoint;
        Vector2 expected;
    } cases[] = {
        {1080, 1920, {540, 960, 0}, {540, 960}},     // one pixel per unit
        {540, 960, {540, 960, 0}, {270, 480}},
        {540, 960, {100, 1800, 25}, {50, 900}},      // depth dropped
        {1600, 960, {0, 0, 0}, {530, 0}},            // letterbox bars of 530 pixels
        {1600, 960, {1080, 1920, 0}, {1070, 960}},
    };
    for (const auto& c : cases) {
        Window(c.width, c.height);
        const engine::GameObject& o = At(c.canvasPoint);
        EXPECT_EQ(xTransform::ScreenPosition(o.transform()), c.expected)
            << c.width << "x" << c.height << " at " << c.canvasPoint.x << "," << c.canvasPoint.y;
    }
}

TEST_F(xTransformTest, ScreenPositionUsesTheWorldPositionOfANestedObject) {
    engine::GameObject& parent = At({400, 600, 0});     // 100 x 100 around its pivot
    // Doubling the parent moves its corner to 400 - 100 and 600 - 100, which the child's position
    // below builds on.
    parent.transform().localScale = {2, 2, 1};
    const engine::GameObject& child = At({10, 20, 0}, &parent);
    // The child's anchor is the parent's bottom-left corner, (300, 500) at twice the size, and its
    // offset is scaled too.
    ASSERT_EQ(child.transform().position(), (Vector3{300 + 20, 500 + 40, 0}));
    EXPECT_EQ(xTransform::ScreenPosition(child.transform()), (Vector2{160, 270}));
}

TEST_F(xTransformTest, ScreenPositionTakesTheOffsetOffBeforeProjecting) {
    const engine::GameObject& o = At({300, 400, 0});
    // The offset is in world units: (300 - 100, 400 + 50) is (200, 450), halved to (100, 225). Its
    // z has no effect.
    EXPECT_EQ(xTransform::ScreenPosition(o.transform(), {100, -50, 9}), (Vector2{100, 225}));
    EXPECT_EQ(xTransform::ScreenPosition(o.transform(), {0, 0, 0}), xTransform::ScreenPosition(o.transform()));
}

// The arm runs from the object to the from point. For {1, 2, 3} x {4, 5, 6}, x is 2*6 - 3*5 = -3
// and y is 3*4 - 1*6 = 6; the reverse order would flip both signs.
TEST_F(xTransformTest, DirectionIsTheCrossProductOfTheArmAndTheDirection) {
    const struct {
        Vector3 object, from, direction;
        Vector2 expected;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1}},
        {{0, 0, 0}, {0, 2, 0}, {0, 0, 1}, {2, 0}},
        {{10, 10, 0}, {11, 10, 0}, {0, 0, 2}, {0, -2}},     // the arm starts at the object
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0}},          // both in the plane: only z is left
        {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {-3, 6}},         // arm x direction, not the reverse
    };
    for (const auto& c : cases) {
        const engine::GameObject& o = At(c.object);
        EXPECT_EQ(xTransform::Direction(o.transform(), c.from, c.direction, false), c.expected)
            << c.from.x << "," << c.from.y << "," << c.from.z;
    }
    // Without the debug flag nothing may be logged.
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(xTransformTest, DirectionWithDebugLogsTheLineAndTheRay) {
    const engine::GameObject& o = At({10, 10, 0});
    // The flag adds a log line but leaves the result as it is without it.
    EXPECT_EQ(xTransform::Direction(o.transform(), {11, 10, 0}, {0, 0, 2}, true), (Vector2{0, -2}));
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].line, "Direction: line (11, 10, 0) to (10, 10, 0), ray from (10, 10, 0) along (0, -2, 0)");
}

}  // namespace

/*
 * Checks whether a point counts as on screen: inside the window's full view, edges included, and
 * not behind the camera. The canvas is smaller than the view when the window is wider, so a point
 * off the canvas can still be visible.
 */
#include <gtest/gtest.h>

#include "KitSceneFixture.h"
#include "game/Quillmark/Libs/Transform/xRender.h"

using Quillmark::Transform::xRender;
using engine::Vector3;

namespace {

using xRenderTest = KitSceneFixture;

TEST_F(xRenderTest, OnScreenIsTheViewportWithADepthInFront) {
    const struct {
        int width, height;
        Vector3 canvasPoint;
        bool expected;
    } cases[] = {
        {540, 960, {540, 960, 0}, true},
        {540, 960, {0, 0, 0}, true},             // edges count as inside
        {540, 960, {1080, 1920, 0}, true},
        {540, 960, {1081, 960, 0}, false},
        {540, 960, {-1, 960, 0}, false},
        {540, 960, {540, 1921, 0}, false},
        {540, 960, {540, -1, 0}, false},
        {540, 960, {540, 960, 3}, true},
        {540, 960, {540, 960, -0.5f}, false},    // behind the camera
        {1600, 960, {-100, 960, 0}, true},       // off the canvas, but in the letterbox bar
        {1600, 960, {-1061, 960, 0}, false},     // past the bar
    };
    // In the 1600 pixel window each side bar is 530 pixels or 1060 canvas units wide, so x = -100
    // is inside and -1061 just outside. The 540 x 960 window matches the canvas shape and has no
    // bars.
    for (const auto& c : cases) {
        Window(c.width, c.height);
        const engine::GameObject& o = At(c.canvasPoint);
        EXPECT_EQ(xRender::OnScreen(o.transform()), c.expected)
            << c.width << "x" << c.height << " at " << c.canvasPoint.x << "," << c.canvasPoint.y << ","
            << c.canvasPoint.z;
    }
}

}  // namespace

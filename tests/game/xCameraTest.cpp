/*
 * Checks that the camera's orthographic size becomes resolution x height / width / 200, for
 * example 1080 x 1920 / 1080 / 200 = 9.6.
 */
#include <gtest/gtest.h>

#include "KitSceneFixture.h"
#include "game/Quillmark/Libs/Adaptation/xCamera.h"

using Quillmark::Adaptation::xCamera;

namespace {

using xCameraTest = KitSceneFixture;

TEST_F(xCameraTest, AdaptWidthSizesTheViewByTheScreensAspect) {
    const struct {
        int width, height;
        float resolution;
        double expected;
    } cases[] = {
        {1080, 1920, 1080, 9.6},
        {540, 960, 1080, 9.6},     // only the aspect matters
        {1920, 1080, 1080, 3.0375},
        {1000, 1000, 800, 4.0},
        {720, 1280, 1440, 12.8},
    };
    for (const auto& c : cases) {
        // The window is resized first because AdaptWidth takes the aspect from it. One camera
        // serves all rows, so each call has to replace the earlier size completely.
        Window(c.width, c.height);
        xCamera::AdaptWidth(camera, c.resolution);
        EXPECT_FLOAT_EQ(camera.orthographicSize, static_cast<float>(c.expected)) << c.width << "x" << c.height;
        EXPECT_EQ(camera.windowWidth(), c.width);   // the projection itself is left alone
    }
}

}  // namespace

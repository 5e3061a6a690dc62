/*
 * Checks the conversions between canvas units, window pixels, screen pixels and viewport
 * fractions, and the rectangles that anchors, pivots and scales produce. The canvas spans 1080 x
 * 1920 units from its bottom-left corner. Window pixels count down from the top and screen pixels
 * up from the bottom, so going between them flips y. RectGeometry is compared with RectTransform's
 * own answers instead of fixed numbers, so the two must change together.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Screen.h"

using namespace engine;

namespace {

// Compares x and y; z plays no part.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

void ExpectNear(const Rect& a, const Rect& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.width, b.width, eps);
    EXPECT_NEAR(a.height, b.height, eps);
}

struct LetterboxCase {
    const char* name;
    int width, height;
    float scale;
    PixelRect canvas;   // window pixels
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

// The scale is the smaller of width / 1080 and height / 1920. At 1600 x 960 that is 0.5 and not
// 1.48, which leaves (1600 - 540) / 2 = 530 pixels on each side. At 540 x 1200 it is 0.5 again,
// with 120 pixels above and below.
TEST_P(LetterboxTest, CanvasIsScaledUniformlyAndCentred) {
    const LetterboxCase& c = GetParam();
    CameraProjection camera(c.width, c.height);
    EXPECT_FLOAT_EQ(camera.scale(), c.scale);
    EXPECT_EQ(camera.CanvasPixelRect(), c.canvas);
    // The canvas's corners land on the corners of that rectangle (screen pixels: origin bottom-left).
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {c.canvas.x, c.height - c.canvas.y - c.canvas.h, 0});
    // In the tall window the canvas's top is at 1200 - 120 = 1080 counted upwards, and its bottom
    // at 1080 - 960 = 120.
    ExpectNear(camera.WorldToScreenPoint({1080, 1920, 0}), {c.canvas.x + c.canvas.w, c.height - c.canvas.y, 0});
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTest,
                         ::testing::Values(LetterboxCase{"Exact", 540, 960, 0.5f, {0, 0, 540, 960}},
                                           // Wide: bars left and right.
                                           LetterboxCase{"Wide", 1600, 960, 0.5f, {530, 0, 540, 960}},
                                           // Tall: bars above and below.
                                           LetterboxCase{"Tall", 540, 1200, 0.5f, {0, 120, 540, 960}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraProjectionTest, ScreenAndWorldRoundTripInEveryWindow) {
    for (auto [w, h] : {std::pair{540, 960}, {1600, 960}, {540, 1200}, {333, 777}}) {
        CameraProjection camera(w, h);
        // The last point lies outside the canvas and must come back unchanged, so the conversions
        // may not clamp.
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1080, 1920, 0}, Vector3{123.5f, 1700.25f, 0}, Vector3{-40, 2500, 0}}) {
            ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p);
            ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p);
        }
        Vector2 window{17, 33};
        // This pair just flips y against the window's height, so whole pixels return exactly and
        // need no tolerance.
        EXPECT_EQ(camera.ScreenToWindowPoint(camera.WindowToScreenPoint(window)), window);
    }
}

TEST(CameraProjectionTest, ViewportRightEdgeIsTheWindowsEdgeBeyondTheCanvasInAWideWindow) {
    // Viewport 0 to 1 spans the whole window, bars included, and not the canvas.
    CameraProjection wide(1600, 960);   // scale 0.5, canvas from x = 530 to 1070 pixels
    // The window's right edge: (1600 - 530) / 0.5 canvas units.
    EXPECT_NEAR(wide.ViewportToWorldPoint({1, 0, 0}).x, 2140.0f, 1e-3f);
    // The window's left edge lies 530 pixels before the canvas: -530 / 0.5.
    EXPECT_NEAR(wide.ViewportToWorldPoint({0, 0, 0}).x, -1060.0f, 1e-3f);
    CameraProjection exact(540, 960);
    ExpectNear(exact.ViewportToWorldPoint({1, 0, 0}), {1080, 0, 0});
}

TEST(CameraProjectionTest, WindowPixelsHaveTheirOriginTopLeft) {
    CameraProjection camera(540, 960);
    // The canvas's top band maps to the top of the window.
    EXPECT_EQ(camera.WorldToWindowRect({0, 1820, 1080, 100}), (PixelRect{0, 0, 540, 50}));
    EXPECT_EQ(camera.WindowToScreenPoint({10, 0}), (Vector2{10, 960}));
}

TEST(CameraProjectionTest, MainCameraIsReplaceableAndFeedsScreen) {
    CameraProjection mine(800, 600);
    // The camera is kept by address, so mine must stay alive until SetMain is called again.
    CameraProjection::SetMain(&mine);
    EXPECT_EQ(&CameraProjection::main(), &mine);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    // Until a safe area is set, it is the whole window.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 800, 600}));
    mine.SetSafeArea({0, 40, 800, 520});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 40, 800, 520}));
    mine.SetWindowSize(0, -5);   // never a zero scale
    EXPECT_GT(mine.scale(), 0.0f);
    // mine is about to go out of scope and must be taken out before another test asks for the main
    // camera. The checks above are EXPECTs, which carry on after a failure and so still reach this
    // line.
    CameraProjection::SetMain(nullptr);
    EXPECT_NE(&CameraProjection::main(), &mine);
}

TEST(CanvasTest, CanvasRootSpansTheReferenceResolutionFromTheOrigin) {
    Scene scene;
    Canvas& canvas = Canvas::Create(scene);
    // Create has already fitted the root, before Start runs.
    EXPECT_EQ(canvas.gameObject().transform().WorldRect(), (Rect{0, 0, 1080, 1920}));
    // Awake fits a root that the scene code disturbed.
    canvas.gameObject().transform().anchoredPosition = {50, 50};
    scene.Start();
    EXPECT_EQ(canvas.gameObject().transform().WorldRect(), (Rect{0, 0, 1080, 1920}));
}

// The walk's incremental geometry must agree with RectTransform's own accessors.
TEST(RectGeometryTest, AgreesWithRectTransformThroughAnchorsPivotsAndScales) {
    Scene scene;
    Canvas& canvas = Canvas::Create(scene);
    GameObject& panel = scene.CreateObject("Panel", &canvas.gameObject());
    // The three levels get their size in different ways: the panel from its parent through
    // stretched anchors and offsets, the child from sizeDelta at a single anchor point, and the
    // grandchild by stretching inside a mirrored parent.
    panel.transform().SetAnchors({0, 0.5f}, {1, 1});
    panel.transform().SetOffsetMin({20, 10});
    panel.transform().SetOffsetMax({-30, -40});
    panel.transform().localScale = {0.5f, 2, 1};
    GameObject& child = scene.CreateObject("Child", &panel);
    child.transform().anchorMin = {1, 0};
    child.transform().anchorMax = {1, 0};
    child.transform().pivot = {1, 0};
    child.transform().anchoredPosition = {-5, 7};
    child.transform().sizeDelta = {60, 30};
    child.transform().localScale = {-1, 1, 1};   // mirrored
    GameObject& grandchild = scene.CreateObject("Grandchild", &child);
    grandchild.transform().Stretch();
    grandchild.transform().pivot = {0.2f, 0.9f};

    RectGeometry g = RectGeometry::Root(canvas.gameObject().transform());
    // Parents must come before their children, since each step builds on the geometry of the one
    // before.
    for (GameObject* o : {&panel, &child, &grandchild}) {
        g = RectGeometry::Child(g, o->transform());
        SCOPED_TRACE(o->name);
        ExpectNear(g.world, o->transform().WorldRect());
        ExpectNear(g.position, o->transform().position());
        // Of has to reach the same result from the transform alone, with no parent geometry handed
        // in.
        ExpectNear(RectGeometry::Of(o->transform()).world, o->transform().WorldRect());
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiTestScene;

namespace {

constexpr float kFrame = 1.0f / 60;

// A view 1000 units high at y 400 over a list 3000 high, its top at the view's top: the list's
// anchored y runs from 0 (top shown) to 2000 (bottom shown).
class ScrollRectTest : public ::testing::Test {
protected:
    UiTestScene ui;
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;

    void SetUp() override {
        view = &ui.Panel(ui.canvas, "Scroll", 0, 400, 1080, 1000);
        content = &ui.scene.CreateObject("Content", view);
        auto& t = content->transform();
        t.anchorMin = {0, 1};
        t.anchorMax = {1, 1};
        t.pivot = {0.5f, 1};
        t.sizeDelta = {0, 3000};
        ui.Panel(*content, "Row", 0, 0, 1080, 3000);
        scroll = &view->AddComponent<ScrollRect>();
        scroll->content = content;
        ui.scene.inputPhase = [this] { ui.events.ProcessFrame(); };
        ui.scene.Start();
    }
    float Y() const { return content->transform().anchoredPosition.y; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ui.scene.Step(kFrame);
    }
};

TEST_F(ScrollRectTest, ViewportClipsItsContent) {
    EXPECT_NE(view->GetComponent<RectMask>(), nullptr);
}

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointerAndVerticalOffHoldsIt) {
    ui.Down({540, 600});
    ui.Move({540, 700});
    ui.Move({540, 1000});
    EXPECT_FLOAT_EQ(Y(), 400);

    scroll->vertical = false;   // switched off in the middle of the drag
    ui.Move({540, 1200});
    ui.Move({540, 1300});
    EXPECT_FLOAT_EQ(Y(), 400);

    scroll->vertical = true;    // and on again: it follows from here, no jump
    ui.Move({540, 1400});
    EXPECT_FLOAT_EQ(Y(), 500);
    ui.Up({540, 1400});
}

TEST_F(ScrollRectTest, VerticalOffBlocksDragAndGlide) {
    scroll->vertical = false;
    ui.events.Drag({540, 600}, {540, 1300}, 2);
    Frames(30);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_FLOAT_EQ(scroll->velocity(), 0);
}

TEST_F(ScrollRectTest, ReleasedContentGlidesSlowerAndSlowerAndStops) {
    ui.events.Drag({540, 600}, {540, 1000}, 2);
    Frames(2);   // press, first move
    EXPECT_FLOAT_EQ(Y(), 200);
    Frames(1);   // second move and release: the glide starts in the same frame
    const float released = Y();
    EXPECT_GT(released, 400);
    Frames(1);
    const float step1 = Y() - released;
    Frames(1);
    const float step2 = Y() - released - step1;
    EXPECT_GT(step1, 0);
    EXPECT_LT(step2, step1);
    Frames(600);
    const float rest = Y();
    Frames(10);
    EXPECT_EQ(Y(), rest);
    EXPECT_EQ(scroll->velocity(), 0);
    EXPECT_GT(rest, released + step1 + step2);
    EXPECT_LE(rest, 2000);
}

TEST_F(ScrollRectTest, APressStopsTheGlide) {
    ui.events.Drag({540, 600}, {540, 1000}, 2);
    Frames(4);
    ASSERT_GT(scroll->velocity(), 0);
    ui.Down({540, 800});
    EXPECT_EQ(scroll->velocity(), 0);
    const float held = Y();
    Frames(5);
    EXPECT_EQ(Y(), held);
    ui.Up({540, 800});
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    ui.Down({540, 420});
    ui.Move({540, 1900});   // would take the list 1480 up...
    ui.Move({540, 420});    // ...and back down past the top
    EXPECT_FLOAT_EQ(Y(), 0);
    ui.Up({540, 420});
    // A fling towards the bottom end stops there.
    for (int i = 0; i < 3; ++i) {
        ui.events.Drag({540, 420}, {540, 1900}, 2);
        Frames(4);
    }
    Frames(300);
    EXPECT_FLOAT_EQ(Y(), 2000);
}

TEST_F(ScrollRectTest, ElasticPullShowsLessThanPulledAndSpringsBack) {
    ui.Down({540, 1300});
    ui.Move({540, 1100});
    ui.Move({540, 1000});   // 300 down from the top
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -300);
    ui.Up({540, 1000});
    Frames(120);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Y(), 2000);
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_FLOAT_EQ(Y(), 1500);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.25f);
    scroll->SetVerticalNormalizedPosition(3);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(ScrollRectTest, ShortContentReturnsToTheTop) {
    content->transform().sizeDelta = {0, 500};
    ui.events.Drag({540, 600}, {540, 900}, 2);
    Frames(200);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

}  // namespace

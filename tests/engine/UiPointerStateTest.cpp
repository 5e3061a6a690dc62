#include <gtest/gtest.h>

#include <memory>

#include "UiTestScene.h"

using namespace engine;
using uitest::UiTestScene;
using Type = InputEvent::Type;

namespace {

// The pointer state game code reads each frame. The test canvas is half a pixel per unit.
class PointerStateTest : public ::testing::Test {
protected:
    void SetUp() override { ui.scene.inputPhase = [this] { ui.events.ProcessFrame(); }; }
    void Submit(Type type, Vector2 canvas) { ui.events.Submit(ui.At(type, canvas)); }
    void Frame() { ui.scene.Step(1.0f / 60); }

    UiTestScene ui;
};

TEST_F(PointerStateTest, TheEventSystemCreatedLastIsCurrentUntilItGoes) {
    EXPECT_EQ(EventSystem::Current(), &ui.events);
    {
        auto other = std::make_unique<EventSystem>(ui.scene);
        EXPECT_EQ(EventSystem::Current(), other.get());
    }
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST_F(PointerStateTest, TouchDeltaSumsThePressedMovesOfOneFrame) {
    Submit(Type::PointerMove, {100, 100});   // hovering is no touch
    Submit(Type::PointerDown, {200, 100});
    Submit(Type::PointerMove, {260, 120});
    Submit(Type::PointerMove, {300, 80});
    Frame();
    EXPECT_EQ(ui.events.frameTouchDelta(), (Vector2{50, -10}));   // (100, -20) units in pixels
    EXPECT_EQ(ui.events.pointer().position, (Vector2{150, 40}));

    Frame();   // held still
    EXPECT_EQ(ui.events.frameTouchDelta(), (Vector2{0, 0}));
    EXPECT_TRUE(ui.events.pressed());

    Submit(Type::PointerMove, {320, 80});
    Submit(Type::PointerUp, {360, 80});   // the release's own move counts too
    Frame();
    EXPECT_FALSE(ui.events.pressed());
    EXPECT_EQ(ui.events.frameTouchDelta(), (Vector2{30, 0}));

    Submit(Type::PointerMove, {600, 600});
    Frame();
    EXPECT_EQ(ui.events.frameTouchDelta(), (Vector2{0, 0}));
    EXPECT_EQ(ui.events.pointer().position, (Vector2{300, 300}));
}

}  // namespace

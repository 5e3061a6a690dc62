/*
 * Checks how pointer events in window pixels become a finger position in canvas units and a
 * horizontal movement per frame. Events are submitted first and take effect when Frame steps the
 * scene, whose input phase runs the event system. The finger functions are static and reflect the
 * state after that step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "KitSceneFixture.h"
#include "game/Quillmark/Libs/Input/xInput.h"
#include "engine/ui/EventSystem.h"

using Finger = Quillmark::Input::xInput::Finger;
using engine::Vector2;
using Type = engine::InputEvent::Type;

namespace {

// Pointer events in window pixels (origin top-left) through the scene's input phase.
class xInputTest : public KitSceneFixture {
protected:
    void SetUp() override {
        KitSceneFixture::SetUp();
        scene.inputPhase = [this] { events->ProcessFrame(); };
    }
    void Submit(Type type, float x, float y) {
        engine::InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        events->Submit(e);
    }
    void Frame() { scene.Step(1.0f / 60); }

    std::unique_ptr<engine::EventSystem> events = std::make_unique<engine::EventSystem>(scene);
};

TEST_F(xInputTest, WorldPositionIsThePointerInCanvasUnits) {
    // The window is half the canvas size, so 270 and 480 double to 540 and 960.
    Submit(Type::PointerMove, 270, 480);   // the window's centre
    Frame();
    EXPECT_EQ(Finger::WorldPosition(), (Vector2{540, 960}));

    // At 960 pixels high the canvas is 540 wide, which leaves (1600 - 540) / 2 = 530 on either
    // side.
    Window(1600, 960);                      // the canvas now starts 530 pixels in
    Submit(Type::PointerDown, 530, 960);    // the bottom-left corner of the window's canvas
    Frame();
    EXPECT_EQ(Finger::WorldPosition(), (Vector2{0, 0}));
}

TEST_F(xInputTest, HorizonalMoveSpeedIsThisFramesPressedMovementAlongX) {
    Submit(Type::PointerMove, 100, 100);
    Frame();
    EXPECT_EQ(Finger::HorizonalMoveSpeed(), 0);   // hovering, no finger down

    Submit(Type::PointerDown, 100, 100);
    Submit(Type::PointerMove, 130, 140);
    Submit(Type::PointerMove, 125, 400);
    Frame();
    // Net movement from 100 to 125. The detour over 130 does not count twice, and the large change
    // in y plays no part.
    EXPECT_EQ(Finger::HorizonalMoveSpeed(), 25);

    Submit(Type::PointerMove, 90, 400);
    Frame();
    EXPECT_EQ(Finger::HorizonalMoveSpeed(), -35);
    Frame();
    EXPECT_EQ(Finger::HorizonalMoveSpeed(), 0);   // held still

    Submit(Type::PointerUp, 90, 400);
    Frame();
    // A move of 210 pixels after the release, which must count as hovering again.
    Submit(Type::PointerMove, 300, 400);
    Frame();
    EXPECT_EQ(Finger::HorizonalMoveSpeed(), 0);
}

TEST_F(xInputTest, WithoutAnEventSystemThePointerRestsAtTheScreensOrigin) {
    // The phase is cleared before the event system is destroyed, because its lambda calls through
    // that pointer.
    scene.inputPhase = nullptr;
    events.reset();
    Window(1600, 960);
    // The screen's left edge lies 530 pixels before the canvas, which is 1060 units at two units a
    // pixel.
    EXPECT_EQ(Finger::WorldPosition(), (Vector2{-1060, 0}));
    EXPECT_EQ(Finger::HorizonalMoveSpeed(), 0);
}

}  // namespace

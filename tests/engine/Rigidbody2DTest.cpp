/*
 * Checks how a body turns forces and velocities into movement of its object's transform. Forces
 * gather until the scene's next fixed step, which first updates the velocity and then moves the
 * object by it; impulses change the velocity straight away. The fixture makes a frame and a fixed
 * step equally long, so each unpaused Step(kStep) moves the body once.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;   // one frame is exactly one fixed step

class Rigidbody2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.time().fixedDeltaTime = kStep;
        // A mass other than 1 makes a forgotten division show up in the expected numbers.
        body.mass = 2;
        scene.Step(0);   // starts the scene; a zero frame runs no fixed step
    }
    Vector2 Position() const { return object.transform().anchoredPosition; }

    // The order of these members matters: the object is created in the scene and the body on the
    // object, and members are initialised from top to bottom.
    Scene scene;
    GameObject& object = scene.CreateObject("Body");
    Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
};

TEST_F(Rigidbody2DTest, AForceActsForOneFixedStepOnly) {
    body.AddForce({10, -4});
    EXPECT_EQ(body.velocity, (Vector2{0, 0}));   // nothing before the step

    scene.Step(kStep);
    // v = F / m * dt, then x = v * dt.
    EXPECT_FLOAT_EQ(body.velocity.x, 0.1f);
    // -4 / 2 * 0.02 = -0.04. The position then uses this new velocity, not the old zero, so the
    // body already moves in the first step.
    EXPECT_FLOAT_EQ(body.velocity.y, -0.04f);
    EXPECT_FLOAT_EQ(Position().x, 0.002f);
    EXPECT_FLOAT_EQ(Position().y, -0.0008f);

    scene.Step(kStep);   // the force is spent: the body coasts
    EXPECT_FLOAT_EQ(body.velocity.x, 0.1f);
    EXPECT_FLOAT_EQ(Position().x, 0.004f);
}

TEST_F(Rigidbody2DTest, ForcesOfOneStepAddUp) {
    body.AddForce({3, 0});
    body.AddForce({7, 2}, ForceMode2D::Force);
    scene.Step(kStep);
    // Force is the default mode, so both calls add up: (3 + 7) / 2 * 0.02 = 0.1.
    EXPECT_FLOAT_EQ(body.velocity.x, 0.1f);
    EXPECT_FLOAT_EQ(body.velocity.y, 0.02f);
}

TEST_F(Rigidbody2DTest, AnImpulseChangesTheVelocityAtOnce) {
    body.velocity = {1, 1};
    body.AddForce({4, -6}, ForceMode2D::Impulse);
    // An impulse is divided by the mass but not multiplied by the time: 1 + 4 / 2 = 3 and 1 - 6 /
    // 2 = -2.
    EXPECT_EQ(body.velocity, (Vector2{3, -2}));

    // The step goes on from wherever the transform was put: 100 + 3 * 0.02 = 100.06.
    object.transform().anchoredPosition = {100, 50};
    scene.Step(kStep);
    EXPECT_EQ(body.velocity, (Vector2{3, -2}));
    EXPECT_FLOAT_EQ(Position().x, 100.06f);
    EXPECT_FLOAT_EQ(Position().y, 49.96f);
}

TEST_F(Rigidbody2DTest, NoStepWhileTimeIsPaused) {
    body.velocity = {5, 0};
    body.AddForce({100, 0});
    scene.time().timeScale = 0;
    scene.Step(kStep);
    EXPECT_EQ(Position(), (Vector2{0, 0}));
    scene.time().timeScale = 1;
    scene.Step(kStep);
    // 5 + 100 / 2 * 0.02 = 6.
    EXPECT_FLOAT_EQ(body.velocity.x, 6.0f);   // the force waited for the step
}

TEST_F(Rigidbody2DTest, AngularVelocityTurnsAboutZOnly) {
    object.transform().localEulerAngles = {10, 20, 30};
    body.angularVelocity = 90;
    for (int i = 0; i < 5; ++i) scene.Step(kStep);
    EXPECT_EQ(object.transform().localEulerAngles.x, 10);
    EXPECT_EQ(object.transform().localEulerAngles.y, 20);
    // Five steps make 0.1 s, so 90 degrees a second adds 9 to the 30.
    EXPECT_FLOAT_EQ(object.transform().localEulerAngles.z, 39);
}

TEST_F(Rigidbody2DTest, AWeightlessBodyStaysFinite) {
    body.mass = 0;
    body.AddForce({1, 0}, ForceMode2D::Impulse);
    // A mass of zero, or a negative one as below, is replaced by kMinimumMass in the division.
    EXPECT_FLOAT_EQ(body.velocity.x, 1.0f / Rigidbody2D::kMinimumMass);
    body.mass = -3;
    body.AddForce({0, 1});
    scene.Step(kStep);
    EXPECT_FLOAT_EQ(body.velocity.y, kStep / Rigidbody2D::kMinimumMass);
}

}  // namespace

/*
 * Checks the two velocity helpers for 2D bodies, a reflection off a surface and an explosion push,
 * against results worked out by hand. Each test places bodies through the fixture, calls a helper
 * and reads the body's velocity. A plain explosion changes the velocity at once, while the variant
 * with uplift leaves part of its push to the next fixed step, so that test also has to advance the
 * scene.
 */
#include <gtest/gtest.h>

#include "KitSceneFixture.h"
#include "game/Quillmark/Libs/Physics/xBody2D.h"
#include "engine/physics/Rigidbody2D.h"

using Quillmark::Physics::xBody2D;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kStep = 0.02f;

// A body of mass 2 at a canvas point; one frame is one fixed step.
class xBody2DTest : public KitSceneFixture {
protected:
    // With a mass of 2 a velocity is half the impulse behind it, so a helper that forgot the mass
    // would be caught.
    engine::Rigidbody2D& BodyAt(Vector3 point) {
        auto& body = At(point).AddComponent<engine::Rigidbody2D>();
        body.mass = 2;
        return body;
    }
    void FixedStep() { scene.Step(kStep); }
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// The result is v - 2(v.n)n, and the flag adds another 2n: the floor turns (3, -4) into (3, 4), or
// (3, 6) when kicked off. The normal is not scaled to length 1, so (0, 2) makes the bounce four
// times as strong.
TEST_F(xBody2DTest, ReflectMirrorsTheOldVelocityAboutTheNormal) {
    const struct {
        const char* what;
        Vector2 velocity, normal;
        bool infinity;
        Vector2 expected;
    } cases[] = {
        {"floor", {3, -4}, {0, 1}, false, {3, 4}},
        {"floor, kicked off", {3, -4}, {0, 1}, true, {3, 6}},
        {"wall head-on", {1, 0}, {1, 0}, false, {-1, 0}},
        {"wall, glancing", {2, 5}, {-1, 0}, false, {-2, 5}},
        {"slope", {1, 0}, {0.6f, 0.8f}, false, {0.28f, -0.96f}},
        {"slope, kicked off", {1, 0}, {0.6f, 0.8f}, true, {1.48f, 0.64f}},
        {"long normal, taken as given", {1, -1}, {0, 2}, false, {1, 7}},
        {"along the surface", {5, 0}, {0, 1}, false, {5, 0}},
    };
    engine::Rigidbody2D& body = BodyAt({0, 0, 0});
    for (const auto& c : cases) {
        body.velocity = {9, 9};   // the body's own velocity plays no part
        xBody2D::Reflect(body, c.velocity, c.normal, c.infinity);
        ExpectNear(body.velocity, c.expected, c.what);
    }
}

// The push is force x (1 - distance / radius) along the direction from the centre. At distance 5
// that is 100 x 0.5 = 50, a velocity of 25. Beyond the radius the factor turns negative and pulls.
TEST_F(xBody2DTest, ExplosionPushFallsOffWithDistance) {
    // Force 100, radius 10, around the canvas origin; the velocity shows impulse / mass 2.
    const struct {
        const char* what;
        Vector3 body;
        Vector2 expected;
    } cases[] = {
        {"at the centre", {0, 0, 0}, {0, 0}},
        {"too close to have a direction", {0.000005f, 0, 0}, {0, 0}},
        {"just far enough", {0.00002f, 0, 0}, {49.9999f, 0}},
        {"close", {1, 0, 0}, {45, 0}},
        {"half way, right", {5, 0, 0}, {25, 0}},
        {"half way, down-left", {-3, -4, 0}, {-15, -20}},
        {"on the rim", {0, 10, 0}, {0, 0}},
        {"past the rim, pulled in", {15, 0, 0}, {-25, 0}},
        // |r| = sqrt(50): the depth weakens the push, which still acts in x and y only.
        {"distance counts depth", {3, 4, 5}, {6.2132034f, 8.2842712f}},
    };
    for (const auto& c : cases) {
        // A new body for each row, because the push adds to whatever velocity is already there.
        engine::Rigidbody2D& body = BodyAt(c.body);
        ASSERT_EQ(body.rectTransform().position(), c.body) << c.what;
        xBody2D::AddExplosionForce(body, 100, {0, 0, 0}, 10);
        ExpectNear(body.velocity, c.expected, c.what);
    }
}

TEST_F(xBody2DTest, ExplosionWithUpliftPushesOverTheStepAndLiftsAtOnce) {
    engine::Rigidbody2D& body = BodyAt({505, 500, 0});
    xBody2D::AddExplosionForce(body, 100, {500, 500, 0}, 10, 4);
    // Uplift: 100 * (1 - 4 / 10) = 60 now; the push of (50, 0) waits for the step.
    ExpectNear(body.velocity, {0, 30}, "before the step");
    FixedStep();
    ExpectNear(body.velocity, {50.0f / 2 * kStep, 30}, "after the step");
    // A second step adds nothing. A force that stayed on would bring x to 1.0.
    FixedStep();
    ExpectNear(body.velocity, {0.5f, 30}, "spent");

    engine::Rigidbody2D& centre = BodyAt({500, 500, 0});
    // An uplift above the radius turns the sign: 100 x (1 - 12 / 10) = -20, which is -10 for a
    // mass of 2.
    xBody2D::AddExplosionForce(centre, 100, {500, 500, 0}, 10, 12);
    FixedStep();
    ExpectNear(centre.velocity, {0, -10}, "at the centre only the uplift, here downwards");
}

}  // namespace

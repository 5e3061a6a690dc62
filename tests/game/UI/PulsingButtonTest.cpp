/*
 * Steps a pulsing button frame by frame and checks its scale after each one. StartPulsing takes
 * the first 0.02 step at once and later steps come one per frame, up to 1.1, down to 0.1 and up
 * again. A stop restores the scale at the next frame's step, while deactivating the object resets
 * it immediately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HudFixture.h"
#include "game/UI/Buttons/PulsingButton.h"

namespace {

using hudtest::HudFixture;

class PulsingButtonTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        object = &scene->CreateObject("Button", canvas);
        pulse = &object->AddComponent<PulsingButton>();
        Start();
    }
    engine::Vector3 Scale() const { return object->transform().localScale; }
    float X() const { return Scale().x; }
    // Scale x after each of n frames.
    std::vector<float> Run(int n) {
        std::vector<float> xs;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            xs.push_back(X());
        }
        return xs;
    }

    engine::GameObject* object = nullptr;
    PulsingButton* pulse = nullptr;
};

TEST_F(PulsingButtonTest, GrowsByDeltaAFrameStartingInsideTheCall) {
    pulse->StartPulsing();
    EXPECT_TRUE(pulse->_pulsing);
    EXPECT_FLOAT_EQ(X(), 1.02f);
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 1.04f);
    const engine::Vector3 s = Scale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.x, s.z);
}

TEST_F(PulsingButtonTest, TurnsAtTheBoundsAndGrowsAgainAtTheBottom) {
    pulse->StartPulsing();
    std::vector<float> xs{X()};
    // The sample taken at the start comes first. From there about 5 steps reach 1.1 and about 50
    // more reach 0.1, so 120 frames cover a full cycle.
    for (float x : Run(120)) xs.push_back(x);

    size_t top = 0;
    while (top + 1 < xs.size() && xs[top + 1] > xs[top]) ++top;
    EXPECT_GE(xs[top], 1.1f - 1e-5f);
    EXPECT_LT(xs[top], 1.12f);
    size_t bottom = top;
    while (bottom + 1 < xs.size() && xs[bottom + 1] < xs[bottom]) ++bottom;
    // Guards the read of xs[bottom + 1] below.
    ASSERT_LT(bottom + 1, xs.size()) << "never grew again";
    EXPECT_LE(xs[bottom], 0.1f + 1e-5f);
    EXPECT_GT(xs[bottom], 0.08f);
    EXPECT_GT(xs[bottom + 1], xs[bottom]);
    // It turns at the first scale at or past a bound, not later.
    EXPECT_LT(xs[top - 1], 1.1f);
    EXPECT_GT(xs[bottom - 1], 0.1f);
    // Holds across the turns too: the direction flips without a pause or a double step.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(std::abs(xs[i] - xs[i - 1]), 0.02f, 1e-4f) << i;
}

TEST_F(PulsingButtonTest, StopReturnsExactlyToOneAFrameLaterAndStays) {
    pulse->StartPulsing();
    Frames(3);
    pulse->StopPulsing();
    EXPECT_NE(X(), 1.0f);   // not before the task's next step
    Frames(1);
    EXPECT_EQ(Scale(), (engine::Vector3{1, 1, 1}));
    // Extra frames show that no step is left to run after the reset.
    Frames(5);
    EXPECT_EQ(Scale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(PulsingButtonTest, StartingTwiceChangesNothing) {
    pulse->StartPulsing();
    Frames(2);
    const float before = X();
    // The scale is about 1.06 here; a second start must neither take its immediate step nor add a
    // second pulse.
    pulse->StartPulsing();
    EXPECT_EQ(X(), before);
    Frames(1);
    EXPECT_FLOAT_EQ(X(), before + 0.02f);
}

TEST_F(PulsingButtonTest, StopAndStartInOneFrameLeaveOnePulseGrowingFromOne) {
    pulse->StartPulsing();
    Frames(2);
    pulse->StopPulsing();
    pulse->StartPulsing();
    EXPECT_FLOAT_EQ(X(), 1.02f);
    // Two pulses would move 0.04 a frame, 1.02, 1.06, 1.10, and so reach the bound on the second
    // frame.
    for (float x : Run(3)) EXPECT_LT(x, 1.1f);
    EXPECT_FLOAT_EQ(X(), 1.08f);   // one step a frame, not two
}

TEST_F(PulsingButtonTest, HidingTheButtonEndsThePulseSoThatItCanStartAgain) {
    pulse->StartPulsing();
    Frames(2);
    object->SetActive(false);
    // If the flag stayed set, the next StartPulsing would count as a second start and do nothing.
    EXPECT_FALSE(pulse->_pulsing);
    EXPECT_EQ(Scale(), (engine::Vector3{1, 1, 1}));
    object->SetActive(true);
    pulse->StartPulsing();
    EXPECT_FLOAT_EQ(X(), 1.02f);
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 1.04f);
}

}  // namespace

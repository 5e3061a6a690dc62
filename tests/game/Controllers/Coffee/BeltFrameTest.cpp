#include <gtest/gtest.h>

#include "game/Controllers/Coffee/BeltFrame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// A canvas, a scrolled and scaled floor, a stage and a belt, as deep as the game's; the values are
// fractions, so that an operation done in another order than the engine's layout shows in the
// last bits.
class BeltFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& canvas = scene.CreateObject("Canvas");
        canvas.transform().sizeDelta = {1080, 1920};
        engine::GameObject& floor = scene.CreateObject("Floor", &canvas);
        floor.transform().SetAnchors({0, 0}, {1, 1});
        floor.transform().sizeDelta = {-13.7f, -300.3f};
        floor.transform().anchoredPosition = {3.3f, 170.1f};
        floor.transform().localScale = {0.93f, 1.1f, 1};
        engine::GameObject& stage = scene.CreateObject("Stage", &floor);
        stage.transform().SetAnchors({0, 1}, {1, 1});
        stage.transform().pivot = {0.37f, 1};
        stage.transform().anchoredPosition = {-7.1f, -612.9f};
        belt = &scene.CreateObject("Belt", &stage);
        belt->transform().SetAnchors({0, 1}, {0, 1});
        belt->transform().pivot = {0.21f, 0.5f};
        belt->transform().anchoredPosition = {690.3f, -330};
        belt->transform().sizeDelta = {781.9f, 130};
        belt->transform().localScale = {1.07f, 1, 1};
        cup = &scene.CreateObject("Cup", belt);
        cup->transform().anchoredPosition = {-400.7f, 12};
        cup->transform().sizeDelta = {150, 150};
    }

    engine::Scene scene;
    engine::GameObject* belt = nullptr;
    engine::GameObject* cup = nullptr;
};

TEST_F(BeltFrameTest, CupWorldXIsTheLayoutsNumberAlongTheRide) {
    struct Layout {
        const char* name;
        engine::Vector2 anchorMin, anchorMax, pivot;
    };
    const Layout layouts[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"left anchored, odd pivot", {0, 0.5f}, {0, 0.5f}, {0.83f, 0.5f}},
        {"stretched across the belt", {0.1f, 0}, {0.9f, 1}, {0.3f, 0.5f}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        engine::RectTransform& t = cup->transform();
        t.SetAnchors(l.anchorMin, l.anchorMax);
        t.pivot = l.pivot;
        t.anchoredPosition.x = -400.7f;
        BeltFrame frame;
        // The ride's steps, as the cup makes them, well past the right edge.
        for (int i = 0; i < 400; ++i) {
            ASSERT_EQ(frame.CupWorldX(t), t.position().x) << "at step " << i;
            t.anchoredPosition.x += 5.3f;
        }
    }
}

TEST_F(BeltFrameTest, ACupMovedUnderAnotherBeltIsMeasuredThere) {
    BeltFrame frame;
    ASSERT_EQ(frame.CupWorldX(cup->transform()), cup->transform().position().x);

    engine::GameObject& other = scene.CreateObject("OtherBelt", &belt->transform().parent()->gameObject());
    other.transform().anchoredPosition = {-250.5f, 40};
    other.transform().localScale = {0.61f, 1, 1};
    cup->SetParent(&other);
    EXPECT_EQ(frame.CupWorldX(cup->transform()), cup->transform().position().x);

    cup->SetParent(nullptr);   // no belt at all: the cup's own position
    EXPECT_EQ(frame.CupWorldX(cup->transform()), cup->transform().position().x);
}

}  // namespace

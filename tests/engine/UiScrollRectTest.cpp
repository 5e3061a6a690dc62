/*
 * Drives a ScrollRect through the event system and checks where its content ends up after drags,
 * flings, wheel turns and page keys. Down, Move and Up act at once, while events.Drag is played
 * out over the frames that follow, so tests using it must call Frames before they look. The
 * content's place is one number, its anchored y, which grows as the list moves up. A release or a
 * wheel turn leaves a velocity for later frames to use up, and a press or a page key clears it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiTestScene.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiTestScene;

namespace {

// A fixed step makes frame counts into times: 60 frames are one second.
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
        // The content hangs from the view's top edge, takes its width from the view and has its
        // pivot on its own top edge. Its anchored y is therefore the distance it has moved up,
        // with 3000 - 1000 = 2000 as the limit.
        t.anchorMin = {0, 1};
        t.anchorMax = {1, 1};
        t.pivot = {0.5f, 1};
        t.sizeDelta = {0, 3000};
        ui.Panel(*content, "Row", 0, 0, 1080, 3000);
        scroll = &view->AddComponent<ScrollRect>();
        scroll->content = content;
        // Input is processed inside each Step, so the steps of a drag and the movement they cause
        // share a frame.
        ui.scene.inputPhase = [this] { ui.events.ProcessFrame(); };
        ui.scene.Start();
    }
    float Y() const { return content->transform().anchoredPosition.y; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ui.scene.Step(kFrame);
    }
};

TEST_F(ScrollRectTest, ViewportClipsItsContent) {
    // SetUp adds no mask of its own, so it is the ScrollRect that brings one.
    EXPECT_NE(view->GetComponent<RectMask>(), nullptr);
}

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointerAndVerticalOffHoldsIt) {
    ui.Down({540, 600});
    ui.Move({540, 700});
    ui.Move({540, 1000});
    // Measured from the press at 600, so the stretch covered by the first move is not lost.
    EXPECT_FLOAT_EQ(Y(), 400);

    scroll->vertical = false;   // switched off in the middle of the drag
    ui.Move({540, 1200});
    ui.Move({540, 1300});
    EXPECT_FLOAT_EQ(Y(), 400);

    scroll->vertical = true;    // and on again: it follows from here, no jump
    ui.Move({540, 1400});
    // Just the move from 1300 to 1400 counts, on top of the 400 held. Measured from the press it
    // would have been 800.
    EXPECT_FLOAT_EQ(Y(), 500);
    ui.Up({540, 1400});
}

TEST_F(ScrollRectTest, VerticalOffBlocksDragAndGlide) {
    scroll->vertical = false;
    ui.events.Drag({540, 600}, {540, 1300}, 2);
    Frames(30);
    EXPECT_FLOAT_EQ(Y(), 0);
    // Speed gathered during the blocked drag could carry the list off once vertical is switched on
    // again.
    EXPECT_FLOAT_EQ(scroll->velocity(), 0);
}

TEST_F(ScrollRectTest, ReleasedContentGlidesSlowerAndSlowerAndStops) {
    ui.events.Drag({540, 600}, {540, 1000}, 2);
    Frames(2);   // press, first move
    // The drag covers its 400 units in two moves of 200.
    EXPECT_FLOAT_EQ(Y(), 200);
    Frames(1);   // second move and release: the glide starts in the same frame
    const float released = Y();
    EXPECT_GT(released, 400);
    Frames(1);
    // Both steps are taken over one frame each, so a shorter second step means a lower speed.
    const float step1 = Y() - released;
    Frames(1);
    const float step2 = Y() - released - step1;
    EXPECT_GT(step1, 0);
    EXPECT_LT(step2, step1);
    // Ten seconds are ample to come to rest. The exact comparison that follows requires the speed
    // to end at zero and not to shrink forever.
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
    // Three frames play the drag and the fourth glides, so there is speed for the press to stop.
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
        // One drag covers 1480 of the 2000 units. Three of them ask for 4440, well past the end,
        // and the result must still be exactly 2000.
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
    // Two seconds let the spring settle to within half a unit.
    Frames(120);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Y(), 2000);
    // The position counts from the bottom, so anchored y is (1 - 0.25) * 2000 = 1500.
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_FLOAT_EQ(Y(), 1500);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.25f);
    // Values above 1 are held at 1, which is the top.
    scroll->SetVerticalNormalizedPosition(3);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(ScrollRectTest, ShortContentReturnsToTheTop) {
    // Content of 500 in a view of 1000 has nothing to scroll. The difference of -500 must not
    // become a limit, so a pull of 300 has to spring back to 0.
    content->transform().sizeDelta = {0, 500};
    ui.events.Drag({540, 600}, {540, 900}, 2);
    Frames(200);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

// The wheel and the keys, with the pointer over the list unless a test moves it.
class ScrollKeysTest : public ScrollRectTest {
protected:
    void SetUp() override {
        // The base goes first, since the pointer can be put over the list only once the list
        // exists. Height 800 lies within the view's 400 to 1400.
        ScrollRectTest::SetUp();
        ui.Move({540, 800});
    }
    void Key(KeyCode key) { ui.Key(key); }
};

TEST_F(ScrollKeysTest, WheelGlidesWithTheDragsDecelerationAsFarAsScrolled) {
    ASSERT_TRUE(ui.events.Scroll(300));
    Frames(1);
    const float step1 = Y();
    Frames(1);
    const float step2 = Y() - step1;
    EXPECT_GT(step1, 0);
    EXPECT_LT(step1, 100);   // a glide, not a jump
    EXPECT_LT(step2, step1);
    Frames(600);
    // The shrinking steps add up to about the distance asked for, not exactly to it, hence the
    // tolerance.
    EXPECT_NEAR(Y(), 300, 10);
    EXPECT_EQ(scroll->velocity(), 0);

    // Notches in quick succession add up: the second joins the glide of the first.
    ui.events.Scroll(200);
    // After five frames the first glide is still under way. What is left of it must be kept to
    // reach 300 + 200 + 200 = 700.
    Frames(5);
    ui.events.Scroll(200);
    Frames(600);
    EXPECT_NEAR(Y(), 700, 20);
}

TEST_F(ScrollKeysTest, WheelWithoutInertiaMovesAtOnce) {
    scroll->inertia = false;
    ui.events.Scroll(250);
    // Checked before a frame has run: without inertia the whole distance is applied inside Scroll.
    EXPECT_FLOAT_EQ(Y(), 250);
    Frames(10);
    EXPECT_FLOAT_EQ(Y(), 250);
}

TEST_F(ScrollKeysTest, WheelKeepsTheBoundsOfEachMovementType) {
    struct Case {
        ScrollRect::MovementType type;
        float start, wheel, rest;
        bool mayOvershoot;
    };
    // Each turn asks for more than there is room for: from 1900, another 800 would be 2700 against
    // a limit of 2000.
    const Case cases[] = {
        {ScrollRect::MovementType::Clamped, 0, -500, 0, false},
        {ScrollRect::MovementType::Clamped, 1900, 800, 2000, false},
        {ScrollRect::MovementType::Elastic, 0, -500, 0, true},
        {ScrollRect::MovementType::Elastic, 1900, 800, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " wheel " << c.wheel);
        scroll->movementType = c.type;
        content->transform().anchoredPosition.y = c.start;
        // The same scroll rect serves all the cases, so speed left over from the one before must
        // be cleared along with the position.
        scroll->StopMovement();
        ui.events.Scroll(c.wheel);
        // The extremes are followed frame by frame, because the final position would not show a
        // trip past the end that was taken back.
        float lowest = Y(), highest = Y();
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            lowest = std::min(lowest, Y());
            highest = std::max(highest, Y());
        }
        EXPECT_NEAR(Y(), c.rest, 0.5f);
        if (!c.mayOvershoot) {
            EXPECT_GE(lowest, -0.01f);
            EXPECT_LE(highest, 2000.01f);
        } else {
            EXPECT_TRUE(lowest < 0 || highest > 2000);   // a bounce, as after a fling
        }
    }
}

TEST_F(ScrollKeysTest, WheelOutsideTheListOrDuringADragDoesNothing) {
    ui.Move({540, 1600});   // above the view
    EXPECT_FALSE(ui.events.Scroll(300));
    Frames(60);
    EXPECT_FLOAT_EQ(Y(), 0);

    ui.Down({540, 800});
    ui.Move({540, 900});
    ui.Move({540, 1000});
    const float held = Y();
    ui.events.Scroll(300);
    // A tiny further move makes the drag place the content again, so a wheel turn that had been
    // taken into account would show up here.
    ui.Move({540, 1000 + 0.001f});
    EXPECT_NEAR(Y(), held, 0.01f);
    EXPECT_LT(std::fabs(scroll->velocity()), 1e-3f);
    ui.Up({540, 1000});
}

TEST_F(ScrollKeysTest, PageKeysMoveByTheViewAndHomeEndGoToTheEnds) {
    struct Case {
        float start;
        KeyCode key;
        float expected;
    };
    // A page is the view's height, 1000, held within the ends: 1500 + 1000 stops at 2000 and 500 -
    // 1000 stops at 0. Escape is no scrolling key and leaves the list where it is.
    const Case cases[] = {
        {0, KeyCode::PageDown, 1000},  {1500, KeyCode::PageDown, 2000}, {1500, KeyCode::PageUp, 500},
        {500, KeyCode::PageUp, 0},     {1234, KeyCode::Home, 0},        {1234, KeyCode::End, 2000},
        {1234, KeyCode::Escape, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " key " << KeyNames::Name(c.key));
        content->transform().anchoredPosition.y = c.start;
        Key(c.key);
        // No frame has run since the key, so the keys jump and do not glide.
        EXPECT_FLOAT_EQ(Y(), c.expected);
    }
}

TEST_F(ScrollKeysTest, APageKeyStopsAGlideAndReachesTheListWhereverThePointerIs) {
    ui.events.Scroll(600);
    Frames(3);
    // The glide must still be running, or the key would have nothing to stop.
    ASSERT_GT(scroll->velocity(), 0);
    ui.Move({540, 1800});   // over nothing: the scene's list takes the key
    Key(KeyCode::End);
    EXPECT_FLOAT_EQ(Y(), 2000);
    EXPECT_EQ(scroll->velocity(), 0);
    // Half a second more shows that nothing of the old glide moves the list away from the end.
    Frames(30);
    EXPECT_FLOAT_EQ(Y(), 2000);
}

}  // namespace

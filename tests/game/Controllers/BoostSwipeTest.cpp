/*
 * Checks how a drag over the stage list turns into either a conveyor boost or a scroll. SetUp
 * builds the list on the HUD fixture's canvas, and BeginDrag and Drag hand made-up events straight
 * to the swipe component, so that a test controls each delta exactly; one test sends real drags
 * through the event system instead. The outcome shows in the scroll view's `vertical` flag, the
 * machine's conveyor boost and the number of "Swipe" events recorded. The last test covers the tap
 * button and the cup-filling trigger.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../UI/HudFixture.h"
#include "game/Controllers/BoostSwipe.h"
#include "game/Controllers/TapButton.h"
#include "game/Controllers/TapController.h"
#include "engine/anim/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"

namespace {

using hudtest::HudFixture;

// The floor's scroll view (1080 x 1000 at y 400) over a list 3000 high, with the swipe detector
// beside it. The list holds a stage whose conveyor carries the tag, an untagged box, and a tagged
// box with no machine above it.
class BoostSwipeTest : public HudFixture {
protected:
    // Anchors and pivot sit at the bottom left, so x and y place the box's lower left corner
    // relative to its parent's.
    engine::GameObject& Box(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        auto& o = scene->CreateObject(name, &parent);
        auto& t = o.transform();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {x, y};
        t.sizeDelta = {w, h};
        o.AddComponent<engine::Image>();
        return o;
    }

    void SetUp() override {
        HudFixture::SetUp();
        view = &Box(*canvas, "Scroll", 0, 400, 1080, 1000);
        content = &scene->CreateObject("Content", view);
        auto& t = content->transform();
        // Hangs the list from the top edge of the view, so at rest its first 1000 units show and
        // the other 2000 lie below.
        t.anchorMin = {0, 1};
        t.anchorMax = {1, 1};
        t.pivot = {0.5f, 1};
        t.sizeDelta = {0, 3000};
        Box(*content, "Rows", 0, 0, 1080, 3000);
        scroll = &view->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        swipe = &view->AddComponent<BoostSwipe>();

        machine = &AddMachine(0, content);
        auto& stage = machine->gameObject();
        stage.transform().anchorMin = stage.transform().anchorMax = stage.transform().pivot = {0, 0};
        stage.transform().sizeDelta = {1080, 3000};
        // The view's top is at 400 + 1000 = 1400, so the list's bottom is at 1400 - 3000 = -1600,
        // and 2500 above that is 900.
        conveyor = &Box(stage, "Conveyor", 0, 2500, 1080, 200);   // canvas y 900..1100
        conveyor->tag = "ConveyorBoost";
        plain = &Box(stage, "Plain", 0, 2200, 1080, 200);
        // A child of the list and not of the stage, so a search up its parents meets no machine.
        orphan = &Box(*content, "Orphan", 0, 1800, 1080, 200);
        orphan->tag = "ConveyorBoost";

        events = std::make_unique<engine::EventSystem>(*scene);
        // Pointer input is handled inside the scene's frames, so a drag given to `events` needs
        // Frames to play out.
        scene->inputPhase = [this] { events->ProcessFrame(); };
        Start();
        machine->SetParameters();
    }

    // `position` is where the drag starts; later steps are measured from it.
    void BeginDrag(engine::GameObject* over, engine::Vector2 delta, engine::Vector2 position = {300, 600}) {
        engine::PointerEventData e;
        e.pointerEnter = over;
        e.position = position;
        e.delta = delta;
        swipe->OnBeginDrag(e);
    }
    void Drag(engine::Vector2 delta, engine::Vector2 position) {
        engine::PointerEventData e;
        e.pointerEnter = conveyor;
        e.position = position;
        e.delta = delta;
        swipe->OnDrag(e);
    }
    bool Boosted() const { return machine->conveyorBoost.IsRunning(); }

    std::unique_ptr<engine::EventSystem> events;   // on the fixture's scene, made in SetUp
    engine::GameObject* view = nullptr;
    engine::GameObject* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    BoostSwipe* swipe = nullptr;
    CoffeeMachine* machine = nullptr;
    engine::GameObject* conveyor = nullptr;
    engine::GameObject* plain = nullptr;
    engine::GameObject* orphan = nullptr;
};

TEST_F(BoostSwipeTest, BeginningOfADragDecidesBetweenSwipeAndScroll) {
    struct Case {
        const char* name;
        engine::GameObject* over;
        engine::Vector2 delta;
        bool boost;
        bool swiped;
    };
    // Only a mainly horizontal step to the right is a swipe: {6, 2} is, {5, -5} is not, as neither
    // axis leads. The last case raises the event but finds nothing to boost.
    const Case cases[] = {
        {"right on the conveyor", conveyor, {6, 2}, true, true},
        {"left on the conveyor", conveyor, {-6, 2}, false, false},
        {"up on the conveyor", conveyor, {2, 6}, false, false},
        {"exact diagonal", conveyor, {5, -5}, false, false},
        {"right on an untagged object", plain, {6, 0}, false, false},
        {"right on a conveyor with no machine", orphan, {6, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->seen.clear();
        // A boost left running by one case would show up as the next one's result.
        machine->conveyorBoost.Stop();
        scroll->vertical = true;
        BeginDrag(c.over, c.delta);
        EXPECT_FALSE(scroll->vertical);   // every drag over an object starts with the list held
        EXPECT_EQ(Boosted(), c.boost);
        EXPECT_EQ(recorder->Count("Swipe"), c.swiped ? 1 : 0);
        engine::PointerEventData end;
        swipe->OnEndDrag(end);
        EXPECT_TRUE(scroll->vertical);
    }
}

TEST_F(BoostSwipeTest, DragOverNothingLeavesScrollingAsItWas) {
    // Both values are tried, so code that always set the flag one way would fail.
    for (bool before : {true, false}) {
        scroll->vertical = before;
        BeginDrag(nullptr, {6, 0});
        EXPECT_EQ(scroll->vertical, before);
        EXPECT_FALSE(Boosted());
        EXPECT_EQ(recorder->Count("Swipe"), 0);
    }
}

TEST_F(BoostSwipeTest, ListScrollsOnceAMainlyVerticalStepIsMoreThanThreePixelsFromTheStart) {
    // Starts to the left, so no swipe is taken and only the flag is in play.
    BeginDrag(conveyor, {-6, 0}, {300, 600});
    Drag({0, 3}, {300, 603});     // vertical, but only 3 pixels away
    EXPECT_FALSE(scroll->vertical);
    Drag({8, 2}, {308, 610});     // 10 pixels away, but mainly horizontal
    EXPECT_FALSE(scroll->vertical);
    Drag({1, -1}, {309, 609});    // diagonal
    EXPECT_FALSE(scroll->vertical);
    // The distance is taken from the start at y 600, not from the last step, and counts downward
    // as well: 600 - 596 = 4, which is more than 3.
    Drag({0, -13}, {309, 596});   // 4 pixels below the start
    EXPECT_TRUE(scroll->vertical);
    Drag({20, 0}, {329, 596});    // once on, it stays on
    EXPECT_TRUE(scroll->vertical);
}

TEST_F(BoostSwipeTest, RealDragsThroughTheScrollView) {
    // A right swipe along the conveyor: the machine boosts and the list stays where it is.
    events->Drag({100, 1000}, {900, 1000}, 4);
    Frames(5);
    EXPECT_TRUE(Boosted());
    EXPECT_EQ(recorder->Count("Swipe"), 1);
    EXPECT_EQ(content->transform().anchoredPosition.y, 0);
    EXPECT_TRUE(scroll->vertical);

    // An upward drag on the same conveyor scrolls the list and swipes nothing.
    Frames(120);   // the boost has ended
    // If the boost were still running, the check after the next drag could not tell what that drag
    // did.
    ASSERT_FALSE(Boosted());
    events->Drag({540, 1000}, {540, 1300}, 4);
    Frames(5);
    EXPECT_FALSE(Boosted());
    // Still the one from the first drag, as the recorder is not cleared in between.
    EXPECT_EQ(recorder->Count("Swipe"), 1);
    EXPECT_GT(content->transform().anchoredPosition.y, 0);
}

TEST_F(BoostSwipeTest, TapButtonRaisesTapAndTapControllerTriggersFill) {
    auto& tapObject = scene->CreateObject("Tap", canvas);
    auto& animator = tapObject.AddComponent<engine::Animator>();
    animator.AddState("Still", std::make_shared<engine::AnimationClip>());
    animator.AddState("Filling", std::make_shared<engine::AnimationClip>());
    animator.AddTrigger("Fill", "Filling");
    auto& controller = tapObject.AddComponent<TapController>();
    tapObject.AddComponent<TapButton>().Tap();
    EXPECT_EQ(recorder->Count("Tap"), 1);
    Frames(1);
    controller.FillCoffeeCup();
    // Read with no frame in between, so the trigger must take effect within the call.
    EXPECT_EQ(animator.currentState(), "Filling");
}

}  // namespace

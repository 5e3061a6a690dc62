/*
 * Drives a canvas with pointer input and checks which object is hit, which handler up the parent
 * chain gets the call, and whether a press ends as a click or a drag. Down, Move, Up, Click, Tap
 * and Dispatch take effect before they return, while Submit and the injected Drag wait for
 * ProcessFrame, which the tests hook into the scene's input phase. Test points are mostly canvas
 * units, two to a screen pixel, with y growing upwards. Handlers write to a shared journal, so its
 * order shows the order of calls across objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiTestScene;

namespace {

// Journals the pointer calls it receives as "label:Call".
class Recorder : public ComponentOf<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // Not owned, and it has to be set before the first pointer call, since the handlers write
    // through it without a check.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void OnPointerDown(PointerEventData&) override { journal->push_back(label + ":Down"); }
    void OnPointerUp(PointerEventData&) override { journal->push_back(label + ":Up"); }
    void OnPointerClick(PointerEventData&) override { journal->push_back(label + ":Click"); }
};

// Keeps the modifier flags of the last click.
class ModifierRecorder : public ComponentOf<ModifierRecorder>, public IPointerClickHandler {
public:
    std::vector<unsigned> seen;
    void OnPointerClick(PointerEventData& e) override { seen.push_back(e.modifiers); }
};

// Takes presses but not releases or clicks, so those have to find their handler further up.
class DownOnly : public ComponentOf<DownOnly>, public IPointerDownHandler {
public:
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(PointerEventData&) override { journal->push_back("near:Down"); }
};

class DragRecorder : public ComponentOf<DragRecorder>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool throwOnBegin = false;
    // Copies of the event data, so an entry keeps the values of its own call when later events
    // differ.
    std::vector<PointerEventData> seen;
    void OnBeginDrag(PointerEventData& e) override {
        journal->push_back(label + ":Begin");
        seen.push_back(e);
        // Thrown after the call is recorded, so the journal still shows that this handler was
        // reached.
        if (throwOnBegin) throw std::runtime_error("swipe broke");
    }
    void OnDrag(PointerEventData& e) override {
        journal->push_back(label + ":Drag");
        seen.push_back(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        journal->push_back(label + ":End");
        seen.push_back(e);
    }
};

class EventSystemTest : public ::testing::Test {
protected:
    UiTestScene ui;
    std::vector<std::string> journal;

    // The listener keeps a reference to the counter, so the counter must live for as long as the
    // button can be clicked.
    Button& MakeButton(GameObject& o, int& clicks) {
        auto& b = o.AddComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(EventSystemTest, HitTestTakesTheObjectDrawnLast) {
    GameObject& back = ui.Panel(ui.canvas, "Back", 0, 0, 500, 500);
    GameObject& front = ui.Panel(ui.canvas, "Front", 100, 100, 200, 200);
    // Back is drawn with its whole subtree before Front, so depth in the tree alone does not put
    // an object on top.
    GameObject& child = ui.Panel(back, "Child", 0, 0, 50, 50);   // deeper, but before Front
    GameObject& ghost = ui.Panel(front, "Ghost", 0, 0, 100, 100);
    ghost.GetComponent<Image>()->raycastTarget = false;
    GameObject& hidden = ui.Panel(ui.canvas, "Hidden", 0, 0, 1080, 1920);
    hidden.SetActive(false);
    GameObject& label = ui.Box(ui.canvas, "Label", 400, 0, 100, 100);
    label.AddComponent<Text>().SetText("x");   // texts do not catch the pointer by default
    ui.scene.Start();

    // Raycast takes screen pixels, so the canvas point goes through the camera first.
    auto hitAt = [&](Vector2 canvas) {
        Vector3 s = ui.camera.WorldToScreenPoint({canvas.x, canvas.y, 0});
        return ui.events.Raycast({s.x, s.y});
    };
    // Back, Front, Ghost and Hidden all cover this point. Hidden is inactive and Ghost has
    // raycastTarget off, which leaves Front as the last one drawn.
    EXPECT_EQ(hitAt({150, 150}), &front);   // Ghost ignores the pointer
    EXPECT_EQ(hitAt({20, 20}), &child);
    EXPECT_EQ(hitAt({450, 50}), &back);     // under the label
    EXPECT_EQ(hitAt({700, 700}), nullptr);
    front.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(hitAt({150, 150}), &back);
    label.GetComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(hitAt({450, 50}), &label);
}

TEST_F(EventSystemTest, MaskedAwayPartsAreNotHit) {
    GameObject& back = ui.Panel(ui.canvas, "Back", 0, 0, 1080, 1920);
    GameObject& view = ui.Box(ui.canvas, "View", 0, 500, 1080, 500);
    view.AddComponent<RectMask>();
    GameObject& row = ui.Panel(view, "Row", 0, 400, 1080, 300);   // half sticks out above the view
    ui.scene.Start();
    // Row's position is relative to View, so it covers 900 to 1200 on the canvas while View ends
    // at 1000. The point at 950 is inside both; the one at 1050 is on Row but masked away, and
    // falls through to Back.
    EXPECT_EQ(ui.events.Click({540, 950}), &row);
    EXPECT_EQ(ui.events.Click({540, 1050}), &back);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    int clicksA = 0, clicksB = 0;
    GameObject& a = ui.Panel(ui.canvas, "A", 0, 0, 300, 300);
    GameObject& b = ui.Panel(ui.canvas, "B", 400, 0, 300, 300);
    Button& buttonA = MakeButton(a, clicksA);
    MakeButton(b, clicksB);
    ui.scene.Start();

    // A covers 0 to 300 across and B 400 to 700, so the press lands on one button and the release
    // on the other, and neither gets a click.
    ui.Down({100, 100});
    ui.Up({500, 100});   // released over another button
    EXPECT_EQ(clicksA + clicksB, 0);

    ui.Down({100, 100});
    ui.Move({500, 100});   // wandering off and back is no drag: nothing here takes drags
    ui.Move({101, 100});
    ui.Up({101, 100});
    EXPECT_EQ(clicksA, 1);

    buttonA.SetInteractable(false);
    EXPECT_EQ(a.GetComponent<Image>()->tint, buttonA.disabledColor);
    // A button that is not interactable still catches the pointer: the hit is A as before, only
    // the listener is not called.
    EXPECT_EQ(ui.events.Click({100, 100}), &a);
    EXPECT_EQ(clicksA, 1);
    buttonA.SetInteractable(true);
    EXPECT_EQ(a.GetComponent<Image>()->tint, (Color{1, 1, 1, 1}));
    ui.events.Tap(a);
    EXPECT_EQ(clicksA, 2);
}

TEST_F(EventSystemTest, ClickOnAChildReachesTheButtonAbove) {
    int clicks = 0;
    GameObject& button = ui.Panel(ui.canvas, "Button", 0, 0, 400, 200);
    MakeButton(button, clicks);
    GameObject& icon = ui.Panel(button, "Icon", 10, 10, 100, 100);
    ui.scene.Start();
    // Tap returns the object that was hit, not the one that handled the click.
    EXPECT_EQ(ui.events.Tap(icon), &icon);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    int clicks = 0;
    GameObject& o = ui.Panel(ui.canvas, "Button", 0, 0, 400, 200);
    auto& b = o.AddComponent<Button>();
    // Added first, so the count of 1 below shows that the exception did not end the round of
    // listeners.
    b.onClick.AddListener([] { throw std::runtime_error("no stage"); });
    b.onClick.AddListener([&] { ++clicks; });
    ui.scene.Start();
    ui.events.Tap(o);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.Logged(LogLevel::Error, "no stage"));
}

TEST_F(EventSystemTest, DownUpAndClickGoToTheNearestHandlerAbove) {
    GameObject& top = ui.Box(ui.canvas, "Top", 0, 0, 600, 600);
    auto& far = top.AddComponent<Recorder>();
    far.journal = &journal;
    far.label = "far";
    GameObject& middle = ui.Box(top, "Middle", 0, 0, 600, 600);
    GameObject& leaf = ui.Panel(middle, "Leaf", 0, 0, 100, 100);
    ui.scene.Start();

    // Leaf has no handler and neither has Middle yet, so the search climbs to Top for all three
    // calls.
    ui.events.Tap(leaf);
    EXPECT_EQ(journal, (std::vector<std::string>{"far:Down", "far:Up", "far:Click"}));

    // A nearer object that only takes presses takes the press; the rest still goes further up.
    journal.clear();
    middle.AddComponent<DownOnly>().journal = &journal;
    // Press, release and click each look for their own handler, so Top gets the release and the
    // click even though Middle took the press.
    ui.events.Tap(leaf);
    EXPECT_EQ(journal, (std::vector<std::string>{"near:Down", "far:Up", "far:Click"}));

    // A disabled handler is passed over.
    journal.clear();
    middle.GetComponent<DownOnly>()->SetEnabled(false);
    ui.events.Tap(leaf);
    EXPECT_EQ(journal, (std::vector<std::string>{"far:Down", "far:Up", "far:Click"}));
}

// A view that takes drags with a clickable row on top of it, as in a scrolling list. A press on
// the row can become the button's click or, once the pointer has moved far enough, a drag for the
// view's two handlers.
class DragTest : public EventSystemTest {
protected:
    GameObject* view = nullptr;
    GameObject* row = nullptr;
    DragRecorder* first = nullptr;
    DragRecorder* second = nullptr;
    int clicks = 0;

    void SetUp() override {
        view = &ui.Panel(ui.canvas, "View", 0, 0, 1080, 1920);
        first = &view->AddComponent<DragRecorder>();
        second = &view->AddComponent<DragRecorder>();
        // One journal for both, so the order between the two handlers can be checked.
        first->journal = second->journal = &journal;
        first->label = "first";
        second->label = "second";
        row = &ui.Panel(*view, "Row", 0, 800, 1080, 300);
        MakeButton(*row, clicks);
        ui.scene.Start();
    }
};

TEST_F(DragTest, EveryDragHandlerOnTheObjectGetsTheDragInComponentOrder) {
    ui.Down({500, 900});
    // This one move gives both the Begin and the first Drag; both handlers get Begin before either
    // gets Drag. The next move adds only a Drag for each.
    ui.Move({540, 900});   // 40 units = 20 pixels
    ui.Move({580, 900});
    ui.Up({580, 900});
    EXPECT_EQ(journal, (std::vector<std::string>{"first:Begin", "second:Begin", "first:Drag", "second:Drag",
                                                 "first:Drag", "second:Drag", "first:End", "second:End"}));
    EXPECT_EQ(clicks, 0) << "a drag cancels the click";
}

TEST_F(DragTest, DragBeginsAtTheThreshold) {
    struct Case {
        float threshold;
        float pixels;   // movement from the press
        bool begins;
    };
    // Reaching the threshold is enough: 10 of 10 pixels begins a drag, 9.5 does not. The longest
    // move, 30 pixels, ends at 960 on the canvas, still on Row (800 to 1100), so a release without
    // a drag can count as a click.
    const Case cases[] = {{10, 9.5f, false}, {10, 10, true}, {30, 20, false}, {30, 30, true}};
    for (const Case& c : cases) {
        journal.clear();
        ui.events.dragThreshold = c.threshold;
        ui.Down({500, 900});
        ui.Move({500, 900 + c.pixels * 2});   // two units a pixel
        ui.Up({500, 900 + c.pixels * 2});
        const bool began = !journal.empty() && journal.front() == "first:Begin";
        EXPECT_EQ(began, c.begins) << c.threshold << " / " << c.pixels;
        EXPECT_EQ(clicks, c.begins ? 0 : 1) << "without a drag the press is a click";
        // The counter is shared by the cases; without this a click from one would be counted in
        // the next.
        clicks = 0;
    }
}

TEST_F(DragTest, PointerDataCarriesScreenPixelsDeltasAndTheObjectUnderThePointer) {
    ui.Down({500, 900});      // screen pixels (250, 450)
    ui.Move({500, 906});      // 3 pixels: no drag yet
    ui.Move({540, 906});      // 20 pixels right of the last event: the drag begins
    ui.Move({540, 1600});     // off the row, over the view only
    ui.Up({540, 1600});
    // Begin and Drag from the first long move, Drag from the next, then End.
    ASSERT_GE(first->seen.size(), 4u);
    const PointerEventData& begin = first->seen[0];
    EXPECT_EQ(begin.pressPosition, (Vector2{250, 450}));
    EXPECT_EQ(begin.position, (Vector2{270, 453}));
    // Measured from the previous event at (250, 453), not from the press, so the 3 pixels moved up
    // earlier are not in it.
    EXPECT_EQ(begin.delta, (Vector2{20, 0}));
    EXPECT_EQ(begin.pointerEnter.Get(), row);
    EXPECT_TRUE(begin.dragging);
    // Entry 2 is the Drag of the second long move: 1600 units are 800 pixels, and 800 - 453 = 347.
    // Row ends at 1100, so only View is under the pointer now.
    EXPECT_EQ(first->seen[2].delta, (Vector2{0, 347}));
    EXPECT_EQ(first->seen[2].pointerEnter.Get(), view);
}

TEST_F(DragTest, AFailingDragHandlerDoesNotStopTheOther) {
    first->throwOnBegin = true;
    ui.Down({500, 900});
    ui.Move({600, 900});
    ui.Up({600, 900});
    EXPECT_EQ(journal.front(), "first:Begin");
    EXPECT_EQ(journal[1], "second:Begin");
    // The log line names the component's type and the method ahead of the exception's text.
    EXPECT_TRUE(ui.Logged(LogLevel::Error, "DragRecorder.OnBeginDrag: swipe broke"));
}

TEST_F(DragTest, InjectedDragRunsOverFramesInTheInputPhase) {
    // Injected input is played only when ProcessFrame runs, so without this hook the steps below
    // would leave it pending.
    ui.scene.inputPhase = [&] { ui.events.ProcessFrame(); };
    ui.events.Drag({540, 500}, {540, 1300}, 4);
    EXPECT_TRUE(ui.events.InjectionPending());
    ui.scene.Step(1.0f / 60);   // press
    EXPECT_TRUE(ui.events.pressed());
    EXPECT_TRUE(journal.empty());
    // The press took one frame; the movement and the release fit into these four, with no extra
    // frame for letting go.
    for (int i = 0; i < 4; ++i) ui.scene.Step(1.0f / 60);
    EXPECT_FALSE(ui.events.pressed());
    EXPECT_FALSE(ui.events.InjectionPending());
    int drags = 0;
    for (const auto& j : journal) drags += j == "first:Drag";
    EXPECT_EQ(drags, 4);
    EXPECT_EQ(journal.back(), "second:End");
    // The drag ends exactly on its target: (540, 1300) on the canvas is (270, 650) in pixels.
    EXPECT_EQ(first->seen.back().position, (Vector2{270, 650}));
}

TEST_F(DragTest, SubmittedWindowEventsWaitForTheInputPhase) {
    ui.scene.inputPhase = [&] { ui.events.ProcessFrame(); };
    ui.events.Submit(ui.At(InputEvent::Type::PointerDown, {500, 900}));
    ui.events.Submit(ui.At(InputEvent::Type::PointerUp, {500, 900}));
    EXPECT_EQ(clicks, 0);
    // One frame works through both queued events, so press and release make a complete click
    // within a single step.
    ui.scene.Step(1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClicksCarryTheirModifiersAndAMovingPointerHovers) {
    GameObject& back = ui.Panel(ui.canvas, "Back", 0, 0, 1080, 1920);
    GameObject& o = ui.Panel(ui.canvas, "Button", 100, 100, 200, 200);
    auto& recorder = o.AddComponent<ModifierRecorder>();
    ui.scene.Start();
    EXPECT_EQ(ui.events.Hovered(), nullptr);   // no pointer yet
    // Window events carry what the back end read; injected clicks what the script asked for.
    InputEvent down = ui.At(InputEvent::Type::PointerDown, {150, 150});
    down.modifiers = InputEvent::Shift | InputEvent::Ctrl;
    InputEvent up = ui.At(InputEvent::Type::PointerUp, {150, 150});
    up.modifiers = down.modifiers;
    ui.events.Dispatch(down);
    EXPECT_EQ(ui.events.Hovered(), nullptr);   // a press is no hover
    ui.events.Dispatch(up);
    ui.events.Click({150, 150}, InputEvent::Ctrl);
    ui.events.Click({150, 150});
    // The last click carries 0: modifiers belong to one click and do not stick from the one
    // before.
    EXPECT_EQ(recorder.seen, (std::vector<unsigned>{InputEvent::Shift | InputEvent::Ctrl, InputEvent::Ctrl, 0}));
    EXPECT_EQ(ui.events.Hovered(), &o);
    // Moves the pointer without a press, off the button (100 to 300) and onto Back, and the
    // hovered object follows.
    ui.events.MoveTo({600, 900});
    EXPECT_EQ(ui.events.Hovered(), &back);
}

TEST_F(EventSystemTest, ResizeEventsMoveTheCanvasInTheWindow) {
    int clicks = 0;
    GameObject& o = ui.Panel(ui.canvas, "Button", 0, 0, 100, 100);
    MakeButton(o, clicks);
    ui.scene.Start();
    InputEvent resized;
    resized.type = InputEvent::Type::Resized;
    resized.width = 1600;
    // The canvas keeps its shape: 960 pixels of height for 1920 units is half a pixel per unit, so
    // 1080 units take 540 pixels and (1600 - 540) / 2 = 530 remain on each side.
    resized.height = 960;   // bars of 530 pixels left and right
    ui.events.Dispatch(resized);
    EXPECT_EQ(ui.camera.windowWidth(), 1600);
    InputEvent down;
    down.type = InputEvent::Type::PointerDown;
    // 25 pixels past the left bar is 50 canvas units, the middle of the button. Window y counts
    // down from the top, so 25 pixels above the bottom edge is 960 - 25.
    down.x = 530 + 25;
    down.y = 960 - 25;
    InputEvent up = down;
    up.type = InputEvent::Type::PointerUp;
    ui.events.Dispatch(down);
    ui.events.Dispatch(up);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

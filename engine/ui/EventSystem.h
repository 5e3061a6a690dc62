#pragma once
#include <deque>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;
class Scene;

// Turns pointer events into calls of the pointer handlers of the scene's components.
//
// Hit test: of the active objects whose enabled Image or Text is a raycast target, the one drawn
// last (later in hierarchy order, deeper later) whose rectangle holds the point and that no
// RectMask above it clips away.
//
// Routing: down, up and click go to the nearest object, from the object hit upwards, that has a
// handler for them, and to every enabled handler on that object in component order. Up goes to
// the handlers above the pressed object; a click needs press and release over the same click
// handler and no drag in between. When the pointer moves dragThreshold pixels or more from the
// press, the drag begins: the nearest object from the pressed one upwards that has any drag
// handler gets OnBeginDrag, OnDrag at each movement and OnEndDrag at the release, every handler on
// that object (a swipe detector beside a scroll view gets the drag too). A drag cancels the click.
//
// Scroll (wheel, touchpad) goes to the nearest IScrollHandler above the object under the pointer's
// last position. Keys: Escape goes to the ICancelHandler drawn last (the pop-up on top); Page Up /
// Page Down / Home / End to the IPageKeyHandler under the pointer, else to the scene's first one;
// other keys to every IKeyHandler.
//
// One pointer (the mouse, or the first finger).
class EventSystem {
public:
    explicit EventSystem(Scene& scene);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system game code reads the pointer from: the one created last, or null once it
    // is gone.
    static EventSystem* Current();

    float dragThreshold = 10;   // pixels
    float wheelStep = 120;      // canvas units one wheel notch scrolls

    // Queues an event of the window (window pixels, origin top-left) for the next ProcessFrame.
    void Submit(const InputEvent& event);
    // Call in the scene's input phase: handles the queued events, then one frame of an injected drag.
    void ProcessFrame();
    // Handles one event now. Resized sets the main camera's window size; focus, pause and quit are
    // ignored.
    void Dispatch(const InputEvent& event);

    // The object the pointer would hit at a screen point (pixels, origin bottom-left), or null.
    GameObject* Raycast(Vector2 screen) const;

    // The object under the pointer's last position while nothing is pressed (a mouse hovering), or
    // null before the first pointer event and during a press.
    GameObject* Hovered() const;

    // Automation. Click presses and releases at a canvas point at once, with the given
    // InputEvent::Modifier flags held, and returns the object hit.
    GameObject* Click(Vector2 canvasPoint, unsigned modifiers = 0);
    // Moves the pointer to a canvas point without pressing (hovering).
    void MoveTo(Vector2 canvasPoint);
    // A click at the centre of the object's world rectangle, routed like any other.
    GameObject* Tap(const GameObject& object);
    // Presses at `from` in the next ProcessFrame, moves in `frames` equal steps over the following
    // frames and releases at `to` with the last step. Injected drags queue one after another.
    void Drag(Vector2 from, Vector2 to, int frames);
    // Presses at `at` in the next ProcessFrame, keeps it still for `frames` frames and releases it
    // in the last of them.
    void Hold(Vector2 at, int frames) { Drag(at, at, frames); }
    bool InjectionPending() const { return !script_.empty(); }
    // Scrolls by canvas units at the pointer's last position (positive moves the content up).
    // Returns whether a handler took it.
    bool Scroll(float canvasDelta);
    // Escape: the top pop-up's cancel. Returns whether a handler took it.
    bool Cancel();
    // Page Up / Page Down / Home / End. Returns whether a handler took it.
    bool PageKey(KeyCode key);
    // Any other key: every IKeyHandler on an active object. Returns whether there was one.
    bool OtherKey(KeyCode key);

    bool pressed() const { return pressed_; }
    const PointerEventData& pointer() const { return data_; }
    // How far the pointer moved while pressed (screen pixels) since the last ProcessFrame began;
    // a press released in that time still counts. Zero when nothing was pressed.
    Vector2 frameTouchDelta() const { return frameTouchDelta_; }

private:
    struct ScriptedStep {
        InputEvent::Type type;
        Vector2 canvas;
        bool endsFrame;   // the step is the last of its frame
    };
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    void EndPress();
    InputEvent FromCanvas(InputEvent::Type type, Vector2 canvas, unsigned modifiers = 0) const;

    Scene& scene_;
    std::vector<InputEvent> queue_;
    std::deque<ScriptedStep> script_;
    PointerEventData data_;
    bool pressed_ = false;
    bool upSent_ = false;
    Handle<GameObject> pressedObject_;   // the object hit by the press
    Handle<GameObject> clickTarget_;
    Vector2 lastPosition_;
    bool pointerSeen_ = false;
    unsigned modifiers_ = 0;   // of the event being dispatched
    Vector2 frameTouchDelta_;
};

}  // namespace engine

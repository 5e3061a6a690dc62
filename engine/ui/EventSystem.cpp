/*
 * Routes input to the components of one scene. Window events queued by Submit and the scripted
 * steps of an injected drag meet in ProcessFrame, which hands both to Dispatch; from there a
 * pointer event is hit-tested by Raycast, its receiver is found by climbing the parents, and
 * ExecuteAll calls the handlers. One press is tracked across events in data_, pressed_,
 * pressedObject_ and clickTarget_: PointerDown fills them, PointerMove may turn the press into a
 * drag, and PointerUp finishes it through EndPress. Wheel and page keys have no position of their
 * own and use lastPosition_, which pointer events leave behind.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/services/ServiceSlot.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

bool Receives(const Component& c) { return !c.IsDestroyed() && c.isActiveAndEnabled(); }

template <class I>
bool HasHandler(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (Receives(*c) && dynamic_cast<I*>(c.get())) return true;
    }
    return false;
}

template <class I>
GameObject* NearestWith(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        if (HasHandler<I>(*o)) return o;
    }
    return nullptr;
}

// Any one of the three kinds is enough, so an object that only wants OnEndDrag still takes the
// drag. IInitializePotentialDragHandler does not count: it is merely told of the press if its
// object is chosen here.
GameObject* NearestDragObject(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        if (HasHandler<IBeginDragHandler>(*o) || HasHandler<IDragHandler>(*o) || HasHandler<IEndDragHandler>(*o)) return o;
    }
    return nullptr;
}

// Calls every enabled handler of kind I on the object, in component order. A handler that throws
// is logged; the others still run.
template <class I, class Call>
void ExecuteAll(GameObject* o, const char* hook, Call&& call) {
    if (!o) return;
    // A handler may destroy the object it sits on; this reference keeps it, and its component
    // list, alive until the loop ends.
    auto keep = o->SharedFromThisBase();
    // By index, with the size read again each time, because a handler may add or remove components
    // and that would invalidate an iterator.
    for (size_t i = 0; i < o->components().size(); ++i) {
        // A copy of the pointer, so the component outlives its own removal during the call and the
        // catch block can still ask for its type name.
        std::shared_ptr<Component> c = o->components()[i];
        if (!Receives(*c)) continue;
        I* handler = dynamic_cast<I*>(c.get());
        if (!handler) continue;
        try {
            call(*handler);
        } catch (const std::exception& e) {
            Log::Error(c->TypeName() + "." + hook + ": " + e.what());
        }
    }
}

// Looks at the component's own enabled flag only; whether the object is active is not tested here.
bool IsRaycastTarget(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (auto* graphic = c->AsGraphic(); graphic && graphic->IsRaycastTarget()) return true;
    }
    return false;
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {
    // The slot is handed this object without owning it, so the destructor has to release it, or
    // Current() would go on returning a dead pointer.
    ServiceSlot<EventSystem>::Install(ServiceSlot<EventSystem>::Unowned(this));
}

EventSystem::~EventSystem() { ServiceSlot<EventSystem>::Release(this); }

EventSystem* EventSystem::Current() { return ServiceSlot<EventSystem>::Get(); }

void EventSystem::Submit(const InputEvent& event) { queue_.push_back(event); }

void EventSystem::ProcessFrame() {
    // Handlers may submit more events: those wait for the next frame.
    frameTouchDelta_ = {0, 0};
    std::vector<InputEvent> events;
    // The batch is moved out first, so a Submit from a handler grows queue_ and not the vector
    // being walked.
    events.swap(queue_);
    for (const InputEvent& e : events) Dispatch(e);
    events.clear();
    // Only if no handler submitted anything; otherwise the new events stay in queue_ and the old
    // buffer is let go.
    if (queue_.empty()) queue_.swap(events);   // keep the capacity
    while (!script_.empty()) {
        ScriptedStep step = script_.front();
        // Removed before it is dispatched, so InjectionPending() already reads false inside the
        // handlers of the last step.
        script_.pop_front();
        Dispatch(FromCanvas(step.type, step.canvas));
        if (step.endsFrame) break;
    }
}

void EventSystem::Dispatch(const InputEvent& event) {
    const CameraProjection& camera = CameraProjection::main();
    const Vector2 screen = camera.WindowToScreenPoint({event.x, event.y});
    // Set before the switch because the pointer methods copy it into data_ for their handlers.
    modifiers_ = event.modifiers;
    switch (event.type) {
        case InputEvent::Type::PointerDown: PointerDown(screen); break;
        case InputEvent::Type::PointerMove: PointerMove(screen); break;
        case InputEvent::Type::PointerUp: PointerUp(screen); break;
        case InputEvent::Type::Resized: CameraProjection::main().SetWindowSize(event.width, event.height); break;
        // Away from the user shows what lies above: the content moves down.
        case InputEvent::Type::Scroll: Scroll(-event.scrollY * wheelStep); break;
        // PageKey also returns false for a page key that finds no handler, and that key then goes
        // on to OtherKey. Escape stops at Cancel whether or not anything took it.
        case InputEvent::Type::Key:
            if (event.key == KeyCode::Escape) {
                Cancel();
            } else if (!PageKey(event.key)) {
                OtherKey(event.key);
            }
            break;
        default: break;
    }
}

GameObject* EventSystem::Raycast(Vector2 screen) const {
    const Vector3 w = CameraProjection::main().ScreenToWorldPoint({screen.x, screen.y, 0});
    const Vector2 p{w.x, w.y};
    GameObject* hit = nullptr;
    // The walk is not cut short at a match: each later one replaces the earlier, which is how the
    // object drawn last wins. A null clip means there is no mask to test.
    UiTraversal::Walk(scene_, [&](GameObject& o, const RectGeometry& g, const Rect* clip) {
        if (clip && !clip->Contains(p)) return;
        if (g.world.Contains(p) && IsRaycastTarget(o)) hit = &o;
    });
    return hit;
}

void EventSystem::PointerDown(Vector2 screen) {
    if (pressed_) return;   // one pointer: a second press before the release is ignored
    pressed_ = true;
    upSent_ = false;
    // Starts from a fresh record, so no target or flag of the previous press leaks into this one.
    // Handlers get data_ itself by reference: one that clears eligibleForClick here prevents the
    // click at the release.
    data_ = PointerEventData{};
    data_.position = screen;
    data_.pressPosition = screen;
    data_.eligibleForClick = true;
    data_.modifiers = modifiers_;
    lastPosition_ = screen;
    pointerSeen_ = true;
    GameObject* hit = Raycast(screen);
    data_.pointerEnter = hit;
    pressedObject_ = hit;
    // All targets are chosen before the first handler runs, so a handler that rearranges the scene
    // does not change who takes this press.
    GameObject* downTarget = NearestWith<IPointerDownHandler>(hit);
    GameObject* clickTarget = NearestWith<IPointerClickHandler>(hit);
    clickTarget_ = clickTarget;
    data_.pointerPress = downTarget ? downTarget : clickTarget;
    data_.pointerDrag = NearestDragObject(hit);
    ExecuteAll<IPointerDownHandler>(downTarget, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    ExecuteAll<IInitializePotentialDragHandler>(data_.pointerDrag.Get(), "OnInitializePotentialDrag",
                                                [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::PointerMove(Vector2 screen) {
    data_.delta = screen - lastPosition_;
    data_.position = screen;
    data_.modifiers = modifiers_;
    lastPosition_ = screen;
    pointerSeen_ = true;
    // Counts every movement of a press, even below the drag threshold or with nothing to drag.
    if (pressed_) frameTouchDelta_ = frameTouchDelta_ + data_.delta;
    // Without a drag object the press never becomes a drag, so distance alone does not cancel its
    // click.
    if (!pressed_ || !data_.pointerDrag) return;
    if (!data_.dragging) {
        const Vector2 d = screen - data_.pressPosition;
        // Squares are compared to spare a root. With a threshold of 10, a move of (6, 8) gives 100
        // and begins the drag; (6, 7) gives 85 and does not.
        if (d.x * d.x + d.y * d.y < dragThreshold * dragThreshold) return;
        data_.pointerEnter = Raycast(screen);
        // Both flags change before OnBeginDrag, so its handlers already see a drag in progress.
        // The same event then goes on to OnDrag with the delta of this last move only: after two
        // moves of 6 pixels the drag begins at 12, but OnDrag is told 6.
        data_.dragging = true;
        data_.eligibleForClick = false;
        ExecuteAll<IBeginDragHandler>(data_.pointerDrag.Get(), "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // The press is over for a control that does not take the drag.
        GameObject* upTarget = NearestWith<IPointerUpHandler>(pressedObject_.Get());
        // The drag object itself gets its OnPointerUp at the real release. For another object
        // upSent_ records the early one, so that PointerUp does not send it twice.
        if (upTarget && upTarget != data_.pointerDrag.Get()) {
            upSent_ = true;
            ExecuteAll<IPointerUpHandler>(upTarget, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        }
    } else {
        data_.pointerEnter = Raycast(screen);
    }
    ExecuteAll<IDragHandler>(data_.pointerDrag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::PointerUp(Vector2 screen) {
    if (!pressed_) return;
    // A release at a new place counts as a move first. Over a draggable object, a press at (0, 0)
    // released at (0, 30) thus still gives OnBeginDrag, OnDrag and OnEndDrag, and no click.
    if (!(screen == lastPosition_)) PointerMove(screen);
    data_.delta = {0, 0};
    data_.modifiers = modifiers_;
    GameObject* hit = Raycast(screen);
    data_.pointerEnter = hit;
    if (!upSent_) {
        ExecuteAll<IPointerUpHandler>(NearestWith<IPointerUpHandler>(pressedObject_.Get()), "OnPointerUp",
                                      [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    }
    GameObject* clickTarget = clickTarget_.Get();
    // The climb is repeated from the object under the release, so pressing a button's label and
    // releasing over its picture still clicks the button.
    if (data_.eligibleForClick && clickTarget && NearestWith<IPointerClickHandler>(hit) == clickTarget) {
        ExecuteAll<IPointerClickHandler>(clickTarget, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging) {
        ExecuteAll<IEndDragHandler>(data_.pointerDrag.Get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    // Comes last because the handlers above read the targets it clears. Until then pressed_ is
    // true, so Hovered() gives them null.
    EndPress();
}

void EventSystem::EndPress() {
    pressed_ = false;
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress.Reset();
    data_.pointerDrag.Reset();
    pressedObject_.Reset();
    clickTarget_.Reset();
}

// Goes from canvas to screen to window pixels, which Dispatch turns back into screen pixels;
// injected events thereby take the same route as real ones.
InputEvent EventSystem::FromCanvas(InputEvent::Type type, Vector2 canvas, unsigned modifiers) const {
    const CameraProjection& camera = CameraProjection::main();
    const Vector3 s = camera.WorldToScreenPoint({canvas.x, canvas.y, 0});
    const Vector2 w = camera.ScreenToWindowPoint({s.x, s.y});
    InputEvent e;
    e.type = type;
    e.x = w.x;
    e.y = w.y;
    e.modifiers = modifiers;
    return e;
}

bool EventSystem::Scroll(float canvasDelta) {
    GameObject* target = NearestWith<IScrollHandler>(Raycast(lastPosition_));
    if (!target) return false;
    // A separate record, so scrolling in the middle of a press leaves data_ alone.
    PointerEventData data;
    data.position = lastPosition_;
    data.pointerEnter = Raycast(lastPosition_);
    data.scrollDelta = {0, canvasDelta};
    ExecuteAll<IScrollHandler>(target, "OnScroll", [&](IScrollHandler& h) { h.OnScroll(data); });
    return true;
}

namespace {

// The receiving components of kind I on active objects, in hierarchy order.
template <class I>
void CollectHandlers(GameObject& o, std::vector<Handle<Component>>& out) {
    // An inactive object hides its whole subtree. Parents are added before their children, so the
    // front of the list is the first in the hierarchy and the back the last.
    if (o.IsDestroyed() || !o.activeSelf()) return;
    for (const auto& c : o.components()) {
        if (Receives(*c) && dynamic_cast<I*>(c.get())) out.emplace_back(c.get());
    }
    for (const auto& child : o.children()) CollectHandlers<I>(*child, out);
}

// The component must be of kind I, which CollectHandlers has checked, as the cast is used without
// a test. A handler that throws still counts as having taken the event.
template <class I, class Call>
bool CallOne(Component* c, const char* hook, Call&& call) {
    if (!c) return false;
    auto keep = c->SharedFromThisBase();
    try {
        call(*dynamic_cast<I*>(c));
    } catch (const std::exception& e) {
        Log::Error(c->TypeName() + "." + hook + ": " + e.what());
    }
    return true;
}

}  // namespace

bool EventSystem::Cancel() {
    std::vector<Handle<Component>> found;
    for (const auto& root : scene_.Roots()) CollectHandlers<ICancelHandler>(*root, found);
    if (found.empty()) return false;
    return CallOne<ICancelHandler>(found.back().Get(), "OnCancel", [](ICancelHandler& h) { h.OnCancel(); });
}

bool EventSystem::OtherKey(KeyCode key) {
    std::vector<Handle<Component>> found;
    for (const auto& root : scene_.Roots()) CollectHandlers<IKeyHandler>(*root, found);
    // The list was completed before the first call, so a handler created by this key does not
    // receive it too.
    for (const auto& h : found) CallOne<IKeyHandler>(h.Get(), "OnKey", [&](IKeyHandler& k) { k.OnKey(key); });
    return !found.empty();
}

bool EventSystem::PageKey(KeyCode key) {
    if (key != KeyCode::PageUp && key != KeyCode::PageDown && key != KeyCode::Home && key != KeyCode::End) return false;
    GameObject* target = NearestWith<IPageKeyHandler>(Raycast(lastPosition_));
    if (!target) {
        std::vector<Handle<Component>> found;
        for (const auto& root : scene_.Roots()) CollectHandlers<IPageKeyHandler>(*root, found);
        if (found.empty()) return false;
        // The fallback calls a single component, while an object under the pointer has all its
        // enabled page key handlers called.
        return CallOne<IPageKeyHandler>(found.front().Get(), "OnPageKey", [&](IPageKeyHandler& h) { h.OnPageKey(key); });
    }
    ExecuteAll<IPageKeyHandler>(target, "OnPageKey", [&](IPageKeyHandler& h) { h.OnPageKey(key); });
    return true;
}

GameObject* EventSystem::Hovered() const {
    if (!pointerSeen_ || pressed_) return nullptr;
    return Raycast(lastPosition_);
}

GameObject* EventSystem::Click(Vector2 canvasPoint, unsigned modifiers) {
    const Vector3 s = CameraProjection::main().WorldToScreenPoint({canvasPoint.x, canvasPoint.y, 0});
    // Looked up before the press, because the handlers may close or move what was there.
    Handle<GameObject> hit = Raycast({s.x, s.y});
    Dispatch(FromCanvas(InputEvent::Type::PointerDown, canvasPoint, modifiers));
    Dispatch(FromCanvas(InputEvent::Type::PointerUp, canvasPoint, modifiers));
    return hit.Get();
}

void EventSystem::MoveTo(Vector2 canvasPoint) { Dispatch(FromCanvas(InputEvent::Type::PointerMove, canvasPoint)); }

// The click lands on whatever is on top at the centre, so if something covers the object, that is
// what gets clicked and returned.
GameObject* EventSystem::Tap(const GameObject& object) {
    const Rect r = RectGeometry::Of(object.transform()).world;
    return Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

void EventSystem::Drag(Vector2 from, Vector2 to, int frames) {
    // Below 1 counts as 1, so there is at least one move between press and release.
    if (frames < 1) frames = 1;
    script_.push_back({InputEvent::Type::PointerDown, from, true});
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // The last move does not end its frame, so the release follows in the same one. Drag from
        // x = 0 to 90 in 3 frames presses in the first ProcessFrame, moves to 30 and 60 in the
        // next two, and moves to 90 and releases in the fourth.
        script_.push_back({InputEvent::Type::PointerMove, from + (to - from) * t, i != frames});
    }
    script_.push_back({InputEvent::Type::PointerUp, to, true});
}

}  // namespace engine

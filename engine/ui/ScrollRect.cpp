/*
 * Moves the content by writing its anchored y, from three sources: drags, the glide or spring run
 * in Update, and direct jumps by keys or the normalized position. Each measures the world bounds
 * afresh, then corrects the planned move through Offset. Between drags velocity_ carries the
 * motion; during a drag Update measures it, so that the release goes on at the pointer's speed.
 * Code that jumps the content also resets prevY_, or Update could take the jump for speed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

// How far a pull of `overStretch` shows, for a viewport of `viewSize`: less and less the further.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    const float sign = overStretch < 0 ? -1.0f : 1.0f;
    // The result approaches viewSize but never reaches it: a pull of 100 in a view of 100 shows 1
    // - 1 / 1.55, about 35.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Critically damped spring towards target (the phone engine's smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below from blowing up when the time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the output lies beyond the target as seen from the start; it then lands exactly
    // there and stops.
    if ((target - current > 0) == (output > target)) {   // overshot
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace

GameObject* ScrollRect::Viewport() const {
    if (GameObject* v = viewport.Get()) return v;
    return &gameObject();
}

void ScrollRect::Awake() {
    GameObject* v = Viewport();
    if (!v->GetComponent<RectMask>()) v->AddComponent<RectMask>();
    prevY_ = ContentY();
}

// A disabled component gets no OnEndDrag, so a drag under way must be ended here or it would still
// count after enabling.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = 0;
}

float ScrollRect::ContentY() const {
    GameObject* c = content.Get();
    return c ? c->transform().anchoredPosition.y : 0;
}

void ScrollRect::SetContentY(float y) {
    if (GameObject* c = content.Get()) c->transform().anchoredPosition.y = y;
}

bool ScrollRect::GetBounds(Bounds& out) const {
    GameObject* c = content.Get();
    if (!c) return false;
    const RectGeometry cg = RectGeometry::Of(c->transform());
    const Rect view = RectGeometry::Of(Viewport()->transform()).world;
    const RectTransform* parent = c->transform().parent();
    // The content's anchored position is in its parent's units, so the parent's scale converts it,
    // not the content's own.
    out.worldPerLocal = parent ? RectGeometry::Of(*parent).scale.y : 1.0f;
    // Callers divide by this factor. The negated test also turns away NaN.
    if (!(out.worldPerLocal > 0)) return false;
    out.viewMin = view.y;
    out.viewMax = view.yMax();
    float min = cg.world.y, max = cg.world.yMax();
    const float excess = view.height - cg.world.height;
    if (excess > 0) {
        // Content shorter than the view: it counts as view-high, grown around its pivot, so a list
        // pivoted at its top stays at the top.
        min -= excess * cg.pivot.y;
        // A view of 500 and content of 300 leave 200: with pivot 1 the bottom drops by 200 and the
        // top stays; with pivot 0.5 each side grows by 100.
        max += excess * (1 - cg.pivot.y);
    }
    out.contentMin = min;
    out.contentMax = max;
    return true;
}

// With a view of 0..500, content at -300..480 and scale 1, the top falls 20 short, so the result
// is 20. Content counts as at least view-high, so both edges cannot be inside the view by more
// than rounding.
float ScrollRect::Offset(const Bounds& b, float shift) {
    const float worldShift = shift * b.worldPerLocal;
    const float min = b.contentMin + worldShift, max = b.contentMax + worldShift;
    if (max < b.viewMax) return (b.viewMax - max) / b.worldPerLocal;
    if (min > b.viewMin) return (b.viewMin - min) / b.worldPerLocal;
    return 0;
}

void ScrollRect::Update() {
    Scene* s = scene();
    const float dt = s ? s->time().unscaledDeltaTime : 0;
    Bounds b;
    if (dt <= 0 || !GetBounds(b)) return;
    float y = ContentY();
    if (!vertical) {
        velocity_ = 0;
        prevY_ = y;
        return;
    }
    if (!dragging_) {
        // Content can be out of bounds without any velocity, for example after a drag past the
        // edge or when its size changes.
        const float offset = movementType == MovementType::Unrestricted ? 0 : Offset(b, 0);
        if (offset != 0 || velocity_ != 0) {
            const float start = y;
            if (movementType == MovementType::Elastic && offset != 0) {
                // The glide's velocity feeds the spring, so content that runs over an edge slows
                // down and turns back smoothly.
                y = SmoothDamp(y, y + offset, velocity_, elasticity, dt);
                if (std::fabs(velocity_) < 1) velocity_ = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the loss per second the same at any frame rate.
                velocity_ *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_) < 1) velocity_ = 0;
                y += velocity_ * dt;
            } else {
                velocity_ = 0;
            }
            if (movementType == MovementType::Clamped) {
                // The bounds were measured before this frame's move, so the move is passed as the
                // shift. With inertia off the shift is 0 and content left outside is still brought
                // back.
                const float correction = Offset(b, y - start);
                if (correction != 0) {
                    y += correction;
                    velocity_ = 0;
                }
            }
            SetContentY(y);
        }
    } else if (inertia) {
        const float measured = (y - prevY_) / dt;
        // Blends towards the measured speed, so one uneven frame counts little: at dt 0.02 it goes
        // 20% of the way, from 0.1 on all of it.
        velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10);
    }
    prevY_ = y;
}

// Stops a glide at the press, before it is known whether a drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) { velocity_ = 0; }

void ScrollRect::OnBeginDrag(PointerEventData& /*eventData*/) {
    dragging_ = true;
    dragY_ = ContentY();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_) return;
    if (!vertical) {
        dragY_ = ContentY();   // nothing moves; a drag that turns vertical goes on from here
        return;
    }
    Bounds b;
    if (!GetBounds(b)) return;
    const float pixelsPerWorld = CameraProjection::main().scale();
    // Pixels become content units: 30 pixels at 2 pixels per world unit and a parent scale of 1
    // move it by 15. The sum is kept unbounded, so after a pull past an edge the pointer has to
    // come back the same way before the content leaves that edge.
    dragY_ += eventData.delta.y / (pixelsPerWorld * b.worldPerLocal);
    const float current = ContentY();
    float y = dragY_;
    if (movementType != MovementType::Unrestricted) {
        // The bounds describe the content where it is now, so the shift is taken from there and
        // not from the last dragY_.
        const float offset = Offset(b, y - current);
        if (offset != 0) {
            y += offset;
            if (movementType == MovementType::Elastic) {
                // Adding the offset put the content on the edge; this lets part of the pull show.
                // An offset of -100 in a view of 500 leaves it about 50 past the edge.
                y -= RubberDelta(offset, (b.viewMax - b.viewMin) / b.worldPerLocal);
            }
        }
    }
    SetContentY(y);
}

// The velocity is kept, and the next Update glides or springs back from it.
void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
    Bounds b;
    if (!vertical || dragging_ || eventData.scrollDelta.y == 0 || !GetBounds(b)) return;
    const float shift = eventData.scrollDelta.y / b.worldPerLocal;
    // A glide from speed v loses speed as v * rate^t, so it covers v / ln(1 / rate): starting it at
    // shift * ln(1 / rate) on top of the glide under way adds exactly the distance scrolled.
    const float rate = std::clamp(decelerationRate, 0.0001f, 0.9999f);
    if (inertia) {
        // At rate 0.135 the factor is about 2, so a scroll of 100 adds about 200 units per second.
        // The clamp above keeps the logarithm finite and nonzero.
        velocity_ += shift * -std::log(rate);
        return;
    }
    float y = ContentY() + shift;
    if (movementType == MovementType::Clamped) y += Offset(b, shift);   // Elastic springs back in Update
    SetContentY(y);
    prevY_ = y;
}

void ScrollRect::OnPageKey(KeyCode key) {
    Bounds b;
    if (!vertical || dragging_ || !GetBounds(b)) return;
    switch (key) {
        case KeyCode::Home: SetVerticalNormalizedPosition(1); return;
        case KeyCode::End: SetVerticalNormalizedPosition(0); return;
        case KeyCode::PageUp:
        case KeyCode::PageDown: {
            // Page Down shows what lies below: the content moves up by one viewport.
            const float page = (b.viewMax - b.viewMin) / b.worldPerLocal;
            const float shift = key == KeyCode::PageDown ? page : -page;
            // With a page of 500 and only 120 left below, the offset is -380 and the content moves
            // 120, to its end.
            const float y = ContentY() + shift + (movementType == MovementType::Unrestricted ? 0 : Offset(b, shift));
            SetContentY(y);
            dragY_ = y;
            prevY_ = y;
            velocity_ = 0;
            return;
        }
        default: return;
    }
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds b;
    if (!GetBounds(b)) return 0;
    const float contentHeight = b.contentMax - b.contentMin, viewHeight = b.viewMax - b.viewMin;
    // Nothing to scroll, and the division below would be by zero or nearly so; the answer is then
    // one of the two ends.
    if (contentHeight <= viewHeight + 1e-4f) return b.viewMin > b.contentMin ? 1.0f : 0.0f;
    // A view of 0..500 over content at -300..700 gives 300 / 500 = 0.6.
    return (b.viewMin - b.contentMin) / (contentHeight - viewHeight);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Bounds b;
    if (!GetBounds(b)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    const float contentHeight = b.contentMax - b.contentMin, viewHeight = b.viewMax - b.viewMin;
    if (contentHeight <= viewHeight) return;
    // In that example value 1 wants the bottom at -500, which puts the top at 500, level with the
    // view's.
    const float wantedMin = b.viewMin - value * (contentHeight - viewHeight);
    const float y = ContentY() + (wantedMin - b.contentMin) / b.worldPerLocal;
    SetContentY(y);
    // The setter may be called during a drag; the drag then goes on from the new place instead of
    // jumping back.
    dragY_ = y;
    prevY_ = y;
    velocity_ = 0;
}

}  // namespace engine

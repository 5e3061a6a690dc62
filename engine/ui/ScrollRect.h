#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class GameObject;

// A vertical scroll view. Drags on its object move `content` up and down inside `viewport`,
// whose rectangle clips the content (Awake puts a RectMask on it). After a drag the content glides
// on and slows down (inertia); it is kept within its bounds: Clamped stops at the edges, Elastic
// lets a drag pull past them against a rubber band and springs back on release.
//
// The wheel and a touchpad (OnScroll) set the content gliding with the same deceleration as after a
// drag, so that the glide covers the distance scrolled; the same bounds hold. Page keys move by the
// viewport's height, Home / End to the top and the bottom, at once and within the bounds.
//
// `vertical` may be switched at any time, also during a drag: while it is off the content does not
// move at all, and when it comes back on during a drag the content follows the pointer from there.
class ScrollRect : public ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public IPageKeyHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<GameObject> content;
    Handle<GameObject> viewport;   // empty: the scroll view's own object
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;   // velocity kept after one second of gliding

    // Vertical velocity of the content, in its parent's units per second.
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity_ = 0; }

    // 0 with the content's bottom at the viewport's bottom, 1 with its top at the top. The setter
    // keeps the value within 0..1 and stops any glide; it does nothing when the content fits.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    Vector2 normalizedPosition() const { return {0, verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value) { SetVerticalNormalizedPosition(value.y); }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnPageKey(KeyCode key) override;

private:
    // World (canvas) y extents, and world units per unit of the content's anchored position.
    struct Bounds {
        float viewMin = 0, viewMax = 0, contentMin = 0, contentMax = 0, worldPerLocal = 1;
    };
    GameObject* Viewport() const;
    bool GetBounds(Bounds& out) const;
    // The correction (content units) that brings the content within bounds after moving it by shift.
    static float Offset(const Bounds& b, float shift);
    float ContentY() const;
    void SetContentY(float y);

    bool dragging_ = false;
    float velocity_ = 0;
    float dragY_ = 0;   // where the drag has taken the content, before the rubber band
    float prevY_ = 0;
};

}  // namespace engine

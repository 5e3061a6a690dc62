#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class ScrollRect;
}

// Sits beside the floor's scroll view: a right swipe on a conveyor boosts that machine, and the
// list is held still until a drag turns vertical.
class BoostSwipe : public engine::ComponentOf<BoostSwipe>,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    engine::Handle<engine::ScrollRect> myScroll;
    engine::Vector2 startTapPosition;   // screen pixels

    void Start() override;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

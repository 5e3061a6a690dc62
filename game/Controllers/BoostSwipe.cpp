/*
 * Tells a right swipe on a conveyor from a scroll of the list: the start of a drag locks the list
 * and may boost a machine, later steps may unlock it, and the end of the drag unlocks it.
 */
#include "game/Controllers/BoostSwipe.h"

#include <cmath>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Events/Events.h"
#include "engine/ui/ScrollRect.h"

void BoostSwipe::Start() { myScroll = GetComponent<engine::ScrollRect>(); }

void BoostSwipe::OnBeginDrag(engine::PointerEventData& eventData) {
    engine::GameObject* target = eventData.pointerEnter.Get();
    if (!target) return;
    myScroll->vertical = false;
    startTapPosition = eventData.position;
    const engine::Vector2 d = eventData.delta;
    if (target->CompareTag("ConveyorBoost") && d.x > 0 && std::abs(d.x) > std::abs(d.y)) {
        if (CoffeeMachine* machine = target->GetComponentInParent<CoffeeMachine>()) machine->ConveyorBoost();
        // Raised for a matching swipe even when no machine was found among the target's parents.
        Events::Swipe_Call();
    }
}

void BoostSwipe::OnDrag(engine::PointerEventData& eventData) {
    const engine::Vector2 d = eventData.delta;
    // Once a mainly vertical step has left the start by more than 3 pixels, the list scrolls.
    const bool vertical = std::abs(d.y) > std::abs(d.x) && std::abs(startTapPosition.y - eventData.position.y) > 3;
    // Within a drag this flag only turns on, so a list that has begun to scroll keeps scrolling
    // when the finger later moves sideways.
    myScroll->vertical = myScroll->vertical || vertical;
}

void BoostSwipe::OnEndDrag(engine::PointerEventData& /*eventData*/) { myScroll->vertical = true; }

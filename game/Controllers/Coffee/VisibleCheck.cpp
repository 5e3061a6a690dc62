/*
 * Finds the machine and the cup above the drawn part, pays through the first and destroys the
 * second.
 */
#include "game/Controllers/Coffee/VisibleCheck.h"

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Coffee/CoffeeMotion.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

void VisibleCheck::OnBecameInvisible() {
    engine::Log::Info(gameObject().name + " left the view");
    engine::GameObject* parent = gameObject().parent();
    if (auto* machine = parent ? parent->GetComponentInParent<CoffeeMachine>() : nullptr) machine->GiveRevenue();
    if (auto* motion = parent ? parent->GetComponentInParent<CoffeeMotion>() : nullptr) {
        // This object sits below the destroyed cup, so nothing may use it after this call.
        scene()->DestroyImmediate(motion->gameObject());
    }
}

/*
 * Finds an offer's machine by searching its parents anew on every call.
 */
#include "game/Controllers/UnlockOffer.h"

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "engine/core/Handle.h"

CoffeeMachine& UnlockOffer::StageMachine() {
    const engine::Handle<CoffeeMachine> machine = GetComponentInParent<CoffeeMachine>();
    return *machine;
}

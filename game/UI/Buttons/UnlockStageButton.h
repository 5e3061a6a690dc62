#pragma once
#include "game/Controllers/UnlockOffer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}
class CoffeeMachine;
class PulsingButton;

// Opens a locked stage for free once the player's level allows it and the stage before is open.
class UnlockStageButton : public engine::ComponentOf<UnlockStageButton, UnlockOffer> {
public:
    UnlockStageButton() : ComponentOf(Kind::Level) {}

    engine::Handle<engine::Button> button;
    engine::Handle<CoffeeMachine> coffeeMachine;
    engine::Handle<PulsingButton> _pulsingButton;

    void Start() override;
    void OnEnable() override;

    // Called by the lock after it has hidden its buttons: shows this one, clickable only when the
    // previous stage is already open.
    void ShowButton() override;
    // Click.
    void Unlock();

    // The stage's own machine, looked up if missing (the lock asks before this button has started).
    // Throws engine::NullReferenceError when the button is not under a machine.
    CoffeeMachine& Machine();
    CoffeeMachine& StageMachine() override { return Machine(); }

private:
    void LoadReferences();
};

/*
 * Shows the free unlock of a stage and passes the click to the stage's machine. ShowButton decides
 * whether it can be clicked by the state of the stage before.
 */
#include "game/UI/Buttons/UnlockStageButton.h"

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/UI/Buttons/PulsingButton.h"
#include "engine/ui/Button.h"

using Assets::Scripts::Model::CoffeeMachineState;

void UnlockStageButton::Start() { LoadReferences(); }

void UnlockStageButton::OnEnable() { LoadReferences(); }

void UnlockStageButton::LoadReferences() {
    button = GetComponent<engine::Button>();
    coffeeMachine = GetComponentInParent<CoffeeMachine>();
    _pulsingButton = GetComponent<PulsingButton>();
}

CoffeeMachine& UnlockStageButton::Machine() {
    if (!coffeeMachine) coffeeMachine = GetComponentInParent<CoffeeMachine>();
    return *coffeeMachine;
}

void UnlockStageButton::ShowButton() {
    gameObject().SetActive(true);
    if (!button) button = GetComponent<engine::Button>();
    // Stages follow the order of the resource types: for type 3 the state of type 2 decides.
    const auto previous = static_cast<ResourceTypes>(static_cast<int32_t>(Machine().resourceType) - 1);
    if (CoffeeFactoryLoader::GetStageState(previous) == CoffeeMachineState::Opened) {
        button->SetInteractable(true);
        // Unlike button and machine, the pulse is not looked up here, so LoadReferences must have
        // run.
        _pulsingButton->StartPulsing();
    } else {
        button->SetInteractable(false);
        _pulsingButton->StopPulsing();
    }
}

void UnlockStageButton::Unlock() { Machine().Unlock(); }

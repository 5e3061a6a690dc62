#include "game/UI/Buttons/ReloadUpButton.h"

#include <string>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void ReloadUpButton::ReloadUp() {
    coffeeMachine->UpReloadSpeed();
    AfterUpgrade();
}

// Every digit, no short form: reload prices stay small.
CoffeeMachineButton::Improvement ReloadUpButton::NextImprovement() const {
    const int32_t level = Record().reloadLevel;
    const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(level) + 1u);
    return {"Reload speed", std::to_string(coffeeMachine->ReloadSpeedAt(level)), std::to_string(coffeeMachine->ReloadSpeedAt(next)),
            coffeeMachine->ReloadUpCost(), false};
}

void ReloadUpButton::UpdateCost() { cost->SetText("$" + std::to_string(coffeeMachine->ReloadUpCost())); }

void ReloadUpButton::UpdateValue() { value->SetText(std::to_string(Record().reloadLevel) + "/min"); }

// No maximum; its look follows the money like the other buttons', so a clickable button never
// looks disabled.
void ReloadUpButton::CheckState() { ApplyMoneyRule(coffeeMachine->ReloadUpCost()); }

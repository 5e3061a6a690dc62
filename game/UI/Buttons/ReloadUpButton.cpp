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
void ReloadUpButton::UpdateCost() { cost->SetText("$" + std::to_string(coffeeMachine->ReloadUpCost())); }

void ReloadUpButton::UpdateValue() { value->SetText(std::to_string(Record().reloadLevel) + "/min"); }

// No maximum; its look follows the money like the other buttons', so a clickable button never
// looks disabled.
void ReloadUpButton::CheckState() { ApplyMoneyRule(coffeeMachine->ReloadUpCost()); }

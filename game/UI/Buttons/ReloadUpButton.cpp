#include "UI/Buttons/ReloadUpButton.h"

#include <string>

#include "Controllers/Coffee/CoffeeMachine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void ReloadUpButton::ReloadUp() {
    coffeeMachine->UpReloadSpeed();
    AfterUpgrade();
}

// Every digit, no short form: reload prices stay small.
void ReloadUpButton::UpdateCost() { cost->SetText("$" + std::to_string(coffeeMachine->ReloadUpCost())); }

void ReloadUpButton::UpdateValue() { value->SetText(std::to_string(Record().reloadLevel) + "/min"); }

// No maximum, and only the clickability follows the money.
void ReloadUpButton::CheckState() { button->SetInteractable(CanAfford(coffeeMachine->ReloadUpCost())); }

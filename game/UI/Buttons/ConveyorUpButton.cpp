/*
 * Buys one conveyor level through the machine, which owns level and price; AfterUpgrade must come
 * second, so that the button redraws with the new figures.
 */
#include "UI/Buttons/ConveyorUpButton.h"

#include <string>

#include "Controllers/Coffee/CoffeeMachine.h"
#include "DigitFormat.h"
#include "engine/ui/Text.h"

void ConveyorUpButton::ConveyorUp() {
    coffeeMachine->UpConveyorSpeed();
    AfterUpgrade();
}

void ConveyorUpButton::UpdateCost() {
    cost->SetText(DigitFormat::Short(static_cast<double>(coffeeMachine->ConveyorUpCost())));
}

void ConveyorUpButton::UpdateValue() { value->SetText(std::to_string(Record().conveyorLevel)); }

void ConveyorUpButton::CheckState() { ApplyFullRule(Record().conveyorLevel, coffeeMachine->ConveyorUpCost()); }

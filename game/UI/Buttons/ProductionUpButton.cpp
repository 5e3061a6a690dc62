/*
 * Buys one production level through the machine and then refreshes the button; cost, value and
 * look are read afresh from the machine, so nothing is cached here.
 */
#include "UI/Buttons/ProductionUpButton.h"

#include <string>

#include "Controllers/Coffee/CoffeeMachine.h"
#include "DigitFormat.h"
#include "engine/ui/Text.h"

void ProductionUpButton::ProductionUp() {
    coffeeMachine->UpProductionSpeed();
    AfterUpgrade();
}

void ProductionUpButton::UpdateCost() {
    cost->SetText(DigitFormat::Short(static_cast<double>(coffeeMachine->ProductionUpCost())));
}

void ProductionUpButton::UpdateValue() { value->SetText(std::to_string(Record().productionLevel)); }

void ProductionUpButton::CheckState() { ApplyFullRule(Record().productionLevel, coffeeMachine->ProductionUpCost()); }

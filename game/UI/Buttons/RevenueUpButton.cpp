/*
 * Buys one revenue level through the machine, then has AfterUpgrade redraw; the upgrade has to run
 * first, or the old price and level would be shown.
 */
#include "UI/Buttons/RevenueUpButton.h"

#include <string>

#include "Controllers/Coffee/CoffeeMachine.h"
#include "DigitFormat.h"
#include "engine/ui/Text.h"

void RevenueUpButton::RevenueUp() {
    coffeeMachine->UpRevenue();
    AfterUpgrade();
}

void RevenueUpButton::UpdateCost() {
    cost->SetText(DigitFormat::Short(static_cast<double>(coffeeMachine->RevenueUpCost())));
}

void RevenueUpButton::UpdateValue() { value->SetText(std::to_string(Record().revenueLevel)); }

void RevenueUpButton::CheckState() { ApplyFullRule(Record().revenueLevel, coffeeMachine->RevenueUpCost()); }

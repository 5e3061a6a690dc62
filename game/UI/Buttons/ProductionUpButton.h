/*
 * Ties the shared upgrade button to the production level, its price, upgrade call and speed
 * figure.
 */
#pragma once
#include "game/UI/Buttons/MachineUpgradeButton.h"

// Upgrades the production speed of its machine.
class ProductionUpButton : public MachineUpgradeButton<ProductionUpButton, &Assets::Scripts::Model::CoffeeMachine::productionLevel,
                                          &CoffeeMachine::ProductionUpCost, &CoffeeMachine::UpProductionSpeed, &CoffeeMachine::ProductionSpeedAt> {
public:
    static constexpr const char* StatName = "Production speed";
    // The tip shows this figure in full digits; the price is still shortened.
    static constexpr bool IsMoney = false;

    // Click.
    void ProductionUp() { Upgrade(); }
};

/*
 * Ties the shared upgrade button to the revenue level, its price, upgrade call and per-cup figure.
 */
#pragma once
#include "game/UI/Buttons/MachineUpgradeButton.h"

// Upgrades the revenue per cup of its machine.
class RevenueUpButton : public MachineUpgradeButton<RevenueUpButton, &Assets::Scripts::Model::CoffeeMachine::revenueLevel,
                                          &CoffeeMachine::RevenueUpCost, &CoffeeMachine::UpRevenue, &CoffeeMachine::RevenueAt> {
public:
    static constexpr const char* StatName = "Revenue per cup";
    // True sends the figure through DigitFormat::Short, as the price is.
    static constexpr bool IsMoney = true;

    // Click.
    void RevenueUp() { Upgrade(); }
};

#pragma once
#include "game/UI/Buttons/MachineUpgradeButton.h"

// Upgrades the revenue per cup of its machine.
class RevenueUpButton : public MachineUpgradeButton<RevenueUpButton, &Assets::Scripts::Model::CoffeeMachine::revenueLevel,
                                          &CoffeeMachine::RevenueUpCost, &CoffeeMachine::UpRevenue> {
public:
    // Click.
    void RevenueUp() { Upgrade(); }
};

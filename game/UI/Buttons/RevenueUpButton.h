#pragma once
#include "UI/Buttons/CoffeeMachineButton.h"

// Upgrades the revenue per cup of its machine.
class RevenueUpButton : public engine::ComponentOf<RevenueUpButton, CoffeeMachineButton> {
public:
    // Click.
    void RevenueUp();

protected:
    void UpdateCost() override;
    void UpdateValue() override;
    void CheckState() override;
};

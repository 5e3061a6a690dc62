#pragma once
#include "game/UI/Buttons/CoffeeMachineButton.h"

// Upgrades the reload speed of its machine.
class ReloadUpButton : public engine::ComponentOf<ReloadUpButton, CoffeeMachineButton> {
public:
    // Click.
    void ReloadUp();
    // No top level.
    Improvement NextImprovement() const override;

protected:
    void UpdateCost() override;
    void UpdateValue() override;
    void CheckState() override;
};

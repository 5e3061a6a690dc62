#pragma once
#include "UI/Buttons/CoffeeMachineButton.h"

// Upgrades the conveyor speed of its machine.
class ConveyorUpButton : public engine::ComponentOf<ConveyorUpButton, CoffeeMachineButton> {
public:
    // Click.
    void ConveyorUp();

protected:
    void UpdateCost() override;
    void UpdateValue() override;
    void CheckState() override;
};

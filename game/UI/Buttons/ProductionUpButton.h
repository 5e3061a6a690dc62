#pragma once
#include "UI/Buttons/CoffeeMachineButton.h"

// Upgrades the production speed of its machine.
class ProductionUpButton : public engine::ComponentOf<ProductionUpButton, CoffeeMachineButton> {
public:
    // Click.
    void ProductionUp();

protected:
    void UpdateCost() override;
    void UpdateValue() override;
    void CheckState() override;
};

/*
 * Ties the shared upgrade button to the conveyor's level, price, upgrade call and speed figure.
 */
#pragma once
#include "game/UI/Buttons/MachineUpgradeButton.h"

// Upgrades the conveyor speed of its machine.
class ConveyorUpButton : public MachineUpgradeButton<ConveyorUpButton, &Assets::Scripts::Model::CoffeeMachine::conveyorLevel,
                                          &CoffeeMachine::ConveyorUpCost, &CoffeeMachine::UpConveyorSpeed, &CoffeeMachine::ConveyorSpeedAt> {
public:
    static constexpr const char* StatName = "Belt speed";
    // False makes Figure print every digit, so 1500 reads "1500".
    static constexpr bool IsMoney = false;

    // Click.
    void ConveyorUp() { Upgrade(); }
};

#pragma once
#include <cstdint>
#include <string>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/DigitFormat.h"
#include "game/Model/CoffeeMachine.h"
#include "game/UI/Buttons/CoffeeMachineButton.h"
#include "engine/ui/Text.h"

// An upgrade button of one of the machine's capped parameters (production, revenue, conveyor):
// the short price, the plain level, and "MAX" at the cap. Level names the parameter's level in the
// machine record, Cost the machine's price of the next level, Up the machine's upgrade.
template <class Self, int32_t Assets::Scripts::Model::CoffeeMachine::*Level, int64_t (CoffeeMachine::*Cost)() const,
          void (CoffeeMachine::*Up)()>
class MachineUpgradeButton : public engine::ComponentOf<Self, CoffeeMachineButton> {
protected:
    // Click.
    void Upgrade() {
        ((*this->coffeeMachine).*Up)();
        this->AfterUpgrade();
    }

    void UpdateCost() override {
        this->cost->SetText(DigitFormat::Short(static_cast<double>(((*this->coffeeMachine).*Cost)())));
    }
    void UpdateValue() override { this->value->SetText(std::to_string(this->Record().*Level)); }
    void CheckState() override { this->ApplyFullRule(this->Record().*Level, ((*this->coffeeMachine).*Cost)()); }
};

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
// machine record, Cost the machine's price of the next level, Up the machine's upgrade, At the
// parameter's figure at a level; Self names the parameter (StatName) and says whether it is money.
template <class Self, int32_t Assets::Scripts::Model::CoffeeMachine::*Level, int64_t (CoffeeMachine::*Cost)() const,
          void (CoffeeMachine::*Up)(), int64_t (CoffeeMachine::*At)(int32_t) const>
class MachineUpgradeButton : public engine::ComponentOf<Self, CoffeeMachineButton> {
public:
    CoffeeMachineButton::Improvement NextImprovement() const override {
        const CoffeeMachine& machine = *this->coffeeMachine;
        const int32_t level = this->Record().*Level;
        const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(level) + 1u);
        return {Self::StatName, Figure((machine.*At)(level)), Figure((machine.*At)(next)), (machine.*Cost)(), level == 100};
    }

protected:
    static std::string Figure(int64_t value) {
        return Self::IsMoney ? DigitFormat::Short(static_cast<double>(value)) : std::to_string(value);
    }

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

#pragma once
#include "game/UI/Buttons/RewardButton.h"
#include "game/UI/Interface.h"

// The level-up pop-up's plain reward; it does not count towards the next level.
class MoneyForLevelUpButton : public engine::ComponentOf<MoneyForLevelUpButton, RewardButton> {
protected:
    bool AddsToTotalEarned() const override { return false; }
    void AfterCredit() override {
        if (Interface* hud = Interface::Instance()) hud->DrawStatus();
    }
};

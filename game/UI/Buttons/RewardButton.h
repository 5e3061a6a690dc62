#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

// A plain reward button of a pop-up: shows "+" and the short amount, and pays it at once when
// clicked, then closes the pop-up.
class RewardButton : public engine::ComponentOf<RewardButton> {
public:
    uint64_t money = 0;
    engine::Handle<engine::Text> moneyText;

    void Start() override;
    // Called by the widget when it opens.
    void SetMoney(uint64_t value);
    // Click.
    void GiveMoney();

protected:
    // Whether the reward counts towards the total earned (and so the level bar).
    virtual bool AddsToTotalEarned() const { return true; }
    // Runs after the payment, before the pop-up closes.
    virtual void AfterCredit() {}
};

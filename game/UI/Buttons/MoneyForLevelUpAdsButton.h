#pragma once
#include "game/UI/Buttons/AdsRewardButton.h"

// The level-up pop-up's advert reward; it does not count towards the next level, and takes the
// cross-promotion video off the screen once paid.
class MoneyForLevelUpAdsButton : public engine::ComponentOf<MoneyForLevelUpAdsButton, AdsRewardButton> {
protected:
    bool AddsToTotalEarned() const override { return false; }
    void AfterCredit() override;
};

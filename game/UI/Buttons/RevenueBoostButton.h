#pragma once
#include "game/UI/Buttons/BoostButton.h"

// Money x2: an hour for the first advert, one more minute for the second.
class RevenueBoostButton : public engine::ComponentOf<RevenueBoostButton, BoostButton> {
public:
    RevenueBoostButton();
    // Click.
    void BoostRevenue() { RequestAdvert(); }
};

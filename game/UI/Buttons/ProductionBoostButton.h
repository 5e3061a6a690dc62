#pragma once
#include "game/UI/Buttons/BoostButton.h"

// Speed x2: two minutes for the first advert, ten more for the second.
class ProductionBoostButton : public engine::ComponentOf<ProductionBoostButton, BoostButton> {
public:
    ProductionBoostButton();
    // Click.
    void BoostProduction() { RequestAdvert(); }
};

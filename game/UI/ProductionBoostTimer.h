#pragma once
#include "game/UI/BoostTimer.h"

// The production boost's remaining time.
class ProductionBoostTimer : public engine::ComponentOf<ProductionBoostTimer, BoostTimer> {
public:
    ProductionBoostTimer();
};

#pragma once
#include "game/UI/BoostTimer.h"

// The money boost's remaining time.
class MoneyBoostTimer : public engine::ComponentOf<MoneyBoostTimer, BoostTimer> {
public:
    MoneyBoostTimer();
};

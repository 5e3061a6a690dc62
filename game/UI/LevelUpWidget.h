#pragma once
#include <cstdint>

#include "game/UI/Widget.h"
#include "engine/core/Handle.h"

class MoneyForLevelUpButton;
class MoneyForLevelUpAdsButton;

// The reward offered after a level-up: a quarter of the new level's goal, or its advert multiple.
class LevelUpWidget : public engine::ComponentOf<LevelUpWidget, Widget> {
public:
    engine::Handle<MoneyForLevelUpButton> forLevelUpButton;
    engine::Handle<MoneyForLevelUpAdsButton> forLevelUpAdsButton;
    uint64_t money = 0;

    void Start() override;
    void Show() override;
};

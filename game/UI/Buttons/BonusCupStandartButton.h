#pragma once
#include "game/UI/Buttons/RewardButton.h"

// The bonus-cup pop-up's plain reward; it counts towards the level.
class BonusCupStandartButton : public engine::ComponentOf<BonusCupStandartButton, RewardButton> {};

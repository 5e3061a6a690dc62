#pragma once
#include "game/UI/Buttons/AdsRewardButton.h"

// The bonus-cup pop-up's advert reward; it counts towards the level.
class BonusCupForAdsButton : public engine::ComponentOf<BonusCupForAdsButton, AdsRewardButton> {};

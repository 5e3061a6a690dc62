/*
 * Hands the shared advert button the money boost's controller calls, state field, keys and label
 * patterns.
 */
#include "game/UI/Buttons/RevenueBoostButton.h"

#include "game/Controllers/Game/GameController.h"

namespace {

constexpr BoostButton::Side Revenue{&GameController::AddRevenueBoostTime, &GameController::RevenueBoosted, &TimedBoosts::revenue,
                                    PlayerPrefsNames::RevenueBoostStart, PlayerPrefsNames::SecondRevenueBoost,
                                    "Money x2\n+{0} min",
                                    "\u25B6 +{0} min for an ad"};

}  // namespace

// In seconds, 3600 is 60 minutes and 60 is 1, so the extension is the shorter one.
RevenueBoostButton::RevenueBoostButton() : ComponentOf(Revenue, 3600, 60) {}

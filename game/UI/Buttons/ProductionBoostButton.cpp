/*
 * Hands the shared advert button the speed boost's controller calls, state field, keys and label
 * patterns.
 */
#include "game/UI/Buttons/ProductionBoostButton.h"

#include "game/Controllers/Game/GameController.h"

namespace {

constexpr BoostButton::Side Production{&GameController::AddProductionBoostTime, &GameController::ProductionBoosted, &TimedBoosts::production,
                                       PlayerPrefsNames::ProductionBoostStart, PlayerPrefsNames::SecondProductionBoost,
                                       "Speed x2\n+{0} min",
                                    "\u25B6 +{0} min for an ad"};

}  // namespace

// Both lengths are in seconds: 120 is 2 minutes, 600 is 10.
ProductionBoostButton::ProductionBoostButton() : ComponentOf(Production, 120, 600) {}

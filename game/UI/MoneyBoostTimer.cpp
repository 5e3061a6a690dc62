/*
 * Binds the shared boost timer to the money side: its event, its start key and the controller's
 * end and running getters.
 */
#include "game/UI/MoneyBoostTimer.h"

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"

namespace {

constexpr BoostTimer::Side Money{&Events::BoostRevenue, PlayerPrefsNames::RevenueBoostStart,
                                 &GameController::RevenueBoostEnd, &GameController::RevenueBoosted};

}  // namespace

MoneyBoostTimer::MoneyBoostTimer() : ComponentOf(Money) {}

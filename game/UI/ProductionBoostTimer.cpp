/*
 * Binds the shared boost timer to the production side: its event, its start key and the
 * controller's end and running getters.
 */
#include "game/UI/ProductionBoostTimer.h"

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"

namespace {

constexpr BoostTimer::Side Production{&Events::BoostProduction, PlayerPrefsNames::ProductionBoostStart,
                                      &GameController::ProductionBoostEnd, &GameController::ProductionBoosted};

}  // namespace

ProductionBoostTimer::ProductionBoostTimer() : ComponentOf(Production) {}

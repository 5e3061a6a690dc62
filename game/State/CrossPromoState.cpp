#include "game/State/CrossPromoState.h"

#include <stdexcept>

#include "engine/services/ServiceSlot.h"

CrossPromoState& CrossPromoState::Current() {
    if (CrossPromoState* installed = engine::ServiceSlot<CrossPromoState>::Get()) return *installed;
    // A default made here would outlive its run and carry one run's state into the next.
    throw std::logic_error("no cross-promotion state is installed: the run's host installs one");
}

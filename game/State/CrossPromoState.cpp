#include "game/State/CrossPromoState.h"

#include "engine/services/ServiceSlot.h"

CrossPromoState& CrossPromoState::Current() { return engine::ServiceSlot<CrossPromoState>::GetOrInstall<CrossPromoState>(); }

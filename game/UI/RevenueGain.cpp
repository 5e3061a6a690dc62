/*
 * Looks up its own text component once at start.
 */
#include "game/UI/RevenueGain.h"

#include "engine/ui/Text.h"

void RevenueGain::Start() { text = GetComponent<engine::Text>(); }

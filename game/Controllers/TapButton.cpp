/*
 * Passes a click on to whoever listens for the Tap event.
 */
#include "game/Controllers/TapButton.h"

#include "game/Controllers/Game/Events.h"

void TapButton::Tap() { Events::Tap_Call(); }

/*
 * Turns a click on the control into the scene's Tap event.
 */
#include "game/Controllers/TapButton.h"

#include "game/Events/Events.h"

void TapButton::Tap() { Events::Tap_Call(); }

#include "Controllers/TapButton.h"

#include "Controllers/Game/Events.h"

void TapButton::Tap() { Events::Tap_Call(); }

/*
 * Raises the shared hide event and names no particular pop-up.
 */
#include "game/UI/HideWidgetButton.h"

#include "game/Events/Events.h"

void HideWidgetButton::HideWidget() { Events::HideWidget_Call(); }

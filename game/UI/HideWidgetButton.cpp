/*
 * Click and back key both end in this one event call.
 */
#include "game/UI/HideWidgetButton.h"

#include "game/Controllers/Game/Events.h"

void HideWidgetButton::HideWidget() { Events::HideWidget_Call(); }

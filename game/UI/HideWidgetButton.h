#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandlers.h"

// The close button of a pop-up. The back key closes the pop-up on top through the same call, so
// a pop-up without this button cannot be closed with it either.
class HideWidgetButton : public engine::ComponentOf<HideWidgetButton>, public engine::ICancelHandler {
public:
    // Bound to the button's click.
    void HideWidget();
    void OnCancel() override { HideWidget(); }
};

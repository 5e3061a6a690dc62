#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"

class SettingsMenu;

// On the settings pop-up's root: the back key closes it (only while it is open, since the event
// system asks active objects alone).
class SettingsWindow : public engine::ComponentOf<SettingsWindow>, public engine::ICancelHandler {
public:
    engine::Handle<SettingsMenu> menu;

    void OnCancel() override;
};

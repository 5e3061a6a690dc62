#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"

class WelcomeBack;

// On the welcome-back pop-up's root: the back key closes it (only while it is open).
class WelcomeBackWindow : public engine::ComponentOf<WelcomeBackWindow>, public engine::ICancelHandler {
public:
    engine::Handle<WelcomeBack> panel;

    void OnCancel() override;
};

#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"

class HelpWindow;

// F1 and ? open the help pop-up, unless another pop-up is open (one pop-up at a time), and close
// it again. It sits on an object that stays active, since closed pop-ups hear no keys.
class HelpKey : public engine::ComponentOf<HelpKey>, public engine::IKeyHandler {
public:
    engine::Handle<HelpWindow> window;

    void OnKey(engine::KeyCode key) override;
};

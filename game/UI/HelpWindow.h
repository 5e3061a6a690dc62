#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandlers.h"

// The help pop-up: the mouse gestures and keys of the game, modal over everything, closed by its
// close controls or the back key.
class HelpWindow : public engine::ComponentOf<HelpWindow>, public engine::ICancelHandler {
public:
    // Click handlers.
    void Open();
    void Close();
    void OnCancel() override { Close(); }
    bool IsOpen() const { return gameObject().activeSelf(); }
};

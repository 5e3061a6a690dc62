#pragma once
#include "engine/core/GameObject.h"

// A control that marks a tap on the floor.
class TapButton : public engine::ComponentOf<TapButton> {
public:
    // Click: raises Tap.
    void Tap();
};

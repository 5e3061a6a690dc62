#pragma once
#include "engine/core/Component.h"

// Debug control that hands out money; it warns in the log so it is not shipped by accident.
class CheatButton : public engine::ComponentOf<CheatButton> {
public:
    void Start() override;
    // Click handler: Level x 100 money, counted as earned.
    void Get1000Money();
};

#pragma once
#include "engine/core/RectTransform.h"

// The world x of a riding cup for its pay test, without walking up the tree every frame: the
// belt's horizontal world frame is taken once, when the cup first asks (or when it is under another
// belt), and the cup's own step is redone operation for operation as the engine's layout does it,
// so the number is the same as cup.position().x. Nothing moves, scales or resizes a belt or the
// floor above it sideways while a cup rides: the floor scrolls vertically only, pop-ups lie beside
// it, and the canvas keeps its size when the window changes.
class BeltFrame {
public:
    float CupWorldX(const engine::RectTransform& cup);

private:
    const engine::RectTransform* belt_ = nullptr;   // compared, never followed
    float x_ = 0;
    float scale_ = 0;
    float width_ = 0;
};

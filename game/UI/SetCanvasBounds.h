#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

// Kept for the scene: the interface is not fitted to display cut-outs, so the panel keeps the
// layout the scene gives it.
class SetCanvasBounds : public engine::ComponentOf<SetCanvasBounds> {
public:
    engine::Handle<engine::GameObject> panel;   // the object whose layout rectangle would be fitted
    engine::Rect lastSafeArea;
};

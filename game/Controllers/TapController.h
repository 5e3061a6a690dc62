#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
}

// Plays the fill animation of a tap; bound by the scene's animation or controls.
class TapController : public engine::ComponentOf<TapController> {
public:
    engine::Handle<engine::Animator> animator;

    void Start() override;
    void FillCoffeeCup();
};

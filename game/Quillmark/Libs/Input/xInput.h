#pragma once
#include "engine/core/Vector.h"

namespace Quillmark::Input {

class xInput {
public:
    // The pointer (the mouse, or the first finger) as the current event system last saw it.
    class Finger {
    public:
        // The pointer's position in world (canvas) units. Before any pointer event, or without an
        // event system, the pointer counts as resting at the screen's origin.
        static engine::Vector2 WorldPosition();
        // Pixels the pressed pointer moved along x since the last frame; 0 without a press.
        static float HorizonalMoveSpeed();
    };
};

}  // namespace Quillmark::Input

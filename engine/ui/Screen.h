#pragma once
#include "engine/core/Vector.h"

namespace engine {

// Screen facts for game code, read from the main camera: size in pixels and the safe area.
class Screen {
public:
    static int width();
    static int height();
    // Screen pixels, origin bottom-left; the whole screen unless the host set a smaller one.
    static Rect safeArea();
};

}  // namespace engine

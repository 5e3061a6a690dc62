#pragma once
#include <cstdint>

#include "engine/core/RectTransform.h"
#include "engine/core/Vector.h"

namespace Quillmark::Interface {

class xScreen {
public:
    enum class OutOfScreenType : int32_t { AxisX = 0, AxisY = 1, BothAxis = 2 };
    // Left on the x axis, top on the y axis (and right, bottom); Both takes either edge.
    enum class ScreenSide : int32_t { LeftOrTop = 0, RightOrBottom = 1, Both = 2 };

    // Whether the object's position minus Offset has left the screen past the given edges. With
    // ScreenPoint the position already is in screen pixels, otherwise the main camera projects
    // it. An edge counts as out: x <= 0, x >= width, y >= height, y <= 0. BothAxis needs both
    // axes out at once, a corner.
    static bool OutOfScreen(const engine::RectTransform& Value, engine::Vector2 Offset, OutOfScreenType Type,
                            ScreenSide Side, bool ScreenPoint);
};

}  // namespace Quillmark::Interface

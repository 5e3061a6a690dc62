#pragma once
#include "engine/core/RectTransform.h"
#include "engine/core/Vector.h"

namespace Quillmark::Transform {

class xTransform {
public:
    // The object's world position seen by the main camera, in screen pixels (origin bottom-left);
    // the depth is dropped.
    static engine::Vector2 ScreenPosition(const engine::RectTransform& Value);
    // The same for the position minus Offset (world units).
    static engine::Vector2 ScreenPosition(const engine::RectTransform& Value, engine::Vector3 Offset);

    // The x and y of (FromPoint - the object's position) x Direction. With DrawDebug the line to
    // the object and the ray along the result go to the debug log: there is no scene view to draw
    // them in, nor an editor to pause.
    static engine::Vector2 Direction(const engine::RectTransform& Value, engine::Vector3 FromPoint,
                                     engine::Vector3 Direction, bool DrawDebug = false);
};

}  // namespace Quillmark::Transform

/*
 * Projects an object's world position to screen pixels and derives a 2D direction from a cross
 * product, reading the transform afresh on each call and keeping no state.
 */
#include "game/Quillmark/Libs/Transform/xTransform.h"

#include <cstdio>
#include <string>

#include "engine/services/Log.h"
#include "engine/ui/CameraProjection.h"

namespace Quillmark::Transform {

namespace {

engine::Vector3 Cross(engine::Vector3 a, engine::Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

std::string Text(engine::Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace

engine::Vector2 xTransform::ScreenPosition(const engine::RectTransform& Value) {
    return ScreenPosition(Value, {0, 0, 0});
}

engine::Vector2 xTransform::ScreenPosition(const engine::RectTransform& Value, engine::Vector3 Offset) {
    // Offset is subtracted, so {0, 1, 0} gives the point one unit below the object.
    const engine::Vector3 screen = engine::CameraProjection::main().WorldToScreenPoint(Value.position() - Offset);
    return {screen.x, screen.y};
}

engine::Vector2 xTransform::Direction(const engine::RectTransform& Value, engine::Vector3 FromPoint,
                                      engine::Vector3 Direction, bool DrawDebug) {
    const engine::Vector3 position = Value.position();
    // The operand order sets the sign: (1, 0, 0) crossed with (0, 0, 1) gives (0, -1, 0), and
    // swapping the two would flip it. Parallel inputs give zero.
    const engine::Vector3 result = Cross(FromPoint - position, Direction);
    if (DrawDebug) {
        engine::Log::Info("Direction: line " + Text(FromPoint) + " to " + Text(position) + ", ray from " +
                          Text(position) + " along " + Text({result.x, result.y, 0}));
    }
    return {result.x, result.y};
}

}  // namespace Quillmark::Transform

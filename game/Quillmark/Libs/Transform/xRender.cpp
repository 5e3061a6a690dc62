/*
 * Tests one projected point, so an object positioned just outside the view counts as off screen
 * even if part of it shows.
 */
#include "game/Quillmark/Libs/Transform/xRender.h"

#include "engine/ui/CameraProjection.h"

namespace Quillmark::Transform {

bool xRender::OnScreen(const engine::RectTransform& Value) {
    const engine::Vector3 v = engine::CameraProjection::main().WorldToViewportPoint(Value.position());
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z >= 0;
}

}  // namespace Quillmark::Transform

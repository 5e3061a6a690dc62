/*
 * Reads the pointer from the current event system, and turns its position into world units through
 * the main camera.
 */
#include "game/Quillmark/Libs/Input/xInput.h"

#include "engine/ui/CameraProjection.h"
#include "engine/ui/EventSystem.h"

namespace Quillmark::Input {

engine::Vector2 xInput::Finger::WorldPosition() {
    const engine::EventSystem* events = engine::EventSystem::Current();
    const engine::Vector2 screen = events ? events->pointer().position : engine::Vector2{};
    // The fallback origin is projected too, so without an event system the result is that screen
    // corner's world point, not necessarily (0, 0).
    const engine::Vector3 world = engine::CameraProjection::main().ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y};
}

float xInput::Finger::HorizonalMoveSpeed() {
    const engine::EventSystem* events = engine::EventSystem::Current();
    return events ? events->frameTouchDelta().x : 0.0f;
}

}  // namespace Quillmark::Input

/*
 * Sizes a camera's view from the current screen shape.
 */
#include "game/Quillmark/Libs/Adaptation/xCamera.h"

#include "engine/ui/Screen.h"

namespace Quillmark::Adaptation {

void xCamera::AdaptWidth(engine::CameraProjection& Value, float HorizontalResolution) {
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // On a 1080 by 1920 screen, 1080 pixels give 1080 / 0.5625 / 200 = 9.6.
    Value.orthographicSize = HorizontalResolution / aspect / 200.0f;
}

}  // namespace Quillmark::Adaptation

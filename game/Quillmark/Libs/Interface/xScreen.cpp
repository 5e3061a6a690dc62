/*
 * Tests a shifted object position against the screen's edges: OutOfScreen brings it to screen
 * pixels, and one helper per axis does the comparing. Screen y grows upward, so the top edge is at
 * the height.
 */
#include "game/Quillmark/Libs/Interface/xScreen.h"

#include "engine/ui/CameraProjection.h"
#include "engine/ui/Screen.h"

namespace Quillmark::Interface {

namespace {

using Side = xScreen::ScreenSide;

bool OutOnX(float x, Side side) {
    const bool left = x <= 0;
    const bool right = x >= static_cast<float>(engine::Screen::width());
    return side == Side::LeftOrTop ? left : side == Side::RightOrBottom ? right : left || right;
}

bool OutOnY(float y, Side side) {
    const bool top = y >= static_cast<float>(engine::Screen::height());
    const bool bottom = y <= 0;
    return side == Side::LeftOrTop ? top : side == Side::RightOrBottom ? bottom : top || bottom;
}

}  // namespace

bool xScreen::OutOfScreen(const engine::RectTransform& Value, engine::Vector2 Offset, OutOfScreenType Type,
                          ScreenSide Side, bool ScreenPoint) {
    // Offset is taken off before projection, so it is in world units unless ScreenPoint is set.
    engine::Vector3 p = Value.position() - engine::Vector3{Offset.x, Offset.y, 0};
    if (!ScreenPoint) p = engine::CameraProjection::main().WorldToScreenPoint(p);
    switch (Type) {
        case OutOfScreenType::AxisX: return OutOnX(p.x, Side);
        case OutOfScreenType::AxisY: return OutOnY(p.y, Side);
        // With Side Both on a 1080 by 1920 screen, (-5, 300) is not out, since y is inside; (-5,
        // 1920) is.
        case OutOfScreenType::BothAxis: return OutOnX(p.x, Side) && OutOnY(p.y, Side);
    }
    // Reached only by a Type outside the enumeration.
    return false;
}

}  // namespace Quillmark::Interface

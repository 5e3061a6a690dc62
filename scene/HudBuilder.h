#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The heads-up display along the top: money, level number, the level bar with its level-up
// button; below them the status row with the bonus offer and the four bonus timers; and the HUD
// controller. The status window goes on the canvas after the HUD.
class HudBuilder {
public:
    static constexpr float Height = 470;
    // The bottom of the HUD's picture is its rim (12 of its 200 units): nothing stands on it.
    static constexpr float BottomRim = 30;
    static engine::GameObject& Build(engine::GameObject& canvas);
};

}  // namespace scene

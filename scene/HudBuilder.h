#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The heads-up display along the top: money, level number, the level bar with its level-up
// button, and the HUD controller with its four bonus timers.
class HudBuilder {
public:
    static constexpr float Height = 260;
    static engine::GameObject& Build(engine::GameObject& canvas);
};

}  // namespace scene

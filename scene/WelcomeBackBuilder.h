#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The welcome-back pop-up (Canvas/WelcomeBack) and the object that decides at start whether it
// shows (Canvas/Return).
class WelcomeBackBuilder {
public:
    static constexpr const char* WindowName = "WelcomeBack";
    static void Build(engine::GameObject& canvas);
};

}  // namespace scene

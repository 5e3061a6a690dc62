#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The help pop-up (Canvas/Help) that lists the mouse gestures and keys, and the object that
// opens it on F1 or ?.
class HelpBuilder {
public:
    static constexpr const char* WindowName = "Help";
    static void Build(engine::GameObject& canvas);
};

}  // namespace scene

#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The toast ("Toast" on the canvas): a plate with one line of text above the boost bar, drawn
// over everything while a message shows.
class ToastBuilder {
public:
    static constexpr const char* Name = "Toast";
    static void Build(engine::GameObject& canvas);
};

}  // namespace scene

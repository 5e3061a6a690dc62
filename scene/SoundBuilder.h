#pragma once

namespace engine {
class Scene;
}

namespace scene {

// The scene's sound effects: a root object that turns game events into sounds.
class SoundBuilder {
public:
    static void Build(engine::Scene& scene);
};

}  // namespace scene

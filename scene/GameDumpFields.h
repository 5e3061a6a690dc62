#pragma once

namespace engine {
class Scene;
}

namespace scene {

// Adds the game's own state to scene dumps (machines, cups, the controller), so scripted runs and
// bug reports show what the pictures cannot: speeds, levels, flags.
class GameDumpFields {
public:
    // Adds the fields to the dumps of this scene. Idempotent.
    static void Install(engine::Scene& scene);
};

}  // namespace scene

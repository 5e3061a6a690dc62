#pragma once

namespace scene {

// Adds the game's own state to scene dumps (machines, cups, the controller), so scripted runs and
// bug reports show what the pictures cannot: speeds, levels, flags.
class GameDumpFields {
public:
    // Idempotent.
    static void Install();
};

}  // namespace scene

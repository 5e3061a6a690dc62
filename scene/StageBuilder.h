#pragma once
#include "scene/StageTable.h"

namespace engine {
class GameObject;
}

namespace scene {

// One stage row of the floor: the room with the stage's title; the machine with its conveyor,
// labels and four upgrade buttons (the open part, inactive until the stage is opened); and the
// glass pane with its label and unlock button below the title (the lock part).
class StageBuilder {
public:
    static constexpr float RowHeight = 560;
    // Builds stage `index` (0-based) as a child of the floor's content.
    static engine::GameObject& Build(engine::GameObject& content, int index, const StageSettings& settings);
};

}  // namespace scene

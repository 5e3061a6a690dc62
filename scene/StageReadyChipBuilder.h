#pragma once

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace scene {

// The chip of a stage ready to be opened out of view: Floor/StageReadyChip over the floor's view,
// its Chip (a mint pill with its Text) shown at the top or bottom edge.
class StageReadyChipBuilder {
public:
    static void Build(engine::GameObject& floor, engine::ScrollRect& scroll);
};

}  // namespace scene

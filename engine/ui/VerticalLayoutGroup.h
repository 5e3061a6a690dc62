#pragma once
#include "engine/core/Component.h"

namespace engine {

// Stacks the active children from the top of the object's rectangle down, in sibling order, with
// `spacing` between them: moving a child to the first place moves it to the top on screen, not
// only in drawing order. Each child is anchored to the top edge (its horizontal placement is left
// alone) and keeps its own height. Inactive children take no place. Arranged before every frame
// is drawn.
class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup> {
public:
    float paddingTop = 0;
    float spacing = 0;

    // Places the children now (LateUpdate does it every frame).
    void Arrange();

    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
};

}  // namespace engine

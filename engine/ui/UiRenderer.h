#pragma once
#include <cstddef>

#include "engine/render/DrawList.h"

namespace engine {

class Scene;

// Turns the scene into the frame's draw commands, in drawing order: active objects in hierarchy
// order, parents before children, each object's enabled Graphics in component order.
// Rectangles go to window pixels through the main camera; under a RectMask commands carry the
// clip (nested masks intersect) and a subtree whose rectangle lies wholly outside the clip is
// skipped. What each graphic draws is its own business (see Graphic). The clear colour is that of
// the first active Canvas.
//
// Nothing is allocated per frame once the list has grown: the list's vector is reused, pictures
// are views into the Images' names and texts point at the Texts' cached runs, valid until the
// scene changes them.
class UiRenderer {
public:
    void Build(const Scene& scene, DrawList& list);

    // Of the last Build: objects walked (skipped subtrees not counted) and commands made.
    size_t visitedObjects() const { return visited_; }
    size_t commandCount() const { return commands_; }

private:
    size_t visited_ = 0;
    size_t commands_ = 0;
};

}  // namespace engine

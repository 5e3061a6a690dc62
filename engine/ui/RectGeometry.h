#pragma once
#include "engine/core/RectTransform.h"
#include "engine/core/Vector.h"

namespace engine {

// The world placement of one layout rectangle, worked out from its parent's so that a walk down
// the tree computes every rectangle once (RectTransform's own accessors climb to the root each
// time). Agrees with RectTransform::WorldRect.
struct RectGeometry {
    Vector2 size;        // own units
    Vector2 pivot;
    Vector3 position;    // world position of the pivot
    Vector3 scale{1, 1, 1};   // lossy scale
    Rect world;          // the rectangle in world (canvas) units

    static RectGeometry Root(const RectTransform& rect);
    static RectGeometry Child(const RectGeometry& parent, const RectTransform& rect);
    // Climbs to the root: for one-off queries.
    static RectGeometry Of(const RectTransform& rect);
};

}  // namespace engine

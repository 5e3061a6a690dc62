#pragma once
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/RectMask.h"

namespace engine {

// The walk that drawing and hit testing share, so that what is hit is what is drawn: the active
// objects of the scene in drawing order (roots in order, depth first, parents before children),
// each with its world rectangle and the clip of the RectMasks above it (world units, null when
// nothing clips). Under a clip, an object whose rectangle lies wholly outside it is skipped with
// its whole subtree.
class UiTraversal {
public:
    // fn(GameObject&, const RectGeometry&, const Rect* clip)
    template <class Fn>
    static void Walk(const Scene& scene, Fn&& fn) {
        for (const auto& root : scene.Roots()) Visit(*root, RectGeometry::Root(root->transform()), nullptr, fn);
    }

    static bool HasMask(const GameObject& object) {
        for (const auto& c : object.components()) {
            if (!c->IsDestroyed() && c->enabled() && dynamic_cast<const RectMask*>(c.get())) return true;
        }
        return false;
    }

    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

private:
    template <class Fn>
    static void Visit(GameObject& object, const RectGeometry& geometry, const Rect* clip, Fn& fn) {
        if (object.IsDestroyed() || !object.activeSelf()) return;
        if (clip && !clip->Overlaps(geometry.world)) return;
        fn(object, geometry, clip);
        const auto& children = object.children();
        if (children.empty()) return;
        Rect childClip;
        const Rect* under = clip;
        if (HasMask(object)) {
            childClip = clip ? Intersect(*clip, geometry.world) : geometry.world;
            under = &childClip;
        }
        for (const auto& child : children) Visit(*child, RectGeometry::Child(geometry, child->transform()), under, fn);
    }
};

}  // namespace engine

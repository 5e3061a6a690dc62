/*
 * Computes where layout rectangles lie in the world, from the root down. Each result carries the
 * size, pivot, position and scale that the next level needs, so a caller walking the tree passes
 * the parent's result to Child, while Of rebuilds the whole chain by recursion.
 */
#include "engine/ui/RectGeometry.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

Rect WorldRectOf(const RectGeometry& g) {
    float x0 = g.position.x - g.pivot.x * g.size.x * g.scale.x;
    float x1 = g.position.x + (1 - g.pivot.x) * g.size.x * g.scale.x;
    float y0 = g.position.y - g.pivot.y * g.size.y * g.scale.y;
    float y1 = g.position.y + (1 - g.pivot.y) * g.size.y * g.scale.y;
    // A negative scale mirrors the edges; swapping them keeps width and height from going
    // negative.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

RectGeometry RectGeometry::Root(const RectTransform& rect) {
    RectGeometry g;
    g.size = rect.sizeDelta;
    g.pivot = rect.pivot;
    g.position = {rect.anchoredPosition.x, rect.anchoredPosition.y, rect.localZ};
    g.scale = rect.localScale;
    g.world = WorldRectOf(g);
    return g;
}

RectGeometry RectGeometry::Child(const RectGeometry& parent, const RectTransform& rect) {
    RectGeometry g;
    const Vector2 ps = parent.size;
    // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180; equal anchors leave
    // sizeDelta alone.
    g.size = {(rect.anchorMax.x - rect.anchorMin.x) * ps.x + rect.sizeDelta.x,
              (rect.anchorMax.y - rect.anchorMin.y) * ps.y + rect.sizeDelta.y};
    g.pivot = rect.pivot;
    // Local position: the anchors' reference point in the parent's rectangle plus anchoredPosition.
    const float prx = -parent.pivot.x * ps.x, pry = -parent.pivot.y * ps.y;
    const float minX = prx + rect.anchorMin.x * ps.x, maxX = prx + rect.anchorMax.x * ps.x;
    const float minY = pry + rect.anchorMin.y * ps.y, maxY = pry + rect.anchorMax.y * ps.y;
    // With that parent's pivot at 0.5 the anchors lie at -100 and 100; pivot 0 and
    // anchoredPosition 10 give -90.
    const float lx = minX + (maxX - minX) * rect.pivot.x + rect.anchoredPosition.x;
    const float ly = minY + (maxY - minY) * rect.pivot.y + rect.anchoredPosition.y;
    const Vector3 s = parent.scale;
    g.position = {parent.position.x + s.x * lx, parent.position.y + s.y * ly, parent.position.z + s.z * rect.localZ};
    g.scale = {s.x * rect.localScale.x, s.y * rect.localScale.y, s.z * rect.localScale.z};
    g.world = WorldRectOf(g);
    return g;
}

RectGeometry RectGeometry::Of(const RectTransform& rect) {
    const RectTransform* p = rect.parent();
    if (!p) return Root(rect);
    return Child(Of(*p), rect);
}

}  // namespace engine

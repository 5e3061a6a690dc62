/*
 * Works out an object's size, position and scale from its anchors, pivot and offsets on each call;
 * no result is stored, so a changed field or parent shows at the next read. Place solves one level
 * against the parent's size, and Resolve repeats it from the root down for world values. The
 * setters go the other way: they read the current derived value and shift the stored fields by the
 * difference. Rotation takes no part.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

#include <utility>

namespace engine {

RectTransform* RectTransform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

namespace {

// The pivot's position and the size of a child, given its parent's size (local to the parent's
// pivot: the parent's rectangle starts at -pivot * size).
void Place(const RectTransform& t, const RectTransform* parent, Vector2 parentSize, Vector2& localPos, Vector2& size) {
    // Without a parent the anchors have no effect.
    if (!parent) {
        localPos = t.anchoredPosition;
        size = t.sizeDelta;
        return;
    }
    // With a parent 200 wide, both pivots 0.5, anchors 0.25 to 0.75 and sizeDelta 10, px is -100,
    // the anchors fall at -50 and 50, the size is 110 and the local x is 0 plus anchoredPosition.
    const float px = -parent->pivot.x * parentSize.x, py = -parent->pivot.y * parentSize.y;
    const float minX = px + t.anchorMin.x * parentSize.x, maxX = px + t.anchorMax.x * parentSize.x;
    const float minY = py + t.anchorMin.y * parentSize.y, maxY = py + t.anchorMax.y * parentSize.y;
    size = {maxX - minX + t.sizeDelta.x, maxY - minY + t.sizeDelta.y};
    localPos = {minX + (maxX - minX) * t.pivot.x + t.anchoredPosition.x,
                minY + (maxY - minY) * t.pivot.y + t.anchoredPosition.y};
}

struct WorldFrame {
    Vector3 position;
    Vector3 scale;
    Vector2 size;
};

// One walk from the root down: every lookup of a world position costs the depth, not its square.
WorldFrame Resolve(const RectTransform& leaf) {
    constexpr int kMaxDepth = 64;
    const RectTransform* chain[kMaxDepth];
    int n = 0;
    // Fills leaf first, so the loop below counts down. The bound keeps the walk inside the array.
    for (const RectTransform* t = &leaf; t && n < kMaxDepth; t = t->parent()) chain[n++] = t;
    WorldFrame f{{0, 0, 0}, {1, 1, 1}, {0, 0}};
    const RectTransform* parent = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        const RectTransform& t = *chain[i];
        Vector2 local, size;
        Place(t, parent, f.size, local, size);
        if (!parent) {
            f.position = {local.x, local.y, t.localZ};
        } else {
            f.position = {f.position.x + f.scale.x * local.x, f.position.y + f.scale.y * local.y,
                          f.position.z + f.scale.z * t.localZ};
        }
        // Only after the position: an object's own scale moves its children, not its own pivot.
        // The size stays unscaled.
        f.scale = {f.scale.x * t.localScale.x, f.scale.y * t.localScale.y, f.scale.z * t.localScale.z};
        f.size = size;
        parent = &t;
    }
    return f;
}

Vector2 ParentSize(const RectTransform& t) {
    const RectTransform* p = t.parent();
    return p ? p->size() : Vector2{0, 0};
}

}  // namespace

Vector2 RectTransform::size() const { return Resolve(*this).size; }

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector3 RectTransform::localPosition() const {
    Vector2 local, s;
    Place(*this, parent(), ParentSize(*this), local, s);
    return {local.x, local.y, localZ};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    Vector3 now = localPosition();
    // anchoredPosition enters the local position with factor 1, so adding the difference is enough
    // whatever the anchors are.
    anchoredPosition.x += p.x - now.x;
    anchoredPosition.y += p.y - now.y;
    localZ = p.z;
}

Vector3 RectTransform::lossyScale() const { return Resolve(*this).scale; }

Vector3 RectTransform::position() const { return Resolve(*this).position; }

void RectTransform::SetPosition(Vector3 world) {
    const RectTransform* p = parent();
    if (!p) return SetLocalPosition(world);
    WorldFrame pf = Resolve(*p);
    // On an axis with zero scale no local offset changes the world position, so it becomes 0
    // instead of a division by zero.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    SetLocalPosition({div(world.x - pf.position.x, pf.scale.x), div(world.y - pf.position.y, pf.scale.y),
                      div(world.z - pf.position.z, pf.scale.z)});
}

Rect RectTransform::WorldRect() const {
    WorldFrame f = Resolve(*this);
    const float x0r = -pivot.x * f.size.x, y0r = -pivot.y * f.size.y;
    float x0 = f.position.x + x0r * f.scale.x, x1 = f.position.x + (x0r + f.size.x) * f.scale.x;
    float y0 = f.position.y + y0r * f.scale.y, y1 = f.position.y + (y0r + f.size.y) * f.scale.y;
    // A negative scale mirrors the edges; swapping keeps width and height from going negative.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower left corner and keeps offsetMax. With pivot 0.5, sizeDelta 100 and position 0,
// going from -50 to -30 gives sizeDelta 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta = sizeDelta - offset;
    anchoredPosition = anchoredPosition + Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    // Taken before either field changes, since offsetMax reads both.
    Vector2 offset = v - offsetMax();
    sizeDelta = sizeDelta + offset;
    anchoredPosition = anchoredPosition + Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

}  // namespace engine

#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

#include <utility>

namespace engine {

RectTransform* RectTransform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

Vector2 RectTransform::size() const {
    const RectTransform* p = parent();
    if (!p) return sizeDelta;
    Vector2 ps = p->size();
    return {(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector3 RectTransform::localPosition() const {
    const RectTransform* p = parent();
    if (!p) return {anchoredPosition.x, anchoredPosition.y, localZ};
    Rect pr = p->rect();
    float minX = pr.x + anchorMin.x * pr.width, maxX = pr.x + anchorMax.x * pr.width;
    float minY = pr.y + anchorMin.y * pr.height, maxY = pr.y + anchorMax.y * pr.height;
    float refX = minX + (maxX - minX) * pivot.x;
    float refY = minY + (maxY - minY) * pivot.y;
    return {refX + anchoredPosition.x, refY + anchoredPosition.y, localZ};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    Vector3 now = localPosition();
    anchoredPosition.x += p.x - now.x;
    anchoredPosition.y += p.y - now.y;
    localZ = p.z;
}

Vector3 RectTransform::lossyScale() const {
    const RectTransform* p = parent();
    if (!p) return localScale;
    Vector3 ps = p->lossyScale();
    return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

Vector3 RectTransform::position() const {
    const RectTransform* p = parent();
    Vector3 lp = localPosition();
    if (!p) return lp;
    Vector3 pp = p->position();
    Vector3 ps = p->lossyScale();
    return {pp.x + ps.x * lp.x, pp.y + ps.y * lp.y, pp.z + ps.z * lp.z};
}

void RectTransform::SetPosition(Vector3 world) {
    const RectTransform* p = parent();
    if (!p) return SetLocalPosition(world);
    Vector3 pp = p->position();
    Vector3 ps = p->lossyScale();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    SetLocalPosition({div(world.x - pp.x, ps.x), div(world.y - pp.y, ps.y), div(world.z - pp.z, ps.z)});
}

Rect RectTransform::WorldRect() const {
    Vector3 pos = position();
    Vector3 s = lossyScale();
    Rect r = rect();
    float x0 = pos.x + r.x * s.x, x1 = pos.x + r.xMax() * s.x;
    float y0 = pos.y + r.y * s.y, y1 = pos.y + r.yMax() * s.y;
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

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta = sizeDelta - offset;
    anchoredPosition = anchoredPosition + Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta = sizeDelta + offset;
    anchoredPosition = anchoredPosition + Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

}  // namespace engine

#pragma once
#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// Layout rectangle of a scene object, in canvas units (y up). Every object has one. The position
// of the pivot relative to the anchors' reference point is anchoredPosition; the size is the
// anchors' span of the parent's rectangle plus sizeDelta. A root object's local position is its
// anchoredPosition.
class RectTransform {
public:
    // First: a riding cup moves its anchoredPosition and a pulsing button its localScale every
    // frame, and these then share the object's first cache line with its flags.
    Vector2 anchoredPosition{0, 0};
    Vector3 localScale{1, 1, 1};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    // Degrees. Game code may turn objects; the canvas draws them unrotated.
    Vector3 localEulerAngles{0, 0, 0};
    float localZ = 0;

    GameObject& gameObject() const { return *owner_; }
    RectTransform* parent() const;

    // The rectangle in the object's own space, relative to its pivot.
    Rect rect() const;
    Vector2 size() const;
    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    // World (canvas) position of the pivot, and scale.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    // The rectangle in world (canvas) units.
    Rect WorldRect() const;

    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Convenience for scene building.
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
};

}  // namespace engine

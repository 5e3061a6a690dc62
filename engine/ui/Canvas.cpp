/*
 * Pins a root object's rectangle to the reference canvas, both when Create builds it and again in
 * Awake.
 */
#include "engine/ui/Canvas.h"

#include <utility>

#include "engine/core/Scene.h"

namespace engine {

void Canvas::Awake() {
    if (!gameObject().parent()) FitRoot(rectTransform());
}

void Canvas::FitRoot(RectTransform& rect) {
    // With anchors and pivot all at zero, anchoredPosition is the bottom-left corner itself.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {CameraProjection::kReferenceWidth, CameraProjection::kReferenceHeight};
    rect.localScale = {1, 1, 1};
}

Canvas& Canvas::Create(Scene& scene, std::string name) {
    GameObject& root = scene.CreateObject(std::move(name));
    FitRoot(root.transform());
    return root.AddComponent<Canvas>();
}

}  // namespace engine

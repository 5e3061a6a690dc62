#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CameraProjection.h"

namespace engine {

class RectTransform;
class Scene;

// The root of the interface. Its object's rectangle is the whole canvas: 1080 x 1920 units, origin
// at the bottom-left, so world positions are canvas units. Put it on a root object.
class Canvas : public ComponentOf<Canvas> {
public:
    // Drawn behind everything and in the letterbox bars.
    Color clearColor{0, 0, 0, 1};
    // Every label under the canvas grows by this factor before it is fitted to its box (which
    // may shrink it back): the player's text size.
    float textScale = 1;

    // Awake fits the rectangle again, in case the scene code moved it.
    void Awake() override;

    // The projection the canvas is seen through.
    CameraProjection& worldCamera() const { return CameraProjection::main(); }

    // Gives a root rectangle the canvas's size and place.
    static void FitRoot(RectTransform& rect);
    // A new root object named `name` with a Canvas, already fitted.
    static Canvas& Create(Scene& scene, std::string name = "Canvas");
};

}  // namespace engine

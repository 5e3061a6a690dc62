/*
 * Rebuilds the draw list from scratch in one walk of the scene. Each visited object that has
 * components gets a DrawTarget tied to its rectangle and clip, and its enabled graphics append
 * through it, so walk order becomes drawing order.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Scene.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawTarget.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

void UiRenderer::Build(const Scene& scene, DrawList& list) {
    const CameraProjection& camera = CameraProjection::main();
    list.Clear();
    list.canvas = camera.CanvasPixelRect();
    const Canvas* canvas = scene.FindObjectOfType<Canvas>();
    // Without a canvas the frame clears to opaque black.
    list.clearColor = canvas ? canvas->clearColor : Color{0, 0, 0, 1};
    visited_ = 0;

    UiTraversal::Walk(scene, [&](GameObject& object, const RectGeometry& g, const Rect* clip) {
        // Counted before the component check, so empty objects count as visited too.
        ++visited_;
        const auto& components = object.components();
        if (components.empty()) return;
        DrawTarget target(list, camera, g, clip);
        for (const auto& c : components) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            if (const auto* graphic = c->AsGraphic()) graphic->AppendDrawCommands(target);
        }
    });
    commands_ = list.commands.size();
}

}  // namespace engine

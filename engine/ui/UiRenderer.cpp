#include "engine/ui/UiRenderer.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void UiRenderer::Build(const Scene& scene, DrawList& list) {
    const CameraProjection& camera = CameraProjection::main();
    list.Clear();
    list.canvas = camera.CanvasPixelRect();
    const Canvas* canvas = scene.FindObjectOfType<Canvas>();
    list.clearColor = canvas ? canvas->clearColor : Color{0, 0, 0, 1};
    visited_ = 0;
    const float scale = camera.scale();

    UiTraversal::Walk(scene, [&](GameObject& object, const RectGeometry& g, const Rect* clip) {
        ++visited_;
        const auto& components = object.components();
        if (components.empty()) return;
        PixelRect rect;
        PixelRect clipPixels;
        bool placed = false;
        auto place = [&] {
            if (placed) return;
            placed = true;
            rect = camera.WorldToWindowRect(g.world);
            if (clip) clipPixels = camera.WorldToWindowRect(*clip);
        };
        for (const auto& c : components) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(c.get())) {
                const Color color = Multiply(image->color, image->tint);
                if (color.a <= 0) continue;
                if (image->fillMethod != FillMethod::Simple && image->fillAmount() <= 0) continue;
                place();
                DrawCommand& cmd = list.commands.emplace_back();
                cmd.kind = image->sprite.empty() ? DrawCommand::Kind::Solid : DrawCommand::Kind::Picture;
                cmd.rect = rect;
                cmd.color = color;
                cmd.picture = image->sprite;
                cmd.fill = image->fillMethod;
                cmd.fillAmount = image->fillMethod == FillMethod::Simple ? 1.0f : image->fillAmount();
                cmd.clipped = clip != nullptr;
                cmd.clip = clipPixels;
            } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                if (text->text().empty() || text->color().a <= 0) continue;
                const auto& runs = text->runs();
                if (runs.empty()) continue;
                place();
                DrawCommand& cmd = list.commands.emplace_back();
                cmd.kind = DrawCommand::Kind::Text;
                cmd.rect = rect;
                cmd.color = text->color();
                cmd.runs = &runs;
                cmd.fontSize = text->fontSize * scale * std::fabs(g.scale.y);
                cmd.hAlign = text->hAlign();
                cmd.vAlign = text->vAlign();
                cmd.clipped = clip != nullptr;
                cmd.clip = clipPixels;
            }
        }
    });
    commands_ = list.commands.size();
}

}  // namespace engine

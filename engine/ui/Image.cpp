/*
 * Turns an image's settings into at most one draw command per call, and offers its fill amount to
 * the scene dump. The stored amount stays within 0..1, so drawing uses it unchecked.
 */
#include "engine/ui/Image.h"

#include <nlohmann/json.hpp>

#include "engine/ui/DrawTarget.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    if (!(amount > 0)) {
        fillAmount_ = 0;   // also NaN
    } else {
        fillAmount_ = amount > 1 ? 1.0f : amount;
    }
}

void Image::AppendDrawCommands(DrawTarget& target) const {
    const Color drawn{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    if (drawn.a <= 0) return;
    // Simple ignores the amount, so an amount of 0 hides an image only under the other fill
    // methods.
    if (fillMethod != FillMethod::Simple && fillAmount_ <= 0) return;
    DrawCommand& cmd = target.Add();
    cmd.kind = sprite.empty() ? DrawCommand::Kind::Solid : DrawCommand::Kind::Picture;
    cmd.color = drawn;
    cmd.picture = sprite;
    cmd.fill = fillMethod;
    cmd.fillAmount = fillMethod == FillMethod::Simple ? 1.0f : fillAmount_;
}

void Image::AddDumpFields(nlohmann::json& entry) const {
    if (fillMethod != FillMethod::Simple && !entry.contains("fill")) entry["fill"] = fillAmount_;
}

}  // namespace engine

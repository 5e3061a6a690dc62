/*
 * Appends draw commands for one object, converting its rectangle and clip to window pixels once
 * and reusing them for later commands. It holds references, so the list, camera and geometry must
 * outlive it.
 */
#include "engine/ui/DrawTarget.h"

#include <cmath>

#include "engine/ui/CameraProjection.h"

namespace engine {

DrawTarget::DrawTarget(DrawList& list, const CameraProjection& camera, const RectGeometry& geometry, const Rect* clip)
    : list_(list), camera_(camera), geometry_(geometry), clip_(clip) {}

DrawCommand& DrawTarget::Add() {
    if (!placed_) {
        placed_ = true;
        rect_ = camera_.WorldToWindowRect(geometry_.world);
        if (clip_) clipPixels_ = camera_.WorldToWindowRect(*clip_);
    }
    DrawCommand& cmd = list_.commands.emplace_back();
    cmd.rect = rect_;
    cmd.clipped = clip_ != nullptr;
    cmd.clip = clipPixels_;
    return cmd;
}

float DrawTarget::ToPixels(float canvasUnits) const {
    // A mirrored object has a negative scale; sizes must stay positive.
    return canvasUnits * camera_.scale() * std::fabs(geometry_.scale.y);
}

}  // namespace engine

/*
 * Converts points and rectangles between canvas units, screen pixels, window pixels and the
 * viewport. The conversions rest on the scale and origin that Recompute derives from the window
 * size, so SetWindowSize must run it after each change. The shared instance is held in a
 * ServiceSlot.
 */
#include "engine/ui/CameraProjection.h"

#include <algorithm>

#include "engine/services/ServiceSlot.h"

namespace engine {

CameraProjection::CameraProjection(int windowWidth, int windowHeight) { SetWindowSize(windowWidth, windowHeight); }

void CameraProjection::SetWindowSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    Recompute();
}

void CameraProjection::Recompute() {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    scale_ = std::min(w / kReferenceWidth, h / kReferenceHeight);
    origin_ = {(w - kReferenceWidth * scale_) * 0.5f, (h - kReferenceHeight * scale_) * 0.5f};
}

PixelRect CameraProjection::CanvasPixelRect() const {
    return WorldToWindowRect({0, 0, kReferenceWidth, kReferenceHeight});
}

Vector3 CameraProjection::WorldToScreenPoint(Vector3 world) const {
    return {origin_.x + world.x * scale_, origin_.y + world.y * scale_, world.z};
}

Vector3 CameraProjection::ScreenToWorldPoint(Vector3 screen) const {
    return {(screen.x - origin_.x) / scale_, (screen.y - origin_.y) / scale_, 0};
}

Vector3 CameraProjection::ViewportToWorldPoint(Vector3 viewport) const {
    // The viewport includes the letterbox, so its edges can fall outside the canvas: in a 1080 x
    // 1080 window, x = 0 gives -236.25 / 0.5625 = -420.
    return ScreenToWorldPoint({viewport.x * static_cast<float>(width_), viewport.y * static_cast<float>(height_), 0});
}

Vector3 CameraProjection::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(width_), s.y / static_cast<float>(height_), world.z};
}

Vector2 CameraProjection::WindowToScreenPoint(Vector2 window) const {
    return {window.x, static_cast<float>(height_) - window.y};
}

Vector2 CameraProjection::ScreenToWindowPoint(Vector2 screen) const {
    return {screen.x, static_cast<float>(height_) - screen.y};
}

PixelRect CameraProjection::WorldToWindowRect(const Rect& world) const {
    const float x = origin_.x + world.x * scale_;
    const float top = origin_.y + world.yMax() * scale_;   // screen y of the top edge
    // Window y runs down, so the rectangle starts at its top edge, flipped.
    return {x, static_cast<float>(height_) - top, world.width * scale_, world.height * scale_};
}

Rect CameraProjection::safeArea() const {
    if (hasSafeArea_) return safeArea_;
    return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void CameraProjection::SetSafeArea(Rect area) {
    safeArea_ = area;
    hasSafeArea_ = true;
}

CameraProjection& CameraProjection::main() { return ServiceSlot<CameraProjection>::GetOrInstall<CameraProjection>(); }

void CameraProjection::SetMain(CameraProjection* projection) {
    // The slot does not own the projection: its owner must keep it alive while it is set.
    ServiceSlot<CameraProjection>::Install(projection ? ServiceSlot<CameraProjection>::Unowned(projection) : nullptr);
}

}  // namespace engine

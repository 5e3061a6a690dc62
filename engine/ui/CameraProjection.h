#pragma once
#include "engine/core/Vector.h"
#include "engine/render/DrawList.h"

namespace engine {

// Maps canvas units (reference 1080 x 1920, y up, origin bottom-left) to the window and back. The
// canvas is scaled uniformly to fit the window and centred; the rest of the window is letterbox.
// Three pixel spaces meet here:
//   window pixels: origin top-left, y down (what the window system and the back ends use);
//   screen pixels: origin bottom-left, y up (what the game's projections use, as on the phone);
//   viewport: 0..1 across the whole window, origin bottom-left.
class CameraProjection {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    // Half the view's height in world units, for game code that sizes an orthographic view.
    // The canvas mapping below does not read it.
    float orthographicSize = 5;

    CameraProjection() : CameraProjection(540, 960) {}
    CameraProjection(int windowWidth, int windowHeight);

    // Sizes below one pixel count as one, so the scale never becomes zero.
    void SetWindowSize(int width, int height);
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }

    // Window pixels per canvas unit.
    float scale() const { return scale_; }
    // Bottom-left corner of the canvas in screen pixels.
    Vector2 canvasOrigin() const { return origin_; }
    // Where the canvas lies in the window (window pixels).
    PixelRect CanvasPixelRect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector2 WindowToScreenPoint(Vector2 window) const;
    Vector2 ScreenToWindowPoint(Vector2 screen) const;
    // A world (canvas) rectangle in window pixels.
    PixelRect WorldToWindowRect(const Rect& world) const;

    // The part of the screen that no cut-out covers, in screen pixels; the whole screen unless set.
    Rect safeArea() const;
    void SetSafeArea(Rect area);
    void ResetSafeArea() { hasSafeArea_ = false; }

    // The game's main camera: the one set, else a built-in one of 540 x 960 made at the next read
    // after SetMain(nullptr) (so a window size set on it does not outlive its user).
    static CameraProjection& main();
    static void SetMain(CameraProjection* projection);

private:
    void Recompute();

    int width_ = 1;
    int height_ = 1;
    float scale_ = 1;
    Vector2 origin_;
    bool hasSafeArea_ = false;
    Rect safeArea_;
};

}  // namespace engine

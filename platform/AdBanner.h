#pragma once
#include <functional>

namespace engine {
class GameObject;
}  // namespace engine

namespace platform {

struct AdLook;

// The simulated network's banner: a strip at the bottom centre of the canvas (Canvas/AdBanner),
// just above the screen's safe area, the size of a phone's standard banner (320 x 50 points) in
// canvas units. The floor keeps its bottom above it.
class AdBanner {
public:
    static constexpr const char* Name = "AdBanner";
    static constexpr float Width = 880;
    static constexpr float Height = 140;

    // Builds it under the canvas; a click on it runs onClick.
    static engine::GameObject& Build(engine::GameObject& canvas, const AdLook& look, std::function<void()> onClick);
    // How far the safe area's bottom lies above the canvas's, in canvas units (0 on the desktop).
    static float SafeBottomInset();
    // What the layout must keep free at the bottom of the canvas for the banner.
    static float ReservedHeight() { return SafeBottomInset() + Height; }
};

}  // namespace platform

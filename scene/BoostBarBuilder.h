#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The bar of the two timed boosts above the bottom strip (where the advert banner sits): each
// boost's button (money x2, speed x2) and, beside it, the timer of that boost. The floor ends
// above the bar, so nothing of it lies under a boost control.
class BoostBarBuilder {
public:
    // Kept free for the advert banner.
    static constexpr float BottomStrip = 170;
    static constexpr float Height = 190;
    // Where the floor may start.
    static constexpr float Top = BottomStrip + Height;
    // The bar goes under the game controller's object, which finds the buttons there.
    // bottom: the height kept free under the bar, at least BottomStrip.
    static engine::GameObject& Build(engine::GameObject& controllerObject, float bottom = BottomStrip);
};

}  // namespace scene

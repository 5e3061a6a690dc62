#pragma once

namespace engine {
class Scene;
}

// Whether a pop-up of the game, or an advert, is on screen: what opens by itself (the rate prompt,
// the welcome-back panel) waits until none is, and the help panel never opens over one.
class PopupCheck {
public:
    static bool AnyOpen(const engine::Scene& scene);
};

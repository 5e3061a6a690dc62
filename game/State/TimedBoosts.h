#pragma once
#include <cstdint>

#include "engine/core/Signal.h"

namespace engine {
class Scene;
}

// One timed boost (money x2, speed x2): whether it runs and until when, in local ticks, and whether
// the player has taken its second boost as the start-up check found it.
struct TimedBoost {
    bool running = false;
    int64_t end = 0;
    // Set by the game controller's button check when the second boost was taken: its button is
    // withdrawn. A button that wakes after the check reads it; showing the button again clears it.
    bool buttonWithdrawn = false;
    // Raised by that check at the moment it withdraws the button; the button hides itself.
    engine::Signal<> ButtonWithdrawn{"ButtonWithdrawn"};
};

// The two timed boosts of the boost bar, one pair per scene. The game controller starts, restores
// and ends them (saving their end times, announcing a start through BoostRevenue and
// BoostProduction); the cups, the machines and the bar's timers and buttons read them here.
class TimedBoosts {
public:
    // The scene's boosts, made on first use; they live as long as the scene.
    static TimedBoosts& Of(engine::Scene& scene);

    TimedBoost revenue;
    TimedBoost production;
};

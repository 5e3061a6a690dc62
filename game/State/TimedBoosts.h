#pragma once
#include <cstdint>

namespace engine {
class Scene;
}

// One timed boost (money x2, speed x2): whether it runs and until when, in local ticks.
struct TimedBoost {
    bool running = false;
    int64_t end = 0;
};

// The two timed boosts of the boost bar, one pair per scene. The game controller starts, restores
// and ends them (saving their end times, announcing a start through BoostRevenue and
// BoostProduction); the cups, the machines and the bar's timers read them here.
class TimedBoosts {
public:
    // The scene's boosts, made on first use; they live as long as the scene.
    static TimedBoosts& Of(engine::Scene& scene);

    TimedBoost revenue;
    TimedBoost production;
};

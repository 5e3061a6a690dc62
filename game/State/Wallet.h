#pragma once
#include <cstdint>

namespace engine {
class Scene;
}

// The player's money, money earned in all and level, one per scene. The game controller changes
// them (checking, saving and announcing them through MoneyChanged and LevelUp); whatever shows
// them or compares prices with them reads them here.
class Wallet {
public:
    // The scene's wallet, made on first use; it lives as long as the scene.
    static Wallet& Of(engine::Scene& scene);

    float money = 0;
    float totallyEarned = 0;
    int32_t level = 0;
};

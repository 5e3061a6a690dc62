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
    // Rises whenever an upgrade price changes (or a machine goes): an upgrade button's answer of
    // "affordable at this money" holds while the revision it was made at is current. Beside the
    // money, so the check on every paid cup reads one line.
    uint64_t priceRevision = 0;
    float totallyEarned = 0;
    int32_t level = 0;
};

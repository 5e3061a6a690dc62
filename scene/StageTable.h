#pragma once
#include <array>
#include <cstdint>

namespace scene {

// Designer values of one stage, set on its machine in the scene.
struct StageSettings {
    int32_t baseRevenue;        // revenue of one cup at revenue level 1
    int32_t needLevelToUnlock;  // player level from which the stage can be unlocked
    int32_t adsToUnlock;        // rewarded adverts that open it early
    bool bake;                  // turns its bonus cups into the cake kind
};

// Per-stage values for all 30 stages, in one table so they can be tuned together.
const std::array<StageSettings, 30>& StageTable();

}  // namespace scene

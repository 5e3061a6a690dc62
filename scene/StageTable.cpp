#include "scene/StageTable.h"

#include <cmath>

namespace scene {

const std::array<StageSettings, 30>& StageTable() {
    // Unlock levels grow by steps that widen (2, 3, 4, ... levels), since past level 24 a level's
    // goal grows only 12 %: stage 2 opens at level 3, a couple of minutes in, and stage 30 at level
    // 185, below the level where goals stop growing. Revenue per cup grows 2.2x a stage over the
    // first ten stages and 1.7x after, so a new stage is worth several upgrades of the last; base
    // revenues stay within 32 bits and stage 30's prices at level 100 far inside 64 bits. Every
    // fifth stage bakes cakes. tools/balance/balance_sim plays the table to check the pacing.
    static const std::array<StageSettings, 30> table = [] {
        static constexpr int32_t unlockLevels[30] = {1,  3,  5,  7,  10, 13, 16, 20, 24,  28,  33,  38,  43,  49,  55,
                                                     61, 68, 75, 82, 90, 98, 106, 115, 124, 133, 143, 153, 163, 174, 185};
        std::array<StageSettings, 30> t{};
        double revenue = 2;
        for (int i = 0; i < 30; ++i) {
            t[i].baseRevenue = static_cast<int32_t>(std::llround(revenue));
            t[i].needLevelToUnlock = unlockLevels[i];
            t[i].adsToUnlock = 2 + i / 3;
            t[i].bake = (i + 1) % 5 == 0;
            revenue *= i < 9 ? 2.2 : 1.7;
        }
        return t;
    }();
    return table;
}

}  // namespace scene

#include "scene/StageTable.h"

#include <cmath>

namespace scene {

const std::array<StageSettings, 30>& StageTable() {
    // Revenue per cup grows 2.5x a stage over the first ten stages and 1.6x after (level goals grow
    // only 12% a level past level 24), so a new stage is worth more than several upgrades of the
    // last. Stage 2 opens at level 3, about two minutes of play with a few upgrades, and each later
    // stage two levels on. Base revenues stay within 32 bits and stage 30's prices at level 100 far
    // inside 64 bits. Every fifth stage bakes cakes.
    static const std::array<StageSettings, 30> table = [] {
        std::array<StageSettings, 30> t{};
        double revenue = 2;
        for (int i = 0; i < 30; ++i) {
            t[i].baseRevenue = static_cast<int32_t>(std::llround(revenue));
            t[i].needLevelToUnlock = i == 0 ? 1 : 1 + 2 * i;
            t[i].adsToUnlock = 2 + i / 3;
            t[i].bake = (i + 1) % 5 == 0;
            revenue *= i < 9 ? 2.5 : 1.6;
        }
        return t;
    }();
    return table;
}

}  // namespace scene

#include "scene/StageTable.h"

#include <cmath>

namespace scene {

const std::array<StageSettings, 30>& StageTable() {
    // Unlock levels grow by widening steps up to stage 10 (level 28, about four hours of idle play),
    // then by 4 levels a stage: four levels raise the goal 1.12^4 = 1.57x, a little less than the
    // 1.7x the next stage's revenue adds, so late stages come no slower than the ones before and an
    // idle player opens stage 30 (level 108) in about 14 hours of play. (Five levels a stage left
    // stage 30 out of reach in two days.) Revenue per cup grows 2.2x a stage over the first ten
    // stages and 1.7x after, so a new stage is worth several upgrades of the last; base revenues
    // stay within 32 bits and stage 30's prices at level 100 far inside 64 bits. Every fifth stage
    // bakes cakes. tools/balance/balance_sim --report plays the table to check the pacing.
    static const std::array<StageSettings, 30> table = [] {
        static constexpr int32_t unlockLevels[30] = {1,  3,  5,  7,  10, 13, 16, 20, 24, 28, 32,  36,  40,  44,  48,
                                                     52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100, 104, 108};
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

#include "scene/StageTable.h"

#include <cmath>

namespace scene {

const std::array<StageSettings, 30>& StageTable() {
    // Unlock levels grow by widening steps up to stage 14 (level 49, about five hours of idle play),
    // then by 5 levels a stage: five levels raise the goal 1.12^5 = 1.76x, about what the next
    // stage's revenue adds, so late stages keep a steady pace and stage 30 (level 129) stays within
    // reach of an idle player in a few days. Revenue per cup grows 2.2x a stage over the
    // first ten stages and 1.7x after, so a new stage is worth several upgrades of the last; base
    // revenues stay within 32 bits and stage 30's prices at level 100 far inside 64 bits. Every
    // fifth stage bakes cakes. tools/balance/balance_sim plays the table to check the pacing.
    static const std::array<StageSettings, 30> table = [] {
        static constexpr int32_t unlockLevels[30] = {1,  3,  5,  7,  10, 13, 16, 20, 24, 28,  33,  38,  43,  49,  54,
                                                     59, 64, 69, 74, 79, 84, 89, 94, 99, 104, 109, 114, 119, 124, 129};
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

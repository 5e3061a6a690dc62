#include "scene/StageTable.h"

namespace scene {

const std::array<StageSettings, 30>& StageTable() {
    // Placeholder curve until the floor is tuned: revenue grows ~2.2x a stage, unlock every 2-3 levels.
    static const std::array<StageSettings, 30> table = [] {
        std::array<StageSettings, 30> t{};
        double revenue = 1;
        for (int i = 0; i < 30; ++i) {
            t[i] = {static_cast<int32_t>(revenue), i == 0 ? 1 : 2 + i * 3, 3 + i / 3, (i % 5) == 4};
            revenue *= 2.2;
        }
        return t;
    }();
    return table;
}

}  // namespace scene

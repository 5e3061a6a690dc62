#pragma once
#include <cstdint>
#include <vector>

namespace engine {
class Scene;
}

// The stage-unlock advert counters of the scene, both indexed by the stage's value: the adverts
// each stage's opening needs (scene configuration, 30 entries) and those the player has watched
// for it. The game controller loads and saves the watched counts; the advert unlock buttons read
// both here.
class UnlockAdverts {
public:
    // The scene's counters, made on first use; they live as long as the scene.
    static UnlockAdverts& Of(engine::Scene& scene);

    std::vector<int32_t> neededAdsForStageUnlock;
    // Same length as the needed counts; built when the controller loads.
    std::vector<int32_t> watchedAdsForStageUnlock;
};

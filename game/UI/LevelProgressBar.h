#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class PulsingButton;

// The bar of money earned towards the level goal, with the level-up button at its end: level-up
// waits for the player's click once the bar is full.
class LevelProgressBar : public engine::ComponentOf<LevelProgressBar> {
public:
    engine::Handle<engine::Image> progressBar;
    engine::Handle<engine::Button> levelUpButton;
    engine::Handle<PulsingButton> _pulsingButton;   // may be absent
    uint64_t lastLevelGoal = 0;   // total earned when the current level began
    uint64_t nextLevelGoal = 0;   // goal of the current level

    // The bar of the scene, set at its creation; null when there is none.
    static LevelProgressBar* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Click of the level-up button.
    void LevelUp();

private:
    void SetMoneyGoal();
    void SetProgress();
    void CheckState();

    static engine::Handle<LevelProgressBar> instance_;
};

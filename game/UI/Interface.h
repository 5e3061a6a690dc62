#pragma once
#include <cstdint>

#include "game/UI/BonusType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class BonusTimer;
class BonusButton;

// A bonus's timer and its offer button.
struct BonusPreset {
    engine::Handle<BonusTimer> Timer;
    engine::Handle<BonusButton> Button;
};

// The HUD controller: starts the bonus timers and is where the floor asks which bonus runs.
class Interface : public engine::ComponentOf<Interface> {
public:
    static constexpr int32_t BonusCupsTime = 30;
    static constexpr int32_t BonusBoostTime = 120;
    static constexpr int32_t BonusRushTime = 30;
    static constexpr int32_t BonusSpeedTime = 120;
    static constexpr float BonusProductionMult = 1.8f;
    static constexpr float BonusSpeedMult = 1.8f;

    BonusPreset BonusCups, BonusBoost, BonusRush, BonusSpeed;
    engine::GameObject* RushLinePrefab = nullptr;     // packaged templates, live for the run
    engine::GameObject* RushSplashPrefab = nullptr;

    static Interface* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Starts the timer of that bonus (EndTime in Unix seconds); a rush also calls StartRush.
    void StartBonusLogic(BonusType Type, int64_t EndTime);

    const BonusPreset& Preset(BonusType type) const;
    // BonusActived of that bonus's timer; false when the HUD or the timer is missing.
    static bool IsBonusActive(BonusType type);

private:
    static engine::Handle<Interface> instance_;
};

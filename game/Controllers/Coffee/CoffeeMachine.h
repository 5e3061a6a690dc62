#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/Model/CoffeeMachine.h"
#include "game/Model/CoffeeMachineState.h"
#include "game/Model/ResourceTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {
class Animator;
}
class CoffeeMachineUpgrade;

// The machine controller of one stage: its parameters and upgrades, and its working cycle (cups,
// belt, revenue, reload, swipe boost, rush line).
class Bonuses;
struct StageState;

class CoffeeMachine : public engine::ComponentOf<CoffeeMachine> {
public:
    // The packaged template drawn over the stage during a rush.
    static constexpr const char* RushLinePath = "Effects/RushLine";
    // Scene configuration.
    ResourceTypes resourceType = ResourceTypes::Resource1;
    int32_t NeedLevelToUnlock = 0;
    Assets::Scripts::Model::CoffeeMachineState state = Assets::Scripts::Model::CoffeeMachineState::Locked;
    bool IAmBake = false;
    int32_t moneyBoostMuliplier = 2;
    int32_t _tempRevenueMultiplier = 1;
    std::string convUpgradeSprite;
    std::string convDefaultSprite;
    float _convSpriteDuration = 0.5f;
    float _convSpriteTimer = 0;
    engine::TaskHandle _convSpriteChanged;
    engine::Handle<engine::GameObject> _machineUpgradeImage;
    engine::TaskHandle _upgradeImageActive;
    float _upgradeTimer = 0;
    engine::GameObject* coffeePrefab = nullptr;   // packaged template, lives for the run
    engine::Handle<engine::GameObject> currentCup;
    engine::Handle<engine::GameObject> lastCup;
    engine::Handle<engine::GameObject> conveyor;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::GameObject> conveyorImage;
    engine::TaskHandle conveyorBoost;
    float conveyorStartX = 0;
    float conveyorMotionStep = 90;
    float tempSpeedMultiplier = 2;
    float boostDuration = 1;
    engine::TaskHandle revenueBoost;
    float revenueBoostDuration = 300;
    int32_t _boostProductionMultiplier = 3;
    int32_t tempProductionMultiplier = 1;
    engine::TaskHandle _productionBoost;
    bool reloading = false;
    float reloadDuration = 1;
    float reloadProgress = 0;
    std::shared_ptr<Assets::Scripts::Model::CoffeeMachine> coffeeMachine;
    int32_t baseCost = 10;
    float costMultiplier = 1.11f;
    int32_t baseSpeed = 5;
    float speedMultiplier = 1.07f;
    int32_t _baseRevenue = 1;

    int64_t ProductionSpeed() const { return productionSpeed_; }
    int64_t ProductionUpCost() const { return productionUpCost_; }
    int64_t Revenue() const { return revenue_; }
    int64_t RevenueUpCost() const { return revenueUpCost_; }
    int64_t ConveyorSpeed() const { return conveyorSpeed_; }
    int64_t ConveyorUpCost() const { return conveyorUpCost_; }
    int64_t ReloadSpeed() const { return reloadSpeed_; }
    int64_t ReloadUpCost() const { return reloadUpCost_; }
    // The figures the parameters have at a level, by the rules that set them: what an upgrade
    // brings can be told before it is bought.
    int64_t ProductionSpeedAt(int32_t level) const { return SpeedRule(level, 129.0f); }
    int64_t RevenueAt(int32_t level) const;
    int64_t ConveyorSpeedAt(int32_t level) const { return SpeedRule(level, 30.0f); }
    int64_t ReloadSpeedAt(int32_t level) const { return SpeedRule(level, 30.0f); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Parameters and upgrades.
    void SetParameters();
    void SetProduction();
    void SetRevenue();
    void SetConveyor();
    void SetReload();
    void UpProductionSpeed();
    void UpRevenue();
    void UpConveyorSpeed();
    void UpReloadSpeed();

    // Working cycle.
    void Open();
    void TurnOn();
    void Unlock();
    void CreateAction();
    void CreateCoffeeCup(ResourceTypes type);
    void GiveRevenue();
    void PourCoffee();
    void ConveyorBoost();
    void ShowRushLine();
    void Reload();
    void CreateBonusCup(ResourceTypes resourceType);

    // The speed rule: (L - 1) / 100 * k + 1.5 in single precision, truncated.
    static int64_t SpeedRule(int32_t level, float factor);

private:
    void LookUpReferences();
    // A new revision of the prices: each button's remembered answer is out of date.
    void PricesChanged();
    // The scene's state of this stage and of the HUD bonuses, found at the first look.
    StageState& Stage();
    const Bonuses& HudBonuses();
    StageState* stage_ = nullptr;
    const Bonuses* bonuses_ = nullptr;
    // Takes the price from the money; throws (money unchanged) when the player cannot afford it.
    void Pay(int64_t price);
    // The steps every upgrade shares: pay, raise the level, apply it, save the factory.
    void Upgrade(int64_t price, int32_t Assets::Scripts::Model::CoffeeMachine::*level, void (CoffeeMachine::*apply)(),
                 const char* failureLine);
    void ApplyProduction();
    void ApplyConveyor();
    void UpgradeImageSignal();
    void BeltPictureSignal();
    void ShowUpgradeImage(bool on);
    void ShowBeltUpgradePicture(bool on);
    // Shows something for _convSpriteDuration seconds of game time: show(true), then show(false).
    void ShowForAWhile(engine::TaskHandle& showing, float& timer, void (CoffeeMachine::*show)(bool));
    engine::Task ShowForAWhileTask(engine::TaskHandle& showing, float& timer, void (CoffeeMachine::*show)(bool));
    engine::Task BeltTask();
    engine::Task ConveyorBoostTask();
    engine::Task RushLineTask();
    engine::Task ReloadTask();

    int64_t productionSpeed_ = 0, productionUpCost_ = 0;
    int64_t revenue_ = 0, revenueUpCost_ = 0;
    int64_t conveyorSpeed_ = 0, conveyorUpCost_ = 0;
    int64_t reloadSpeed_ = 0, reloadUpCost_ = 0;
    bool beltRunning_ = false;
    bool turningOn_ = false;
};

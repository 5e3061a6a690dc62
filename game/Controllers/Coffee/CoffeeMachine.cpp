/*
 * Runs the machine of one stage: it works out speeds and prices from the levels in the model
 * record, sells upgrades and keeps the cups coming. A cup that starts to ride raises
 * CupMovingStarted, CreateCoffeeCup answers with the next cup and a reload, and the riding cup
 * calls GiveRevenue at the screen edge. Timed effects are coroutines, with handles or flags that
 * keep the belt, the swipe boost and the upgrade pictures from running twice at once. The model
 * record must be set before TurnOn, which fills in the figures that upgrades and cups read.
 */
#include "game/Controllers/Coffee/CoffeeMachine.h"

#include <algorithm>
#include <string>

#include "game/Controllers/Coffee/CoffeeMotion.h"
#include "game/Controllers/Coffee/CoffeePouring.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Controllers/Conveyor.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/Lock.h"
#include "game/DigitFormat.h"
#include "game/State/Bonuses.h"
#include "game/State/Stages.h"
#include "game/State/Wallet.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using Assets::Scripts::Model::CoffeeMachineState;

namespace {
engine::Scene& CurrentScene() { return *engine::Scene::Current(); }

// Prices wrap around on overflow as the game's 64-bit integers do; levels far past 100 (a hand-made
// factory file) must not be undefined behaviour.
int64_t Mul(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }
int64_t Add(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
// INT32_MAX becomes INT32_MIN here; adding 1 to the signed value itself would be undefined
// behaviour.
int32_t NextLevel(int32_t level) { return static_cast<int32_t>(static_cast<uint32_t>(level) + 1u); }
}  // namespace

// Level 1 gives 1 for any factor, since 0 + 1.5 is cut to 1. With factor 30, level 11 gives 10 /
// 100 * 30 + 1.5 = 4.5, so 4. With factor 129, level 101 gives 130.5, so 130. Several levels in a
// row can therefore share one speed. The subtraction is done unsigned so that the lowest int32
// level wraps instead of overflowing.
int64_t CoffeeMachine::SpeedRule(int32_t level, float factor) {
    float v = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(level) - 1u));
    v = v / 100.0f;
    v = v * factor;
    v = v + 1.5f;
    return static_cast<int64_t>(v);
}

int64_t CoffeeMachine::RevenueAt(int32_t level) const { return Mul(_baseRevenue, level); }

void CoffeeMachine::Awake() {
    // Replaces the field's initial 10 with the enum value plus 1, so in the price rules below
    // baseCost equals s + 1. It has to be set before the first SetParameters.
    baseCost = static_cast<int32_t>(resourceType) + 1;
    LookUpReferences();
    if (conveyorImage) conveyorStartX = conveyorImage->transform().anchoredPosition.x;
    Events::StartRush.Subscribe(this, &CoffeeMachine::ShowRushLine);
}

void CoffeeMachine::Start() {
    Events::CupMovingStarted.Subscribe(this, &CoffeeMachine::CreateCoffeeCup);
    Events::CreateBonusCup.Subscribe(this, &CoffeeMachine::CreateBonusCup);
}

void CoffeeMachine::OnDestroy() {
    Events::CupMovingStarted.Unsubscribe(this, &CoffeeMachine::CreateCoffeeCup);
    Events::CreateBonusCup.Unsubscribe(this, &CoffeeMachine::CreateBonusCup);
    PricesChanged();   // a button that outlives its machine finds out at its next check
}

void CoffeeMachine::PricesChanged() { ++Wallet::Of(*scene()).priceRevision; }

// The address is kept after the first look, so the entry must stay where it is for as long as this
// machine uses it.
StageState& CoffeeMachine::Stage() {
    if (!stage_) stage_ = &Stages::Of(*scene()).At(resourceType);
    return *stage_;
}

const Bonuses& CoffeeMachine::HudBonuses() {
    if (!bonuses_) bonuses_ = &Bonuses::Of(*scene());
    return *bonuses_;
}

// Called from Awake and again from Unlock, after the open part has been switched on. A part that
// is not found leaves a null handle, which the users of the belt picture, the upgrade picture and
// the animator test for.
void CoffeeMachine::LookUpReferences() {
    engine::GameObject& self = gameObject();
    animator = self.GetComponent<engine::Animator>();
    auto* conv = self.GetComponentInChildren<Conveyor>(true);
    conveyor = conv ? &conv->gameObject() : nullptr;
    // Inactive included: a locked stage's open part is hidden when the machine is created, and the
    // belt's start position is taken then.
    auto* image = self.GetComponentInChildren<ConveyorImage>(true);
    conveyorImage = image ? &image->gameObject() : nullptr;
    auto* upgrade = self.GetComponentInChildren<CoffeeMachineUpgrade>(true);
    _machineUpgradeImage = upgrade ? &upgrade->gameObject() : nullptr;
}

// ---- Parameters ------------------------------------------------------------------------------

void CoffeeMachine::SetParameters() {
    SetProduction();
    SetRevenue();
    SetConveyor();
    SetReload();
}

void CoffeeMachine::SetProduction() {
    // The price is (s + 1) * (P * (b * P + c) + 1). With s = 1, b = 1, c = 2 and P = 3 that is 2 *
    // (3 * 5 + 1) = 32. It grows with the square of the level, and the 64-bit operands keep the
    // products from being formed in 32 bits.
    const int64_t s = static_cast<int64_t>(resourceType), b = _baseRevenue, c = baseCost;
    const int64_t P = coffeeMachine->productionLevel;
    productionSpeed_ = ProductionSpeedAt(coffeeMachine->productionLevel);
    productionUpCost_ = Mul(s + 1, Add(Mul(P, Add(Mul(b, P), c)), 1));
    PricesChanged();
}

void CoffeeMachine::SetRevenue() {
    // The halving is an integer division made before the stage factor. With s = 1, b = 1, c = 2
    // and R = 2 the inner sum is 10 * 4 + 5 = 45, half of it is 22, and the price is 44; halving
    // last would give 45.
    const int64_t s = static_cast<int64_t>(resourceType), b = _baseRevenue, c = baseCost;
    const int64_t R = coffeeMachine->revenueLevel;
    revenue_ = RevenueAt(coffeeMachine->revenueLevel);
    revenueUpCost_ = Mul(s + 1, Add(Mul(Mul(5, R), Add(Mul(b, R), c)), 5) / 2);
    PricesChanged();
}

void CoffeeMachine::SetConveyor() {
    // Same shape as the revenue price with 3 in place of 5: s = 1, b = 1, c = 2 and C = 2 give 6 *
    // 4 + 3 = 27, halved to 13, and a price of 26.
    const int64_t s = static_cast<int64_t>(resourceType), b = _baseRevenue, c = baseCost;
    const int64_t C = coffeeMachine->conveyorLevel;
    conveyorSpeed_ = ConveyorSpeedAt(coffeeMachine->conveyorLevel);
    conveyorUpCost_ = Mul(s + 1, Add(Mul(Mul(3, C), Add(Mul(b, C), c)), 3) / 2);
    PricesChanged();
}

void CoffeeMachine::SetReload() {
    reloadSpeed_ = ReloadSpeedAt(coffeeMachine->reloadLevel);
    // 32-bit arithmetic, then widened: the game's own price rule.
    const int32_t D = coffeeMachine->reloadLevel;
    // Level 3 with baseCost 2 costs 4 * 3 * 2 + 4 = 28. The unsigned product wraps at 32 bits, so
    // a very high level can give a negative price, which Upgrade refuses.
    reloadUpCost_ = static_cast<int64_t>(static_cast<int32_t>(4u * static_cast<uint32_t>(D) * static_cast<uint32_t>(baseCost) + 4u));
    PricesChanged();
}

// ---- Upgrades --------------------------------------------------------------------------------

void CoffeeMachine::Pay(int64_t price) {
    GameController* gc = GameController::Instance();
    // The price is rounded to single precision, which holds whole numbers exactly up to 16777216:
    // a price of 16777217 takes 16777216. MoneyChanged is raised only after the money has been
    // set.
    gc->SetMoney(gc->Money() - static_cast<float>(price));   // throws when it would go below 0
    Events::MoneyChanged_Call();
}

void CoffeeMachine::Upgrade(int64_t price, int32_t Assets::Scripts::Model::CoffeeMachine::*level,
                            void (CoffeeMachine::*apply)(), const char* failureLine) {
    // A price wrapped to 0 or below (levels far out of range) would make the upgrade free or pay for it.
    if (price <= 0) {
        // Prices are 0 until the parameters are first set, so an upgrade asked for before that
        // ends here too.
        engine::Log::Error("Upgrade of stage " + std::to_string(static_cast<int>(resourceType) + 1) +
                           " refused: its price " + std::to_string(price) + " is not positive.");
        return;
    }
    // Paying comes first: when Pay throws, the level, the figures, the save and both signals are
    // left alone. The level is raised before apply runs, because apply computes the new figures
    // from it.
    try {
        Pay(price);
        coffeeMachine.get()->*level = NextLevel(coffeeMachine.get()->*level);
        (this->*apply)();
        // Before the factory save, which the store's own save follows.
        Events::UpgradeBought_Call(resourceType);
        CoffeeFactoryLoader::SaveProgress(coffeeMachine);
        Stage().Upgraded.Raise();
    } catch (const std::exception& e) {
        // Production and revenue upgrades log their failure; the other two fail silently.
        if (failureLine) engine::Log::Info(failureLine + std::string(e.what()));
    }
}

void CoffeeMachine::UpProductionSpeed() {
    Upgrade(productionUpCost_, &Assets::Scripts::Model::CoffeeMachine::productionLevel, &CoffeeMachine::ApplyProduction,
            "<color=red>Error when up production speed.</color>");
}

void CoffeeMachine::UpRevenue() {
    Upgrade(revenueUpCost_, &Assets::Scripts::Model::CoffeeMachine::revenueLevel, &CoffeeMachine::SetRevenue,
            "<color=red>Error when up revenue. </color>");
}

void CoffeeMachine::UpConveyorSpeed() {
    Upgrade(conveyorUpCost_, &Assets::Scripts::Model::CoffeeMachine::conveyorLevel, &CoffeeMachine::ApplyConveyor, nullptr);
}

void CoffeeMachine::UpReloadSpeed() {
    Upgrade(reloadUpCost_, &Assets::Scripts::Model::CoffeeMachine::reloadLevel, &CoffeeMachine::SetReload, nullptr);
}

void CoffeeMachine::ApplyProduction() {
    SetProduction();
    UpgradeImageSignal();
}

void CoffeeMachine::ApplyConveyor() {
    BeltPictureSignal();
    // During a swipe boost the new level takes effect when the boost ends.
    if (!conveyorBoost.IsRunning()) SetConveyor();
}

void CoffeeMachine::UpgradeImageSignal() {
    // Uses its own handle and timer, so this picture and the belt's can show at the same time, but
    // both last _convSpriteDuration.
    ShowForAWhile(_upgradeImageActive, _upgradeTimer, &CoffeeMachine::ShowUpgradeImage);
}

void CoffeeMachine::BeltPictureSignal() {
    ShowForAWhile(_convSpriteChanged, _convSpriteTimer, &CoffeeMachine::ShowBeltUpgradePicture);
}

void CoffeeMachine::ShowUpgradeImage(bool on) {
    if (_machineUpgradeImage) _machineUpgradeImage->SetActive(on);
}

void CoffeeMachine::ShowBeltUpgradePicture(bool on) {
    if (!conveyorImage) return;
    if (auto* img = conveyorImage->GetComponent<engine::Image>()) img->sprite = on ? convUpgradeSprite : convDefaultSprite;
}

void CoffeeMachine::ShowForAWhile(engine::TaskHandle& showing, float& timer, void (CoffeeMachine::*show)(bool)) {
    // A new signal while it shows only starts the time again.
    if (showing.IsRunning()) {
        timer = _convSpriteDuration;
        return;
    }
    showing = StartCoroutine(ShowForAWhileTask(showing, timer, show));
}

// The handle and the timer are fields of this machine, so they outlive the task.
engine::Task CoffeeMachine::ShowForAWhileTask(engine::TaskHandle& showing, float& timer, void (CoffeeMachine::*show)(bool)) {
    timer = _convSpriteDuration;
    (this->*show)(true);
    // The timer is a field so that ShowForAWhile can refill it while this loop runs. At 0.5
    // seconds and 60 frames a second the picture stays for about 30 frames after the last signal.
    while (timer > 0) {
        timer -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    (this->*show)(false);
    // An empty handle marks the picture as hidden, so the next signal starts a new task.
    showing = {};
}

// ---- Working cycle ---------------------------------------------------------------------------

void CoffeeMachine::Open() {
    // The leading :: picks the component type, since inside this class plain Open means the
    // method. The search includes inactive objects because the open part of a locked stage is
    // hidden.
    if (auto* open = gameObject().GetComponentInChildren<::Open>(true)) open->gameObject().SetActive(true);
    if (auto* lock = gameObject().GetComponentInChildren<Lock>(true)) lock->gameObject().SetActive(false);
}

void CoffeeMachine::TurnOn() {
    // The template must be loaded before CreateCoffeeCup below, which throws without one.
    coffeePrefab = engine::Resources::Load("CoffeeCups/" + ToString(coffeeMachine->resourceType));
    SetParameters();
    // Its upgrade buttons show the prices and levels it has now.
    Stage().TurnedOn.Raise();
    // TurnOn may run more than once, but a second belt task would move the picture twice a frame.
    if (!beltRunning_) {
        beltRunning_ = true;
        StartCoroutine(BeltTask());
    }
    // Tells CreateCoffeeCup that this cup comes from switching the machine on and not from another
    // cup riding off, so no reload starts.
    turningOn_ = true;
    CreateCoffeeCup(coffeeMachine->resourceType);
    turningOn_ = false;
}

void CoffeeMachine::Unlock() {
    // The order matters: the state is set to Opened before it is saved and before ShowRushLine,
    // which skips stages that are not opened. That last call gives a stage unlocked in the middle
    // of a rush its line, as ShowRushLine would have turned it away while it was locked.
    Open();
    coffeeMachine->state = CoffeeMachineState::Opened;
    CoffeeFactoryLoader::SaveProgress(coffeeMachine);
    LookUpReferences();
    TurnOn();
    Events::StageUnlocked_Call();
    ShowRushLine();
}

void CoffeeMachine::CreateCoffeeCup(ResourceTypes type) {
    // The event names a stage: machines of other stages leave here, and so does one that has no
    // model record yet.
    if (!coffeeMachine || type != coffeeMachine->resourceType) return;
    if (!coffeePrefab) throw std::runtime_error("no cup template CoffeeCups/" + ToString(type));
    lastCup = currentCup;
    currentCup = &CurrentScene().Instantiate(*coffeePrefab, conveyor.Get());
    // A cup of this stage started to ride: the machine reloads meanwhile, unless it already does.
    if (!turningOn_ && !reloading) Reload();
}

engine::Task CoffeeMachine::BeltTask() {
    for (;;) {
        if (conveyorImage) {
            auto& t = conveyorImage->transform();
            t.anchoredPosition.x += static_cast<float>(conveyorSpeed_);
            // The picture jumps back to its start and drops the excess. With the default step of
            // 90 and a speed of 4 it stands at 88 after 22 frames, reaches 92 on the next and
            // returns to 0 from the start. The speed is per frame, and a change to conveyorSpeed_
            // shows on the next one.
            if (t.anchoredPosition.x - conveyorStartX >= conveyorMotionStep) t.anchoredPosition.x = conveyorStartX;
        }
        if (engine::Time::timeScale() == 0) co_await engine::WaitWhile([] { return engine::Time::timeScale() == 0; });
        co_await engine::NextFrame{};
    }
}

void CoffeeMachine::GiveRevenue() {
    // The two boosts do not stack: with either or both the default multiplier of 2 turns a revenue
    // of 12 into 24.
    const int64_t factor = HudBonuses().IsRunning(BonusType::Boost) || GameController::Instance()->RevenueBoosted()
                               ? moneyBoostMuliplier
                               : 1;
    const int64_t n = Mul(revenue_, factor);
    if (animator) animator->Play("Revenue");
    GameController::Instance()->AddMoney(static_cast<float>(n), true);
    // The stage's label shows what the cup paid, and the sound ticks.
    Stage().CupPaid.Raise(n);
}

void CoffeeMachine::PourCoffee() {
    if (currentCup) {
        if (auto* pouring = currentCup->GetComponentInChildren<CoffeePouring>(true)) pouring->UpCoffeeGoal();
    }
    // Raised for a tap even when there is no cup to fill.
    Events::Tap_Call();
}

void CoffeeMachine::ConveyorBoost() {
    // A swipe during a boost is ignored; it neither lengthens the boost nor multiplies the speed
    // again.
    if (conveyorBoost.IsRunning()) return;
    conveyorBoost = StartCoroutine(ConveyorBoostTask());
}

engine::Task CoffeeMachine::ConveyorBoostTask() {
    const Bonuses& bonuses = HudBonuses();
    // The cap applies to the product before it is halved, so the resulting speed is at most 30, or
    // 15 while the Rush or Speed bonus runs.
    const float cap = bonuses.IsRunning(BonusType::Rush) || bonuses.IsRunning(BonusType::Speed) ? 30.0f : 60.0f;
    // The cast drops any fraction of the multiplier: 2.9 counts as 2. A negative product becomes
    // speed 0 below, so the belt does not run backwards.
    const int64_t p = Mul(conveyorSpeed_, static_cast<int64_t>(tempSpeedMultiplier));
    conveyorSpeed_ = p < 0 ? 0 : static_cast<int64_t>(std::min(cap, static_cast<float>(p))) / 2;
    co_await engine::WaitForSeconds(boostDuration);
    // The speed is worked out again from the level instead of being put back from a saved number,
    // so a conveyor upgrade bought during the boost takes effect here.
    SetConveyor();
    conveyorBoost = {};
}

void CoffeeMachine::ShowRushLine() {
    if (!HudBonuses().IsRunning(BonusType::Rush)) return;
    if (!coffeeMachine || coffeeMachine->state != CoffeeMachineState::Opened) return;
    StartCoroutine(RushLineTask());
}

engine::Task CoffeeMachine::RushLineTask() {
    const engine::GameObject* prefab = engine::Resources::Load(RushLinePath);
    if (!prefab) co_return;
    engine::Handle<engine::GameObject> line = &CurrentScene().Instantiate(*prefab, &gameObject());
    line->transform().SetLocalPosition({0, 0, 0});
    const Bonuses* bonuses = &Bonuses::Of(CurrentScene());
    co_await engine::WaitWhile([bonuses] { return bonuses->IsRunning(BonusType::Rush); });
    // The wait can be long, so the handle is tested again in case the line has been destroyed
    // meanwhile.
    if (line) CurrentScene().Destroy(*line);
}

void CoffeeMachine::Reload() { StartCoroutine(ReloadTask()); }

engine::Task CoffeeMachine::ReloadTask() {
    reloading = true;
    Stage().ReloadChanged.Raise(true);
    reloadProgress = 0;
    // Speed 4 gives steps of 0.02, so about 50 frames; speed 1 takes about 200. The step is fixed
    // here, so an upgrade bought during a reload counts from the next one. The loop needs a speed
    // above 0 to end, which SpeedRule gives for level 1 and up.
    const float step = static_cast<float>(reloadSpeed_) / 200.0f;
    while (reloadProgress < 1.0f) {
        reloadProgress += step;
        co_await engine::NextFrame{};
    }
    reloading = false;
    Stage().ReloadChanged.Raise(false);
}

void CoffeeMachine::CreateAction() {
    if (!coffeePrefab) return;
    const auto* motion = coffeePrefab->GetComponent<CoffeeMotion>();
    // Spacing of the ready-made cups. With the template at x = -300 and positionXForNewCup at
    // -100, g is 200: the first cup stands 300 to 400 to the right of the template's place and the
    // fifth 1500 to 2000.
    const float g = std::abs(coffeePrefab->transform().anchoredPosition.x) - std::abs(motion ? motion->positionXForNewCup : 0.0f);
    // These five cups do not become currentCup, so taps still fill the machine's own cup.
    // FakeAction marks them full and as having already asked for a successor, so they ride and pay
    // without adding more cups.
    for (int i = 1; i <= 5; ++i) {
        engine::GameObject& cup = CurrentScene().Instantiate(*coffeePrefab, conveyor.Get());
        const float r = engine::Random::Current().Range(1.5f, 2.0f);
        cup.transform().anchoredPosition.x += g * r * static_cast<float>(i);
        if (auto* m = cup.GetComponent<CoffeeMotion>()) m->FakeAction();
    }
}

void CoffeeMachine::CreateBonusCup(ResourceTypes type) {
    if (type != resourceType) return;
    // The cup that has just started to ride is the one replaced; the cup being filled comes after.
    if (!currentCup) {
        engine::Log::Warning("Stage " + std::to_string(static_cast<int>(resourceType) + 1) +
                             " has no riding cup to turn into a bonus cup.");
        return;
    }
    // The world position is copied, so the bonus cup appears exactly where the replaced one was.
    const engine::Vector3 position = currentCup->transform().position();
    // The third look is never picked.
    const size_t index = IAmBake ? 3 : static_cast<size_t>(engine::Random::Current().RangeInclusive(0, 1));
    // Index 3 is used when IAmBake is set, so the list needs at least four entries. An empty entry
    // throws before the riding cup has been touched.
    engine::GameObject* prefab = GameController::Instance()->bonusCupsPrefabs[index].Get();
    if (!prefab) throw std::runtime_error("no bonus cup template CoffeeCups/BonusCup" + std::to_string(index + 1));
    engine::GameObject& bonusCup = CurrentScene().Instantiate(*prefab, conveyor.Get());
    bonusCup.transform().SetPosition(position);
    Events::BonusCupAppeared_Call(&bonusCup);
    // Acts on whatever currentCup holds, so the bonus must be asked for before CreateCoffeeCup
    // moves currentCup on to the next cup.
    CurrentScene().Destroy(*currentCup);
}
